// The drop-down list combo box: items and selection by message, item
// heights and the dropped list's size, owner drawing, and the user's clicks
// and keys against a modal dialog in the order of Windows' notifications.
#include <gtest/gtest.h>

#include <functional>
#include "tests/platform/controls/ListControlTestSupport.h"
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace combo_box_test {

using listtest::kComboBoxAtom;
using listtest::kListBoxAtom;
using listtest::kWait;

namespace {

// The ids have WORD as their underlying type, so they go into the template rows' id field without
// a narrowing cast.
enum : WORD { kCombo = 200, kOther = 201, kList = 202 };
const DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
const DWORD kDropList = kChild | WS_VSCROLL | CBS_DROPDOWNLIST;

// Adds count items named by letter and digit: i = 0 gives "Choice A0", i = 25 "Choice Z0", i = 26
// "Choice A1". The item data is 500 + i, so a test can tell which item it holds even after indices
// have shifted.
void Fill(HWND combo, int count) {
    for (int i = 0; i < count; ++i) {
        std::u16string text = u"Choice " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                              std::u16string(1, static_cast<char16_t>(u'0' + i / 26));
        const LRESULT at = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // CB_ERR and CB_ERRSPACE are negative. A failed assertion here leaves Fill alone; the
        // calling test goes on.
        ASSERT_GE(at, 0);
        // Uses the index the combo box returned, not i, so the data stays with its text wherever
        // the item was placed.
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), 500 + i);
    }
}

