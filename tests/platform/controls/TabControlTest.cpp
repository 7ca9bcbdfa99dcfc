// The tab control: its tabs and selection, the geometry of its tabs and
// display area, what it draws, and the user's clicks and keys in a modal
// dialog played from a second thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>
#include "platform/src/controls/ChooseItemRows.h"
#include "tests/platform/controls/LockedRecords.h"
#include "tests/platform/controls/RedWindow.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinTabControl.h"
#include "platform/gdi/WinUserDraw.h"

namespace tab_control_test {

using kqtest::AsTemplate;
using kqtest::Item;
using kqtest::TemplateWriter;

namespace {

// Two fixtures exercise the control from different sides. One runs a modal dialog on the test's
// thread while a scripted user clicks and types; the dialog procedure records the selection
// notifications in a locked log, which the script empties after each step and compares. The global
// log pointer joins the procedure to the running test, so it has to be set before the dialog
// opens. The other fixture puts a bare control in a plain holder window and sends it messages
// directly, pumping the queue before it reads pixels.
constexpr WORD kTabId = 12320;
constexpr WORD kCheckId = 100;
constexpr DWORD kWait = 5000;

// The selection tells whether a notification came before or after the move: TCN_SELCHANGING must
// carry the old index and TCN_SELCHANGE the new one.
struct Seen {
    UINT code;
    int selection;  // TCM_GETCURSEL while the parent is told
};

// Shared by two threads: the dialog procedure appends to seen and the script takes from it, both
// under the lock. The script sets refuse without the lock, which is why it is atomic.
struct TabLog {
    std::mutex lock;
    std::vector<Seen> seen;
    std::atomic<bool> refuse{false};
    std::vector<Seen> Take() { return kqtest::TakeLocked(lock, seen); }
};
// Points at the fixture's log between SetUp and TearDown and is null otherwise. RecordNotify
// dereferences it, so the dialog may run only in that span.
TabLog* g_tabLog = nullptr;

// EXPECT_EQ on vectors of Seen needs this comparison, and the output operator below makes a failed
// one readable, as in "changing@1".
bool operator==(const Seen& a, const Seen& b) { return a.code == b.code && a.selection == b.selection; }
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << (s.code == TCN_SELCHANGING ? "changing" : s.code == TCN_SELCHANGE ? "change" : "other") << "@"
               << s.selection;
}

// Returns the control's own answer, the new tab's index or -1 on failure, so callers can check
// where the tab went.
LRESULT InsertTab(HWND tab, int index, const char16_t* text, LPARAM param) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    // TCITEMW serves for reading text back as well, so its pointer is not const; inserting only
    // reads the text.
    item.pszText = const_cast<LPWSTR>(text);
    item.lParam = param;
    return SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// Answers TCN_SELCHANGING from the log's refuse flag and records both notifications.
LRESULT RecordNotify(const NMHDR* header) {
    if (header->idFrom != kTabId || (header->code != TCN_SELCHANGING && header->code != TCN_SELCHANGE)) return 0;
    // Asked before the lock is taken, so that no message is sent while the log is held.
    int selection = static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0));
    std::lock_guard<std::mutex> guard(g_tabLog->lock);
    g_tabLog->seen.push_back({header->code, selection});
    // TRUE refuses the change. TCN_SELCHANGE gets FALSE whatever the flag says, because by then
    // the selection has moved.
    return header->code == TCN_SELCHANGING && g_tabLog->refuse ? TRUE : FALSE;
}

INT_PTR TabsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        HWND tab = GetDlgItem(dialog, kTabId);
        InsertTab(tab, 0, u"General", 10);
        InsertTab(tab, 1, u"Paper and quality", 20);
        InsertTab(tab, 2, u"Finishing", 30);
        // Starts the user's steps from the middle tab. The script checks that this message sends
        // no notification.
        SendMessageW(tab, TCM_SETCURSEL, 1, 0);
        // The check box belongs on the page but is a child of the dialog, not of the tab control.
        // So the client rectangle is cut down to the display area and then mapped from the tab's
        // coordinates to the dialog's; the 2 makes MapWindowPoints treat the RECT as its two
        // corner points.
        RECT page{};
        GetClientRect(tab, &page);
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
        MapWindowPoints(tab, dialog, reinterpret_cast<POINT*>(&page), 2);
        SetWindowPos(GetDlgItem(dialog, kCheckId), nullptr, page.left + 4, page.top + 4, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    case WM_NOTIFY:
        // A dialog procedure's return value only says that the message was handled. The answer to
        // WM_NOTIFY has to go through DWLP_MSGRESULT, or a refusal would never reach the tab
        // control.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, RecordNotify(reinterpret_cast<const NMHDR*>(lParam)));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_tabLog = &m_log;
        // The words are kept in a member because Run passes a pointer into them. The title "Tabs"
        // is what the script looks for, and the order of the items is the order in which Tab moves
        // the focus.
        m_words = TemplateWriter().Build(
            false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 220, 130, "Tabs",
            {
                {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 210, 100, kTabId, 0, "SysTabControl32", ""},
                {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 30, 80, 10, kCheckId, 0x0080, nullptr,
                 "Collate"},
                {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 165, 110, 50, 14, IDOK, 0x0080, nullptr, "OK"},
            },
            20, 20);
    }
    void TearDown() override { g_tabLog = nullptr; }
    // Blocks until EndDialog and returns the id passed to it, so IDOK shows that the script got as
    // far as its last key.
    INT_PTR Run() { return DialogBoxIndirectParamW(nullptr, AsTemplate(m_words), nullptr, TabsDialogProc, 0); }

    TabLog m_log;
    std::vector<WORD> m_words;
};

