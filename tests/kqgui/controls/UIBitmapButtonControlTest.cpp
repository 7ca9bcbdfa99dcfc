// The bitmap button on a popup played by the scripted user: the bitmap
// placed, swapped and left out, the classic frames, the themed states with
// focus, hover and press, and double clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/ground/UIDllMain.h"
#include "tests/kqgui/ControlDialogTestSupport.h"
#include "tests/platform/ThemeSetting.h"
#include "tests/support/DibWriter.h"
#include "platform/gdi/WinBitmapResource.h"

namespace ui_bitmap_button_control_test {

using kqguitest::ClientRectOf;
using kqguitest::ControlDialog;
using kqguitest::PixelAt;

namespace {

// Opens a popup with two owner-drawn bitmap buttons, plays mouse input on them and judges the
// result from pixels read back off the screen. The bitmaps are solid colours, so finding a colour
// tells which bitmap was painted and where. BitmapPopup registers the bitmaps, builds the buttons
// and passes draw requests to them, while the tests do their work inside the callback given to
// Run. One test covers the classic look, the other turns themes on before the popup exists.
// Painting and notices arrive through the message queue, so the tests settle the window or take
// its notices before they look.
enum : int { kPicture = 1301, kGreyed = 1302 };
enum : long { kRedBitmap = 9101, kGreyBitmap = 9102, kYellowBitmap = 9103 };
// InkOf compares pixels for exact equality, so these colours must stay different from one another
// and from the frame and face colours drawn around them.
const COLORREF kRed = RGB(200, 0, 0), kGrey = RGB(90, 90, 90), kYellow = RGB(230, 200, 0);

// Solid 8 x 8 bitmaps among the UI library's resources.
class BitmapResources {
public:
    BitmapResources() {
        for (const auto& [id, colour] : {std::pair<long, COLORREF>{kRedBitmap, kRed}, {kGreyBitmap, kGrey},
                                         {kYellowBitmap, kYellow}}) {
            kqtest::DibShape shape;
            shape.width = shape.height = 8;
            // A COLORREF keeps red in the low byte, while the pixels here want red in bits 16 to
            // 23. RGB(200, 0, 0) is 0x0000C8 and becomes 0xC80000.
            shape.pixels.assign(64, (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
            // The outer vector may reallocate here, but that moves the inner vectors and leaves
            // their buffers in place, so the data() addresses already registered stay valid.
            m_bytes.push_back(kqtest::Dib(shape));
            PlatformRegisterResource(GetUIDllModuleHandle(), MAKEINTRESOURCEW(id), RT_BITMAP, m_bytes.back().data(),
                                     static_cast<DWORD>(m_bytes.back().size()));
        }
    }

private:
    // Owns the bytes whose addresses were handed to PlatformRegisterResource, so they live as long
    // as this object.
    std::vector<std::vector<BYTE>> m_bytes;
};

// The box around the pixels of colour; empty (right 0) when there are none.
RECT InkOf(HWND control, COLORREF colour) {
    const RECT client = ClientRectOf(control);
    // The box starts inside out, so the first matching pixel sets all four sides. A single match
    // at (3, 4) gives {3, 4, 4, 5}, with right and bottom exclusive.
    RECT box{client.right, client.bottom, 0, 0};
    HDC dc = GetDC(control);
    for (LONG y = 0; y < client.bottom; ++y) {
        for (LONG x = 0; x < client.right; ++x) {
            if (GetPixel(dc, x, y) != colour) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        }
    }
    ReleaseDC(control, dc);
    return box;
}

// Where the bitmap goes in a 24 x 20 dialog-unit button: 2 units in on every side.
RECT BitmapPlace(HWND dialog) {
    // At 8 x 16 base units the button is 48 x 40 pixels and the bitmap area 40 x 32, so the
    // margins are 4 pixels and the result is {4, 4, 44, 36}. The margin is halved in pixels, after
    // the conversion, so that rounding stays even on both sides.
    RECT whole{0, 0, 24, 20}, area{0, 0, 20, 16};
    MapDialogRect(dialog, &whole);
    MapDialogRect(dialog, &area);
    const LONG x = (whole.right - area.right) / 2, y = (whole.bottom - area.bottom) / 2;
    return {x, y, x + area.right, y + area.bottom};
}

// A popup with two bitmap buttons: one red with no disabled bitmap, one
// red with a grey disabled one, made with visible false.
struct BitmapPopup {
    // The callbacks capture this, so a BitmapPopup has to stay where it was constructed for as
    // long as its popup can call them.
    BitmapPopup() {
        popup.build = [this](HWND dialog, UIServices& services) {
            HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
            picture.reset(new UIBitmapButtonControl(dialog, kPicture, services, font, kRedBitmap, 0, {10, 10},
                                                    {24, 20}, true));
            greyed.reset(new UIBitmapButtonControl(dialog, kGreyed, services, font, kRedBitmap, kGreyBitmap,
                                                   {44, 10}, {24, 20}, false));
        };
        // The buttons go when the popup asks for it; the unique_ptrs are then null, and a later
        // draw request finds no button.
        popup.release = [this] { picture.reset(), greyed.reset(); };
        // An owner-drawn button paints nothing by itself: the parent gets the draw request and
        // picks the wrapper by control id. False says that the item belongs to neither button, or
        // that its wrapper is gone.
        popup.draw = [this](const DRAWITEMSTRUCT& item) {
            UIBitmapButtonControl* button = item.CtlID == kPicture ? picture.get()
                                            : item.CtlID == kGreyed ? greyed.get()
                                                                    : nullptr;
            if (button != nullptr) button->Draw(item);
            return button != nullptr;
        };
    }
    // Declared first, so the bitmaps are registered before the buttons can load them and are
    // destroyed after the popup and the buttons.
    BitmapResources resources;
    ControlDialog popup;
    std::unique_ptr<UIBitmapButtonControl> picture, greyed;
};

TEST(UIBitmapButtonControlTest, ClassicLookPlacesSwapsAndLeavesOutTheBitmap) {
    BitmapPopup p;
    p.popup.Run([&](HWND dialog) {
        HWND picture = GetDlgItem(dialog, kPicture), greyed = GetDlgItem(dialog, kGreyed);
        // The value is WS_CHILD, WS_VISIBLE and WS_TABSTOP with BS_ICON (0x40) and BS_OWNERDRAW
        // (0x0B).
        EXPECT_EQ(GetWindowLongPtrW(picture, GWL_STYLE), 0x5001004B);
        EXPECT_EQ(GetWindowLongPtrW(greyed, GWL_STYLE), 0x5001004B) << "always made visible";
        EXPECT_TRUE(p.picture->getIsVisable());
        // The wrapper keeps the flag it was constructed with, although the window itself carries
        // WS_VISIBLE.
        EXPECT_FALSE(p.greyed->getIsVisable());
        EXPECT_TRUE(p.picture->getButtonDisplayName().IsEmpty());
        // The whole width is reported, with nothing taken off for a frame.
        EXPECT_EQ(p.picture->getTextAreaInPixels().cx, p.picture->UIControl::getDimensionInPixels().cx);
        const RECT place = BitmapPlace(dialog);
        const RECT red = InkOf(picture, kRed);
        EXPECT_EQ(red.left, place.left);
        EXPECT_EQ(red.top, place.top);
        EXPECT_EQ(red.right, place.right) << "stretched to the bitmap area";
        EXPECT_EQ(red.bottom, place.bottom);
        // The frame is sampled at half height, away from the corners, where the horizontal edges
        // would mix in.
        const LONG middle = ClientRectOf(picture).bottom / 2;
        EXPECT_EQ(PixelAt(picture, 0, middle), RGB(0, 0, 0)) << "the raised frame's outline";
        EXPECT_EQ(PixelAt(picture, 1, middle), RGB(0, 0, 0)) << "focused: the outline doubled";
        EXPECT_EQ(PixelAt(picture, 2, middle), GetSysColor(COLOR_BTNHIGHLIGHT));

        p.picture->setEnable(false);
        p.greyed->setEnable(false);
        // The pixels are read only after this step, because the repaint follows the state change
        // through the message queue.
        kqguitest::CaptureSettled(dialog, "disabled");
        EXPECT_EQ(InkOf(picture, kRed).right, 0) << "no disabled bitmap: none drawn";
        EXPECT_EQ(InkOf(picture, kGrey).right, 0);
        EXPECT_NE(PixelAt(picture, 0, middle), RGB(0, 0, 0)) << "a raised edge in place of the outline";
        EXPECT_NE(PixelAt(picture, 0, middle), GetSysColor(COLOR_BTNFACE));
        // The corner where the bitmap used to start now shows the plain face, so nothing else is
        // drawn in its place.
        EXPECT_EQ(PixelAt(picture, place.left, place.top), GetSysColor(COLOR_BTNFACE));
        const RECT grey = InkOf(greyed, kGrey);
        EXPECT_EQ(grey.left, place.left);
        EXPECT_EQ(grey.top, place.top);
        EXPECT_EQ(InkOf(greyed, kRed).right, 0);

        // Enabled again first, since a disabled button would use the second bitmap, which is 0
        // here.
        p.picture->setEnable(true);
        p.picture->setBitmaps(kYellowBitmap, 0);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
        EXPECT_EQ(InkOf(picture, kYellow).left, place.left);
        EXPECT_EQ(InkOf(picture, kRed).right, 0);

        // A double click is two clicks.
        p.popup.Take(dialog);
        // Windows reports the second press on an owner-drawn button as BN_DOUBLECLICKED, so a fast
        // user would lose a click unless the control makes up for it. The owner must see two
        // BN_CLICKED.
        PlatformDoubleClick(picture);
        EXPECT_EQ(ControlDialog::Count(p.popup.Take(dialog), {WM_COMMAND, kPicture, BN_CLICKED}), 2u);
        // A single click afterwards still counts once, so the double click leaves no state behind.
        PlatformClick(picture);
        EXPECT_EQ(ControlDialog::Count(p.popup.Take(dialog), {WM_COMMAND, kPicture, BN_CLICKED}), 1u);
    });
}

// The theme's push-button colours (face, frame).
const COLORREF kNormalFace = RGB(225, 225, 225), kNormalFrame = RGB(173, 173, 173);
// The hot and the defaulted state share the blue outer frame. They are told apart by the face and
// by the second pixel of the frame, which is blue only when defaulted.
const COLORREF kHotFace = RGB(229, 241, 251), kBlueFrame = RGB(0, 120, 215);
const COLORREF kDisabledFace = RGB(204, 204, 204);

TEST(UIBitmapButtonControlTest, ThemedStatesFollowFocusHoverAndPress) {
    kqtest::SetThemes(1);
    BitmapPopup p;
    p.popup.focusFirst = false;  // nothing focused, and the popup not active
    p.popup.Run([&](HWND dialog) {
        HWND picture = GetDlgItem(dialog, kPicture), greyed = GetDlgItem(dialog, kGreyed);
        const LONG middle = ClientRectOf(picture).bottom / 2;
        const RECT place = BitmapPlace(dialog);
        // The point on is in the button's client coordinates, 2 pixels inside the bitmap; off is
        // in the popup's and lies outside both buttons, which start 10 dialog units in.
        const POINT on{place.left + 2, place.top + 2}, off{2, 2};
        struct Seen {
            COLORREF face, frame, innerFrame;
        };
        // Waits for pending paints, then samples the outer frame at x = 0, the inner one at x = 1
        // and the face at x = 2. One middle serves both buttons because they have the same size.
        const auto look = [&](HWND button) {
            EXPECT_TRUE(PlatformWaitForIdle(dialog, kqguitest::kUserWait));
            return Seen{PixelAt(button, 2, middle), PixelAt(button, 0, middle), PixelAt(button, 1, middle)};
        };
        Seen seen = look(picture);
        EXPECT_EQ(seen.face, kNormalFace);
        EXPECT_EQ(seen.frame, kNormalFrame);
        p.greyed->setEnable(false);
        EXPECT_EQ(look(greyed).face, kDisabledFace);

        // Hovered while the popup is not the active window: not hot.
        PlatformMoveMouse(picture, on);
        kqguitest::CaptureSettled(dialog, "inactive-hover");
        EXPECT_EQ(look(picture).face, kNormalFace);

        // Pressed: focused and not hot is the defaulted state, the bitmap a pixel lower.
        PlatformMouseDown(picture, &on);
        kqguitest::CaptureSettled(dialog, "pressed-focused");
        seen = look(picture);
        EXPECT_EQ(seen.face, kNormalFace);
        EXPECT_EQ(seen.frame, kBlueFrame);
        EXPECT_EQ(seen.innerFrame, kBlueFrame) << "the defaulted frame is two pixels wide";
        EXPECT_EQ(InkOf(picture, kRed).top, place.top + 1);
        // Empties the notices before the release, so the click counted next can only come from
        // letting go of the button.
        p.popup.Take(dialog);
        PlatformMouseUp(picture, &on);
        EXPECT_EQ(ControlDialog::Count(p.popup.Take(dialog), {WM_COMMAND, kPicture, BN_CLICKED}), 1u);
        EXPECT_EQ(InkOf(picture, kRed).top, place.top);

        // The popup is active now: the pointer coming back makes it hot.
        PlatformMoveMouse(dialog, off);
        PlatformMoveMouse(picture, on);
        kqguitest::CaptureSettled(dialog, "hot-focused");
        seen = look(picture);
        EXPECT_EQ(seen.face, kHotFace);
        EXPECT_EQ(seen.frame, kBlueFrame);
        EXPECT_NE(seen.innerFrame, kBlueFrame);
        // Leaving ends it.
        PlatformMoveMouse(dialog, off);
        // The focus is still on the button, so it falls back to the defaulted look and not to the
        // normal one.
        seen = look(picture);
        EXPECT_EQ(seen.face, kNormalFace);
        EXPECT_EQ(seen.innerFrame, kBlueFrame);
    });
}

}  // namespace

}  // namespace ui_bitmap_button_control_test
