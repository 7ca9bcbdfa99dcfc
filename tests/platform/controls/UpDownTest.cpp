// The up-down control: its range and position messages, the buddy's text,
// alignment and subclass, and what a user's clicks and keys send the parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>
#include "tests/platform/controls/NumericControlTestSupport.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinUpDown.h"

namespace up_down_test {

using kqtest::ControlEvent;
using kqtest::DeltaPos;
using kqtest::g_parentSaw;
using kqtest::VScroll;

namespace {

// Bounds every wait in the scripted user tests, so a dialog that never appears or never goes idle
// fails the step instead of hanging it.
constexpr DWORD kWait = 5000;
const DWORD kChild = WS_CHILD | WS_VISIBLE;

// RECT has no operator==, so the four edges are compared by hand; callers print the edges
// themselves when this answers false.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Reads at most 63 characters plus the terminator. The zeroed buffer means a window without text,
// or a failed call, gives an empty string. For a window of the same process the read arrives as
// WM_GETTEXT, which the subclass test below relies on.
std::u16string TextOf(HWND window) {
    WCHAR text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

// A parent window with an edit at (10, 10), 100 x 20, for the tests that
// need no user.
class UpDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion inside a helper only leaves the helper. The wrapper makes SetUp stop
        // as well, so no edit is created under a null parent.
        ASSERT_NO_FATAL_FAILURE(kqtest::MakeRecordingParent(300, 200, &m_parent));
        m_edit = CreateWindowExW(0, u"Edit", u"", kChild, 10, 10, 100, 20, m_parent, nullptr, nullptr, nullptr);
        ASSERT_NE(m_edit, nullptr);
    }
    // Destroying the parent destroys its children too, so tests need not clean up the spins and
    // edits they leave behind.
    void TearDown() override { DestroyWindow(m_parent); }
    // Makes a child spin with control id 7 (for a child window the menu argument carries the id).
    // The default x of 120 lies clear of the edit, which ends at 110, and the width of 16 is what
    // the alignment test's numbers are built on.
    HWND MakeSpin(DWORD style, int x = 120, int width = 16) {
        return CreateWindowExW(0, UPDOWN_CLASSW, u"", kChild | style, x, 10, width, 20, m_parent,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
    }
    HWND m_parent = nullptr;
    HWND m_edit = nullptr;
};

// Drives one spin that has no buddy through the 32-bit and 16-bit messages, checking each answer,
// the position afterwards and that the parent hears of none of it.
TEST_F(UpDownTest, RangeAndPositionMessagesNotifyNothing) {
    HWND spin = MakeSpin(0);
    ASSERT_NE(spin, nullptr);
    int low = -1;
    int high = -1;
    SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 100);  // a new control counts backwards from 100 to 0
    EXPECT_EQ(high, 0);
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
        int position;  // UDM_GETPOS32 afterwards
    };
    // The rows run in order on the same control, so each answer depends on the rows before it.
    // After -5 the range 10..20 pulls the position up to 10, setting 15 answers that 10, and the
    // range 50..40 then pulls 15 up to 40. Inserting or moving a row changes the expected values
    // that follow.
    const Case cases[] = {
        {UDM_SETRANGE32, static_cast<WPARAM>(-100), 100, 0, 0},
        {UDM_SETPOS32, 0, 70000, 0, 100},  // held at the end; answers the old position
        {UDM_SETPOS32, 0, -5, 100, -5},
        {UDM_GETRANGE, 0, 0, MAKELONG(100, static_cast<WORD>(-100)), -5},
        {UDM_SETRANGE, 0, MAKELPARAM(20, 10), 0, 10},  // 16-bit: maximum low, minimum high
        {UDM_SETPOS, 0, MAKELPARAM(15, 0), 10, 15},
        {UDM_GETPOS, 0, 0, MAKELONG(15, 0), 15},
        {UDM_SETRANGE32, 50, 40, 0, 40},  // backwards: the position comes into 40..50
        {UDM_SETPOS32, 0, 45, 40, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " lParam " << c.lParam);
        EXPECT_EQ(SendMessageW(spin, c.message, c.wParam, c.lParam), c.answer);
        // Preset to TRUE so that the check below passes only if the control itself writes FALSE.
        // This spin lacks UDS_SETBUDDYINT, so having no buddy is no error here.
        BOOL error = TRUE;
        EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), c.position);
        EXPECT_FALSE(error);
    }
    SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 50);
    EXPECT_EQ(high, 40);
    EXPECT_TRUE(g_parentSaw.empty());
    EXPECT_EQ(SendMessageW(spin, WM_GETDLGCODE, 0, 0), 0);
    // Only the style differs from the spin above: with UDS_ARROWKEYS the control asks the dialog
    // for the arrow keys.
    EXPECT_EQ(SendMessageW(MakeSpin(UDS_ARROWKEYS), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

// Covers both directions of UDS_SETBUDDYINT: first the position formatted into the edit, then the
// edit's text parsed back when the position is asked for.
TEST_F(UpDownTest, BuddyIntegerWritesAndReadsTheBuddysText) {
    struct Case {
        DWORD style;
        int position;
        const char16_t* text;
    };
    const Case cases[] = {
        {UDS_SETBUDDYINT, 1234567, u"1,234,567"}, {UDS_SETBUDDYINT, -1000, u"-1,000"},
        {UDS_SETBUDDYINT, 999, u"999"},           {UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 1234567, u"1234567"},
        {0, 5, u"before"},  // without UDS_SETBUDDYINT the buddy is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position);
        // A known text before each case shows whether the spin wrote at all, which the case
        // without UDS_SETBUDDYINT needs.
        SetWindowTextW(m_edit, u"before");
        HWND spin = MakeSpin(c.style);
        SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edit), 0);
        // The range has to be widened before the position is set. In a new control's range of 100
        // to 0, a position of 1234567 would be held at 100.
        SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(-2000000), 2000000);
        SendMessageW(spin, UDM_SETPOS32, 0, c.position);
        EXPECT_EQ(TextOf(m_edit), c.text);
        // The next case attaches a new spin to the same edit, so this one must be gone first.
        DestroyWindow(spin);
    }

    HWND spin = MakeSpin(UDS_SETBUDDYINT);
    // Starts as FALSE, the opposite of what is expected, so a control that never wrote the flag
    // would fail.
    BOOL error = FALSE;
    SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
    EXPECT_TRUE(error);  // no buddy to read
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edit), 0);
    SendMessageW(spin, UDM_SETRANGE32, 0, 5000);
    SendMessageW(spin, UDM_SETPOS32, 0, 10);
    struct Read {
        const char16_t* text;
        int position;
        BOOL error;
    };
    // Order matters here too. " 2,500 " is accepted with its blanks and separator and becomes the
    // position, then "7" replaces it. Each later row fails to parse or is out of range, so the 7
    // from the second row is what they all answer.
    const Read reads[] = {
        {u" 2,500 ", 2500, FALSE}, {u"7", 7, FALSE}, {u"abc", 7, TRUE},  // not a number: kept
        {u"6000", 7, TRUE},  // beyond the range: kept
        {u"", 7, TRUE},      {u"12x", 7, TRUE},
    };
    for (const Read& read : reads) {
        // Narrows each char16_t to char for the trace message, which works because the texts are
        // plain ASCII.
        SCOPED_TRACE(testing::Message() << "text " << std::string(read.text, read.text + std::char_traits<char16_t>::length(read.text)));
        SetWindowTextW(m_edit, read.text);
        // Set to the opposite of the expected flag, so a stale value from the previous row cannot
        // pass.
        error = !read.error;
        EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), read.position);
        EXPECT_EQ(error, read.error);
    }
    // The edit still holds "12x" from the last row, so this read fails as well.
    EXPECT_EQ(HIWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 1);  // the 16-bit form flags it in the high word
    EXPECT_TRUE(g_parentSaw.empty());
}