// The dropped list: the top-level window over the middle of its rectangle.
HWND DroppedList(HWND combo) {
    // CB_GETDROPPEDCONTROLRECT answers in screen coordinates, which is what WindowFromPoint takes.
    // The combo box answers with a rectangle while closed too, so call this with the list dropped;
    // otherwise it finds whatever window lies at that point.
    RECT rect{};
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return WindowFromPoint(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

class ComboBoxTest : public ::testing::Test {
protected:
    // The record has to be in place before a dialog is created, because measuring requests already
    // arrive during creation.
    void SetUp() override { listtest::TheRecord() = &m_record; }
    void TearDown() override {
        // The dialogs go first, while the record is still set, since destroying a window sends
        // further messages to its dialog procedure.
        for (HWND dialog : m_dialogs) DestroyWindow(dialog);
        listtest::TheRecord() = nullptr;
    }
    // Builds a dialog with one combo box of the given style and returns the combo box. The dialog
    // is remembered for TearDown, so the caller does not destroy it.
    HWND MakeModeless(DWORD style) {
        m_words = listtest::DialogTemplate("Combo", {{style, 5, 5, 100, 80, kCombo, kComboBoxAtom, nullptr, ""}});
        HWND dialog = CreateDialogIndirectParamW(nullptr, kqtest::AsTemplate(m_words), nullptr,
                                                 listtest::RecordingProc, 0);
        EXPECT_NE(dialog, nullptr);
        m_dialogs.push_back(dialog);
        return GetDlgItem(dialog, kCombo);
    }
    // Runs the template last stored in m_words and blocks until the dialog ends, returning its
    // result. A test must therefore store the template and create its scripted user before calling
    // this.
    INT_PTR RunModal() {
        return DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(m_words), nullptr, listtest::RecordingProc, 0);
    }

    listtest::Record m_record;
    // The template lives in the fixture because RunModal reads it after the test body has written
    // it.
    std::vector<WORD> m_words;
    // Holds the modeless dialogs alone; a modal one is gone by the time RunModal returns.
    std::vector<HWND> m_dialogs;
};

TEST_F(ComboBoxTest, MessagesKeepItemsHeightsAndSelectionWithoutNotifying) {
    HWND combo = MakeModeless(kDropList);
    Fill(combo, 3);
    // At 2000 characters, a text cut to a small fixed buffer on the way in or out would not
    // compare equal.
    const std::u16string longText(2000, u'y');
    // Inserting at 0 moves the filled items up by one: "Choice A0" with data 500 is now at 1,
    // "Choice B0" at 2 and "Choice C0" at 3. The checks below rest on these places.
    EXPECT_EQ(SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(longText.c_str())), 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(listtest::TextOf(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, 0), longText);
    EXPECT_EQ(listtest::TextOf(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, 3), u"Choice C0");
    // With four items the last index is 3, so 4 is the first one out of range.
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 4, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 1, 0), 500);
    // A start of -1 searches from the first item. The text must match in full, but upper and lower
    // case count as the same.
    EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"choice b0")),
              2);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 2, 0), 2);
    // The answer is the number of items left. The selection was on index 2, and losing an item
    // below it moves it to 1.
    EXPECT_EQ(SendMessageW(combo, CB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);  // still on its item
    // Three items are left, so 5 is out of range. The call fails and also clears the selection, as
    // the next line shows.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);

    // The field's height (-1) sets the window's; the items' is the list's.
    EXPECT_EQ(SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 20), CB_OKAY);
    EXPECT_EQ(SendMessageW(combo, CB_SETITEMHEIGHT, 0, 17), LB_OKAY);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 17);
    RECT rect{};
    GetWindowRect(combo, &rect);
    // The field's 20 pixels plus 6 for what surrounds it make 26. The template's height does not
    // count for a drop-down list.
    EXPECT_EQ(rect.bottom - rect.top, 26);  // the template's 160 pixels are not kept
    const int width = rect.right - rect.left;
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), width);
    EXPECT_EQ(SendMessageW(combo, CB_SETDROPPEDWIDTH, 50, 0), width);  // never narrower than the box
    EXPECT_EQ(SendMessageW(combo, CB_SETDROPPEDWIDTH, width + 40, 0), width + 40);
    EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 30);
    // A minimum of 0 is refused, while 2 is taken.
    EXPECT_FALSE(SendMessageW(combo, CB_SETMINVISIBLE, 0, 0));
    EXPECT_TRUE(SendMessageW(combo, CB_SETMINVISIBLE, 2, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETMINVISIBLE, 0, 0), 2);
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.right - rect.left, width + 40);
    // Three items remain but the minimum visible count is 2, so the list is two rows of 17 plus a
    // one-pixel border above and below: 36.
    EXPECT_EQ(rect.bottom - rect.top, 2 * 17 + 2);

    EXPECT_EQ(SendMessageW(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
    // Lets posted messages arrive before the record is read, so a late notification would be
    // caught as well.
    PlatformPumpMessagesUntilIdle(1000);
    EXPECT_TRUE(m_record.TakeCodes(kCombo).empty());
}

TEST_F(ComboBoxTest, OwnerDrawnFieldAndItemsReachTheParent) {
    // Must be set before the dialog is made, because the parent is asked for the heights while the
    // combo box is being created.
    m_record.measureAnswer = 15;
    HWND combo = MakeModeless(kDropList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    {
        std::lock_guard<std::mutex> guard(m_record.lock);
        ASSERT_EQ(m_record.measured.size(), 2u);
        EXPECT_EQ(m_record.measured[0].item, static_cast<UINT>(-1));  // the field
        EXPECT_EQ(m_record.measured[1].item, 0u);                     // the list's items
        for (const listtest::Measured& measured : m_record.measured) {
            EXPECT_EQ(measured.type, static_cast<UINT>(ODT_COMBOBOX));
            EXPECT_EQ(measured.id, kCombo);
        }
    }
    // 15 + (UINT)-1 % 3 = 15 for the field, 15 for the items.
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 15);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 15);

    // One state of the field and what the parent should be told when drawing it. The changes add
    // up: "focused" and "disabled" still have the item that "selected" chose.
    struct Case {
        const char* what;
        std::function<void()> change;
        // (UINT)-1 stands for a field with no selection; the item data is then 0.
        UINT item;
        UINT state;
        // Fill gives the item at index 1 the data 501, which shows that the field passes on the
        // selected item's own data.
        ULONG_PTR data;
    };
    const Case cases[] = {
        {"empty", [] {}, static_cast<UINT>(-1), ODS_COMBOBOXEDIT, 0},
        {"selected", [combo] {
             Fill(combo, 3);
             SendMessageW(combo, CB_SETCURSEL, 1, 0);
         },
         1, ODS_COMBOBOXEDIT, 501},
        {"focused", [combo] { SetFocus(combo); }, 1, ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS, 501},
        {"disabled", [combo] { EnableWindow(combo, FALSE); }, 1, ODS_COMBOBOXEDIT | ODS_DISABLED, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Throws away what the change itself caused to be drawn, so that the single drawing
        // expected below comes from the forced repaint.
        m_record.TakeDrawn();
        m_record.colours.clear();
        InvalidateRect(combo, nullptr, TRUE);
        // UpdateWindow paints before it returns, so the record can be read without pumping
        // messages.
        UpdateWindow(combo);
        std::vector<listtest::Drawn> drawn = m_record.TakeDrawn();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].type, static_cast<UINT>(ODT_COMBOBOX));
        EXPECT_EQ(drawn[0].id, kCombo);
        EXPECT_EQ(drawn[0].item, c.item);
        EXPECT_EQ(drawn[0].state, c.state);
        EXPECT_EQ(drawn[0].data, c.data);
        EXPECT_EQ(drawn[0].window, combo);
        ASSERT_FALSE(m_record.colours.empty());
        // The first colour request tells which message the field uses: the list box one while
        // enabled, the static one while disabled.
        EXPECT_EQ(m_record.colours[0].first,
                  static_cast<UINT>(IsWindowEnabled(combo) ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC));
    }

    // The dropped list's items: drawn by the parent as the combo box's, the
    // highlighted one selected.
    EnableWindow(combo, TRUE);
    // The last case left the combo box disabled, hence the enabling before the drop.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = DroppedList(combo);
    ASSERT_NE(list, nullptr);
    m_record.TakeDrawn();
    // The list's drawing is forced here, after the record was emptied, so the three entries are
    // one pass over the three items.
    UpdateWindow(list);
    std::vector<listtest::Drawn> drawn = m_record.TakeDrawn();
    ASSERT_EQ(drawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].type, static_cast<UINT>(ODT_COMBOBOX));
        EXPECT_EQ(drawn[i].id, kCombo);
        EXPECT_EQ(drawn[i].item, i);
        EXPECT_EQ(drawn[i].window, combo);
        EXPECT_EQ(drawn[i].data, 500u + i);
        // Item 1 is still the selection from the "selected" case, so it is the highlighted row.
        EXPECT_EQ((drawn[i].state & ODS_SELECTED) != 0, i == 1);
        // The rows start below a one-pixel border, at 1, 16 and 31.
        EXPECT_EQ(drawn[i].rect.top, static_cast<LONG>(1 + 15 * i));
    }
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    // The codes have piled up since creation. Filling and CB_SETCURSEL added none, whereas
    // SetFocus, disabling and CB_SHOWDROPDOWN each left theirs.
    EXPECT_EQ(m_record.TakeCodes(kCombo),
              (std::vector<int>{CBN_SETFOCUS, CBN_KILLFOCUS, CBN_DROPDOWN, CBN_CLOSEUP}));  // disabling took the focus
}

