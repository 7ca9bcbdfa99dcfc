// The status window of a sending channel: its icon animation while the
// message pump runs, Cancel and its cancel flag, and its caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinIcon.h"
#include "platform/gdi/WinPaint.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTime.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/StatusDialog.h"
#include "registration/channels/TransferPump.h"
#include "tests/registration/WizardScripts.h"

namespace status_dialog_test {

namespace {

// What the status line was given, in order.
std::vector<std::u16string>& LineTexts() {
    // Shared by the tests of this process, because a window procedure is a plain function with no
    // place for a fixture pointer. SetUp empties it.
    static std::vector<std::u16string> texts;
    return texts;
}
WNDPROC& LineProc() {
    // The procedure that the recording one replaced. It has to be set before the status line gets
    // its next message, since that message is passed on through it.
    static WNDPROC proc = nullptr;
    return proc;
}
LRESULT CALLBACK RecordingLineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Copies the text at once, as the pointer in lParam is good only while the message is being
    // handled. The message then goes on to the old procedure, so the line still shows its text.
    if (message == WM_SETTEXT) LineTexts().push_back(reinterpret_cast<const WCHAR*>(lParam));
    return CallWindowProcW(LineProc(), window, message, wParam, lParam);
}

// Gives each test a visible popup window in the part of the wizard, the owner that a sending
// channel disables and that must be enabled again when the dialog goes.
class StatusDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_wizard = CreateWindowExW(0, u"Static", u"Wizard", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_wizard, nullptr);
        // The flag belongs to the process, not to a dialog. The 1 left by a cancelled test would
        // otherwise look like a cancel in the next one.
        TransferCancelFlag() = 0;
        LineTexts().clear();
    }
    void TearDown() override {
        // The idle callback was registered with the handle of a dialog that is gone by now, so it
        // is taken off before another test pumps messages. The clock rate is process-wide as well
        // and goes back to normal here even when a test ended early.
        SetIdleCallback(nullptr, nullptr);
        PlatformSetProcessClockRate(1);
        DestroyWindow(m_wizard);
        ClearStringTables();
    }
    // Looks in the application's resource module, or in the executable when none is set. LoadIconW
    // hands out a shared handle for the same resource, which is why the tests can compare icons by
    // handle.
    HICON Icon(int number) const { return LoadIconW(AfxGetResourceHandle() != nullptr ? AfxGetResourceHandle() : GetModuleHandleW(nullptr),
                                                  MAKEINTRESOURCEW(number)); }
    HICON Shown(const StatusDialog& dialog) const {
        return reinterpret_cast<HICON>(
            SendMessageW(GetDlgItem(dialog.GetSafeHwnd(), StatusDialog::kIconControl), STM_GETICON, 0, 0));
    }
    HWND m_wizard = nullptr;
};

TEST_F(StatusDialogTest, AnIconSetRightAfterShowingStaysPainted) {
    StatusDialog dialog(StatusDialog::kTemplate, m_wizard);
    ASSERT_TRUE(dialog.Show());
    // Set before a message has been pumped since Show, so the painting that follows must not bring
    // back an earlier icon.
    dialog.SetIcon(StatusDialog::kIconControl, 2042);
    SetDlgItemTextW(dialog.GetSafeHwnd(), StatusDialog::kStatusLine, u"Sending your information.");
    PlatformPumpMessagesUntilIdle(2000);
    kqtest::SaveWizardShot(dialog.GetSafeHwnd(), "StatusDialog_failed");
    // The red cross of the failed icon, somewhere on the dialog.
    HWND window = dialog.GetSafeHwnd();
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    // Counts pixels of exactly this red over the whole client area, so the check does not depend
    // on where the template places the icon. Asking for more than 20 rules out a stray pixel.
    int red = 0;
    for (LONG y = 0; y < client.bottom; ++y)
        for (LONG x = 0; x < client.right; ++x) red += GetPixel(dc, x, y) == RGB(200, 30, 30) ? 1 : 0;
    ReleaseDC(window, dc);
    EXPECT_GT(red, 20);
    dialog.DestroyWindow();
}