// A list box's selection as LB_SETCURSEL and LB_GETCURSEL keep it.
LRESULT g_listSelection = -1;
// The list box's own procedure, which gets the messages SelectionProc does not answer itself.
WNDPROC g_listOriginal = nullptr;
// Answers the two selection messages from g_listSelection and forwards the rest. The test's list
// box has no items, so a real one would refuse to select index 2; keeping the number here lets the
// test see what the spin sends and choose what it reads.
LRESULT SelectionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 0x0186) {  // LB_SETCURSEL
        // Going through int keeps a selection of -1 negative, although WPARAM is unsigned.
        g_listSelection = static_cast<int>(wParam);
        return g_listSelection;
    }
    if (message == 0x0188) return g_listSelection;  // LB_GETCURSEL
    return CallWindowProcW(g_listOriginal, window, message, wParam, lParam);
}

// With a list box as buddy the position travels as a selection index. The test checks the index
// written for position 2, then changes the selection behind the spin's back to see it read again.
TEST_F(UpDownTest, ListBoxBuddyHasItsSelectionSetAndRead) {
    HWND list = CreateWindowExW(0, u"ListBox", u"", kChild, 10, 40, 100, 40, m_parent, nullptr, nullptr, nullptr);
    g_listOriginal = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SelectionProc)));
    HWND spin = MakeSpin(UDS_SETBUDDYINT);
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(list), 0);
    SendMessageW(spin, UDM_SETRANGE32, 0, 5);
    SendMessageW(spin, UDM_SETPOS32, 0, 2);
    EXPECT_EQ(g_listSelection, 2);
    EXPECT_EQ(TextOf(list), u"");  // the selection, not the text
    g_listSelection = 4;
    BOOL error = TRUE;
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 4);
    EXPECT_FALSE(error);
    g_listSelection = -1;  // nothing selected
    // The failed read answers 4, the last selection that was read successfully. The flag was left
    // FALSE by the read before, so TRUE here is newly written.
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 4);
    EXPECT_TRUE(error);
}

