// The list box: items and their data, selection of each kind, geometry and
// scrolling, owner drawing, and the user's clicks and keys against a modal
// dialog with the notifications Windows sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/platform/controls/ListControlTestSupport.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace list_box_test {

using listtest::kListBoxAtom;
using listtest::kWait;

namespace {

// DialogTemplate adds OK and Cancel with IDOK and IDCANCEL. The list ids must differ from those
// two, since RecordingProc takes a WM_COMMAND from either as the end of the dialog and does not
// record its code.
enum : WORD { kList = 100, kOther = 101 };
const DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Ties the dialogs of a test to one Record. RecordingProc gets no pointer of its own, as the
// dialogs are created with a zero init parameter, so it finds the record through the global
// TheRecord(). One record serves all dialogs of a test, and lists in different dialogs that share
// an id also share their entries.
class ListBoxTest : public ::testing::Test {
protected:
    // Has to happen before a dialog is created: an owner-drawn list asks for its item height
    // during creation, and without a record RecordingProc answers nothing.
    void SetUp() override { listtest::TheRecord() = &m_record; }
    void TearDown() override {
        // The dialogs go while the record is still in place, because destroying them can still
        // send messages to RecordingProc. With the pointer cleared afterwards, a late message
        // finds no record and gets FALSE.
        for (HWND dialog : m_dialogs) DestroyWindow(dialog);
        listtest::TheRecord() = nullptr;
    }
    // A modeless dialog holding one list box of the style, 10 rows high.
    HWND Make(DWORD style, DWORD exStyleBits = 0) {
        // The height in the template is 0. The real size is set in pixels further down, once the
        // list can be asked for its item height.
        m_words = listtest::DialogTemplate("List", {{kChild | style | exStyleBits, 5, 5, 100, 0, kList, kListBoxAtom,
                                                     nullptr, ""}});
        HWND dialog = CreateDialogIndirectParamW(nullptr, kqtest::AsTemplate(m_words), nullptr,
                                                 listtest::RecordingProc, 0);
        // An ASSERT macro returns without a value and would not compile in a method that returns a
        // window, hence EXPECT.
        EXPECT_NE(dialog, nullptr);
        m_dialogs.push_back(dialog);
        HWND list = GetDlgItem(dialog, kList);
        // The lower limit of 16 also catches a failed query, which gives a negative number. The 2
        // added below is the border's top and bottom pixel; a list without a border is cut back to
        // whole items, so 18 pixel items give 182 and then 180.
        const int height = std::max<int>(static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)), 16);
        MoveWindow(list, 10, 10, 200, 10 * height + 2, TRUE);
        return list;
    }
    // Numbering starts at 0 on each call, so filling a list twice repeats texts and data. A failed
    // ASSERT in here leaves Fill alone, and the calling test goes on.
    static void Fill(HWND list, int count) {
        for (int i = 0; i < count; ++i) {
            // The letter runs through the alphabet and the digit counts the rounds: 1 gives "Item
            // B0", 29 gives "Item D1". The digit holds for up to 260 items; beyond that the
            // character after '9' would follow.
            std::u16string text = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                  std::u16string(1, static_cast<char16_t>(u'0' + i / 26));
            const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            ASSERT_GE(at, 0);
            // The data goes to the index the list answered, not to i, so text and data stay
            // together wherever the list places the item.
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), 1000 + i);
        }
    }

    listtest::Record m_record;
    // Kept as a member because the modal tests hand out a pointer into it for the call that runs
    // the dialog.
    std::vector<WORD> m_words;
    // Holds the modeless dialogs from Make. The modal ones are closed by their scripted user and
    // are not listed here.
    std::vector<HWND> m_dialogs;
};