// The user against a modal dialog: the combo box's notifications, step by
// step, with the selection and the dropped state after each.
TEST_F(ComboBoxTest, UserActionsFollowWindowsNotificationOrder) {
    // The list box is there as a second focusable control: it takes a click while the list is
    // dropped and receives the focus on Tab.
    m_words = listtest::DialogTemplate(
        "Choose", {{kDropList, 5, 5, 100, 100, kCombo, kComboBoxAtom, nullptr, ""},
                   {kChild | WS_BORDER, 110, 5, 80, 40, kList, kListBoxAtom, nullptr, ""}});
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Choose", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        HWND combo = GetDlgItem(dialog, kCombo);
        Fill(combo, 8);
        SendMessageW(combo, CB_SETCURSEL, 1, 0);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const int height = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        // Returns an action rather than clicking at once. The dropped list is looked up when the
        // step runs, because it is not open while the table is being built.
        auto clickItem = [&](int item) {
            return [&, item] {
                // Aims at the middle of the row below the one-pixel border: for item 4 and a
                // height of 16, y = 1 + 64 + 8 = 73. This holds while the list is not scrolled, as
                // with the eight items here.
                POINT point{20, 1 + item * height + height / 2};
                return PlatformClick(DroppedList(combo), &point);
            };
        };
        // The key and modifiers are copied into the action, since these parameters are gone by the
        // time the step runs.
        auto key = [&](UINT k, UINT modifiers = 0) { return [&, k, modifiers] { return PlatformPressKey(combo, k, modifiers); }; };
        auto clickAt = [&](HWND window, POINT point) { return [window, point] { return PlatformClick(window, &point); }; };
        struct Step {
            const char* what;
            std::function<BOOL()> act;
            // The exact notifications the step must cause, in order; an empty list means it must
            // cause none.
            std::vector<int> codes;
            int selected;
            bool dropped;
        };
        // Each step starts from the state the one before it left, so the order cannot be changed
        // freely. Choosing another item by click adds CBN_SELCHANGE after the close, while
        // choosing the current one leaves it out. Arrow keys report the change at once, even when
        // dropped, so Return then adds just the acceptance and the close.
        const Step steps[] = {
            {"click the field", [&] { return PlatformClick(combo); }, {CBN_SETFOCUS, CBN_DROPDOWN}, 1, true},
            {"hover item 5", [&] {
                 // Hovering must not move the selection. The next step clicks item 4 rather than
                 // this one, so a selection taken from the hover would show.
                 POINT point{20, 1 + 5 * height + height / 2};
                 return PlatformMoveMouse(DroppedList(combo), point);
             },
             {}, 1, true},
            {"click item 4", clickItem(4), {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}, 4, false},
            {"click the field again", [&] { return PlatformClick(combo); }, {CBN_DROPDOWN}, 4, true},
            {"click the chosen item", clickItem(4), {CBN_SELENDOK, CBN_CLOSEUP}, 4, false},
            {"down, closed", key(VK_DOWN), {CBN_SELCHANGE}, 5, false},
            {"up, closed", key(VK_UP), {CBN_SELCHANGE}, 4, false},
            {"home, closed", key(VK_HOME), {CBN_SELCHANGE}, 0, false},
            {"up at the top", key(VK_UP), {}, 0, false},
            {"F4 drops", key(VK_F4), {CBN_DROPDOWN}, 0, true},
            {"down, dropped", key(VK_DOWN), {CBN_SELCHANGE}, 1, true},
            {"return chooses", key(VK_RETURN), {CBN_SELENDOK, CBN_CLOSEUP}, 1, false},
            {"alt+down drops", key(VK_DOWN, MOD_ALT), {CBN_DROPDOWN}, 1, true},
            {"hover item 6", [&] {
                 // Moves the highlight off the selection before Escape, which must leave the
                 // selection at 1.
                 POINT point{20, 1 + 6 * height + height / 2};
                 return PlatformMoveMouse(DroppedList(combo), point);
             },
             {}, 1, true},
            {"escape cancels", key(VK_ESCAPE), {CBN_SELENDCANCEL, CBN_CLOSEUP}, 1, false},
            {"F4 again", key(VK_F4), {CBN_DROPDOWN}, 1, true},
            {"a click on the page cancels", clickAt(dialog, POINT{300, 200}), {CBN_SELENDCANCEL, CBN_CLOSEUP}, 1, false},
            {"alt+up drops", key(VK_UP, MOD_ALT), {CBN_DROPDOWN}, 1, true},
            {"a click on another control only closes the list", clickAt(GetDlgItem(dialog, kList), POINT{5, 5}),
             {CBN_SELENDCANCEL, CBN_CLOSEUP}, 1, false},
            {"F4 once more", key(VK_F4), {CBN_DROPDOWN}, 1, true},
            {"the focus going cancels", key(VK_TAB), {CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}, 1, false},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            ASSERT_TRUE(step.act());
            // Waits until the dialog has handled the input, since the notifications and state are
            // read right after. TakeCodes empties the record, so a step sees its own codes and no
            // earlier ones.
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            EXPECT_EQ(m_record.TakeCodes(kCombo), step.codes);
            EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), step.selected);
            EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, step.dropped);
        }
        {
            std::lock_guard<std::mutex> guard(m_record.lock);
            EXPECT_TRUE(m_record.ended.empty());  // Return and Escape stayed with the dropped list
        }
        // The list is closed and the focus has moved to the list box, so Return now reaches the
        // dialog and ends it with IDOK.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_RETURN));
    });
    EXPECT_EQ(RunModal(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// Ten items under a minimum visible count of 30 drop without a scroll bar;
// 31 need one. The dropped list shows over the page in a capture and goes
// with CBN_CLOSEUP.
TEST_F(ComboBoxTest, DroppedListShowsOverThePageAndScrollsPastTheMinimumVisible) {
    // The dialog is made tall so that even the longest list, 30 rows of 10 plus 2 = 302 pixels,
    // falls inside the captured window.
    m_words = listtest::DialogTemplate("Drop", {{kDropList, 5, 5, 100, 100, kCombo, kComboBoxAtom, nullptr, ""}}, 200,
                                       360);
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Drop", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        HWND combo = GetDlgItem(dialog, kCombo);
        // Rows of 10 pixels keep the sizes easy to check: 10 items give 102 and 31 items give 302.
        SendMessageW(combo, CB_SETITEMHEIGHT, 0, 10);
        kqtest::TempFolder folder;
        for (int count : {10, 31}) {
            SCOPED_TRACE(count);
            SendMessageW(combo, CB_RESETCONTENT, 0, 0);
            Fill(combo, count);
            ASSERT_TRUE(PlatformClick(combo));
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            HWND list = DroppedList(combo);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(GetWindow(list, GW_OWNER), dialog);  // a popup of its own over the page
            EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_POPUP);
            EXPECT_TRUE(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_TOPMOST);
            RECT listRect{}, item{}, client{};
            GetWindowRect(list, &listRect);
            GetClientRect(list, &client);
            EXPECT_EQ(listRect.bottom - listRect.top, std::min(count, 30) * 10 + 2);
            // The item rectangle and the client rectangle are both in the list's client
            // coordinates. A scroll bar takes its width from the items inside the client area, so
            // the bar is subtracted along with the one-pixel border.
            SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            const int bar = count > 30 ? GetSystemMetrics(SM_CXVSCROLL) : 0;
            EXPECT_EQ(item.right, client.right - 1 - bar);
            listtest::SaveShot(dialog, count > 30 ? "dropped-scrolling" : "dropped");

            // In a capture of the dialog the list covers the page below the combo box.
            RECT dialogRect{};
            GetWindowRect(dialog, &dialogRect);
            // A point in the last visible row, to the right of its short text, relative to the
            // dialog's corner. Nothing is selected, so the row shows the plain window colour.
            const POINT probe{listRect.left - dialogRect.left + 150, listRect.bottom - dialogRect.top - 4};
            // Captures the dialog to a PNG, reads it back and returns the colour at the probe.
            // Pixels are stored row by row, hence y * width + x. An empty result gives 0 instead
            // of reading outside the vector.
            auto pixel = [&](const char* name) {
                const std::string path = folder.Path() + "/" + name + ".png";
                const std::u16string wide(path.begin(), path.end());
                EXPECT_TRUE(PlatformCaptureWindow(dialog, wide.c_str()));
                int width = 0, height = 0;
                std::vector<COLORREF> pixels;
                EXPECT_TRUE(PlatformGdiReadPng(wide.c_str(), &width, &height, &pixels));
                const int y = probe.y + 20;  // below the caption strip
                return pixels.empty() ? COLORREF{0} : pixels[static_cast<size_t>(y * width + probe.x)];
            };
            EXPECT_EQ(pixel("open"), GetSysColor(COLOR_WINDOW));
            ASSERT_TRUE(PlatformPressKey(combo, VK_ESCAPE));
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            // The first pass also holds the focus notification and the second does not, so only
            // the last code is compared.
            const std::vector<int> codes = m_record.TakeCodes(kCombo);
            ASSERT_FALSE(codes.empty());
            EXPECT_EQ(codes.back(), CBN_CLOSEUP);
            EXPECT_FALSE(IsWindowVisible(list));
            // The same spot must differ once the list is gone. This shows that the first capture
            // saw the list and not a page of the same colour.
            EXPECT_NE(pixel("closed"), GetSysColor(COLOR_WINDOW));
        }
        ASSERT_TRUE(PlatformPressKey(dialog, VK_RETURN));
    });
    EXPECT_EQ(RunModal(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// A list box and a combo box in each state, for the screenshots: normal,
// disabled, focused, and the combo box dropped over the page.
TEST_F(ComboBoxTest, ListControlsInEveryStateForTheScreenshots) {
    const DWORD listStyle = kChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
    m_words = listtest::DialogTemplate("States",
                                       {{kDropList, 5, 5, 90, 100, kCombo, kComboBoxAtom, nullptr, ""},
                                        {kDropList | WS_DISABLED, 105, 5, 90, 100, kOther, kComboBoxAtom, nullptr, ""},
                                        {listStyle, 5, 30, 90, 50, kList, kListBoxAtom, nullptr, ""},
                                        {listStyle | WS_DISABLED, 105, 30, 90, 50, kList + 1, kListBoxAtom, nullptr, ""}},
                                       200, 150);
    // The script captures nothing from the fixture: the test takes pictures and checks the
    // dialog's result, not the notifications.
    PlatformScriptedUser user([] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"States", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        for (int id : {kCombo, kOther}) {
            Fill(GetDlgItem(dialog, id), 12);
            // Messages reach a disabled control just the same, so the disabled boxes can be filled
            // and given a selection too.
            SendMessageW(GetDlgItem(dialog, id), CB_SETCURSEL, 2, 0);
        }
        // The cast gives both list elements the type int, which the braced list needs: kList + 1
        // is already an int.
        for (int id : {static_cast<int>(kList), kList + 1}) {
            HWND list = GetDlgItem(dialog, id);
            for (int i = 0; i < 12; ++i) {
                std::u16string text = u"Entry " + std::u16string(1, static_cast<char16_t>(u'a' + i));
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            }
            SendMessageW(list, LB_SETCURSEL, 1, 0);
        }
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        listtest::SaveShot(dialog, "normal-and-disabled");
        ASSERT_TRUE(PlatformChooseItem(GetDlgItem(dialog, kList), 3));  // the list box focused
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        listtest::SaveShot(dialog, "list-focused");
        // Shift+Tab skips the disabled combo box that lies between the two in tab order and lands
        // on the enabled one.
        ASSERT_TRUE(PlatformPressKey(GetDlgItem(dialog, kList), VK_TAB, MOD_SHIFT));  // back to the combo box
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        listtest::SaveShot(dialog, "combo-focused");
        ASSERT_TRUE(PlatformPressKey(GetDlgItem(dialog, kCombo), VK_F4));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        listtest::SaveShot(dialog, "combo-dropped");
        // The first Escape is used up closing the dropped list; the second reaches the dialog and
        // ends it with IDCANCEL.
        ASSERT_TRUE(PlatformPressKey(GetDlgItem(dialog, kCombo), VK_ESCAPE));
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(RunModal(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace combo_box_test
