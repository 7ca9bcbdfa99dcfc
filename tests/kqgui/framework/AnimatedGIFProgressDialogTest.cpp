// The busy dialog on its own thread: its size and place, the GIF window in
// its middle, a position that stays, the wait cursor, the mirrored layout,
// and every way of closing it.
#include "uicomponent/framework/AnimatedGIFProgressDialog.h"

#include <gtest/gtest.h>

#include "tests/kqgui/GuiTestSupport.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace animated_gif_progress_dialog_test {

namespace {

using namespace kqguitest;

// Milliseconds. It bounds each wait for a dialog to appear or go idle, and is the default time
// ShowsPicture keeps looking.
const DWORD kWait = 5000;
// Taken from the WM_APP range so that it cannot collide with a system or control message reaching
// the probed window.
const UINT kAskCursor = WM_APP + 77;
const WORD kSpinner = 12001;
const WORD kPrinter = 12000;

// The GIF window's own procedure while CursorProbe stands in for it. It must be set back on the
// window before the dialog closes.
WNDPROC g_gifProcedure = nullptr;

// Answers kAskCursor with the cursor of the window's thread.
LRESULT CALLBACK CursorProbe(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // GetCursor answers for the calling thread. A sent message runs on the thread that owns the
    // window, so asking this way reads the dialog thread's cursor and not the test's.
    if (message == kAskCursor) return reinterpret_cast<LRESULT>(GetCursor());
    return CallWindowProcW(g_gifProcedure, window, message, wParam, lParam);
}

// A missing dialog is recorded as a failure but still returned as null, so a caller that goes on
// to use the handle has to assert on it first.
HWND WaitForDialog(const char16_t* title) {
    HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kWait);
    EXPECT_NE(dialog, nullptr);
    if (dialog != nullptr) {
        EXPECT_TRUE(PlatformWaitForIdle(dialog, kWait));
    }
    return dialog;
}

// True once the GIF's window shows something besides the dialog face:
// the animation has painted a frame.
bool ShowsPicture(HWND gif, DWORD wait = kWait) {
    // The unsigned difference of two tick counts stays right when the counter wraps. The window is
    // looked at once before the time is checked, so even a zero wait gets one look.
    const DWORD start = GetTickCount();
    do {
        RECT client{0, 0, 0, 0};
        GetClientRect(gif, &client);
        HDC dc = GetDC(gif);
        bool drawn = false;
        // The scan stops at the first pixel that differs from the dialog face. An empty client
        // area has no pixels and counts as not drawn.
        for (LONG y = 0; y < client.bottom && !drawn; ++y)
            for (LONG x = 0; x < client.right && !drawn; ++x) drawn = GetPixel(dc, x, y) != GetSysColor(COLOR_BTNFACE);
        ReleaseDC(gif, dc);
        if (drawn) return true;
        Sleep(20);
    } while (GetTickCount() - start < wait);
    return false;
}

RECT WindowRect(HWND window) {
    RECT rect{0, 0, 0, 0};
    GetWindowRect(window, &rect);
    return rect;
}

void ExpectRect(const RECT& rect, LONG left, LONG top, LONG width, LONG height) {
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right - rect.left, width);
    EXPECT_EQ(rect.bottom - rect.top, height);
}

TEST(AnimatedGIFProgressDialogTest, WithoutAnOwnerTheGifSizesTheDialogCentredOnTheScreen) {
    AnimatedGIFProgressDialog progress(nullptr, CZString(u"Searching"), kSpinner, SIZE{21, 21});
    HWND dialog = WaitForDialog(u"Searching");
    ASSERT_NE(dialog, nullptr);
    const RECT screen = WindowRect(GetDesktopWindow());
    // The GIF's 21 by 21 grows by 5 on the left and right and by 10 above and below, giving 31 by
    // 41. On a 1920 by 1080 screen the integer division puts the corner at 944, 519.
    ExpectRect(WindowRect(dialog), (screen.right - 31) / 2, (screen.bottom - 41) / 2, 31, 41);
    HWND gif = GetDlgItem(dialog, AnimatedGIFProgressDialog::kGifWindowId);
    ASSERT_NE(gif, nullptr);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    const RECT placed = WindowRect(gif);
    // Centred on the dialog's window rectangle, in its client coordinates.
    ExpectRect(placed, origin.x + 5, origin.y + 10, 21, 21);
    EXPECT_TRUE(GetWindowLongPtrW(gif, GWL_STYLE) & SS_OWNERDRAW);
    EXPECT_TRUE(ShowsPicture(gif));
    CaptureState(dialog, "playing");

    // Asked to move once shown, it stays; the size may change.
    MoveWindow(dialog, 10, 10, 31, 41, TRUE);
    // SWP_NOSIZE makes the two zeros ignored, so this asks for a move alone, where the call before
    // it also passed a size.
    SetWindowPos(dialog, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ExpectRect(WindowRect(dialog), (screen.right - 31) / 2, (screen.bottom - 41) / 2, 31, 41);

    // The dialog's thread shows the wait cursor over it.
    g_gifProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(gif, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CursorProbe)));
    // Checked first so that the equality below proves WM_SETCURSOR brought the wait cursor, rather
    // than finding it already there.
    EXPECT_NE(reinterpret_cast<HCURSOR>(SendMessageW(gif, kAskCursor, 0, 0)), LoadCursorW(nullptr, IDC_WAIT));
    SendMessageW(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(SendMessageW(gif, kAskCursor, 0, 0)), LoadCursorW(nullptr, IDC_WAIT));
    // Put back before the stop, so the window is torn down under its own procedure.
    SetWindowLongPtrW(gif, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_gifProcedure));

    // The stop has to have finished closing the dialog by the time it returns, since the handle is
    // tested straight after with no wait.
    progress.StopActivity();
    EXPECT_FALSE(IsWindow(dialog));
}

