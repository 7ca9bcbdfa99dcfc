// The hyperlink text: how it is drawn (bold, underlined, blue; grey when
// disabled) and the hand cursor the user sees over its text only.
#include <gtest/gtest.h>

#include <memory>
#include "uicomponent/controls/UIHyperlinkTextControl.h"
#include "tests/kqgui/ControlTestDialog.h"
#include "tests/support/ScreenCanvas.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinUserDraw.h"

namespace ui_hyperlink_text_control_test {

using kqguitest::ControlTestDialog;
using kqtest::ScreenCanvas;

namespace {

// Two tests check one hyperlink control, which the dialog's init callback makes while Run is
// working, so the pointer is empty before Run. The first passes draw a hand-filled DRAWITEMSTRUCT
// with a memory canvas and judges the result by counting pixels of one exact colour. The second
// has the dialog forward WM_DRAWITEM to draw, moves the mouse and reads the cursor. Calls that
// must happen on the dialog's thread go through OnUi, and a failed Run shows up as a non-empty
// text.
const int kLinkId = 1600;

// The count stands for the weight of the strokes. The run finds the underline, since letters are
// broken by gaps and an underline is not.
struct Ink {
    int count = 0;       // pixels of the colour
    int longestRun = 0;  // the longest horizontal run of it
};

// The pixels of colour in a memory context of width x height.
Ink InkOf(HDC dc, int width, int height, COLORREF colour) {
    Ink ink;
    for (int y = 0; y < height; ++y) {
        // Restarted for each row, so pixels at the end of one row never join those at the start of
        // the next.
        int run = 0;
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) == colour) {
                ++ink.count;
                // The run grows before it is compared, so this pixel is included: three matches, a
                // gap and two more give count 5 and longestRun 3.
                ink.longestRun = std::max(ink.longestRun, ++run);
            } else {
                run = 0;
            }
        }
    }
    return ink;
}

HFONT DialogFont(HWND dialog) { return reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)); }

}  // namespace

TEST(UIHyperlinkTextControlTest, DrawnBoldUnderlinedAndBlueGreyWhenDisabled) {
    ControlTestDialog harness;
    std::unique_ptr<UIHyperlinkTextControl> link;
    harness.onInit = [&](HWND dialog) {
        link.reset(new UIHyperlinkTextControl(dialog, kLinkId, harness.services, DialogFont(dialog), nullptr,
                                              {10, 10}, {150, 10}, true, 0));
        link->setCaption(CZString(u"Support pages"));
    };
    const std::string failure = harness.Run(u"Hyperlink drawing", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(link->getHwnd(), GWL_STYLE));
            // Both sides carry the same mask, so these bits must all be set while further style
            // bits are allowed.
            EXPECT_EQ(style & 0x4000010Du, 0x4000010Du);
            const COLORREF white = RGB(255, 255, 255);
            DRAWITEMSTRUCT item{};
            item.rcItem = RECT{0, 0, 200, 30};
            // Takes a fresh canvas for each call, so nothing drawn earlier is counted. The canvas
            // dies on return, which leaves item.hDC stale until the next call sets it again.
            auto drawn = [&](COLORREF colour) {
                ScreenCanvas canvas(200, 30, white);
                item.hDC = canvas.dc;
                link->draw(item);
                return InkOf(canvas.dc, 200, 30, colour);
            };
            const Ink blue = drawn(RGB(0, 0, 255));
            // The same text in the page font's own weight, black.
            ScreenCanvas canvas(200, 30, white);
            HGDIOBJ previous = SelectObject(canvas.dc, DialogFont(dialog));
            SIZE extent{};
            GetTextExtentPoint32W(canvas.dc, u"Support pages", 13, &extent);
            SetBkMode(canvas.dc, TRANSPARENT);
            SetTextColor(canvas.dc, RGB(0, 0, 0));
            ExtTextOutW(canvas.dc, 0, 0, 0, nullptr, u"Support pages", 13, nullptr);
            SelectObject(canvas.dc, previous);
            const Ink plain = InkOf(canvas.dc, 200, 30, RGB(0, 0, 0));
            // Integer arithmetic: with 200 plain pixels the link needs more than 250 blue ones.
            EXPECT_GT(blue.count, plain.count * 5 / 4) << "not bold";
            // A text 70 pixels wide needs an unbroken blue run of at least 63, which letters alone
            // do not give.
            EXPECT_GE(blue.longestRun, extent.cx * 9 / 10) << "not underlined";

            // The qualified name calls UIControl's own version, with no virtual dispatch.
            link->UIControl::setEnable(false);
            EXPECT_EQ(drawn(RGB(0, 0, 255)).count, 0);
            EXPECT_GE(drawn(GetSysColor(COLOR_GRAYTEXT)).count, blue.count * 3 / 4);
            // No text: nothing drawn.
            link->clearText();
            // All 6000 pixels must still be white, so even a background fill in another colour
            // would fail.
            EXPECT_EQ(drawn(white).count, 200 * 30);
        });
    });
    EXPECT_EQ(failure, "");
}

TEST(UIHyperlinkTextControlTest, HandCursorOverItsTextOnly) {
    ControlTestDialog harness;
    std::unique_ptr<UIHyperlinkTextControl> link;
    harness.onInit = [&](HWND dialog) {
        link.reset(new UIHyperlinkTextControl(dialog, kLinkId, harness.services, DialogFont(dialog),
                                              DialogFont(dialog), {10, 10}, {150, 10}, true, 0));
        link->setCaption(CZString(u"Help"));
    };
    // An owner-drawn control's WM_DRAWITEM goes to its parent, so the dialog has to pass it back
    // to the link. Returning false leaves other messages to their usual handling.
    harness.onMessage = [&](const _UIWindowsMessage& message) {
        if (message.message != WM_DRAWITEM) return false;
        link->draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam));
        message.result = TRUE;
        return true;
    };
    // System cursors are shared, so the handle can be compared with GetCursor's answer and needs
    // no destroying.
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const std::string failure = harness.Run(u"Hyperlink cursor", [&](HWND dialog) {
        auto cursor = [&] {
            // The cursor is set while the window handles the mouse message, so the move must be
            // worked off before GetCursor is asked on the dialog's thread.
            PlatformWaitForIdle(dialog, 5000);
            HCURSOR shown = nullptr;
            ControlTestDialog::OnUi(dialog, [&] { shown = GetCursor(); });
            return shown;
        };
        RECT client{};
        GetClientRect(link->getHwnd(), &client);
        // The width before any mouse move is the measure for the narrowing: with 300, the pointer
        // goes to x 296 and the client must end up narrower than 150.
        const LONG wide = client.right;
        // Past the text, inside the control: it narrows to its text and shows no hand.
        PlatformMoveMouse(link->getHwnd(), POINT{wide - 4, 3});
        EXPECT_NE(cursor(), hand);
        GetClientRect(link->getHwnd(), &client);
        EXPECT_LT(client.right, wide / 2);
        EXPECT_GT(client.right, 0);
        // Over the text.
        PlatformMoveMouse(link->getHwnd(), POINT{2, 3});
        EXPECT_EQ(cursor(), hand);
    });
    EXPECT_EQ(failure, "");
}

}  // namespace ui_hyperlink_text_control_test
