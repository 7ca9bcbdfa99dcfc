/*
 * Checks the list view's state, search, sort, hit testing and header clicks through its window
 * messages, without looking at pixels. The fixture builds a parent and a list of three rows, and
 * only then points g_changes at its own record, so notifications from the setup are not counted.
 * From there ParentProc stores what the list reports and can refuse a change to one chosen row.
 * The tests send messages or simulated clicks and compare both the list's answers and the recorded
 * notifications.
 */
#include <gtest/gtest.h>

#include <vector>
#include "platform/controls/WinListView.h"

namespace list_view_test {

namespace {

// What the parent was told, in order of arrival. The entries are copies, because the sender's
// structure is good only during the notification.
struct Changes {
    std::vector<NMLISTVIEW> changed;
    std::vector<NMLISTVIEW> columnClicks;
    int clicks = 0;  // NM_CLICK
    int vetoItem = -1;  // LVN_ITEMCHANGING for this item answers TRUE
};
// Null while the fixture is being set up or taken down; ParentProc then records nothing and passes
// the message on.
Changes* g_changes = nullptr;

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && g_changes != nullptr) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // TRUE refuses the change before it is made. With vetoItem at -1 a change to a row with an
        // index from 0 up goes through.
        if (change->hdr.code == LVN_ITEMCHANGING) return change->iItem == g_changes->vetoItem ? TRUE : FALSE;
        if (change->hdr.code == LVN_ITEMCHANGED) g_changes->changed.push_back(*change);
        if (change->hdr.code == LVN_COLUMNCLICK) g_changes->columnClicks.push_back(*change);
        if (change->hdr.code == NM_CLICK) ++g_changes->clicks;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ParentProc;
        windowClass.lpszClassName = u"ListViewTestParent";
        RegisterClassW(&windowClass);
        parent = CreateWindowExW(0, u"ListViewTestParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
        // No border, so the client area starts at the list's corner and the fixed points in the
        // hit tests count from there. LVS_SINGLESEL is what makes a new selection push out the old
        // one.
        list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0, 300,
                               200, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 100, const_cast<LPWSTR>(u"Name"), 0, 0, 0, 0};
        ASSERT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)), 0);
        // Neither sorted nor in one case, with the values 10, 11 and 12, so that searching and
        // sorting have something to show.
        const char16_t* names[] = {u"gamma", u"Alpha", u"beta"};
        for (int i = 0; i < 3; ++i) {
            LVITEMW item{LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, const_cast<LPWSTR>(names[i]), 0, 0, 10 + i, 0};
            ASSERT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), i);
        }
        g_changes = &changes;
    }
    void TearDown() override {
        g_changes = nullptr;
        DestroyWindow(parent);
    }
    void SetState(int item, UINT state, UINT mask) {
        LVITEMW change{};
        change.state = state;
        change.stateMask = mask;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&change));
    }
    // The mask 0xFFFF asks for the low 16 state bits together, so a result of 0 means that none of
    // them is set.
    UINT State(int item) { return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, item, 0xFFFF)); }

    HWND parent = nullptr;
    HWND list = nullptr;
    Changes changes;
};

// LVM_SORTITEMS hands over the rows' values, not their indexes. A negative result puts the first
// one ahead: for 12 and 10 it is 10 - 12 = -2, so larger values come first. The values are small,
// so the cast to int loses nothing.
int CALLBACK ByValueDescending(LPARAM first, LPARAM second, LPARAM) { return static_cast<int>(second - first); }

TEST_F(ListViewTest, SingleSelectionMovesAndAVetoKeepsTheState) {
    SetState(0, LVIS_SELECTED, LVIS_SELECTED);
    SetState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(State(0) & LVIS_SELECTED, 0u);
    EXPECT_EQ(State(2) & LVIS_SELECTED, static_cast<UINT>(LVIS_SELECTED));
    // Selecting row 0 is one change; selecting row 2 makes two more, clearing row 0 and then
    // setting row 2.
    ASSERT_EQ(changes.changed.size(), 3u);
    EXPECT_EQ(changes.changed[1].iItem, 0) << "the old selection goes first";
    EXPECT_EQ(changes.changed[1].uOldState, static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(changes.changed[1].lParam, 10);
    EXPECT_EQ(changes.changed[1].hdr.idFrom, 7u);

    // The refused change must leave no trace: no state bit on row 1, and no row that counts as
    // focused.
    changes.vetoItem = 1;
    SetState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(State(1), 0u);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), -1);
}

