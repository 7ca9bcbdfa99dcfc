/*
 * Checks that a scoped cursor object shows its cursor while it lives and brings back the previous
 * one when it ends, also when two are nested.
 */
#include <gtest/gtest.h>

#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "platform/windows/WinCursor.h"

namespace mouse_cursor_test {

TEST(MouseCursorTest, ShowsTheCursorForTheScopeAndRestores) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    {
        MouseCursor wait(IDC_WAIT, nullptr);
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
        {
            MouseCursor hand(IDC_HAND, nullptr);
            EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
        }
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(GetCursor(), arrow);
}

TEST(MouseCursorTest, NothingChangesWithoutACursorOrWithAnUnknownOne) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    {
        // A cursor that cannot be loaded leaves the object idle: the I-beam set inside the scope
        // survives its end.
        MouseCursor unknown(MAKEINTRESOURCEW(1), nullptr);
        EXPECT_EQ(GetCursor(), arrow);
        SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
    }
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));  // nothing to restore

    SetCursor(nullptr);
    {
        MouseCursor wait(IDC_WAIT, nullptr);
        // With no current cursor even a valid request changes nothing, and the arrow set
        // afterwards stays.
        EXPECT_EQ(GetCursor(), nullptr);
        SetCursor(arrow);
    }
    EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace mouse_cursor_test
