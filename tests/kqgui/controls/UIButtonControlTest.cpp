// The push button on a popup: its styles, its label set as shown text, and
// the room its frame leaves for the label.
#include <gtest/gtest.h>

#include <memory>
#include "uicomponent/controls/UIButtonControl.h"
#include "tests/kqgui/ControlDialogTestSupport.h"

namespace ui_button_control_test {

using kqguitest::ControlDialog;

namespace {

// Builds push buttons on a popup and checks them through what Windows reports: styles, window
// text, and the notices the owner gets from keys and clicks. Both tests follow the same path:
// build creates the wrappers on the dialog, the callback given to Run acts as user and owner, and
// release destroys them. Take returns the notices gathered so far and is called before an action
// to start from an empty list.
enum : int { kAmpersand = 1001, kResearch = 1002, kRaw = 1003, kDefault = 1004, kHidden = 1005 };

// The font belongs to the dialog; the buttons only borrow the handle, so nothing here deletes it.
HFONT FontOf(HWND dialog) { return reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)); }

TEST(UIButtonControlTest, DisplayNamesShowTheirAmpersandsAndMakeNoMnemonic) {
    ControlDialog popup;
    // Declared outside the callbacks because build fills them, the Run callback uses them and
    // release empties them.
    std::unique_ptr<UIButtonControl> ampersand, research, raw;
    popup.build = [&](HWND dialog, UIServices& services) {
        ampersand.reset(new UIButtonControl(dialog, kAmpersand, services, FontOf(dialog), {10, 10}, {60, 14}, true, false));
        research.reset(new UIButtonControl(dialog, kResearch, services, FontOf(dialog), {80, 10}, {60, 14}, true, false));
        raw.reset(new UIButtonControl(dialog, kRaw, services, FontOf(dialog), {150, 10}, {60, 14}, true, false));
        ampersand->setButtonDisplayName(CZString(u"a & b"));
        // Given to a button as it is, "R&D" would show as RD with the D underlined and answer
        // Alt+D. The display name doubles the ampersand, so the text is shown as written.
        research->setButtonDisplayName(CZString(u"R&D"));
        raw->setCaption(CZString(u"Raw &key"));  // a caption keeps its mnemonic
    };
    popup.release = [&] { ampersand.reset(), research.reset(), raw.reset(); };
    popup.Run([&](HWND dialog) {
        popup.Take(dialog);
        PlatformPressKey(dialog, 'D', MOD_ALT);
        PlatformPressKey(dialog, 'B', MOD_ALT);
        EXPECT_TRUE(popup.Take(dialog).empty()) << "no mnemonic was made";
        // This press must succeed for the check above to mean anything: it shows that Alt keys do
        // reach the buttons, so the empty list was not due to lost input.
        PlatformPressKey(dialog, 'K', MOD_ALT);
        EXPECT_EQ(popup.Take(dialog), (std::vector<ControlDialog::Notice>{{WM_COMMAND, kRaw, BN_CLICKED}}));
        kqguitest::CaptureSettled(dialog, "ampersands");
    });
}

TEST(UIButtonControlTest, StylesTextAndTextArea) {
    ControlDialog popup;
    std::unique_ptr<UIButtonControl> normal, byDefault, hidden;
    popup.build = [&](HWND dialog, UIServices& services) {
        normal.reset(new UIButtonControl(dialog, kAmpersand, services, FontOf(dialog), {10, 10}, {60, 14}, true, false));
        byDefault.reset(new UIButtonControl(dialog, kDefault, services, FontOf(dialog), {80, 10}, {60, 14}, true, true));
        hidden.reset(new UIButtonControl(dialog, kHidden, services, FontOf(dialog), {150, 10}, {60, 14}, false, false));
        normal->setButtonDisplayName(CZString(u"a & b"));
        // The mix-in reaches the same window.
        IButtonControl& mixIn = *byDefault;
        mixIn.setButtonDisplayName(CZString(u"Default"));
        // Both bases offer getHwnd, so the call on the button itself has to name the one it wants.
        EXPECT_EQ(mixIn.getHwnd(), byDefault->UIControl::getHwnd());
        EXPECT_EQ(mixIn.getId(), kDefault);
    };
    popup.release = [&] { normal.reset(), byDefault.reset(), hidden.reset(); };
    popup.Run([&](HWND dialog) {
        // The common part is WS_CHILD with WS_TABSTOP, plus WS_VISIBLE unless made hidden. An
        // ordinary button adds BS_CENTER (0x300), while the default one has BS_DEFPUSHBUTTON (1)
        // alone.
        EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(dialog, kAmpersand), GWL_STYLE), 0x50010300);
        EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(dialog, kDefault), GWL_STYLE), 0x50010001);
        EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(dialog, kHidden), GWL_STYLE), 0x40010300);
        // The getter returns the text as the window holds it, with the ampersand doubled, and not
        // the string that was passed in.
        EXPECT_EQ(normal->getButtonDisplayName(), CZString(u"a && b"));
        EXPECT_TRUE(normal->getIsVisable());
        EXPECT_FALSE(hidden->getIsVisable());
        // 4 dialog units less: 8 pixels at 8 x 16 base units.
        const SIZE area = normal->getTextAreaInPixels();
        // Only right matters: MapDialogRect turns 4 units into pixels. At 8 x 16 base units the
        // button is 120 pixels wide, which leaves 112 for the label; the height is not reduced.
        RECT four = {0, 0, 4, 0};
        MapDialogRect(dialog, &four);
        EXPECT_EQ(area.cx, normal->UIControl::getDimensionInPixels().cx - four.right);
        EXPECT_EQ(area.cy, normal->UIControl::getDimensionInPixels().cy);
        // The mouse clicks it; the owner hears of it.
        popup.Take(dialog);
        PlatformClick(GetDlgItem(dialog, kAmpersand));
        EXPECT_EQ(popup.Take(dialog), (std::vector<ControlDialog::Notice>{{WM_COMMAND, kAmpersand, BN_CLICKED}}));
    });
}

}  // namespace

}  // namespace ui_button_control_test
