// Every button, spin and slider wrapper on one popup, enabled, disabled,
// focused and checked, with themes off and on: each stays inside the popup
// and shows the state it was given (the pictures are left to be looked at).
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/controls/UICheckBoxControl.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "uicomponent/controls/UISliderControl.h"
#include "uicomponent/controls/UISpinControl.h"
#include "tests/kqgui/ControlDialogTestSupport.h"
#include "tests/platform/ThemeSetting.h"
#include "tests/support/DibWriter.h"
#include "platform/gdi/WinBitmapResource.h"

namespace control_wrappers_test {

using kqguitest::ControlDialog;

namespace {

// The ids run upwards from 1601 in the order written, so kSpinEdit is 1611 and kDisabledSlider
// 1615. Insert new ones with care: the test and Build find windows by these numbers through
// GetDlgItem, so two controls of one popup must not share one.
enum : int {
    kFocusedPush = 1601, kDefaultPush, kDisabledPush, kCheckedBox, kIndeterminateBox, kDisabledBox,
    kCheckedRadio, kDisabledRadio, kPictureButton, kDisabledPicture, kSpinEdit, kSpin, kDisabledSpin,
    kSlider, kDisabledSlider
};
// The test registers a bitmap under this id in the UI library's module before a popup opens, and
// both picture buttons are built with it.
const long kShowcaseBitmap = 9201;

// The wrappers of one popup, owned as a molecule would own them.
struct Showcase {
    // Owns the wrappers in the order of their creation; clearing it deletes them.
    std::vector<std::unique_ptr<UIControl>> controls;
    // Borrowed pointers to two entries of controls, kept with their full type because the popup's
    // draw callback needs Draw. They are usable only until controls is cleared.
    UIBitmapButtonControl* pictures[2] = {nullptr, nullptr};

    // Runs as the popup's build callback. The wrappers are created and given their state first,
    // the disabled ones are switched off by id afterwards, and the focus is set last. Each wrapper
    // goes into controls as soon as it is set up, so the bounds check in the test covers it; the
    // spin's edit field is a bare window and is not in that list.
    void Build(HWND dialog, UIServices& services) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        auto push = [&](int id, POINT at, bool isDefault, const char16_t* label) {
            auto* button = new UIButtonControl(dialog, id, services, font, at, {80, 14}, true, isDefault);
            button->setButtonDisplayName(CZString(label));
            controls.emplace_back(button);
        };
        push(kFocusedPush, {10, 10}, false, u"Focused & pushed");
        push(kDefaultPush, {100, 10}, true, u"Default");
        push(kDisabledPush, {190, 10}, false, u"Disabled");
        // BST_INDETERMINATE belongs to three-state check boxes, so the indeterminate box is the
        // one built with three set; the other two are two-state.
        auto box = [&](int id, POINT at, bool three, UINT state, const char16_t* label) {
            auto* check = new UICheckBoxControl(dialog, id, services, font, font, at, {110, 10}, true, three);
            check->setCaption(CZString(label));
            check->setCheck(state);
            controls.emplace_back(check);
        };
        box(kCheckedBox, {10, 34}, false, BST_CHECKED, u"Checked box");
        box(kIndeterminateBox, {130, 34}, true, BST_INDETERMINATE, u"Indeterminate box");
        box(kDisabledBox, {250, 34}, false, BST_CHECKED, u"Disabled checked box");
        auto radio = [&](int id, POINT at, bool checked, DWORD style, const char16_t* label) {
            auto* button = new UIRadioButtonControl(dialog, id, services, font, at, {110, 10}, true, id, style);
            button->setCaption(CZString(label));
            button->setCheck(checked);
            controls.emplace_back(button);
        };
        // WS_GROUP starts a radio group here. The next button passes no style of its own and so
        // joins that group, with one of the two checked.
        radio(kCheckedRadio, {10, 52}, true, WS_GROUP | WS_TABSTOP, u"Checked option");
        radio(kDisabledRadio, {130, 52}, false, 0, u"Disabled option");
        for (int i = 0; i < 2; ++i) {
            // The step of 40 puts the buttons at x 10 and x 50; with a width of 24 they do not
            // touch.
            pictures[i] = new UIBitmapButtonControl(dialog, i == 0 ? kPictureButton : kDisabledPicture, services,
                                                    font, kShowcaseBitmap, 0, {10 + 40 * i, 70}, {24, 20}, true);
            controls.emplace_back(pictures[i]);
        }
        RECT edit = {100, 74, 140, 86};
        // The field is created straight through the window API, which takes pixels, so its
        // rectangle is converted from dialog units by hand. Its right edge at 140 is also the x of
        // the spin below, and both are 12 high from y 74, so they stand side by side.
        MapDialogRect(dialog, &edit);
        HWND field = CreateWindowExW(0, u"Edit", u"12", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, edit.left,
                                     edit.top, edit.right - edit.left, edit.bottom - edit.top, dialog,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSpinEdit)), nullptr, nullptr);
        // A window made by CreateWindowExW does not take over its parent's font; without this the
        // number would be drawn in the system font.
        SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        // The range reaches below zero, from -100 to 100. The position 12 set below equals the
        // text the edit was created with, so the spin and its buddy agree from the start.
        auto* spin = new UISpinControl(dialog, kSpin, services, font, {140, 74}, {10, 12}, true, -100, 100, 0, true);
        spin->setBuddy(field);
        spin->setPosition(12);
        controls.emplace_back(spin);
        controls.emplace_back(
            new UISpinControl(dialog, kDisabledSpin, services, font, {160, 74}, {10, 12}, true, 0, 10, 0, true));
        // Both sliders run from 0 to 20 with a tick at every 5, so the positions 15 and 5 each
        // fall on a tick. The rows start at 100 and 124, which leaves 4 units between two sliders
        // 20 high.
        for (int id : {int{kSlider}, int{kDisabledSlider}}) {
            auto* slider = new UISliderControl(dialog, id, services, font, {10, id == kSlider ? 100 : 124}, {160, 20},
                                               true, 0, 20, 0);
            slider->setTicFrequency(5);
            slider->setPosition(id == kSlider ? 15 : 5, true);
            controls.emplace_back(slider);
        }
        // The disabling comes after the captions, checks and positions were set, so the disabled
        // controls still carry a state to show, such as the checked disabled box.
        for (int id : {int{kDisabledPush}, int{kDisabledBox}, int{kDisabledRadio}, int{kDisabledPicture},
                       int{kDisabledSpin}, int{kDisabledSlider}}) {
            EnableWindow(GetDlgItem(dialog, id), FALSE);
        }
        // Build chooses the focus itself, which is why the test turns the popup's focusFirst off.
        SetFocus(GetDlgItem(dialog, kFocusedPush));
    }
};