// The spin takes its 16 units out of the edit's 100. Aligned right, the edit shrinks to 10..94 and
// the spin fills 94..110; aligned left, the spin takes 10..26 and the edit starts at 26. Together
// they still cover 10..110.
TEST_F(UpDownTest, AlignsAtTheBuddysEdgeAndNarrowsIt) {
    struct Case {
        DWORD style;
        RECT buddy;  // in the parent, after the buddy is set
        RECT spin;
    };
    const Case cases[] = {
        {UDS_ALIGNRIGHT, {10, 10, 94, 30}, {94, 10, 110, 30}},
        {UDS_ALIGNLEFT, {26, 10, 110, 30}, {10, 10, 26, 30}},
        {0, {10, 10, 110, 30}, {200, 10, 216, 30}},  // stays where it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        // The previous case may have narrowed or moved the edit, so each case starts from the full
        // size again.
        SetWindowPos(m_edit, nullptr, 10, 10, 100, 20, SWP_NOZORDER);
        // Created at 200, well away from the edit, so a spin that was not moved cannot look like
        // an aligned one.
        HWND spin = MakeSpin(c.style, 200);
        SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edit), 0);
        RECT buddy{};
        RECT self{};
        GetWindowRect(m_edit, &buddy);
        GetWindowRect(spin, &self);
        // GetWindowRect gives screen coordinates, while the cases are written in the parent's. The
        // count is 2 because a RECT is mapped as two points.
        MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&buddy), 2);
        MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&self), 2);
        EXPECT_TRUE(SameRect(buddy, c.buddy)) << buddy.left << "," << buddy.top << "," << buddy.right << ","
                                                 << buddy.bottom;
        EXPECT_TRUE(SameRect(self, c.spin)) << self.left << "," << self.top << "," << self.right << ","
                                               << self.bottom;
        DestroyWindow(spin);
    }
    // UDS_AUTOBUDDY takes the sibling created just before.
    HWND spin = MakeSpin(UDS_AUTOBUDDY);
    // The loop destroyed its spins, which leaves the edit as the only other child that could be
    // picked.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), m_edit);
}

// Messages that reached LaterSubclassProc, in order of arrival.
std::vector<UINT> g_laterSubclassSaw;
// The procedure that was in place when LaterSubclassProc was installed, and so the next one in the
// chain.
WNDPROC g_laterNext = nullptr;
// Stands for a subclass that other code installs after the spin has begun watching its buddy. It
// records each message and passes it on unchanged.
LRESULT LaterSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_laterSubclassSaw.push_back(message);
    return CallWindowProcW(g_laterNext, window, message, wParam, lParam);
}

std::vector<WPARAM> g_keysSeen;
// The procedure of a buddy that wants arrows itself. A key down recorded here is one the spin let
// through, so a missing key means the spin took it.
LRESULT KeysProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
    if (message == WM_KEYDOWN) g_keysSeen.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Follows one spin through a series of buddies: an edit, a second edit that gets another subclass,