TEST_F(ListBoxTest, ItemsKeepTheirTextAndDataAndProgrammaticChangesNotifyNothing) {
    HWND list = Make(WS_BORDER | WS_VSCROLL | LBS_NOTIFY);
    Fill(list, 3);
    const std::u16string longText(2000, u'x');
    // The list goes from A0, B0, C0 to A0, long, B0, C0. Index 9 is past the end and is refused
    // without a change, and index -1 appends, which makes "last" item 4.
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(longText.c_str())), 1);
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"far")), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"last")), 4);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(listtest::TextOf(list, LB_GETTEXTLEN, LB_GETTEXT, 1), longText);
    EXPECT_EQ(listtest::TextOf(list, LB_GETTEXTLEN, LB_GETTEXT, 2), u"Item B0");
    EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 2, 0), 1001);  // data moved with its item
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 7, 0), LB_ERR);
    // An address serves as the value: where pointers have 64 bits, one above 4 GB would come back
    // changed if the list kept 32 bits of it.
    const LPARAM pointer = reinterpret_cast<LPARAM>(&m_record);
    EXPECT_EQ(SendMessageW(list, LB_SETITEMDATA, 4, pointer), LB_OKAY);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 4, 0), pointer);  // pointer-sized

    struct Find {
        int start;
        const char16_t* text;
        LRESULT found;
    };
    // The search begins after the start index and wraps round: from 2 it passes 3 and 4 and finds
    // "Item A0" at 0. A start of -1 begins at the top. Case is ignored, but the whole text must
    // match, so the mere prefix "Item" finds nothing.
    const Find finds[] = {{-1, u"item b0", 2}, {2, u"Item A0", 0}, {-1, u"Item", LB_ERR}, {3, u"LAST", 4}};
    for (const Find& find : finds) {
        EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(find.start),
                               reinterpret_cast<LPARAM>(find.text)),
                  find.found);
    }

    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
    // Deleting answers the number of items left, here 4 of 5. Item 0 lies before the selected item
    // 2, whose index therefore drops to 1.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 0, 0), 4);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);  // the selection stays on its item
    // This removes the selected item itself, and the selection does not pass to a neighbour.
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 0), LB_ERR);  // single selection
    EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_RESETCONTENT, 0, 0), LB_OKAY);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    // A notification could also be posted, so the queue is emptied before the record is checked
    // for silence.
    PlatformPumpMessagesUntilIdle(1000);
    EXPECT_TRUE(m_record.TakeCodes(kList).empty());
}

TEST_F(ListBoxTest, SortedListsInsertInOrderWithoutCase) {
    HWND list = Make(LBS_SORT);
    for (const char16_t* text : {u"pear", u"Apple", u"fig", u"apple"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // The two spellings of apple count as equal and stand in the order they were added.
    const std::u16string expected[] = {u"Apple", u"apple", u"fig", u"pear"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(listtest::TextOf(list, LB_GETTEXTLEN, LB_GETTEXT, i), expected[i]);
}

TEST_F(ListBoxTest, MultipleSelectionMessages) {
    for (DWORD style : {LBS_MULTIPLESEL, LBS_EXTENDEDSEL}) {
        SCOPED_TRACE(style);
        HWND list = Make(style);
        Fill(list, 6);
        EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 1, 0), LB_ERR);
        // For LB_SETSEL the item index is in lParam, and -1 there means all items. All six are
        // selected, then item 2 is taken out, which leaves the 5 counted below.
        EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, static_cast<LPARAM>(-1)), LB_OKAY);
        EXPECT_EQ(SendMessageW(list, LB_SETSEL, FALSE, 2), LB_OKAY);
        EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 9), LB_ERR);
        EXPECT_EQ(SendMessageW(list, LB_GETSEL, 2, 0), 0);
        EXPECT_GT(SendMessageW(list, LB_GETSEL, 3, 0), 0);
        EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 5);
        int items[3] = {-1, -1, -1};
        // Room for three of the five selected items: the list fills the array in ascending order
        // and stops at its size. Item 2 is not selected, so the answer is 0, 1, 3.
        EXPECT_EQ(SendMessageW(list, LB_GETSELITEMS, 3, reinterpret_cast<LPARAM>(items)), 3);
        EXPECT_EQ(std::vector<int>(items, items + 3), (std::vector<int>{0, 1, 3}));
        // Item 0 was selected, so its deletion lowers the count from 5 to 4.
        SendMessageW(list, LB_DELETESTRING, 0, 0);
        EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 4);
        EXPECT_EQ(SendMessageW(list, LB_SETSEL, FALSE, static_cast<LPARAM>(-1)), LB_OKAY);
        EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 0);
    }
    EXPECT_TRUE(m_record.TakeCodes(kList).empty());
}

