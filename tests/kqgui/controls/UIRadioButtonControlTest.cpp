// The radio button on a popup: the owner checks it, a click only tells the
// owner, and it keeps the value it stands for.
#include <gtest/gtest.h>

#include <memory>
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "tests/kqgui/ControlDialogTestSupport.h"

namespace ui_radio_button_control_test {

using kqguitest::ControlDialog;

namespace {

// Child window ids, by which the test finds the buttons and tells whose notice it got.
enum : int { kFirstRadio = 1201, kSecondRadio = 1202 };

TEST(UIRadioButtonControlTest, TheOwnerChecksItAndAClickOnlyTellsTheOwner) {
    ControlDialog popup;
    std::unique_ptr<UIRadioButtonControl> first, second;
    popup.build = [&](HWND dialog, UIServices& services) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        // Only the first button asks for WS_GROUP and WS_TABSTOP, so it opens the group and the
        // second one belongs to it.
        first.reset(new UIRadioButtonControl(dialog, kFirstRadio, services, font, {10, 10}, {100, 10}, true, 2001,
                                             WS_GROUP | WS_TABSTOP));
        second.reset(new UIRadioButtonControl(dialog, kSecondRadio, services, font, {10, 24}, {100, 10}, true, 2002, 0));
        first->setCaption(CZString(u"First option"));
        second->setCaption(CZString(u"Second option"));
        first->setCheck(true);
    };
    popup.release = [&] { first.reset(), second.reset(); };
    popup.Run([&](HWND dialog) {
        HWND secondWindow = GetDlgItem(dialog, kSecondRadio);
        // The two styles differ by 0x00030000 alone, which is the WS_GROUP and WS_TABSTOP asked
        // for above.
        EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(dialog, kFirstRadio), GWL_STYLE), 0x50030004);
        EXPECT_EQ(GetWindowLongPtrW(secondWindow, GWL_STYLE), 0x50000004);
        // The number from the constructor, which has nothing to do with being checked: the second
        // button has its own while unchecked.
        EXPECT_EQ(first->getValue(), 2001);
        EXPECT_EQ(second->getValue(), 2002);
        EXPECT_TRUE(first->getCheck());
        kqguitest::CaptureSettled(dialog, "first-checked");
        // Drops the notices gathered so far, so that the list compared below holds those of the
        // click and no others.
        popup.Take(dialog);
        PlatformClick(secondWindow);
        EXPECT_EQ(popup.Take(dialog), (std::vector<ControlDialog::Notice>{{WM_COMMAND, kSecondRadio, BN_CLICKED}}));
        EXPECT_FALSE(second->getCheck()) << "not an automatic radio button";
        EXPECT_TRUE(first->getCheck());
        // Since a click changes nothing, the owner moves the mark itself, with one call for each
        // button.
        second->setCheck(true);
        first->setCheck(false);
        EXPECT_TRUE(second->getCheck());
        EXPECT_FALSE(first->getCheck());
    });
}

}  // namespace

}  // namespace ui_radio_button_control_test