// a window with a key log, and the first edit again until it is destroyed. Clearing g_parentSaw
// between the stages keeps their expectations apart.
TEST_F(UpDownTest, ArrowKeysWatchTheBuddyWithoutReplacingItsProcedure) {
    // Taken before any spin exists, for comparison once the edit has stopped being the buddy.
    const LONG_PTR own = GetWindowLongPtrW(m_edit, GWLP_WNDPROC);
    // UDS_AUTOBUDDY attaches the edit during creation, so no UDM_SETBUDDY is needed for this first
    // stage.
    HWND spin = MakeSpin(UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_AUTOBUDDY);
    SendMessageW(spin, UDM_SETRANGE32, 0, 10);
    SendMessageW(spin, UDM_SETPOS32, 0, 4);
    // The buddy keeps its own handling: its text and dialog code.
    SendMessageW(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"4"));
    EXPECT_EQ(TextOf(m_edit), u"4");
    EXPECT_EQ(SendMessageW(m_edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
    // Sent straight to the edit, so no focus is needed. The text goes from 4 to 5, and the press
    // and release together give the parent one notification and two scroll messages.
    SendMessageW(m_edit, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(m_edit, WM_KEYUP, VK_UP, 0);
    EXPECT_EQ(TextOf(m_edit), u"5");
    EXPECT_EQ(g_parentSaw, (std::vector<UINT>{WM_NOTIFY, WM_VSCROLL, WM_VSCROLL}));

    // Another buddy: the first gets its procedure back.
    HWND other = CreateWindowExW(0, u"Edit", u"", kChild, 10, 40, 100, 20, m_parent, nullptr, nullptr, nullptr);
    // UDM_SETBUDDY answers with the buddy it replaces.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(other), 0)), m_edit);
    EXPECT_EQ(GetWindowLongPtrW(m_edit, GWLP_WNDPROC), own);
    g_parentSaw.clear();
    // An arrow key in the former buddy must no longer move the spin.
    SendMessageW(m_edit, WM_KEYDOWN, VK_UP, 0);
    EXPECT_TRUE(g_parentSaw.empty());

    // A subclass put on top stays working when the watch ends beneath it.
    g_laterNext = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(other, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LaterSubclassProc)));
    // The spin's watch is now below LaterSubclassProc. Simply writing the saved procedure back
    // would cut the newer subclass out of the chain, which is what the checks below would show.
    SendMessageW(spin, UDM_SETBUDDY, 0, 0);
    // Cleared after the buddy is removed, so only messages sent once the watch has ended count.
    g_laterSubclassSaw.clear();
    SendMessageW(other, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"kept"));
    SendMessageW(other, WM_KEYDOWN, VK_UP, 0);
    // Besides checking the text, this read supplies the WM_GETTEXT that the loop below looks for.
    EXPECT_EQ(TextOf(other), u"kept");
    // The edit may send itself more; what the test sent passed the subclass.
    for (UINT sent : {WM_SETTEXT, WM_KEYDOWN, WM_GETTEXT}) {
        EXPECT_NE(std::find(g_laterSubclassSaw.begin(), g_laterSubclassSaw.end(), sent), g_laterSubclassSaw.end())
            << sent;
    }
    EXPECT_TRUE(g_parentSaw.empty());

    // A plain window as buddy: the arrows are the spin's while it is
    // enabled; every other key, and all of them while it is disabled, the
    // window's own.
    WNDCLASSW keysClass{};
    keysClass.lpfnWndProc = KeysProc;
    keysClass.lpszClassName = u"KqUpDownKeys";
    RegisterClassW(&keysClass);
    HWND plain = CreateWindowExW(0, u"KqUpDownKeys", u"", kChild, 10, 70, 100, 20, m_parent, nullptr, nullptr, nullptr);
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(plain), 0);
    g_parentSaw.clear();
    SendMessageW(plain, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(plain, WM_KEYUP, VK_DOWN, 0);
    SendMessageW(plain, WM_KEYDOWN, VK_LEFT, 0);
    // VK_DOWN accounts for all three messages; VK_LEFT adds none.
    EXPECT_EQ(g_parentSaw, (std::vector<UINT>{WM_NOTIFY, WM_VSCROLL, WM_VSCROLL}));
    EnableWindow(spin, FALSE);
    SendMessageW(plain, WM_KEYDOWN, VK_UP, 0);
    // VK_DOWN is missing because the spin took it. VK_LEFT is never the spin's, and VK_UP came
    // through because the spin was disabled by then.
    EXPECT_EQ(g_keysSeen, (std::vector<WPARAM>{VK_LEFT, VK_UP}));
    // Still the three from before, so the disabled spin told the parent nothing.
    EXPECT_EQ(g_parentSaw.size(), 3u);
    EnableWindow(spin, TRUE);

    // A buddy destroyed is forgotten.
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edit), 0);
    // The spin is told nothing directly; it has to notice the destruction itself, or UDM_GETBUDDY
    // would answer with a dead handle.
    DestroyWindow(m_edit);
    EXPECT_EQ(SendMessageW(spin, UDM_GETBUDDY, 0, 0), 0);
}

