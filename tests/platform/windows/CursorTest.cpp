// System cursors and the per-thread current cursor.
#include <gtest/gtest.h>

#include <thread>
#include "platform/windows/WinCursor.h"
#include "platform/system/WinError.h"

namespace cursor_test {

TEST(CursorTest, SystemCursorsAreSharedAndOthersAreNotFound) {
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), wait);
    EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), wait);
    // The null module and an invented handle must both miss ordinal 1. Clearing the last error on
    // each pass keeps the first pass's code from satisfying the second check.
    for (HINSTANCE instance : {static_cast<HINSTANCE>(nullptr), reinterpret_cast<HINSTANCE>(0x10000)}) {
        SetLastError(0);
        EXPECT_EQ(LoadCursorW(instance, MAKEINTRESOURCEW(1)), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
    EXPECT_EQ(LoadCursorW(nullptr, u"named"), nullptr);
}

TEST(CursorTest, EachThreadHasItsOwnCursor) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    // Holds only while no earlier test on this thread has left another cursor set.
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(SetCursor(nullptr), wait);
    EXPECT_EQ(GetCursor(), nullptr);
    // This thread's cursor is null by now, yet a new thread still starts with the arrow.
    std::thread([&] { EXPECT_EQ(GetCursor(), arrow); }).join();

    SetLastError(0);
    // Null is also the previous cursor here, so the return value alone can't show the refusal; the
    // last error does.
    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(0x1234)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    EXPECT_EQ(GetCursor(), nullptr);
}

}  // namespace cursor_test