TEST_F(ListBoxTest, GeometryFollowsTheTopIndexTheItemHeightAndTheScrollBar) {
    HWND list = Make(WS_BORDER | WS_VSCROLL);
    ASSERT_EQ(SendMessageW(list, LB_SETITEMHEIGHT, 0, 20), LB_OKAY);
    // Item heights end at 255 pixels. The refused value must leave the 20 set before, on which the
    // numbers below depend.
    EXPECT_EQ(SendMessageW(list, LB_SETITEMHEIGHT, 0, 300), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 20);
    // Five rows of 20 pixels and the two border pixels, so a page is five items from here on.
    MoveWindow(list, 10, 10, 200, 5 * 20 + 2, TRUE);
    Fill(list, 4);
    RECT rect{};
    ASSERT_EQ(SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)), LB_OKAY);
    EXPECT_EQ(rect.left, 1);  // inside the border, no scroll bar while everything fits
    // Item rectangles count the border as part of the client area: item 1 starts at 1 + 20 and
    // ends at 41, and the right edge is 200 - 1.
    EXPECT_EQ(rect.top, 21);
    EXPECT_EQ(rect.right, 199);
    EXPECT_EQ(rect.bottom, 41);
    Fill(list, 12);  // 16 items: the scroll bar takes its width
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.right, 199 - GetSystemMetrics(SM_CXVSCROLL));

    // The row is (45 - 1) / 20 = 2, which added to the top index gives item 2 now and item 5 once
    // the top is 3. A high word of 0 says that the point lies inside the client area.
    EXPECT_EQ(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 45)), MAKELONG(2, 0));
    EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 3, 0), LB_OKAY);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 45)), MAKELONG(5, 0));
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
    // Item 1 is two rows above top item 3, so its rectangle lies outside the window with a
    // negative top. The query still succeeds.
    EXPECT_EQ(rect.top, 1 - 40);
    EXPECT_EQ(SendMessageW(list, LB_SETTOPINDEX, 15, 0), LB_OKAY);
    // With 16 items and 5 rows the highest top index is 16 - 5 = 11, so the requested 15 is cut
    // down.
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 11);  // the last page stays full

    struct Scroll {
        UINT message;
        WPARAM wParam;
        int top;
    };
    // The rows build on one another, starting from top index 11, so their order matters. A page
    // moves by one item less than the five visible, which keeps one in sight: 7 goes to 3, and 0
    // goes to 4.
    const Scroll scrolls[] = {
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 8},   // three lines a notch
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 8},            // half a notch waits for the other half
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 5},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 8},
        {WM_VSCROLL, SB_LINEUP, 7},
        {WM_VSCROLL, SB_PAGEUP, 3},
        {WM_VSCROLL, SB_TOP, 0},
        {WM_VSCROLL, SB_PAGEDOWN, 4},
        {WM_VSCROLL, SB_BOTTOM, 11},
    };
    for (const Scroll& scroll : scrolls) {
        SendMessageW(list, scroll.message, scroll.wParam, 0);
        EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), scroll.top) << scroll.message << " " << scroll.wParam;
    }
    // Posted, as the wheel's message comes.
    ASSERT_TRUE(PostMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), 0));
    // The posted message takes effect when the queue is run. Two notches are six lines, from 11 up
    // to 5.
    PlatformPumpMessagesUntilIdle(1000);
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 5);
    EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 0, 0), 0);  // brought into view
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
}