// ---- The user against a modal dialog --------------------------------------------------
enum : WORD { kEditA = 101, kSpinA, kEditB, kSpinB, kEditC, kSpinC };

// Three edit and spin pairs plus an OK button. Each edit stands directly before its spin because
// UDS_AUTOBUDDY takes the sibling created just before; reordering the items would pair them
// wrongly. Pair A is the plain case, B wraps and omits separators, and C is disabled.
std::vector<kqtest::Item> SpinDialog() {
    const DWORD buddied = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
    const DWORD box = kChild | WS_TABSTOP | WS_BORDER;
    return {
        {box, 10, 10, 50, 12, kEditA, 0x0081, nullptr, ""},
        {kChild | buddied, 60, 10, 10, 12, kSpinA, 0, "msctls_updown32", ""},
        {box, 10, 30, 50, 12, kEditB, 0x0081, nullptr, ""},
        {kChild | buddied | UDS_WRAP | UDS_NOTHOUSANDS, 60, 30, 10, 12, kSpinB, 0, "msctls_updown32", ""},
        {box | WS_DISABLED, 10, 50, 50, 12, kEditC, 0x0081, nullptr, ""},
        {kChild | WS_DISABLED | buddied, 60, 50, 10, 12, kSpinC, 0, "msctls_updown32", ""},
        {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 90, 70, 40, 14, IDOK, 0x0080, nullptr, "OK"},
    };
}

// Atomic because the dialog's side counts while the user script, running alongside the modal loop,
// resets and reads it.
std::atomic<int> g_buddyWrites{0};
WNDPROC g_countedNext = nullptr;
// Counts text writes to edit A and forwards them, so the edit still changes. It sees writes by the
// spin and by the test alike.
LRESULT CountWritesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) ++g_buddyWrites;
    return CallWindowProcW(g_countedNext, window, message, wParam, lParam);
}

// Runs a modal dialog on the test's side while a scripted user works it. SetUp only prepares the
// log, the initializer and the template; the dialog comes into being in Run.
class UpDownUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        kqtest::g_controlEventLog = &m_log;
        // Goes with the SetFocus call at the end of the initializer, which picks the focus itself.
        m_log.initialFocusSet = true;
        m_log.initialize = [](HWND dialog) {
            // Range before position, for each spin: 999 would otherwise be held at 100 by the
            // range a new control has.
            SendDlgItemMessageW(dialog, kSpinA, UDM_SETRANGE32, 0, 1000);
            SendDlgItemMessageW(dialog, kSpinA, UDM_SETPOS32, 0, 999);
            SendDlgItemMessageW(dialog, kSpinB, UDM_SETRANGE32, 10, 8);  // backwards: up goes toward 8
            SendDlgItemMessageW(dialog, kSpinB, UDM_SETPOS32, 0, 9);
            SendDlgItemMessageW(dialog, kSpinC, UDM_SETRANGE32, 0, 100000);
            SendDlgItemMessageW(dialog, kSpinC, UDM_SETPOS32, 0, 12345);
            HWND edit = GetDlgItem(dialog, kEditA);
            g_countedNext = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountWritesProc)));
            // The key steps depend on this, since the pressed arrows go to the focused edit A.
            SetFocus(edit);
        };
        m_words = kqtest::TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 140, 90, "Spin",
                                                 SpinDialog(), 20, 20);
    }
    // The log is a member of the fixture, so the global pointer must not outlive it.
    void TearDown() override { kqtest::g_controlEventLog = nullptr; }
    // Blocks until the dialog ends, so the scripted user must be started first and must finish by
    // pressing OK. The template stays valid meanwhile because m_words is a member.
    INT_PTR Run() {
        return DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(m_words), nullptr, kqtest::ControlEventDialogProc,
                                       0);
    }
    kqtest::ControlEventLog m_log;
    std::vector<WORD> m_words;
};

