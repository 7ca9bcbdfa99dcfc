// The slider on a popup: whatever the caller's style asks, a horizontal bar
// with ticks below; its range, position, page, ticks and buddy.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include "uicomponent/controls/UISliderControl.h"
#include "tests/kqgui/ControlDialogTestSupport.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinTrackbar.h"
#include "platform/gdi/WinUserDraw.h"

namespace ui_slider_control_test {

using kqguitest::ControlDialog;

namespace {

enum : int { kSlider = 1501, kSliderLabel = 1502 };

// The slider is asked for a style it must not take. The test then reads the result from the
// window's style, from the pixels of the ticks and from the notices that the keys cause.
TEST(UISliderControlTest, AVerticalStyleAskedForStillGivesAHorizontalBarTickedBelow) {
    ControlDialog popup;
    std::unique_ptr<UISliderControl> slider;
    HWND label = nullptr;
    popup.build = [&](HWND dialog, UIServices& services) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        // TBS_VERT, TBS_TOP, TBS_FIXEDLENGTH and TBS_NOTHUMB, with WS_GROUP kept.
        slider.reset(new UISliderControl(dialog, kSlider, services, font, {40, 10}, {100, 20}, true, 0, 10,
                                         WS_GROUP | 0x00C6));
        label = CreateWindowExW(0, u"Static", u"Low", WS_CHILD | WS_VISIBLE, 0, 0, 30, 16, dialog,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSliderLabel)), nullptr, nullptr);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        slider->setTicFrequency(5);
        slider->setPageSize(3);
        slider->setPosition(4, true);
        slider->setBuddy(label, true);
    };
    // Only the slider has a wrapper to free. The label is a plain child window and goes with the
    // popup.
    popup.release = [&] { slider.reset(); };
    popup.Run([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, kSlider);
        // Of the bits asked for, WS_GROUP is there and none of 0x00C6 is.
        EXPECT_EQ(GetWindowLongPtrW(bar, GWL_STYLE), 0x50030001);
        // Starting at -1 means that a getRange which writes nothing cannot pass for the expected
        // 0.
        int minimum = -1, maximum = -1;
        slider->getRange(minimum, maximum);
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, 10);
        EXPECT_EQ(slider->getPosition(), 4);
        EXPECT_EQ(SendMessageW(bar, TBM_GETPAGESIZE, 0, 0), 3);
        // TRUE asks for the buddy on the left, the side setBuddy was given with its true.
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(bar, TBM_GETBUDDY, TRUE, 0)), label);
        // Tick marks at 0, 5 and 10, all below the thumb.
        RECT thumb{};
        SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        const RECT client = kqguitest::ClientRectOf(bar);
        // Keeps x positions only, so a tick several pixels high counts once and three ticks one
        // pixel wide give three entries.
        std::set<LONG> columns;
        HDC dc = GetDC(bar);
        for (LONG y = thumb.bottom; y < client.bottom; ++y) {
            for (LONG x = 0; x < client.right; ++x) {
                if (GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT)) columns.insert(x);
            }
        }
        ReleaseDC(bar, dc);
        EXPECT_EQ(columns.size(), 3u);
        // The same colour must not appear above the thumb, or there would be ticks on both sides.
        EXPECT_EQ(kqguitest::CountColour(bar, {0, 0, client.right, thumb.top}, GetSysColor(COLOR_BTNTEXT)), 0);
        kqguitest::CaptureSettled(dialog, "ticked-below");
        // The keys move it along; the popup hears of it as a horizontal bar.
        popup.Take(dialog);
        // End goes to the maximum, 10, and Left takes one step back to 9. The page size of 3 plays
        // no part in either.
        PlatformPressKey(dialog, VK_END);
        PlatformPressKey(dialog, VK_LEFT);
        // Compared whole and in order: each key gives its movement and then the end of tracking,
        // sent as WM_HSCROLL.
        EXPECT_EQ(popup.Take(dialog), (std::vector<ControlDialog::Notice>{{WM_HSCROLL, kSlider, TB_BOTTOM},
                                                                         {WM_HSCROLL, kSlider, TB_ENDTRACK},
                                                                         {WM_HSCROLL, kSlider, TB_LINEUP},
                                                                         {WM_HSCROLL, kSlider, TB_ENDTRACK}}));
        EXPECT_EQ(slider->getPosition(), 9);
    });
}

}  // namespace

}  // namespace ui_slider_control_test