TEST_F(ListViewTest, FindSortAndDeleteKeepItemsAndMark) {
    LVFINDINFOW byText{LVFI_STRING, u"ALPHA", 0, POINT{0, 0}, 0};
    // Text is matched without regard to case, so "ALPHA" finds "Alpha". The search begins after
    // the row in wParam, and -1 makes it begin with row 0.
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&byText)), 1);
    LVFINDINFOW byValue{LVFI_PARAM, nullptr, 12, POINT{0, 0}, 0};
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&byValue)), 2);
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, 2, reinterpret_cast<LPARAM>(&byValue)), -1) << "searches after start";

    SendMessageW(list, LVM_SETSELECTIONMARK, 0, 0);  // "gamma", value 10
    // Descending values turn gamma, Alpha, beta into beta, Alpha, gamma. The marked row "gamma"
    // goes from 0 to 2.
    ASSERT_TRUE(SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&ByValueDescending)));
    EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&byValue)), 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 2) << "the mark moves with its item";
    // Removes "beta" from the top, so the mark on "gamma" slides from 2 to 1.
    SendMessageW(list, LVM_DELETEITEM, 0, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    WCHAR text[8] = {};
    LVITEMW read{};
    read.pszText = text;
    // Room for three characters including the closing zero, so "gamma" comes back as "ga" with a
    // length of 2.
    read.cchTextMax = 3;
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&read)), 2) << "cut to the buffer";
    EXPECT_EQ(std::u16string(text), u"ga");
}

TEST_F(ListViewTest, HitTestsFollowTheRowLayout) {
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
    EXPECT_EQ(row.right - row.left, 100);
    LVHITTESTINFO hit{};
    hit.pt = POINT{50, (row.top + row.bottom) / 2};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, static_cast<UINT>(LVHT_ONITEMLABEL));
    // Inside the list, which is 300 wide, but past its single column of 100: a row ends with its
    // columns.
    hit.pt = POINT{150, (row.top + row.bottom) / 2};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1) << "beyond the columns";
    hit.pt = POINT{50, 2};
    EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1) << "on the header";
    EXPECT_EQ(LOWORD(SendMessageW(list, LVM_APPROXIMATEVIEWRECT, 1, MAKELPARAM(-1, -1))), 100);
}

TEST_F(ListViewTest, AHeaderClickTellsTheParentItsColumnAndNothingElse) {
    LVCOLUMNW second{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPWSTR>(u"Owner"), 0, 0, 0, 0};
    ASSERT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&second)), 1);
    // The order 1, 0, 1 tells a column taken from the click apart from one that is merely counted
    // up or fixed.
    for (int column : {1, 0, 1}) ASSERT_TRUE(PlatformClickListViewHeader(list, column));
    ASSERT_EQ(3u, changes.columnClicks.size());
    EXPECT_EQ(1, changes.columnClicks[0].iSubItem);
    EXPECT_EQ(0, changes.columnClicks[1].iSubItem);
    EXPECT_EQ(-1, changes.columnClicks[0].iItem);
    EXPECT_EQ(list, changes.columnClicks[0].hdr.hwndFrom);
    EXPECT_EQ(7u, changes.columnClicks[0].hdr.idFrom);
    // LVN_COLUMNCLICK is -108, so adding 108 as unsigned wraps round to 0.
    EXPECT_EQ(0u, (unsigned)LVN_COLUMNCLICK + 108u);
    // No selection change and no NM_CLICK; no column, no header: no click.
    EXPECT_TRUE(changes.changed.empty());
    EXPECT_EQ(0, changes.clicks);
    EXPECT_FALSE(PlatformClickListViewHeader(list, 2));
    // Right of the last column on the header: nothing is told.
    PlatformClickListView(list, POINT{250, 5});
    EXPECT_EQ(3u, changes.columnClicks.size());
    EXPECT_EQ(0, changes.clicks);
    SetWindowLongW(list, GWL_STYLE, GetWindowLongW(list, GWL_STYLE) | LVS_NOCOLUMNHEADER);
    EXPECT_FALSE(PlatformClickListViewHeader(list, 0));
    // The header is back but takes no clicks for sorting. The call still returns TRUE, yet the
    // count stays at 3, so its result does not say that the parent was told.
    SetWindowLongW(list, GWL_STYLE, (GetWindowLongW(list, GWL_STYLE) & ~LVS_NOCOLUMNHEADER) | LVS_NOSORTHEADER);
    EXPECT_TRUE(PlatformClickListViewHeader(list, 0));
    EXPECT_EQ(3u, changes.columnClicks.size());
}

}  // namespace

}  // namespace list_view_test