// A point in the upper (up) or lower (down) half of a spin.
POINT ArrowPoint(HWND spin, bool up) {
    RECT client{};
    GetClientRect(spin, &client);
    return POINT{client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4};
}

// Plays a table of user actions and compares, for each, the exact events the parent got, the
// buddy's text and the number of writes to edit A.
TEST_F(UpDownUserTest, ClicksAndKeysSendWindowsSequences) {
    kqtest::ControlEventLog* log = &m_log;
    PlatformScriptedUser user([log] {
        // The script starts before Run creates the dialog, so it has to wait for the window to
        // appear.
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Spin", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        HWND editA = GetDlgItem(dialog, kEditA);
        HWND editB = GetDlgItem(dialog, kEditB);
        EXPECT_EQ(TextOf(editA), u"999");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, kEditC)), u"12,345");
        // Drops writes made during setup, so counting starts with the first step.
        g_buddyWrites = 0;
        enum Action { kClickUp, kClickDown, kKeyUp, kKeyDown, kSetPos, kTypeFive, kDenyClickUp };
        struct Step {
            Action action;
            WORD spin;
            std::vector<ControlEvent> events;
            const char16_t* text;  // the spin's buddy afterwards
            int writes;            // WM_SETTEXT reaching edit A during the step
        };
        const int a = kSpinA;
        const int b = kSpinB;
        // Each step starts where the last one left its spin: A goes 999, 1000, 1000, 999, 998,
        // 999, 20, 6, 6 and B goes 9, 8, 10, 8. DeltaPos carries the position before the step and
        // the proposed change. For B up is -1, because its range runs from 10 to 8. The typed five
        // counts two writes, the test's own and the spin's 6. Steps on B and C expect 0 because
        // only edit A is counted.
        const Step steps[] = {
            {kClickUp, kSpinA, {DeltaPos(a, 999, 1), VScroll(a, SB_THUMBPOSITION, 1000), VScroll(a, SB_ENDSCROLL, 1000)},
             u"1,000", 1},
            // At the maximum: still told, nothing written.
            {kClickUp, kSpinA, {DeltaPos(a, 1000, 1), VScroll(a, SB_THUMBPOSITION, 1000), VScroll(a, SB_ENDSCROLL, 1000)},
             u"1,000", 0},
            {kClickDown, kSpinA, {DeltaPos(a, 1000, -1), VScroll(a, SB_THUMBPOSITION, 999), VScroll(a, SB_ENDSCROLL, 999)},
             u"999", 1},
            // Keys in the focused buddy.
            {kKeyDown, kSpinA, {DeltaPos(a, 999, -1), VScroll(a, SB_THUMBPOSITION, 998), VScroll(a, SB_ENDSCROLL, 998)},
             u"998", 1},
            {kKeyUp, kSpinA, {DeltaPos(a, 998, 1), VScroll(a, SB_THUMBPOSITION, 999), VScroll(a, SB_ENDSCROLL, 999)},
             u"999", 1},
            {kSetPos, kSpinA, {}, u"20", 1},  // UDM_SETPOS32 tells the parent nothing
            // What the user typed is read back before the step.
            {kTypeFive, kSpinA, {DeltaPos(a, 5, 1), VScroll(a, SB_THUMBPOSITION, 6), VScroll(a, SB_ENDSCROLL, 6)}, u"6",
             2},
            // A non-zero answer to UDN_DELTAPOS leaves the position.
            {kDenyClickUp, kSpinA, {DeltaPos(a, 6, 1), VScroll(a, SB_ENDSCROLL, 6)}, u"6", 0},
            // Backwards with UDS_WRAP: up goes toward 8, then round to 10.
            {kClickUp, kSpinB, {DeltaPos(b, 9, -1), VScroll(b, SB_THUMBPOSITION, 8), VScroll(b, SB_ENDSCROLL, 8)}, u"8", 0},
            {kClickUp, kSpinB, {DeltaPos(b, 8, -1), VScroll(b, SB_THUMBPOSITION, 10), VScroll(b, SB_ENDSCROLL, 10)},
             u"10", 0},
            {kClickDown, kSpinB, {DeltaPos(b, 10, 1), VScroll(b, SB_THUMBPOSITION, 8), VScroll(b, SB_ENDSCROLL, 8)}, u"8",
             0},
            // A disabled spin takes no clicks.
            {kClickUp, kSpinC, {}, u"12,345", 0},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "action " << step.action << " spin " << step.spin);
            HWND spin = GetDlgItem(dialog, step.spin);
            // Asking the spin for its buddy also confirms that UDS_AUTOBUDDY paired it, even for
            // the disabled pair.
            HWND buddy = reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0));
            ASSERT_NE(buddy, nullptr);
            const int writesBefore = g_buddyWrites;
            POINT at{};
            switch (step.action) {
            case kClickUp:
            case kClickDown:
            case kDenyClickUp:
                // The answer must be in place before the click, because the notification is sent
                // while the click is handled.
                if (step.action == kDenyClickUp) log->SetDeltaAnswer(1);
                at = ArrowPoint(spin, step.action != kClickDown);
                ASSERT_TRUE(PlatformClick(spin, &at));
                break;
            case kKeyUp:
            case kKeyDown:
                ASSERT_TRUE(PlatformPressKey(dialog, step.action == kKeyUp ? VK_UP : VK_DOWN));
                break;
            case kSetPos:
                SendMessageW(spin, UDM_SETPOS32, 0, 20);
                break;
            case kTypeFive:
                SendMessageW(buddy, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"5"));
                at = ArrowPoint(spin, true);
                ASSERT_TRUE(PlatformClick(spin, &at));
                break;
            }
            // The click and its messages must be fully handled before the log, text and counter
            // are read.
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            // Back to allowing changes; otherwise the steps after the denied one would not move.
            log->SetDeltaAnswer(0);
            // An exact comparison, so an extra or repeated message fails the step just as a
            // missing one does.
            EXPECT_EQ(log->Take(), step.events);
            EXPECT_EQ(TextOf(buddy), step.text);
            EXPECT_EQ(g_buddyWrites - writesBefore, step.writes);
        }
        EXPECT_EQ(TextOf(editB), u"8");
        // Ends the modal loop, which lets Run return.
        PlatformClickButton(GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// Keeps the button down on spin A's lower arrow until it has stepped twice, then releases it and
// checks the order of events.
TEST_F(UpDownUserTest, HeldArrowIsDrawnSunkenAndStepsAgain) {
    kqtest::ControlEventLog* log = &m_log;
    PlatformScriptedUser user([log] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Spin", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        HWND spin = GetDlgItem(dialog, kSpinA);
        const POINT down = ArrowPoint(spin, false);
        ASSERT_TRUE(PlatformMouseDown(spin, &down));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const std::u16string path = kqtest::ScreenshotPath("pressed-down-arrow.png");
        // The picture is optional: without a path the test goes on and checks only the events.
        if (!path.empty()) {
            EXPECT_TRUE(PlatformCaptureWindow(dialog, path.c_str()));
        }
        // A second notification with no further input can only come from the spin repeating while
        // the button is held.
        EXPECT_TRUE(log->WaitFor(WM_NOTIFY, 2, kWait));  // held, it steps again
        ASSERT_TRUE(PlatformMouseUp(spin, &down));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const std::vector<ControlEvent> events = log->Take();
        // Two steps of two events each plus the final SB_ENDSCROLL make five. The check also
        // protects the iterator and index arithmetic below.
        ASSERT_GE(events.size(), 5u);
        // How often the arrow repeats before the release depends on timing, so only the first two
        // steps and the last event are fixed.
        const std::vector<ControlEvent> first(events.begin(), events.begin() + 4);
        // No SB_ENDSCROLL stands between the steps, as it comes once, after the release.
        EXPECT_EQ(first, (std::vector<ControlEvent>{DeltaPos(kSpinA, 999, -1), VScroll(kSpinA, SB_THUMBPOSITION, 998),
                                                    DeltaPos(kSpinA, 998, -1), VScroll(kSpinA, SB_THUMBPOSITION, 997)}));
        // The end message must repeat the position of the last step, whatever it was: 997 after
        // exactly two steps, 996 after three.
        EXPECT_EQ(events.back(), VScroll(kSpinA, SB_ENDSCROLL, events[events.size() - 2].position));
        PlatformClickButton(GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace up_down_test
