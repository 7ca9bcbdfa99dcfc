// The bitmap buttons played by the user: a hover button showing its pressed
// picture under the mouse, toggle buttons with and without the style that
// keeps them pressed, and a graphic button with the hand cursor.
#include <gtest/gtest.h>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/afx/CWinApp.h"
#include "registration/elements/CHoverButton.h"
#include "registration/elements/PmGraphicButton.h"
#include "registration/elements/PmToggleButton.h"
#include "tests/registration/WizardScripts.h"

// Declared outside the namespaces, so that it names the global function. It supplies the pictures
// that the buttons in the script below ask for by name.
void RegisterTestPictures(HMODULE module);

namespace bitmap_buttons_test {

namespace {

using kqtest::ParsedWizard;

// PixelOf compares colours exactly, so these values have to stay equal to those in the registered
// pictures.
constexpr COLORREF kNextUp = RGB(0, 120, 0), kNextDown = RGB(200, 0, 0);
constexpr COLORREF kToggleUp = RGB(90, 90, 90), kToggleDown = RGB(250, 200, 0);

// Three pages, so that a button sending Next twice for one click would land on page 2 and not on
// 1. The toggles differ in their style: 1 for TOGA, which stays pressed, and 0 for TOGB. In the
// graphic button's A00000 the bit 0x800000 is contained, which makes it a tab stop.
const char16_t kButtonScript[] =
    u">WIND -REG 0 0 440 340 0 Buttons\r\n"
    u">PAGE -P00 0 0 440 310 1 Buttons\r\n"
    u">CAPTION -CAP 20 160 300 24 Bitmap buttons\r\n"
    u">TOGGLEBUTTON TOGA 20 20 24 24 102 0 1 TOG Stays pressed\r\n"
    u">TOGGLEBUTTON TOGB 60 20 24 24 103 0 0 TOG\r\n"
    u">GRAPHICBUTTON -GRB 20 100 40 24 104 2001 A00000 GBTN Graphic\r\n"
    u">HOVERBUTTON -NXT 340 270 60 24 101 2001 NEXT^forward\r\n"
    u">PAGE -P01 0 0 440 310 1 Second\r\n"
    u">PAGE -P02 0 0 440 310 1 Third\r\n"
    u">END\r\n";

// Reads what is on the window now, at a point inside even the smallest button, which is 24 by 24.
// Callers pump messages first where the change comes from user input.
COLORREF PixelOf(PmWind* element) {
    HDC dc = GetDC(element->GetHwnd());
    const COLORREF pixel = GetPixel(dc, 4, 4);
    ReleaseDC(element->GetHwnd(), dc);
    return pixel;
}

class BitmapButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pictures are registered before the script that names them is parsed and shown.
        RegisterTestPictures(AfxGetResourceHandle());
        wizard = std::make_unique<ParsedWizard>(kButtonScript);
        ASSERT_NE(wizard->wizard, nullptr);
        wizard->wizard->ShowWizard(0);
        PlatformPumpMessagesUntilIdle(300);
    }
    // A failed ASSERT here leaves only this helper, not the test that called it; the test goes on
    // and fails at its own checks.
    void Click(PmWind* element) {
        ASSERT_TRUE(PlatformClick(element->GetHwnd()));
        PlatformPumpMessagesUntilIdle(300);
    }
    void Move(HWND window, POINT point) {
        ASSERT_TRUE(PlatformMoveMouse(window, point));
        PlatformPumpMessagesUntilIdle(300);
    }
    std::unique_ptr<ParsedWizard> wizard;
};

TEST_F(BitmapButtonsTest, HoverButtonShowsItsPressedPictureUnderTheMouseAndSendsOnce) {
    // The cast also checks that the script line made an element of this class. A wrong or unknown
    // tag gives null and ends the test.
    auto* next = dynamic_cast<CHoverButton*>(wizard->Element("-NXT"));
    ASSERT_NE(next, nullptr);
    WCHAR second[32] = {};
    // The last argument of the script line is split at the caret: "NEXT" leads to the pictures
    // NEXTU and NEXTD, and "forward" becomes the second value.
    EXPECT_EQ(std::u16string(next->GetSecondValue(second, 32)), u"forward");
    EXPECT_NE(next->GetBitmap(CBitmapButton::kNormal), nullptr) << "NEXTU";
    EXPECT_NE(next->GetBitmap(CBitmapButton::kPressed), nullptr) << "NEXTD";
    EXPECT_EQ(PixelOf(next), kNextUp);
    Move(next->GetHwnd(), POINT{10, 10});
    EXPECT_TRUE(next->IsHovering());
    EXPECT_EQ(PixelOf(next), kNextDown) << "under the mouse";
    kqtest::SaveWizardShot(wizard->wizard->GetHwnd(), "hover-under-the-mouse");
    // The point is relative to the button, so -30 lies to its left. Besides showing its normal
    // picture again, the button must let go of the mouse capture, or other windows would get no
    // mouse input.
    Move(next->GetHwnd(), POINT{-30, 10});
    EXPECT_FALSE(next->IsHovering());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(PixelOf(next), kNextUp) << "outside";
    Click(next);
    EXPECT_EQ(wizard->wizard->GetCurrentPage(), 1) << "one Next for one click";
}