int Selection(HWND tab) { return static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0)); }

TEST_F(TabControlTest, ClicksAndKeysAskTheParentBeforeTheSelectionMoves) {
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Tabs", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        HWND tab = GetDlgItem(dialog, kTabId);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_TRUE(m_log.Take().empty());  // TCM_SETCURSEL told nobody
        struct Step {
            const char* what;
            int click;  // a tab to click, or -1: the key
            UINT key, modifiers;
            bool refuse;
            int selection;
        };
        // Each step starts where the last one ended. From tab 1 the click goes to 2, Ctrl+Tab
        // wraps to 0, Ctrl+Shift+Tab wraps back to 2 and the left arrow goes to 1. The two refused
        // steps must then leave it at 1.
        const Step steps[] = {
            {"click", 2, 0, 0, false, 2},
            {"ctrl+tab round the row", -1, VK_TAB, MOD_CONTROL, false, 0},
            {"ctrl+shift+tab back", -1, VK_TAB, MOD_CONTROL | MOD_SHIFT, false, 2},
            {"left arrow on the focused tab control", -1, VK_LEFT, 0, false, 1},
            {"refused click", 0, 0, 0, true, 1},
            {"refused ctrl+tab", -1, VK_TAB, MOD_CONTROL, true, 1},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            // Read before the input, since this is the index TCN_SELCHANGING has to report.
            const int before = Selection(tab);
            m_log.refuse = step.refuse;
            if (step.click >= 0) ASSERT_TRUE(kqplatform::wm::ChooseTabItem(tab, step.click));
            else ASSERT_TRUE(PlatformPressKey(dialog, step.key, step.modifiers));
            // The input must be fully handled before the selection and the log are read, or a
            // notification could fall into the next step.
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            EXPECT_EQ(Selection(tab), step.selection);
            // A refused change stops after the question: TCN_SELCHANGE is expected only when the
            // selection really moved.
            std::vector<Seen> expected{{TCN_SELCHANGING, before}};
            if (!step.refuse) expected.push_back({TCN_SELCHANGE, step.selection});
            EXPECT_EQ(m_log.Take(), expected);
        }
        // Ctrl+Tab from another control of the dialog still turns the tabs.
        m_log.refuse = false;
        ASSERT_TRUE(PlatformPressKey(dialog, VK_TAB));  // the focus moves on to the check box
        ASSERT_TRUE(PlatformPressKey(dialog, VK_TAB, MOD_CONTROL));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        // The refused steps left tab 1 selected, so one Ctrl+Tab gives 2.
        EXPECT_EQ(Selection(tab), 2);
        // Enter presses the default button, whose IDOK closes the dialog and lets Run return.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_RETURN));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

class TabWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs for each test, so the class may be registered already; what counts is that
        // both windows exist, and that is asserted below.
        WNDCLASSW holder{};
        holder.lpfnWndProc = DefWindowProcW;
        holder.lpszClassName = u"KqTabHolder";
        RegisterClassW(&holder);
        m_parent = CreateWindowExW(0, u"KqTabHolder", u"Holder", WS_POPUP | WS_VISIBLE, 50, 50, 400, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        m_tab = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 360, 150, m_parent,
                                reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kTabId)), nullptr, nullptr);
        ASSERT_TRUE(m_parent && m_tab);
        // Tab widths follow the text, so the font is fixed before any tab is inserted.
        SendMessageW(m_tab, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    // The tab control is a child of the holder and is destroyed with it.
    void TearDown() override { DestroyWindow(m_parent); }
    RECT ItemRect(int index) {
        RECT rect{};
        EXPECT_TRUE(SendMessageW(m_tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }
    HWND m_parent = nullptr;
    HWND m_tab = nullptr;
};

TEST_F(TabWindowTest, ItemsKeepTextValueAndTheSelectionFollowsInsertAndDelete) {
    EXPECT_EQ(Selection(m_tab), -1);
    InsertTab(m_tab, 0, u"Second", 2);
    EXPECT_EQ(Selection(m_tab), 0);  // the first tab is selected
    InsertTab(m_tab, 0, u"First", 1);
    EXPECT_EQ(Selection(m_tab), 1);  // still "Second"
    EXPECT_EQ(InsertTab(m_tab, 99, u"Third", 3), 2);  // past the end: appended
    EXPECT_EQ(InsertTab(m_tab, -1, u"Never", 4), -1);
    EXPECT_EQ(SendMessageW(m_tab, TCM_GETITEMCOUNT, 0, 0), 3);

    // Room for three characters and the terminator, so "Third" comes back as "Thi".
    WCHAR text[4] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    item.cchTextMax = 4;
    ASSERT_TRUE(SendMessageW(m_tab, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(text), u"Thi");  // cut to the buffer
    EXPECT_EQ(item.lParam, 3);
    // With TCIF_PARAM alone the text is left out of both the set and the get. The value is cleared
    // in between, so the 33 read back can only have come from the control.
    item.mask = TCIF_PARAM;
    item.lParam = 33;
    ASSERT_TRUE(SendMessageW(m_tab, TCM_SETITEMW, 2, reinterpret_cast<LPARAM>(&item)));
    item.lParam = 0;
    ASSERT_TRUE(SendMessageW(m_tab, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 33);
    EXPECT_FALSE(SendMessageW(m_tab, TCM_GETITEMW, 3, reinterpret_cast<LPARAM>(&item)));

    EXPECT_EQ(SendMessageW(m_tab, TCM_SETCURSEL, 7, 0), -1);  // a bad index changes nothing
    // The answer is the tab selected before, and the 1 also proves that the bad index 7 had left
    // the selection alone.
    EXPECT_EQ(SendMessageW(m_tab, TCM_SETCURSEL, 2, 0), 1);
    EXPECT_EQ(SendMessageW(m_tab, TCM_GETCURFOCUS, 0, 0), 2);
    // Tab 2 is selected, so removing tab 0 moves the selection down to 1 with its tab. Deleting
    // that tab leaves one, which is why deleting index 1 again fails.
    ASSERT_TRUE(SendMessageW(m_tab, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(Selection(m_tab), 1);
    ASSERT_TRUE(SendMessageW(m_tab, TCM_DELETEITEM, 1, 0));
    EXPECT_EQ(Selection(m_tab), -1);  // the selected tab went
    EXPECT_FALSE(SendMessageW(m_tab, TCM_DELETEITEM, 1, 0));
    ASSERT_TRUE(SendMessageW(m_tab, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(m_tab, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(TabWindowTest, TabsLineUpByTextWidthAndHitTestFindsThem) {
    InsertTab(m_tab, 0, u"A", 0);
    InsertTab(m_tab, 1, u"A much longer title", 0);
    InsertTab(m_tab, 2, u"B", 0);
    const RECT first = ItemRect(0), second = ItemRect(1), third = ItemRect(2);
    EXPECT_EQ(first.left, kTabFirstLeft);
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(third.left, second.right);
    // One letter against a long title: a wide margin that equal or nearly equal tab widths could
    // not meet.
    EXPECT_GT(second.right - second.left, 4 * (first.right - first.left));
    // Tab 0 is the selected one here, as the first inserted, yet it reports the same top and
    // bottom as the others: the raise is drawn but is not part of the item rectangle.
    for (const RECT& r : {first, second, third}) {
        EXPECT_EQ(r.top, kTabSelectedLift);
        EXPECT_EQ(r.bottom, kTabStripHeight);
    }
    for (int i = 0; i < 3; ++i) {
        RECT r = ItemRect(i);
        // The middle of a tab lies on its label, so the flag must be TCHT_ONITEMLABEL as well as
        // the index being right.
        TCHITTESTINFO hit{{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 0};
        EXPECT_EQ(SendMessageW(m_tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), i);
        EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEMLABEL));
    }
    // Within the first tab's width but 20 pixels under the strip, so only the height can make it
    // miss.
    TCHITTESTINFO below{{first.left + 2, kTabStripHeight + 20}, 0};
    EXPECT_EQ(SendMessageW(m_tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&below)), -1);
    EXPECT_EQ(below.flags, static_cast<UINT>(TCHT_NOWHERE));
    // Index 3 is one past the last tab, and the holder is not a tab control; both must be turned
    // down.
    EXPECT_FALSE(kqplatform::wm::ChooseTabItem(m_tab, 3));
    EXPECT_FALSE(kqplatform::wm::ChooseTabItem(m_parent, 0));
}

TEST_F(TabWindowTest, AdjustRectTurnsADisplayAreaIntoItsWindowAndBack) {
    // One rectangle lies at the origin, one away from it and one partly at negative coordinates,
    // because the message only adds and subtracts fixed margins and must not depend on position.
    const RECT displays[] = {{0, 0, 100, 80}, {7, 30, 307, 230}, {-20, -10, 5, 3}};
    for (const RECT& display : displays) {
        RECT rect = display;
        // TRUE goes from display area to window: every side moves out by the margin, and the top
        // also by the height of the strip. FALSE below must undo this exactly.
        SendMessageW(m_tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        EXPECT_EQ(rect.left, display.left - kTabDisplayMargin);
        EXPECT_EQ(rect.top, display.top - kTabStripHeight - kTabDisplayMargin);
        EXPECT_EQ(rect.right, display.right + kTabDisplayMargin);
        EXPECT_EQ(rect.bottom, display.bottom + kTabDisplayMargin);
        SendMessageW(m_tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
        // RECT has no comparison operator, so the four sides are compared as vectors.
        EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
                  (std::vector<LONG>{display.left, display.top, display.right, display.bottom}));
    }
}

TEST_F(TabWindowTest, TheSelectedTabStandsRaisedAndJoinsThePanel) {
    InsertTab(m_tab, 0, u"General", 0);
    InsertTab(m_tab, 1, u"Layout", 0);
    SendMessageW(m_tab, TCM_SETCURSEL, 1, 0);
    PlatformPumpMessagesUntilIdle(2000);
    const RECT plain = ItemRect(0), selected = ItemRect(1);
    HDC dc = GetDC(m_tab);
    // Sampling at the middle of each tab keeps clear of its side edges.
    const int plainX = (plain.left + plain.right) / 2, selectedX = (selected.left + selected.right) / 2;
    // Above the plain tab is background; the selected one's edge is there.
    EXPECT_EQ(GetPixel(dc, plainX, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, selectedX, 0), GetSysColor(COLOR_3DLIGHT));
    // The panel's top edge runs under the plain tab and is open under the selected one.
    EXPECT_EQ(GetPixel(dc, plainX, kTabStripHeight), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(dc, selectedX, kTabStripHeight), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(m_tab, dc);
}

// A page is a sibling over the display area, as in a property sheet: the
// tab control repainting its tabs must not paint over it.
TEST_F(TabWindowTest, APageOverTheDisplayAreaStaysInSightWhenTheTabChanges) {
    WNDCLASSW page{};
    page.lpfnWndProc = kqtest::RedWindowProc;
    page.lpszClassName = u"KqTabRedPage";
    RegisterClassW(&page);
    InsertTab(m_tab, 0, u"General", 0);
    InsertTab(m_tab, 1, u"Layout", 0);
    RECT area{};
    // The display area is wanted in the holder's coordinates, as the page will be the holder's
    // child. The window rectangle is mapped from the screen to the holder first; TCM_ADJUSTRECT
    // then only moves its sides, so it works in those coordinates too.
    GetWindowRect(m_tab, &area);
    MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&area), 2);
    SendMessageW(m_tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    HWND red = CreateWindowExW(0, u"KqTabRedPage", u"", WS_CHILD | WS_VISIBLE, area.left, area.top,
                               area.right - area.left, area.bottom - area.top, m_parent, nullptr, nullptr, nullptr);
    ASSERT_NE(red, nullptr);
    PlatformPumpMessagesUntilIdle(2000);
    // The holder's DC covers both children, so a pixel read here shows whichever of them painted
    // last.
    HDC dc = GetDC(m_parent);
    const POINT inside{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    // Makes sure that the page is in sight to begin with; otherwise the checks after the repaints
    // would prove nothing about them.
    EXPECT_EQ(GetPixel(dc, inside.x, inside.y), RGB(255, 0, 0));
    // Three different reasons to repaint: a new selection, a new font with redraw asked for, and
    // the change to disabled.
    SendMessageW(m_tab, TCM_SETCURSEL, 1, 0);
    SendMessageW(m_tab, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), TRUE);
    EnableWindow(m_tab, FALSE);
    PlatformPumpMessagesUntilIdle(2000);
    EXPECT_EQ(GetPixel(dc, inside.x, inside.y), RGB(255, 0, 0));
    // The page's top left pixel lies next to the strip and the panel's edge, so painting even one
    // pixel too far would show here though the middle stayed red.
    EXPECT_EQ(GetPixel(dc, area.left, area.top), RGB(255, 0, 0));
    ReleaseDC(m_parent, dc);
}

}  // namespace

}  // namespace tab_control_test