// Opens the same showcase twice, once for each theme setting, with fresh wrappers and a fresh
// popup. The geometry and a few states are checked by code; how the controls look is left to the
// captured pictures.
TEST(ControlWrappersTest, EveryStateShowsInsideThePopupWithThemesOffAndOn) {
    kqtest::DibShape shape;
    shape.width = shape.height = 8;
    // One colour for 8 x 8 = 64 pixels; the count has to follow the width and height set above.
    shape.pixels.assign(64, 0x2060C0);
    const std::vector<BYTE> bitmap = kqtest::Dib(shape);
    // The registration precedes the loop because the picture buttons refer to this bitmap when
    // they are built. The bytes stay alive for the whole test and so outlast both popups.
    PlatformRegisterResource(GetUIDllModuleHandle(), MAKEINTRESOURCEW(kShowcaseBitmap), RT_BITMAP, bitmap.data(),
                             static_cast<DWORD>(bitmap.size()));
    for (DWORD themes : {0u, 1u}) {
        SCOPED_TRACE(themes ? "themes on" : "themes off");
        kqtest::SetThemes(themes);
        // Declared before popup, whose callbacks hold references to it: locals are destroyed in
        // reverse order, so the popup goes first.
        Showcase showcase;
        ControlDialog popup;
        popup.focusFirst = false;
        popup.build = [&](HWND dialog, UIServices& services) { showcase.Build(dialog, services); };
        popup.release = [&] { showcase.controls.clear(); };
        // Owner drawing is asked for by control id. A picture button with that id draws itself and
        // true is returned; any other id gives false. The null check covers a request that arrives
        // before Build has filled both pointers.
        popup.draw = [&](const DRAWITEMSTRUCT& item) {
            for (UIBitmapButtonControl* picture : showcase.pictures) {
                if (picture != nullptr && picture->UIControl::getId() == static_cast<int>(item.CtlID)) {
                    picture->Draw(item);
                    return true;
                }
            }
            return false;
        };
        popup.Run([&](HWND dialog) {
            const RECT client = kqguitest::ClientRectOf(dialog);
            for (const std::unique_ptr<UIControl>& control : showcase.controls) {
                RECT placed{};
                GetWindowRect(control->getHwnd(), &placed);
                // Treats the rectangle as two points and turns it from screen into client
                // coordinates, so it can be compared with 0 and with the client rectangle's right
                // and bottom.
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
                EXPECT_TRUE(placed.left >= 0 && placed.top >= 0 && placed.right <= client.right &&
                            placed.bottom <= client.bottom)
                    << control->getId();
                EXPECT_TRUE(IsWindowVisible(control->getHwnd())) << control->getId();
            }
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kDisabledSlider)));
            // Asks the windows and not the wrappers, so this shows that the state really reached
            // the control.
            EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kIndeterminateBox), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
            EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kCheckedRadio), BM_GETCHECK, 0, 0), BST_CHECKED);
            // Lets the first paint and focus changes finish, so the Tab key meets a popup at rest.
            PlatformWaitForIdle(dialog, kqguitest::kUserWait);
            PlatformPressKey(dialog, VK_TAB);  // on to the default button, past the disabled ones
            // The name depends on the theme setting, so the second pass does not use the first
            // one's name.
            kqguitest::CaptureSettled(dialog, themes ? "themed-tabbed" : "classic-tabbed");
        });
    }
}

}  // namespace

}  // namespace control_wrappers_test
