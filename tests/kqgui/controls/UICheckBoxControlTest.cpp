// The check box on a popup: its two styles, the three states as the user
// and the owner set them, and the bold label.
#include <gtest/gtest.h>

#include <memory>
#include "uicomponent/controls/UICheckBoxControl.h"
#include "tests/kqgui/ControlDialogTestSupport.h"

namespace ui_check_box_control_test {

using kqguitest::ControlDialog;

namespace {

// Drives a two-state and a three-state check box from both sides: the owner sets state and font
// through the wrapper, then scripted clicks change the state and the wrapper must report it. The
// boxes are built with a normal and a bold font, and the bold one is made inside build because it
// is derived from the dialog's font. That font has to outlive the boxes, so it is deleted after
// Run.
enum : int { kPlainBox = 1101, kThreeStateBox = 1102 };

TEST(UICheckBoxControlTest, ThreeStatesFromTheOwnerAndTheUser) {
    ControlDialog popup;
    std::unique_ptr<UICheckBoxControl> plain, three;
    HFONT bold = nullptr;
    popup.build = [&](HWND dialog, UIServices& services) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        // Copies the dialog font's description and changes only the weight, so the bold label
        // keeps face and size.
        LOGFONTW heavy{};
        GetObjectW(font, sizeof heavy, &heavy);
        heavy.lfWeight = 700;
        bold = CreateFontIndirectW(&heavy);
        plain.reset(new UICheckBoxControl(dialog, kPlainBox, services, font, bold, {10, 10}, {120, 10}, true, false));
        three.reset(new UICheckBoxControl(dialog, kThreeStateBox, services, font, bold, {10, 24}, {120, 10}, true, true));
        plain->setCaption(CZString(u"Plain box"));
        three->setCaption(CZString(u"Three-state box"));
        // Set before the user touches anything, so that the later click starts from the third
        // state.
        three->setCheck(BST_INDETERMINATE);
        three->setBold(true);
    };
    popup.release = [&] { plain.reset(), three.reset(); };
    popup.Run([&](HWND dialog) {
        HWND plainWindow = GetDlgItem(dialog, kPlainBox), threeWindow = GetDlgItem(dialog, kThreeStateBox);
        // The low digits are BS_AUTOCHECKBOX (3) and BS_AUTO3STATE (6). The auto styles step their
        // own state on a click, so no owner code has to call setCheck.
        EXPECT_EQ(GetWindowLongPtrW(plainWindow, GWL_STYLE), 0x50010003);
        EXPECT_EQ(GetWindowLongPtrW(threeWindow, GWL_STYLE), 0x50010006);
        EXPECT_TRUE(three->isThreeState());
        EXPECT_EQ(three->getCheck(), static_cast<UINT>(BST_INDETERMINATE));
        EXPECT_EQ(plain->getCheck(), static_cast<UINT>(BST_UNCHECKED));
        // The very handle passed to the constructor comes back, so setBold selects that font and
        // makes no copy.
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(threeWindow, WM_GETFONT, 0, 0)), bold);
        kqguitest::CaptureSettled(dialog, "indeterminate-bold");
        // The user's clicks: the plain box checks, the three-state one goes on
        // from indeterminate to unchecked.
        popup.Take(dialog);
        PlatformClick(plainWindow);
        PlatformClick(threeWindow);
        // The notices are compared as an ordered list, so the owner must hear of the plain box
        // first and of nothing else.
        EXPECT_EQ(popup.Take(dialog), (std::vector<ControlDialog::Notice>{{WM_COMMAND, kPlainBox, BN_CLICKED},
                                                                         {WM_COMMAND, kThreeStateBox, BN_CLICKED}}));
        EXPECT_EQ(plain->getCheck(), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(three->getCheck(), static_cast<UINT>(BST_UNCHECKED));
        // Turning bold off goes back to the font the box was constructed with.
        three->setBold(false);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(threeWindow, WM_GETFONT, 0, 0)), three->getParentFont());
    });
    // A font must not be deleted while a window still uses it, so this waits until Run has
    // returned.
    DeleteObject(bold);
}

}  // namespace

}  // namespace ui_check_box_control_test
