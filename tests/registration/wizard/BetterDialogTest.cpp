// The dialog base: bitmap placeholders, transparent texts and buttons in
// the window-text colour, command 4, a Cancel that takes the data first and
// the icon given for both sizes.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinIcon.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/afx/CWinApp.h"
#include "registration/wizard/BetterDialog.h"

// Runs a small modal dialog on a coloured background and checks what it draws and how it closes.
// The fixture first registers the pictures and the dialog templates, since the dialog is built
// from a template by name. DoModal holds the test while a scripted user finds the window, inspects
// its pixels and ends it; Finish then hands back that user's failures as text, which must be
// empty. The dialog counts the times its data is taken, which tells a plain command from a Cancel.
void RegisterTestPictures(HMODULE module);
void RegisterDialogTemplatesRegistrationTests(HINSTANCE module);

namespace better_dialog_test {

namespace {

constexpr DWORD kWait = 5000;
// The paper colour differs from white and from the text colours used here, so a pixel of it can
// only be the dialog's own background showing through.
constexpr COLORREF kPaper = RGB(190, 230, 190);

// Paints its background in kPaper and counts its data exchanges.
class PaperDialog : public BetterDialog {
public:
    PaperDialog() : BetterDialog(u"BETTERTEST", nullptr) {}
    // The framework also calls this when the dialog opens, to fill the controls. Counting only the
    // saving direction leaves that call out.
    void DoDataExchange(CDataExchange* exchange) override {
        if (exchange->m_bSaveAndValidate) ++m_saves;
    }
    // Atomic because the dialog and the scripted user need not run on the same thread.
    std::atomic<int> m_saves{0};

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnErase(WPARAM wParam, LPARAM) {
        // wParam of WM_ERASEBKGND carries the device context to paint on. Returning 1 reports the
        // background as done, so the default colour is not painted over it.
        RECT client{};
        GetClientRect(m_hWnd, &client);
        HBRUSH paper = CreateSolidBrush(kPaper);
        FillRect(reinterpret_cast<HDC>(wParam), &client, paper);
        DeleteObject(paper);
        return 1;
    }
};

// Messages not listed here go on to BetterDialog's map, so the behaviour under test stays in
// place.
BEGIN_MESSAGE_MAP(PaperDialog, BetterDialog)
ON_MESSAGE(WM_ERASEBKGND, OnErase)
END_MESSAGE_MAP()

COLORREF PixelAt(HWND window, int x, int y) {
    // The context from GetDC counts from the window's client corner, so (0, 0) is the control's
    // first pixel. It must be given back after the read.
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel;
}

// Counts exact matches over the client area. Blended shades at the edges of letters do not count,
// so the tests ask for more than 10 pixels and not for an exact number.
int CountOf(HWND window, COLORREF colour) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) count += GetPixel(dc, x, y) == colour;
    ReleaseDC(window, dc);
    return count;
}

class BetterDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestPictures(AfxGetResourceHandle());
        RegisterDialogTemplatesRegistrationTests(AfxGetResourceHandle());
    }
};

TEST_F(BetterDialogTest, PlaceholdersBecomeBitmapsAndTextsShowTheBackgroundInTheWindowTextColour) {
    PaperDialog dialog;
    PlatformScriptedUser user([&] {
        HWND window = PlatformWaitForWindow(nullptr, u"#32770", u"Better dialog", -1, kWait);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        // Control 100 is the hidden placeholder and 333 the window made for its picture. That
        // window must be disabled and sit at the same place in the order, so that it takes neither
        // input nor focus.
        HWND placeholder = GetDlgItem(window, 100);
        EXPECT_FALSE(IsWindowVisible(placeholder));
        HWND picture = GetDlgItem(window, 333);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(GetWindow(placeholder, GW_HWNDNEXT), picture) << "just behind the placeholder";
        EXPECT_FALSE(IsWindowEnabled(picture));
        RECT at{}, was{};
        GetWindowRect(picture, &at);
        GetWindowRect(placeholder, &was);
        EXPECT_EQ(at.left, was.left);
        EXPECT_EQ(at.bottom, was.bottom);
        EXPECT_EQ(PixelAt(picture, 0, 0), RGB(200, 0, 120)) << "LOGO, stretched to the placeholder";
        EXPECT_EQ(PixelAt(picture, 20, 20), RGB(255, 255, 0));
        EXPECT_EQ(dialog.GetBitmapWindowCount(), 1u);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 101))) << "bmp_LOGO stays a text";

        RECT text{}, edit{}, check{};
        // The sample point is one pixel in from the right edge and one down, clear of the
        // lettering.
        GetClientRect(GetDlgItem(window, 102), &text);
        GetClientRect(GetDlgItem(window, 103), &edit);
        GetClientRect(GetDlgItem(window, 104), &check);
        EXPECT_EQ(PixelAt(GetDlgItem(window, 102), text.right - 1, 1), kPaper) << "a text shows the background";
        EXPECT_EQ(PixelAt(GetDlgItem(window, 104), check.right - 1, 1), kPaper) << "a check box too";
        EXPECT_EQ(PixelAt(GetDlgItem(window, 103), edit.right / 2, edit.bottom / 2), RGB(255, 255, 255))
            << "an edit keeps its own";
        EXPECT_GT(CountOf(GetDlgItem(window, 102), RGB(0, 0, 0)), 10);

        // Changes the system's window-text colour while the dialog is open. The wait lets the
        // repaint finish; after it no black may remain in the text, which shows that the old
        // drawing is gone.
        const INT index = COLOR_WINDOWTEXT;
        const COLORREF blue = RGB(0, 0, 200);
        ASSERT_TRUE(SetSysColors(1, &index, &blue));
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        EXPECT_EQ(dialog.GetTextColour(), blue);
        EXPECT_GT(CountOf(GetDlgItem(window, 102), blue), 10) << "the texts in the new colour";
        EXPECT_EQ(CountOf(GetDlgItem(window, 102), RGB(0, 0, 0)), 0);
        // Posted and not sent, so the user's steps can end without waiting for the dialog to
        // close.
        PostMessageW(window, WM_COMMAND, 4, 0);
    });
    EXPECT_EQ(dialog.DoModal(), 4);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(dialog.m_saves, 0) << "command 4 takes no data";
}

TEST_F(BetterDialogTest, CancelTakesTheControlsDataFirstAndTheIconIsTheWindowsBothWays) {
    PaperDialog dialog;
    HICON icon = LoadIconW(nullptr, IDI_INFORMATION);
    // Set before DoModal, when there is no window yet, so the dialog has to keep the icon and
    // apply it on opening. The icon is a shared system one and needs no freeing.
    dialog.SetIcon(icon);
    PlatformScriptedUser user([&] {
        HWND window = PlatformWaitForWindow(nullptr, u"#32770", u"Better dialog", -1, kWait);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(window, kWait));
        EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
        EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
        PlatformClick(GetDlgItem(window, IDCANCEL));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
    // Exactly one save: the data is taken on Cancel and not a second time while closing.
    EXPECT_EQ(dialog.m_saves, 1);
}

}  // namespace

}  // namespace better_dialog_test
