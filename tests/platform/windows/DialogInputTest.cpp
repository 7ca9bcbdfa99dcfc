// A modal dialog driven by the scripted user from a second thread: tab
// order, groups and mnemonics, context menus, WH_MSGFILTER hooks, and the
// bound on a dialog the user left open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
#include "tests/support/DialogTemplateWriter.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinHook.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/process/WinThread.h"

namespace dialog_input_test {

using kqtest::AsTemplate;
using kqtest::Item;
using kqtest::TemplateWriter;

namespace {

constexpr UINT kQueryFocus = WM_APP + 1;  // answers the focused control's id
// Sent to the dialog so that the unhooking runs on the thread that installed the hook.
constexpr UINT kUnhook = WM_APP + 2;
constexpr DWORD kWait = 5000;

const DWORD kChild = WS_CHILD | WS_VISIBLE;
const DWORD kStop = kChild | WS_TABSTOP;

// Values run on from 100, so kOne, kTwo and kThree are 103, 104 and 105. CheckRadioButton takes
// them as a range, so they must stay adjacent and in this order.
enum : WORD { kLabel = 100, kRecorder, kCheck, kOne, kTwo, kThree, kOff };

// The order of the items is the tab order and the tests depend on it. The label must stand just
// before the recorder for Alt+N to reach it. WS_GROUP on "One" and again on "Off" bounds the radio
// group to three buttons.
std::vector<Item> Controls() {
    return {
        {kChild, 5, 5, 40, 10, kLabel, 0x0082, nullptr, "&Name:"},
        {kStop | WS_GROUP, 50, 5, 60, 12, kRecorder, 0, "KqRecorder", ""},
        {kStop | WS_GROUP | BS_AUTOCHECKBOX, 5, 20, 60, 10, kCheck, 0x0080, nullptr, "&Check"},
        {kStop | WS_GROUP | BS_AUTORADIOBUTTON, 5, 32, 40, 10, kOne, 0x0080, nullptr, "One"},
        {kChild | BS_AUTORADIOBUTTON, 50, 32, 40, 10, kTwo, 0x0080, nullptr, "Two"},
        {kChild | BS_AUTORADIOBUTTON, 95, 32, 40, 10, kThree, 0x0080, nullptr, "Three"},
        {kStop | WS_GROUP | WS_DISABLED, 5, 45, 40, 14, kOff, 0x0080, nullptr, "&Off"},
        {kStop | BS_DEFPUSHBUTTON, 50, 60, 40, 14, IDOK, 0x0080, nullptr, "OK"},
        {kStop, 95, 60, 40, 14, IDCANCEL, 0x0080, nullptr, "Cancel"},
    };
}

// What the UI thread saw, read by the user thread.
struct Log {
    // Guards the members below while the dialog runs, since the hook and window procedures use
    // them on the UI thread and the scripted user on its own.
    std::mutex lock;
    std::vector<WPARAM> recorderCharacters;
    std::vector<bool> hookShiftDown;  // per WM_CHAR 24 the hook saw
    std::vector<std::pair<WPARAM, LPARAM>> contextMenus;
    // While true, FilterProc stops character 24 from reaching the control; the user thread flips
    // it between key presses.
    bool swallow = true;
};
// Points at the running fixture's log from SetUp to TearDown. The procedures use it without a null
// check, so no recorder window may receive characters outside that span.
Log* g_log = nullptr;
HHOOK g_hook = nullptr;
// Atomic because the user thread changes it while the UI thread answers WM_GETDLGCODE with it.
std::atomic<UINT> g_recorderCode{DLGC_WANTCHARS};

// A control that keeps the characters it gets, as an edit would.
LRESULT RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return g_recorderCode;
    if (message == WM_CHAR) {
        std::lock_guard<std::mutex> guard(g_log->lock);
        g_log->recorderCharacters.push_back(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs for messages the modal loop has fetched but not yet handled. Ctrl+X arrives as character 24
// because X is the 24th letter, with or without Shift, so the Shift state has to be read
// separately.
LRESULT FilterProc(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message->message == WM_CHAR && message->wParam == 24) {
        std::lock_guard<std::mutex> guard(g_log->lock);
        // GetKeyState sets the high bit of a short for a key that is down, which makes the value
        // negative.
        g_log->hookShiftDown.push_back(GetKeyState(VK_SHIFT) < 0);
        // A nonzero result tells the dialog loop that the message is dealt with, so it is not
        // dispatched to the recorder.
        if (g_log->swallow) return -1;
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

INT_PTR NavigationProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Checks the middle button, so that tabbing into the group can be told from merely landing
        // on its first button.
        CheckRadioButton(dialog, kOne, kThree, kTwo);
        // TRUE lets the dialog manager give the focus to the first tab stop, the recorder.
        return TRUE;
    case kQueryFocus:
        // A dialog procedure's return value only says "handled"; the answer for SendMessageW goes
        // through DWLP_MSGRESULT. GetFocus reports the calling thread's focus, which is why the
        // user thread has to ask by message.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, GetDlgCtrlID(GetFocus()));
        return TRUE;
    case kUnhook:
        UnhookWindowsHookEx(g_hook);
        return TRUE;
    case WM_CONTEXTMENU: {
        std::lock_guard<std::mutex> guard(g_log->lock);
        g_log->contextMenus.emplace_back(wParam, lParam);
        return TRUE;
    }
    case WM_COMMAND:
        // The button's id becomes the result of the modal call, so the tests can tell OK from
        // Cancel by what Run returns.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &m_log;
        // Set afresh because a test that stops early may leave DLGC_WANTTAB on.
        g_recorderCode = DLGC_WANTCHARS;
        WNDCLASSW recorder{};
        recorder.lpfnWndProc = RecorderProc;
        recorder.lpszClassName = u"KqRecorder";
        // The class outlives the fixture, so every test after the first in the same process finds
        // it registered already. That one error is accepted.
        if (RegisterClassW(&recorder) == 0) {
            ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
        }
        m_words = TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 150, 80, "Navigation",
                                         Controls(), 20, 20);
    }
    void TearDown() override { g_log = nullptr; }
    // Blocks the test thread in the modal loop until the dialog ends, so the scripted user has to
    // be created before this call.
    INT_PTR Run() { return DialogBoxIndirectParamW(nullptr, AsTemplate(m_words), nullptr, NavigationProc, 0); }
    // The title must match the one given to Build in SetUp, or the wait finds nothing.
    static HWND WaitForDialog() { return PlatformWaitForWindow(nullptr, u"#32770", u"Navigation", -1, kWait); }
    static int FocusOf(HWND dialog) {
        // Waits first, so that the effects of the last key press are complete before the focus is
        // asked for.
        EXPECT_TRUE(PlatformWaitForIdle(dialog, kWait));
        return static_cast<int>(SendMessageW(dialog, kQueryFocus, 0, 0));
    }

    Log m_log;
    std::vector<WORD> m_words;
};

TEST_F(DialogInputTest, TabArrowsAndMnemonicsMoveTheFocusAsWindowsDoes) {
    PlatformScriptedUser user([] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(FocusOf(dialog), kRecorder);  // the first tab stop
        struct Step {
            UINT key;
            UINT modifiers;
            int focus;
        };
        const Step steps[] = {
            {VK_TAB, 0, kCheck},
            {VK_TAB, 0, kTwo},  // into the radio group: its checked button
            {VK_DOWN, 0, kThree},
            {VK_RIGHT, 0, kOne},  // round within the group
            {VK_UP, 0, kThree},
            {VK_TAB, 0, IDOK},  // past the disabled button
            {VK_TAB, 0, IDCANCEL},
            {VK_TAB, 0, kRecorder},  // round the dialog
            {VK_TAB, MOD_SHIFT, IDCANCEL},
            {'C', MOD_ALT, kCheck},     // a check box's mnemonic focuses and clicks it
            {'N', MOD_ALT, kRecorder},  // a label's gives the control after it
            {'O', MOD_ALT, kRecorder},  // a disabled control's does nothing
        };
        // Each step starts from the focus the previous one left, so steps can't be reordered or
        // removed alone.
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "key " << step.key << " modifiers " << step.modifiers);
            // A fatal assertion returns from the user's lambda only; the dialog on the other
            // thread goes on running.
            ASSERT_TRUE(PlatformPressKey(dialog, step.key, step.modifiers));
            EXPECT_EQ(FocusOf(dialog), step.focus);
        }
        // Arrows clicked the automatic radio buttons reached; Alt+C the check box.
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kThree), BM_GETCHECK, 0, 0), BST_CHECKED);
        // Down checked Three, Right then One, and Up went back to Three, so the other two must end
        // clear.
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kOne), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kTwo), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kCheck), BM_GETCHECK, 0, 0), BST_CHECKED);

        // A right click on a control reaches the dialog in screen coordinates.
        const POINT at{4, 3};
        // The point is relative to the control. The recorder has no border, so its window corner
        // plus (4, 3) is the screen position expected below.
        ASSERT_TRUE(PlatformRightClick(GetDlgItem(dialog, kRecorder), &at));
        EXPECT_TRUE(PlatformWaitForIdle(dialog, kWait));
        RECT rect{};
        GetWindowRect(GetDlgItem(dialog, kRecorder), &rect);
        {
            std::lock_guard<std::mutex> guard(g_log->lock);
            ASSERT_EQ(g_log->contextMenus.size(), 1u);
            // RecorderProc leaves the click to DefWindowProcW, which passes the context menu
            // request up to the dialog with the clicked control in wParam.
            EXPECT_EQ(g_log->contextMenus[0].first, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kRecorder)));
            EXPECT_EQ(g_log->contextMenus[0].second, MAKELPARAM(rect.left + 4, rect.top + 3));
        }
        // A control that wants Tab (WM_GETDLGCODE) keeps it.
        g_recorderCode = DLGC_WANTCHARS | DLGC_WANTTAB;
        // The Tab becomes a character for the recorder instead of a move, which accounts for the
        // '\t' at the head of the list checked at the end.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_TAB));
        EXPECT_EQ(FocusOf(dialog), kRecorder);
        // Without this the recorder would go on claiming Tab.
        g_recorderCode = DLGC_WANTCHARS;
        // Typing goes to the control that wants characters; return is the default button's.
        ASSERT_TRUE(PlatformType(dialog, u"Ok\n"));
    });
    // The newline typed last presses the default button, which ends the loop with IDOK and leaves
    // no return character in the recorder.
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
    // No lock is needed, as both the dialog and the scripted user have finished.
    EXPECT_EQ(m_log.recorderCharacters, (std::vector<WPARAM>{u'\t', u'O', u'k'}));
}