// A list taller than one item is cut down to whole items as it is sized or
// its item height changes; one lower than an item, or with
// LBS_NOINTEGRALHEIGHT, keeps the height it is given.
TEST_F(ListBoxTest, AListShowsWholeItemsUnlessToldNot) {
    // The rows inside the border are counted in whole items: 69 pixels leave 67, which is three
    // items of 20 and a height of 62. In the last case 80 pixels hold two items of 30, again 62.
    // The 17 pixels of the third case are less than one item and stay.
    const struct {
        DWORD style;
        int given;      // window height, the border's two pixels included
        int itemAfter;  // the item height set afterwards; 0 none
        int height;
    } cases[] = {
        {WS_BORDER, 3 * 20 + 2 + 7, 0, 3 * 20 + 2},
        {WS_BORDER, 3 * 20 + 2, 0, 3 * 20 + 2},
        {WS_BORDER, 20 + 2 - 5, 0, 20 + 2 - 5},
        {WS_BORDER | LBS_NOINTEGRALHEIGHT, 3 * 20 + 2 + 7, 0, 3 * 20 + 2 + 7},
        {0, 2 * 20 + 13, 0, 2 * 20},
        {WS_BORDER, 4 * 20 + 2, 30, 2 * 30 + 2},
    };
    for (const auto& c : cases) {
        HWND list = Make(c.style);
        // Set before the list is sized, since the cut to whole items uses the item height in force
        // at that time.
        ASSERT_EQ(SendMessageW(list, LB_SETITEMHEIGHT, 0, 20), LB_OKAY);
        Fill(list, 6);
        MoveWindow(list, 10, 10, 200, c.given, TRUE);
        // No MoveWindow follows: the list has to resize itself when its item height changes.
        if (c.itemAfter > 0) SendMessageW(list, LB_SETITEMHEIGHT, 0, c.itemAfter);
        RECT rect{};
        GetWindowRect(list, &rect);
        EXPECT_EQ(rect.bottom - rect.top, c.height) << c.style << " " << c.given << " " << c.itemAfter;
    }
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent) {
    // Must be set before Make, as the fixed list asks during creation. RecordingProc answers this
    // value plus the item index modulo 3: 18 for the fixed list's one question, and 18, 19, 20 for
    // the first three items of the variable list.
    m_record.measureAnswer = 18;
    HWND fixed = Make(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY);
    {
        // The block ends the lock before the next message is sent. RecordingProc takes the same
        // mutex, and a std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> guard(m_record.lock);
        ASSERT_EQ(m_record.measured.size(), 1u);  // once, at creation
        EXPECT_EQ(m_record.measured[0].type, static_cast<UINT>(ODT_LISTBOX));
        EXPECT_EQ(m_record.measured[0].id, kList);
        EXPECT_EQ(m_record.measured[0].item, 0u);
        m_record.measured.clear();
    }
    EXPECT_EQ(SendMessageW(fixed, LB_GETITEMHEIGHT, 0, 0), 18);
    Fill(fixed, 3);
    UpdateWindow(fixed);
    // Throws away the drawing caused by filling, so that the next take holds what the selection
    // alone caused.
    m_record.TakeDrawn();
    // A new selection draws the item at once with ODA_SELECT.
    SendMessageW(fixed, LB_SETCURSEL, 1, 0);
    std::vector<listtest::Drawn> drawn = m_record.TakeDrawn();
    // Nothing was selected before, so no second item has to be redrawn as deselected.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].item, 1u);
    EXPECT_EQ(drawn[0].action, static_cast<UINT>(ODA_SELECT));
    EXPECT_EQ(drawn[0].state, static_cast<UINT>(ODS_SELECTED));
    InvalidateRect(fixed, nullptr, TRUE);
    UpdateWindow(fixed);
    drawn = m_record.TakeDrawn();
    ASSERT_EQ(drawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].type, static_cast<UINT>(ODT_LISTBOX));
        EXPECT_EQ(drawn[i].id, kList);
        EXPECT_EQ(drawn[i].item, i);
        EXPECT_EQ(drawn[i].action, static_cast<UINT>(ODA_DRAWENTIRE));
        EXPECT_EQ(drawn[i].state, i == 1 ? static_cast<UINT>(ODS_SELECTED) : 0u);
        EXPECT_EQ(drawn[i].window, fixed);
        EXPECT_EQ(drawn[i].data, 1000u + i);
        // This list has no border, so item 0 starts at 0 and the others follow in steps of 18.
        EXPECT_EQ(drawn[i].rect.top, static_cast<LONG>(18 * i));
    }
    // The focus draws the caret item with ODS_FOCUS at once.
    SetFocus(fixed);
    drawn = m_record.TakeDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].action, static_cast<UINT>(ODA_FOCUS));
    EXPECT_EQ(drawn[0].item, 1u);
    EXPECT_EQ(drawn[0].state, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
    // Disabled: ODS_DISABLED, and the colours come from WM_CTLCOLORSTATIC.
    EnableWindow(fixed, FALSE);
    // Disabling the focus takes it away: the caret item loses its focus look.
    drawn = m_record.TakeDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].action, static_cast<UINT>(ODA_FOCUS));
    EXPECT_EQ(drawn[0].item, 1u);
    EXPECT_FALSE(drawn[0].state & ODS_FOCUS);
    // Cleared so that the first entry checked below comes from painting the disabled list and not
    // from an earlier paint.
    m_record.colours.clear();
    UpdateWindow(fixed);
    drawn = m_record.TakeDrawn();
    // UpdateWindow paints what is invalid, and the test invalidates nothing here. Three draws
    // therefore show that disabling the list marked it for repainting.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(drawn[0].state & ODS_DISABLED);
    ASSERT_FALSE(m_record.colours.empty());
    EXPECT_EQ(m_record.colours[0], std::make_pair(static_cast<UINT>(WM_CTLCOLORSTATIC), fixed));

    // Variable heights: every item measured as it comes, with its place.
    HWND variable = Make(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS);
    // Drops what creating the second list may have recorded, so the count below belongs to Fill.
    m_record.measured.clear();
    Fill(variable, 3);
    ASSERT_EQ(m_record.measured.size(), 3u);
    EXPECT_EQ(m_record.measured[2].item, 2u);
    // Fill sends LB_SETITEMDATA after LB_ADDSTRING has returned, and the question about the height
    // comes during LB_ADDSTRING.
    EXPECT_EQ(m_record.measured[2].data, 0u);  // with strings the data is set afterwards
    RECT rect{};
    SendMessageW(variable, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(rect.top, 18 + 19);
    EXPECT_EQ(rect.bottom, 18 + 19 + 20);
    EXPECT_EQ(SendMessageW(variable, LB_GETITEMHEIGHT, 1, 0), 19);
}

