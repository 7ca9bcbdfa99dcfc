#include <gtest/gtest.h>

#include <type_traits>
#include <vector>
#include "utilities/utilitiesdll/ui/ActivityIndicator.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinProgressBar.h"
#include "platform/process/WinThread.h"

namespace activity_indicator_test {

namespace {

const int kBar = 1228;
const int kText = 1229;
// Long enough that no tick comes during a test: only NextActivity moves the bar.
const UINT kNoTickInterval = 3600 * 1000;

// The dialog once it shows title, or null after a bounded wait.
HWND WaitForDialog(const WCHAR* title) {
    for (int i = 0; i < 5000; ++i) {
        HWND dialog = FindWindowW(nullptr, title);
        if (dialog != nullptr) return dialog;
        Sleep(1);
    }
    return nullptr;
}

LRESULT Position(HWND dialog) { return SendMessageW(GetDlgItem(dialog, kBar), PBM_GETPOS, 0, 0); }

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace

static_assert(!std::is_copy_constructible<CActivityIndicator>::value, "one owner of the dialog thread");
static_assert(!std::is_copy_assignable<CActivityIndicator>::value, "one owner of the dialog thread");

TEST(ActivityIndicatorTest, StartsStepsWrapsAndStops) {
    CActivityIndicator indicator(nullptr, IndicatorCentered);
    indicator.StartActivity(u"Indicator A", u"Working", 0, 10);
    HWND dialog = WaitForDialog(u"Indicator A");
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(GetWindowThreadProcessId(dialog, nullptr), GetCurrentThreadId());

    WCHAR text[64] = {};
    GetDlgItemTextW(dialog, kText, text, 64);
    EXPECT_EQ(std::u16string(text), u"Working");
    HWND bar = GetDlgItem(dialog, kBar);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 10);
    EXPECT_EQ(Position(dialog), 0);

    // One step each; at the end the next step empties the bar.
    const LRESULT expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1};
    for (LRESULT position : expected) {
        indicator.NextActivity();
        EXPECT_EQ(Position(dialog), position);
    }
    EXPECT_EQ(SendMessageW(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog), 0), TRUE);

    indicator.StopActivity();
    EXPECT_FALSE(IsWindow(dialog));
    indicator.NextActivity();  // nothing runs: no dialog
}

TEST(ActivityIndicatorTest, WithAnIntervalEachStepGoesFurther) {
    CActivityIndicator indicator(nullptr, u"Indicator B", u"", kNoTickInterval, 10, IndicatorCentered);
    HWND dialog = WaitForDialog(u"Indicator B");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetDlgItem(dialog, kText), nullptr);  // the small dialog without text
    RECT rect = WindowRect(dialog);
    EXPECT_EQ(rect.right - rect.left, 404);
    EXPECT_EQ(rect.bottom - rect.top, 62);

    const LRESULT expected[] = {1, 3, 6, 10, 0, 1, 3};
    for (LRESULT position : expected) {
        indicator.NextActivity();
        EXPECT_EQ(Position(dialog), position);
    }
}

TEST(ActivityIndicatorTest, PlacementFollowsStyleAndParent) {
    HWND parent = CreateWindowExW(0, u"Static", u"Parent", WS_POPUP, 100, 50, 600, 400, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND small = CreateWindowExW(0, u"Static", u"Small", WS_POPUP, 10, 20, 300, 80, nullptr, nullptr, nullptr,
                                 nullptr);
    struct Case {
        HWND parent;
        ActivityIndicatorStyle style;
        RECT rect;
    };
    // The dialog with text is 202 x 52 units, 404 x 104 pixels.
    const Case cases[] = {
        {nullptr, IndicatorCentered, {310, 332, 714, 436}},
        {parent, IndicatorCentered, {198, 198, 602, 302}},
        {parent, IndicatorCoverParent, {100, 50, 700, 450}},
        {small, IndicatorCentered, {10, 20, 414, 124}},
        {nullptr, IndicatorCoverParent, {0, 0, 1024, 768}},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::u16string title = u"Placed " + std::u16string(1, static_cast<char16_t>(u'A' + index++));
        CActivityIndicator indicator(c.parent, title.c_str(), u"Text", 0, 5, c.style);
        HWND dialog = WaitForDialog(title.c_str());
        ASSERT_NE(dialog, nullptr);
        RECT rect = WindowRect(dialog);
        EXPECT_EQ(rect.left, c.rect.left) << index;
        EXPECT_EQ(rect.top, c.rect.top) << index;
        EXPECT_EQ(rect.right, c.rect.right) << index;
        EXPECT_EQ(rect.bottom, c.rect.bottom) << index;
    }
    DestroyWindow(small);
    DestroyWindow(parent);
}

TEST(ActivityIndicatorTest, ShownDialogCannotBeMoved) {
    CActivityIndicator indicator(nullptr, u"Indicator C", u"Busy", 0, 5, IndicatorCentered);
    HWND dialog = WaitForDialog(u"Indicator C");
    ASSERT_NE(dialog, nullptr);
    RECT before = WindowRect(dialog);
    SetWindowPos(dialog, nullptr, 0, 0, 500, 200, SWP_NOZORDER);
    RECT after = WindowRect(dialog);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, 500);
}

TEST(ActivityIndicatorTest, StopRightAfterStartEndsTheThread) {
    CActivityIndicator indicator(nullptr, IndicatorCentered);
    for (int i = 0; i < 20; ++i) {
        indicator.StartActivity(u"Indicator D", u"", 0, 3);
        indicator.StopActivity();
        EXPECT_EQ(FindWindowW(nullptr, u"Indicator D"), nullptr);
    }
    // A restart while running replaces the dialog.
    indicator.StartActivity(u"Indicator E", u"", 0, 3);
    ASSERT_NE(WaitForDialog(u"Indicator E"), nullptr);
    indicator.StartActivity(u"Indicator F", u"", 0, 3);
    ASSERT_NE(WaitForDialog(u"Indicator F"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, u"Indicator E"), nullptr);
}

TEST(ActivityIndicatorTest, DestructionStopsTheDialog) {
    HWND dialog = nullptr;
    {
        CActivityIndicator indicator(nullptr, u"Indicator G", u"x", 50, 5, IndicatorCentered);
        dialog = WaitForDialog(u"Indicator G");
        ASSERT_NE(dialog, nullptr);
    }
    EXPECT_FALSE(IsWindow(dialog));
    CActivityIndicator neverStarted(nullptr, IndicatorCoverParent);
}

}  // namespace activity_indicator_test