TEST_F(DialogInputTest, WaitForIdleWaitsUntilNothingIsLeftToPaint) {
    PlatformScriptedUser user([] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        HWND label = GetDlgItem(dialog, kLabel);
        // Invalidated from this thread, the dialog's thread wakes to paint it.
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(InvalidateRect(label, nullptr, TRUE));
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            // FALSE asks without erasing the background, so the check itself does not disturb the
            // painting state. A zero result means no update region is left.
            EXPECT_FALSE(GetUpdateRect(label, nullptr, FALSE)) << i;
        }
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(DialogInputTest, MessageFilterHookSeesShiftCtrlXAsCharacter24AndCanSwallowIt) {
    // Installed on the test thread because Run pumps the dialog's messages there.
    g_hook = SetWindowsHookExW(WH_MSGFILTER, FilterProc, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_hook, nullptr);
    PlatformScriptedUser user([] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformPressKey(dialog, 'X', MOD_SHIFT | MOD_CONTROL));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        {
            std::lock_guard<std::mutex> guard(g_log->lock);
            // One entry, with Shift down: the hook saw the character exactly once.
            EXPECT_EQ(g_log->hookShiftDown, (std::vector<bool>{true}));
            EXPECT_TRUE(g_log->recorderCharacters.empty());  // swallowed
            g_log->swallow = false;
        }
        // Passed on, the next one reaches the control.
        ASSERT_TRUE(PlatformPressKey(dialog, 'X', MOD_CONTROL));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        {
            std::lock_guard<std::mutex> guard(g_log->lock);
            // The second press was without Shift, so the flag recorded for it is false, and the
            // recorder has its first 24.
            EXPECT_EQ(g_log->hookShiftDown, (std::vector<bool>{true, false}));
            EXPECT_EQ(g_log->recorderCharacters, (std::vector<WPARAM>{24}));
            g_log->swallow = true;
        }
        // Unhooked, the dialog gets it whatever the hook would say.
        SendMessageW(dialog, kUnhook, 0, 0);
        // Swallowing is on again, so a character that still arrives proves the hook is gone and
        // not merely lenient.
        ASSERT_TRUE(PlatformPressKey(dialog, 'X', MOD_SHIFT | MOD_CONTROL));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        {
            std::lock_guard<std::mutex> guard(g_log->lock);
            // Still two entries from the earlier presses; the third went past the hook to the
            // recorder.
            EXPECT_EQ(g_log->hookShiftDown.size(), 2u);
            EXPECT_EQ(g_log->recorderCharacters, (std::vector<WPARAM>{24, 24}));
        }
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_FALSE(UnhookWindowsHookEx(g_hook));  // already gone
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
}

TEST_F(DialogInputTest, HooksAreForTheCallingThreadAndForMessageFiltersOnly) {
    // Three refusals, each with its own error: another kind of hook, thread id 0 without a module,
    // and a thread other than the caller's.
    EXPECT_EQ(SetWindowsHookExW(2 /* WH_KEYBOARD */, FilterProc, nullptr, GetCurrentThreadId()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_FILTER));
    EXPECT_EQ(SetWindowsHookExW(WH_MSGFILTER, FilterProc, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOOK_NEEDS_HMOD));
    EXPECT_EQ(SetWindowsHookExW(WH_MSGFILTER, FilterProc, nullptr, GetCurrentThreadId() + 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // A thread's hooks end with it.
    HHOOK left = nullptr;
    // The handle is carried out of the finished thread, to show that it was valid once and is
    // refused afterwards.
    std::thread other([&] { left = SetWindowsHookExW(WH_MSGFILTER, FilterProc, nullptr, GetCurrentThreadId()); });
    other.join();
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(UnhookWindowsHookEx(left));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
}

TEST_F(DialogInputTest, DialogLeftOpenByTheUserFailsWithinTheBound) {
    // The user returns without closing anything, and 200 is the bound given for that. Run must
    // then come back by itself with -1.
    PlatformScriptedUser user([] { ASSERT_NE(WaitForDialog(), nullptr); }, 200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    const std::string report = user.Finish();
    EXPECT_NE(report.find("\"Navigation\" was still open"), std::string::npos) << report;
    // The timeout also takes the window down, so later tests can't find this dialog by its title.
    EXPECT_EQ(FindWindowW(u"#32770", u"Navigation"), nullptr);
}

}  // namespace

}  // namespace dialog_input_test
