#include <gtest/gtest.h>

#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"

namespace dialog_conversion_test {

namespace {

#pragma pack(push, 2)
struct EmptyDialogTemplate {
    DLGTEMPLATE header;
    WORD menu;
    WORD windowClass;
    WORD title;
};
#pragma pack(pop)

INT_PTR NothingHandled(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A dialog made with the base units baseX x 16 (horizontal pixels per unit:
// baseX / 4; vertical: 2).
HWND MakeDialog(int baseX) {
    PlatformSetDialogBaseUnits(baseX, 16);
    EmptyDialogTemplate dialogTemplate{{WS_POPUP, 0, 0, 0, 0, 100, 50}, 0, 0, 0};
    HWND dialog = CreateDialogIndirectParamW(nullptr, &dialogTemplate.header, nullptr, NothingHandled, 0);
    PlatformSetDialogBaseUnits(8, 16);
    return dialog;
}

class DialogConversionTest : public ::testing::Test {
protected:
    void TearDown() override { PlatformSetDialogBaseUnits(8, 16); }
};

TEST_F(DialogConversionTest, ConvertsBothWaysWithTheDialogsFont) {
    HWND dialog = MakeDialog(6);
    ASSERT_NE(dialog, nullptr);
    DialogConversion conversion;
    conversion.initDialogConversions(dialog);

    struct Case {
        RECT units;
        RECT pixels;
    };
    const Case toPixels[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{10, 10, 20, 20}, {15, 20, 30, 40}},
        {{1, 3, 7, 9}, {2, 6, 11, 18}},  // rounded as the window manager maps
    };
    for (const Case& c : toPixels) {
        RECT pixels = conversion.dialogUnitsToPixels(c.units);
        EXPECT_EQ(pixels.left, c.pixels.left);
        EXPECT_EQ(pixels.top, c.pixels.top);
        EXPECT_EQ(pixels.right, c.pixels.right);
        EXPECT_EQ(pixels.bottom, c.pixels.bottom);
    }
    SIZE size = conversion.dialogUnitsToPixels(SIZE{10, 5});
    EXPECT_EQ(size.cx, 15);
    EXPECT_EQ(size.cy, 10);

    // Truncated toward zero: 100 / 1.5 is 66, -100 / 1.5 is -66.
    SIZE units = conversion.pixelsToDialogUnits(SIZE{100, 101});
    EXPECT_EQ(units.cx, 66);
    EXPECT_EQ(units.cy, 50);
    RECT back = conversion.pixelsToDialogUnits(RECT{-100, -3, 3, 7});
    EXPECT_EQ(back.left, -66);
    EXPECT_EQ(back.top, -1);
    EXPECT_EQ(back.right, 2);
    EXPECT_EQ(back.bottom, 3);
    DestroyWindow(dialog);
}

TEST_F(DialogConversionTest, KeepsTheFirstWindowWhileItExists) {
    HWND first = MakeDialog(6);
    HWND second = MakeDialog(8);
    DialogConversion conversion;
    conversion.initDialogConversions(first);
    conversion.initDialogConversions(second);
    EXPECT_EQ(conversion.pixelsToDialogUnits(SIZE{30, 0}).cx, 20);

    DestroyWindow(first);
    conversion.initDialogConversions(second);
    EXPECT_EQ(conversion.pixelsToDialogUnits(SIZE{30, 0}).cx, 15);
    EXPECT_EQ(conversion.dialogUnitsToPixels(SIZE{15, 0}).cx, 30);
    DestroyWindow(second);
}

TEST_F(DialogConversionTest, WithoutAWindowNothingIsMapped) {
    DialogConversion conversion;
    RECT units{1, 2, 3, 4};
    RECT pixels = conversion.dialogUnitsToPixels(units);
    EXPECT_EQ(pixels.left, 1);
    EXPECT_EQ(pixels.bottom, 4);
    SIZE back = conversion.pixelsToDialogUnits(SIZE{100, 100});
    EXPECT_EQ(back.cx, 0);
    EXPECT_EQ(back.cy, 0);
}

}  // namespace

}  // namespace dialog_conversion_test