// The user against a modal dialog: clicks, keys, the scroll bar and the
// focus, each with the notifications Windows sends.
TEST_F(ListBoxTest, UserActionsSendWindowsNotifications) {
    m_words = listtest::DialogTemplate(
        "Choose", {{kChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 5, 5, 100, 60, kList, kListBoxAtom, nullptr, ""},
                   {kChild | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL, 110, 5, 80, 60, kOther,
                    kListBoxAtom, nullptr, ""}});
    // The script must be started before the dialog, because DialogBoxIndirectParamW does not
    // return until the dialog ends. It first waits for the window to appear and closes it with a
    // key at the end.
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Choose", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        HWND list = GetDlgItem(dialog, kList);
        HWND extended = GetDlgItem(dialog, kOther);
        Fill(list, 30);
        Fill(extended, 8);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        // Empties the record after the filling has settled, so the first step sees its own codes
        // alone. RecordingProc gives no control the focus at the start, which is why the first
        // click reports LBN_SETFOCUS.
        m_record.TakeCodes(kList);
        const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        RECT client{};
        GetClientRect(list, &client);
        const int bar = GetSystemMetrics(SM_CXVSCROLL);
        // The 2 is the border, which the client height includes. The expected positions are worked
        // out from this count, so they hold for whatever font height the dialog has.
        const int perPage = (client.bottom - 2) / height;

        // One action, then the codes it must cause, in order, and the selection and top index
        // after it. A step starts from the state the one before has left.
        struct Step {
            const char* what;
            std::function<BOOL()> act;
            std::vector<int> codes;
            int selected;
            int top;
        };
        // The point is copied into the returned function, which runs long after the parameter is
        // gone, so the address passed to PlatformClick stays valid.
        auto click = [list](POINT point) { return [list, point] { return PlatformClick(list, &point); }; };
        auto key = [list](UINT k, UINT modifiers = 0) { return [list, k, modifiers] { return PlatformPressKey(list, k, modifiers); }; };
        // With six rows, for example, page down goes from 3 to 3 + 5 = 8 with top 3, and end gives
        // 29 with top 24. The scroll bar moves the view without touching the selection or sending
        // a code: 0, 1, then a page of five to 6, and back to 5.
        const Step steps[] = {
            {"click item 2", click({20, 1 + 2 * height + 3}), {LBN_SETFOCUS, LBN_SELCHANGE}, 2, 0},
            {"click it again", click({20, 1 + 2 * height + 3}), {}, 2, 0},
            {"down", key(VK_DOWN), {LBN_SELCHANGE}, 3, 0},
            {"page down", key(VK_NEXT), {LBN_SELCHANGE}, 3 + perPage - 1, 3},
            {"end", key(VK_END), {LBN_SELCHANGE}, 29, 30 - perPage},
            {"down at the end", key(VK_DOWN), {}, 29, 30 - perPage},
            {"home", key(VK_HOME), {LBN_SELCHANGE}, 0, 0},
            {"scroll arrow down", click({client.right - 1 - bar / 2, client.bottom - 1 - bar / 2}), {}, 0, 1},
            {"scroll page down", click({client.right - 1 - bar / 2, client.bottom - 1 - bar - 2}), {}, 0, perPage},
            {"scroll arrow up", click({client.right - 1 - bar / 2, 1 + bar / 2}), {}, 0, perPage - 1},
            {"double click", [list, height] {
                 // This is the second visible row. The top is perPage - 1 by now, so the item hit
                 // is perPage. The first click selects it, and the second reports LBN_DBLCLK.
                 POINT point{20, 1 + height + 3};
                 return PlatformDoubleClick(list, &point);
             },
             {LBN_SELCHANGE, LBN_DBLCLK}, perPage, perPage - 1},
            {"tab away", key(VK_TAB), {LBN_KILLFOCUS}, perPage, perPage - 1},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            ASSERT_TRUE(step.act());
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            // TakeCodes clears the codes of all controls, not just those it returns. After the Tab
            // this also drops the LBN_SETFOCUS of the other list, so the check of kOther below
            // does not expect one.
            EXPECT_EQ(m_record.TakeCodes(kList), step.codes);
            EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), step.selected);
            EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), step.top);
        }

        // Extended selection: Shift with the arrows widens from the anchor.
        POINT first{10, 1 + height + 3};
        // The plain click selects item 1 and sets the anchor. Two Shift+Down presses then move the
        // other end to item 3.
        ASSERT_TRUE(PlatformClick(extended, &first));
        ASSERT_TRUE(PlatformPressKey(extended, VK_DOWN, MOD_SHIFT));
        ASSERT_TRUE(PlatformPressKey(extended, VK_DOWN, MOD_SHIFT));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        // (The focus came with the Tab.)
        EXPECT_EQ(m_record.TakeCodes(kOther), (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
        int items[8] = {};
        ASSERT_EQ(SendMessageW(extended, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 3);
        EXPECT_EQ(std::vector<int>(items, items + 3), (std::vector<int>{1, 2, 3}));
        // Without Shift the range is given up, and the item after the caret, 4, becomes the single
        // selection and the new anchor.
        ASSERT_TRUE(PlatformPressKey(extended, VK_DOWN));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(SendMessageW(extended, LB_GETSELCOUNT, 0, 0), 1);
        EXPECT_GT(SendMessageW(extended, LB_GETSEL, 4, 0), 0);
        // Return presses the default button OK. RecordingProc ends the dialog with IDOK, which is
        // what the blocked call below returns.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_RETURN));
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(m_words), nullptr, listtest::RecordingProc, 0), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

TEST_F(ListBoxTest, MultipleSelectionTogglesWithClicksAndSpace) {
    m_words = listtest::DialogTemplate(
        "Many", {{kChild | WS_BORDER | LBS_NOTIFY | LBS_MULTIPLESEL, 5, 5, 100, 60, kList, kListBoxAtom, nullptr, ""}});
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Many", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        HWND list = GetDlgItem(dialog, kList);
        Fill(list, 5);
        const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        // One border pixel, one full row and two pixels more put the point in the second row,
        // which is item 1.
        POINT second{10, 1 + height + 2};
        ASSERT_TRUE(PlatformClick(list, &second));
        ASSERT_TRUE(PlatformPressKey(list, VK_DOWN));   // moves the caret only, and tells
        ASSERT_TRUE(PlatformPressKey(list, VK_SPACE));  // selects the caret's item
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        // The focus and the click give the first two codes, Down the third and Space the fourth.
        EXPECT_EQ(m_record.TakeCodes(kList),
                  (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
        EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);  // the caret
        // The second click on item 1 toggles it off and leaves the item chosen with Space, item 2,
        // selected.
        ASSERT_TRUE(PlatformClick(list, &second));              // off again
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 1);
        EXPECT_GT(SendMessageW(list, LB_GETSEL, 2, 0), 0);
        // Escape acts as Cancel, so the dialog ends with IDCANCEL and the blocked call below can
        // return.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(m_words), nullptr, listtest::RecordingProc, 0),
              IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace list_box_test