TEST(AnimatedGIFProgressDialogTest, AnOwnerGivesItsSizeAndPosition) {
    UIRoutingBlock block{nullptr, 1};
    HWND owner = OpenPopup(block);
    ASSERT_NE(owner, nullptr);
    MoveWindow(owner, 40, 30, 420, 380, TRUE);
    PlatformPumpMessagesUntilIdle(1000);
    // Read back after the move has been pumped, so the dialog is compared with where the owner
    // really ended up.
    const RECT ownerRect = WindowRect(owner);
    {
        // The GIF is 300 by 300 and the owner was asked to be 420 by 380, so a dialog sized from
        // its GIF would fail the comparison.
        AnimatedGIFProgressDialog progress(owner, CZString(u"Installing"), kPrinter, SIZE{300, 300});
        HWND dialog = WaitForDialog(u"Installing");
        ASSERT_NE(dialog, nullptr);
        ExpectRect(WindowRect(dialog), ownerRect.left, ownerRect.top, ownerRect.right - ownerRect.left,
                   ownerRect.bottom - ownerRect.top);
        EXPECT_TRUE(ShowsPicture(GetDlgItem(dialog, AnimatedGIFProgressDialog::kGifWindowId)));
        CaptureState(dialog, "playing");
        progress.StopActivity();
        EXPECT_FALSE(IsWindow(dialog));
    }
    DestroyWindow(owner);
}

TEST(AnimatedGIFProgressDialogTest, HebrewMirrorsTheDialogWithEitherConstructor) {
    UseTextTable("HEB", "40586\tHEB\n");
    for (bool sized : {false, true}) {
        SCOPED_TRACE(sized ? "dialog size given" : "size from the GIF");
        // Each round has its own title, so the wait by caption cannot pick up the other round's
        // dialog.
        const char16_t* title = sized ? u"Mirrored sized" : u"Mirrored";
        auto progress = sized ? std::make_unique<AnimatedGIFProgressDialog>(nullptr, CZString(title), kSpinner,
                                                                            SIZE{21, 21}, SIZE{160, 90})
                              : std::make_unique<AnimatedGIFProgressDialog>(nullptr, CZString(title), kSpinner,
                                                                            SIZE{21, 21});
        HWND dialog = WaitForDialog(title);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
        const RECT rect = WindowRect(dialog);
        // The given width of 160 wins over the GIF. Without it the width is 21 plus 5 on either
        // side, 31.
        EXPECT_EQ(rect.right - rect.left, sized ? 160 : 31);
        EXPECT_TRUE(ShowsPicture(GetDlgItem(dialog, AnimatedGIFProgressDialog::kGifWindowId)));
        CaptureState(dialog, sized ? "mirrored-sized" : "mirrored");
        progress.reset();
        EXPECT_FALSE(IsWindow(dialog));
    }
}

TEST(AnimatedGIFProgressDialogTest, EveryWayOfClosingEndsTheDialog) {
    // Stopped at once, while the dialog may still be starting.
    {
        AnimatedGIFProgressDialog progress(nullptr, CZString(u"Quick"), kSpinner, SIZE{21, 21});
        progress.StopActivity();
        // No handle was ever taken, as waiting for one would defeat the quick stop, so the window
        // is looked up by its title.
        EXPECT_EQ(FindWindowW(nullptr, u"Quick"), nullptr);
        // A second stop finds nothing to do.
        progress.StopActivity();
    }
    // Destroyed without a stop.
    {
        auto progress = std::make_unique<AnimatedGIFProgressDialog>(nullptr, CZString(u"Dropped"), kSpinner,
                                                                    SIZE{21, 21});
        // A null handle would pass the check after the reset, but WaitForDialog has already
        // recorded that failure.
        HWND dialog = WaitForDialog(u"Dropped");
        progress.reset();
        EXPECT_FALSE(IsWindow(dialog));
    }
    // A GIF that does not load: no animation, and it still closes.
    {
        AnimatedGIFProgressDialog progress(nullptr, CZString(u"No picture"), 12999, SIZE{21, 21});
        HWND dialog = WaitForDialog(u"No picture");
        ASSERT_NE(dialog, nullptr);
        HWND gif = GetDlgItem(dialog, AnimatedGIFProgressDialog::kGifWindowId);
        ASSERT_NE(gif, nullptr);
        // With nothing drawn the whole wait is used up, so it is cut to 300 milliseconds from the
        // default 5000.
        EXPECT_FALSE(ShowsPicture(gif, 300));
        progress.StopActivity();
        EXPECT_FALSE(IsWindow(dialog));
    }
}

}  // namespace

}  // namespace animated_gif_progress_dialog_test
