// The spin on a popup beside an edit field: its styles, the 32-bit range,
// and who writes the edit field's text when the user steps it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "uicomponent/controls/UISpinControl.h"
#include "tests/kqgui/ControlDialogTestSupport.h"
#include "platform/controls/WinUpDown.h"

namespace ui_spin_control_test {

using kqguitest::ControlDialog;

namespace {

enum : int { kStandardSpin = 1401, kStandardEdit = 1402, kOwnSpin = 1403, kOwnEdit = 1404 };

// Reads at most 63 characters, as the buffer keeps one for the terminating zero; plenty for the
// numbers here.
std::u16string TextOf(HWND window) {
    WCHAR text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

// Two spins get the same range and each an edit field showing 5. They differ in the last
// constructor argument, which decides whether the caller's style is used, and so in who updates
// the field after a click.
TEST(UISpinControlTest, StandardStyleLeavesTheBuddysTextToTheOwner) {
    ControlDialog popup;
    std::unique_ptr<UISpinControl> standard, own;
    popup.build = [&](HWND dialog, UIServices& services) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        // Left, top, right, bottom in dialog units. The right edge of 50 is where the spins below
        // start, so each one sits against its field.
        RECT edits[2] = {{10, 10, 50, 22}, {10, 30, 50, 42}};
        // CreateWindowExW takes pixels, so the rectangles are converted first.
        for (RECT& r : edits) MapDialogRect(dialog, &r);
        HWND standardEdit = CreateWindowExW(0, u"Edit", u"5", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                                            edits[0].left, edits[0].top, edits[0].right - edits[0].left,
                                            edits[0].bottom - edits[0].top, dialog,
                                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStandardEdit)), nullptr, nullptr);
        HWND ownEdit = CreateWindowExW(0, u"Edit", u"5", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, edits[1].left,
                                       edits[1].top, edits[1].right - edits[1].left, edits[1].bottom - edits[1].top,
                                       dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOwnEdit)), nullptr, nullptr);
        // Both ask for the buddy to be written; only the caller's own style gets it.
        standard.reset(new UISpinControl(dialog, kStandardSpin, services, font, {50, 10}, {10, 12}, true, -100, 100,
                                         UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_WRAP, true));
        own.reset(new UISpinControl(dialog, kOwnSpin, services, font, {50, 30}, {10, 12}, true, -100, 100,
                                    UDS_SETBUDDYINT | UDS_ARROWKEYS, false));
        // Set by hand for both, so neither depends on UDS_AUTOBUDDY finding the right neighbour.
        standard->setBuddy(standardEdit);
        own->setBuddy(ownEdit);
        // Matches the 5 that the fields were created with, so the text and the position agree
        // before the first step.
        standard->setPosition(5);
        own->setPosition(5);
    };
    popup.release = [&] { standard.reset(), own.reset(); };
    popup.Run([&](HWND dialog) {
        HWND standardSpin = GetDlgItem(dialog, kStandardSpin), ownSpin = GetDlgItem(dialog, kOwnSpin);
        // UDS_SETBUDDYINT, the bit 0x2, is missing here although it was asked for; the second
        // style has it.
        EXPECT_EQ(GetWindowLongPtrW(standardSpin, GWL_STYLE), 0x508000A1);
        EXPECT_EQ(GetWindowLongPtrW(ownSpin, GWL_STYLE), 0x50000022);
        int minimum = 0, maximum = 0;
        standard->getRange(minimum, maximum);
        EXPECT_EQ(minimum, -100);
        EXPECT_EQ(maximum, 100);
        // Near the top left corner, so the click lands on the upper button.
        const POINT up{4, 3};
        popup.Take(dialog);
        PlatformClick(standardSpin, &up);
        PlatformClick(ownSpin, &up);
        const std::vector<ControlDialog::Notice> told = popup.Take(dialog);
        // Counted instead of compared as a whole list, so other notices that come with a click do
        // not matter.
        EXPECT_EQ(ControlDialog::Count(told, {WM_VSCROLL, kStandardSpin, SB_THUMBPOSITION}), 1u);
        EXPECT_EQ(ControlDialog::Count(told, {WM_VSCROLL, kOwnSpin, SB_THUMBPOSITION}), 1u);
        // Both spins step from 5 to 6, yet the two texts below differ: the first field still shows
        // 5, the second follows.
        EXPECT_EQ(standard->getPosition(), 6);
        EXPECT_EQ(TextOf(GetDlgItem(dialog, kStandardEdit)), u"5") << "the owner writes the text";
        EXPECT_EQ(TextOf(GetDlgItem(dialog, kOwnEdit)), u"6");
        kqguitest::CaptureSettled(dialog, "stepped");
        // A range set later reads back, and holds the position.
        standard->setRange(-7, -2);
        // The new range replaces the -100 to 100 read earlier, and both ends are negative, so
        // signs have to survive.
        standard->getRange(minimum, maximum);
        EXPECT_EQ(minimum, -7);
        EXPECT_EQ(maximum, -2);
        standard->setPosition(-50);
        // -50 is below the new minimum of -7 and is held there.
        EXPECT_EQ(standard->getPosition(), -7);
    });
}

}  // namespace

}  // namespace ui_spin_control_test