TEST_F(BitmapButtonsTest, TogglesStayPressedAsTheirStyleSays) {
    auto* stays = dynamic_cast<PmToggleButton*>(wizard->Element("TOGA"));
    auto* toggles = dynamic_cast<PmToggleButton*>(wizard->Element("TOGB"));
    ASSERT_NE(stays, nullptr);
    ASSERT_NE(toggles, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(stays->GetHwnd(), GWL_STYLE) & WS_GROUP) << "the first toggle starts a group";
    EXPECT_FALSE(GetWindowLongPtrW(toggles->GetHwnd(), GWL_STYLE) & WS_GROUP);
    // The value is text made from the state: empty while released and "1" while pressed.
    WCHAR value[8] = {};
    EXPECT_EQ(std::u16string(stays->GetValue(value, 8)), u"");
    EXPECT_EQ(PixelOf(stays), kToggleUp);
    Click(stays);
    EXPECT_EQ(stays->GetState(nullptr), 1);
    EXPECT_EQ(std::u16string(stays->GetValue(value, 8)), u"1");
    EXPECT_EQ(PixelOf(stays), kToggleDown);
    Click(stays);
    EXPECT_EQ(stays->GetState(nullptr), 1) << "style 0x1: a click does not release it";
    EXPECT_EQ(PixelOf(stays), kToggleDown);
    kqtest::SaveWizardShot(wizard->wizard->GetHwnd(), "toggle-pressed");
    // Code can release this button although a click cannot. The picture has to follow at once, as
    // no messages are pumped before the pixel is read.
    stays->SetState(0);
    EXPECT_EQ(stays->GetState(nullptr), 0);
    EXPECT_EQ(PixelOf(stays), kToggleUp);

    // Without the style bit, clicks alternate between 1 and 0.
    Click(toggles);
    EXPECT_EQ(toggles->GetState(nullptr), 1);
    EXPECT_EQ(PixelOf(toggles), kToggleDown);
    Click(toggles);
    EXPECT_EQ(toggles->GetState(nullptr), 0);
    EXPECT_EQ(PixelOf(toggles), kToggleUp);
}

TEST_F(BitmapButtonsTest, GraphicButtonSendsOnClickAndSpaceWithTheHandCursor) {
    auto* graphic = dynamic_cast<PmGraphicButton*>(wizard->Element("-GRB"));
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(PixelOf(graphic), RGB(0, 0, 200));
    EXPECT_TRUE(GetWindowLongPtrW(graphic->GetHwnd(), GWL_STYLE) & WS_TABSTOP) << "style 0x800000";
    // Sent by hand, so the answer does not depend on where the mouse really is. The low word of
    // lParam says that the pointer is over the client area, the high word which mouse message
    // caused the question.
    SendMessageW(graphic->GetHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(graphic->GetHwnd()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    Click(graphic);
    EXPECT_EQ(wizard->wizard->GetCurrentPage(), 1) << "one Next for one click";
    EXPECT_TRUE(graphic->IsFocused());
    // The click has turned to page 1, so the wizard goes back first. Otherwise the button would
    // not be on the open page, and the later check for page 1 would hold without any key press.
    wizard->wizard->GoToPage(0);
    PlatformPumpMessagesUntilIdle(300);
    // The space bar is meant for the focused control, so the focus is set again after the change
    // of page.
    SetFocus(graphic->GetHwnd());
    ASSERT_TRUE(PlatformPressKey(graphic->GetHwnd(), VK_SPACE));
    PlatformPumpMessagesUntilIdle(300);
    EXPECT_EQ(wizard->wizard->GetCurrentPage(), 1) << "one Next for the space bar";
}

}  // namespace

}  // namespace bitmap_buttons_test