TEST_F(StatusDialogTest, IconsAlternateWhileThePumpRunsAndStop) {
    StatusDialog dialog(StatusDialog::kTemplate, m_wizard);
    ASSERT_TRUE(dialog.Show());
    // Disabled as it is during a transfer; the last check of this test wants it enabled again
    // after DestroyWindow.
    EnableWindow(m_wizard, FALSE);
    // The animation has no thread of its own here: the message pump calls TickWindow when idle,
    // with the dialog's handle as its argument. Without this callback the icon would stay at 2017.
    SetIdleCallback(&StatusDialog::TickWindow, dialog.GetSafeHwnd());
    dialog.StartAnimation(StatusDialog::kIconControl, 2017, 2018);
    ASSERT_NE(Icon(2017), nullptr);
    EXPECT_EQ(Shown(dialog), Icon(2017));

    // The process clock runs four times as fast, so the nine clock seconds below take a little
    // over two real ones.
    PlatformSetProcessClockRate(4);
    struct Frame {
        HICON icon;
        LONG second;
    };
    std::vector<Frame> frames{{Icon(2017), ProcessClock() / PROCESS_CLOCKS_PER_SEC}};
    const LONG end = ProcessClock() + 9000;
    while (ProcessClock() < end) {
        EXPECT_FALSE(PumpPendingMessages(nullptr));
        // A frame is kept only when the icon differs from the last one kept, together with the
        // whole clock second in which the change was seen.
        if (Shown(dialog) != frames.back().icon) frames.push_back({Shown(dialog), ProcessClock() / PROCESS_CLOCKS_PER_SEC});
    }
    PlatformSetProcessClockRate(1);
    kqtest::SaveWizardShot(dialog.GetSafeHwnd(), "StatusDialog_sending");
    // One change every two seconds gives the first icon and about four more in nine seconds, so 3
    // to 6 leaves room for a slow or busy machine.
    ASSERT_GE(frames.size(), 3u) << "about one change every two seconds over nine";
    ASSERT_LE(frames.size(), 6u);
    // Frame 0 is 2017, so odd frames must be 2018 and even ones 2017. The seconds are cut to whole
    // numbers: a change at 10.9 followed by one at 12.1 counts as 12 - 10 = 2.
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].icon, Icon(i % 2 == 1 ? 2018 : 2017)) << i;
        EXPECT_GE(frames[i].second - frames[i - 1].second, 2) << i;
    }
    dialog.StopAnimation(2014);
    EXPECT_EQ(Shown(dialog), Icon(2014));
    EXPECT_FALSE(dialog.IsAnimating());
    // Jumps well past the two-second interval, so an animation that was still running would change
    // the icon at the next pump.
    PlatformAdvanceProcessClock(5000);
    PumpPendingMessages(nullptr);
    EXPECT_EQ(Shown(dialog), Icon(2014)) << "stopped";
    kqtest::SaveWizardShot(dialog.GetSafeHwnd(), "StatusDialog_done");
    dialog.DestroyWindow();
    EXPECT_TRUE(IsWindowEnabled(m_wizard));
}

TEST_F(StatusDialogTest, CancelReportsSetsTheFlagAndEnablesTheWizard) {
    StatusDialog dialog(StatusDialog::kTemplate, m_wizard);
    TransferCancelFlag() = 0;
    // The dialog writes through this pointer when Cancel is pressed. A dialog that was given none
    // closes just the same and leaves the flag at 0, as the next test shows.
    dialog.SetCancelFlag(&TransferCancelFlag());
    ASSERT_TRUE(dialog.Show());
    EnableWindow(m_wizard, FALSE);
    HWND line = GetDlgItem(dialog.GetSafeHwnd(), StatusDialog::kStatusLine);
    // SetWindowLongPtrW returns the procedure it replaces, which the recording one needs for
    // passing messages on. This comes before the first write to the sink, so "Connecting" is
    // recorded too.
    LineProc() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(line, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingLineProc)));
    Displayer* sink = dialog.CreateStatusSink(StatusDialog::kStatusLine);
    ASSERT_NE(sink, nullptr);
    sink->SetReplaceMode(true);
    sink->WriteText(u"Connecting", false);
    ASSERT_TRUE(PlatformClickButton(GetDlgItem(dialog.GetSafeHwnd(), IDCANCEL)));
    PlatformPumpMessagesUntilIdle(500);
    // The line showed "Connecting", then "Cancelled.", and ends empty.
    const std::vector<std::u16string> texts = LineTexts();
    const auto connecting = std::find(texts.begin(), texts.end(), u"Connecting");
    ASSERT_NE(connecting, texts.end());
    // Searches from "Connecting" onwards, so a "Cancelled." that came before it would not count.
    EXPECT_NE(std::find(connecting, texts.end(), u"Cancelled."), texts.end());
    EXPECT_EQ(texts.back(), u"");
    EXPECT_EQ(TransferCancelFlag(), 1);
    bool cancelled = false;
    // The return value and the out parameter both report the cancel. A caller that needs only the
    // return value may pass null, as the animation test does.
    EXPECT_TRUE(PumpPendingMessages(&cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(m_wizard));
    // The sink outlives the window it wrote to, and a channel may still report through it after
    // the cancel. Such a write must reach no window.
    sink->WriteText(u"later", false);
    EXPECT_EQ(LineTexts().size(), texts.size()) << "the sink is off";
}

TEST_F(StatusDialogTest, CaptionFromTheTableAndCancelWithoutFlag) {
    {
        // The inner block ends this dialog before a string table is read, so its texts are the
        // built-in ones.
        StatusDialog dialog(StatusDialog::kTemplate, m_wizard);
        ASSERT_TRUE(dialog.Show());
        EXPECT_EQ(dialog.GetWindowText(), u"Status");
        EXPECT_EQ(dialog.GetDlgItem(IDCANCEL)->GetWindowText(), u"Cancel");
        ASSERT_TRUE(PlatformClickButton(GetDlgItem(dialog.GetSafeHwnd(), IDCANCEL)));
        PlatformPumpMessagesUntilIdle(500);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "closed";
        EXPECT_EQ(TransferCancelFlag(), 0);
    }
    // Entry 2 of STAT replaces the Cancel button's text and entry 3 the caption. The table is
    // parsed before the dialog is shown; TearDown clears it, so other tests see the built-in texts
    // again.
    kqtest::ParsedWizard tables(u">STRINGTABLE STAT ENGL\r\n2 Stop\r\n3 Sending your registration\r\n>END\r\n");
    StatusDialog dialog(StatusDialog::kTemplate, m_wizard);
    ASSERT_TRUE(dialog.Show());
    EXPECT_EQ(dialog.GetWindowText(), u"Sending your registration");
    EXPECT_EQ(dialog.GetDlgItem(IDCANCEL)->GetWindowText(), u"Stop");
}

}  // namespace

}  // namespace status_dialog_test
