// The tree view: item order and walks, item data, deletion, programmatic
// selection and expansion, child windows over its rows, and the user's
// clicks and keys in a modal dialog played from a second thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>
#include "platform/src/controls/ChooseItemRows.h"
#include "tests/platform/controls/LockedRecords.h"
#include "tests/platform/controls/RedWindow.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinTreeView.h"
#include "platform/gdi/WinUserDraw.h"

namespace tree_view_test {

using kqtest::AsTemplate;
using kqtest::TemplateWriter;

namespace {

constexpr WORD kTreeId = 9110;
constexpr DWORD kWait = 5000;
// Tests that change the style build on this value, because setting GWL_STYLE replaces all the
// bits. TVS_LINESATROOT gives even the root items an indent column, which the expected text
// positions count.
const DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS |
                         TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP;

// One notification, copied out of the control's structure, which is valid just while the message
// is handled. Fields that a code does not use keep their defaults, so expected lists can leave
// them out.
struct TreeSeen {
    UINT code;
    UINT action = 0;
    HTREEITEM oldItem = nullptr;
    HTREEITEM newItem = nullptr;
    LPARAM param = 0;  // itemOld's value for TVN_DELETEITEMW
};
// All five fields take part, so an item or action recorded where none is expected fails the
// comparison too.
bool operator==(const TreeSeen& a, const TreeSeen& b) {
    return a.code == b.code && a.action == b.action && a.oldItem == b.oldItem && a.newItem == b.newItem &&
           a.param == b.param;
}
// Lets a failed comparison print readable records. The TVN codes are negative numbers held in a
// UINT, so the cast shows them as such.
std::ostream& operator<<(std::ostream& out, const TreeSeen& s) {
    return out << "{code " << static_cast<int>(s.code) << " action " << s.action << " old " << s.oldItem << " new "
               << s.newItem << " param " << s.param << "}";
}

// Shared by two threads in the dialog tests: the dialog's thread adds records while the script
// takes them, hence the lock. The refuse flags are set by the script and read while a notification
// is answered, hence atomic.
struct TreeLog {
    std::mutex lock;
    std::vector<TreeSeen> seen;
    std::atomic<bool> refuseSelect{false};
    std::atomic<bool> refuseExpand{false};
    // Hands over the records so far and leaves the log empty, so each check covers what happened
    // since the last one. Some tests call it just to drop earlier records.
    std::vector<TreeSeen> Take() { return kqtest::TakeLocked(lock, seen); }
};
// How the window procedures, which are plain functions, reach the running test's log. While it is
// null, notifications are answered with 0 and not recorded.
TreeLog* g_treeLog = nullptr;

// Called by the holder window and the dialog with the header of a WM_NOTIFY. It records five kinds
// of notification and gives the answer the tree acts on: TRUE to a "changing" or "expanding"
// question refuses it.
LRESULT RecordTreeNotify(const NMHDR* header) {
    if (g_treeLog == nullptr || header->idFrom != kTreeId) return 0;
    // NMHDR is the first member of NMTREEVIEWW, so the pointer can be read as the larger
    // structure; its fields are used for the tree codes below alone.
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    TreeSeen seen{header->code};
    switch (header->code) {
    case TVN_SELCHANGINGW:
    case TVN_SELCHANGEDW:
        seen = TreeSeen{header->code, change->action, change->itemOld.hItem, change->itemNew.hItem};
        break;
    case TVN_ITEMEXPANDINGW:
    case TVN_ITEMEXPANDEDW:
        // An expansion concerns a single item, carried in itemNew, so the old item is recorded as
        // null.
        seen = TreeSeen{header->code, change->action, nullptr, change->itemNew.hItem};
        break;
    case TVN_DELETEITEMW:
        // A deleted item arrives in itemOld, together with the value the program stored in it.
        seen = TreeSeen{header->code, 0, change->itemOld.hItem, nullptr, change->itemOld.lParam};
        break;
    default:
        return 0;
    }
    std::lock_guard<std::mutex> guard(g_treeLog->lock);
    g_treeLog->seen.push_back(seen);
    // The question is recorded before it is answered, so a refused change still leaves its
    // TVN_SELCHANGINGW in the log, with no TVN_SELCHANGEDW after it.
    if (header->code == TVN_SELCHANGINGW) return g_treeLog->refuseSelect ? TRUE : FALSE;
    if (header->code == TVN_ITEMEXPANDINGW) return g_treeLog->refuseExpand ? TRUE : FALSE;
    return 0;
}

// Returns the new item, or null if the tree refuses the place. By default the item goes last among
// its siblings.
HTREEITEM Add(HWND tree, HTREEITEM parent, const char16_t* text, HTREEITEM after = TVI_LAST, LPARAM param = 0,
              UINT state = 0) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.lParam = param;
    insert.item.state = state;
    // The mask equals the state, so just the bits asked for are touched; with the default 0 none
    // are.
    insert.item.stateMask = state;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The item may be left out for codes that start from the tree itself, such as TVGN_ROOT,
// TVGN_CARET or TVGN_FIRSTVISIBLE.
HTREEITEM Next(HWND tree, UINT code, HTREEITEM from = nullptr) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
}

// A failed query gives "?", so it cannot be mistaken for an item without text. The buffer takes 63
// characters and the terminator.
std::u16string TextOf(HWND tree, HTREEITEM item) {
    WCHAR buffer[64] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT | TVIF_HANDLE;
    query.hItem = item;
    query.pszText = buffer;
    query.cchTextMax = 64;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) return u"?";
    return buffer;
}

// The texts met walking with code from first.
std::vector<std::u16string> Walk(HWND tree, HTREEITEM first, UINT code) {
    std::vector<std::u16string> out;
    // Stops at the first null, so a null start gives an empty list. The code sets the direction:
    // TVGN_PARENT climbs from an item to its root.
    for (HTREEITEM item = first; item != nullptr; item = Next(tree, code, item)) out.push_back(TextOf(tree, item));
    return out;
}

bool ItemRect(HWND tree, HTREEITEM item, BOOL textOnly, RECT* rect) {
    // TVM_GETITEMRECT takes the item's handle in the first bytes of the rectangle that it then
    // fills in. Copying the bytes avoids writing a handle through a RECT pointer. A FALSE result
    // means the item has no row at present.
    std::memcpy(rect, &item, sizeof(item));
    return SendMessageW(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)) != FALSE;
}

// A plain window procedure returns the answer to WM_NOTIFY directly, whereas the dialog procedure
// further down has to store it.
LRESULT HolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) return RecordTreeNotify(reinterpret_cast<const NMHDR*>(lParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

// A tree made on the test's thread, in a holder window that records what it is told.
class TreeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the tree exists, so nothing the tree sends is missed.
        g_treeLog = &m_log;
        WNDCLASSW holder{};
        holder.lpfnWndProc = HolderProc;
        holder.lpszClassName = u"KqTreeHolder";
        // Runs for each test of the fixture. From the second time on the name is already taken and
        // the first registration simply goes on serving, so the result is not checked.
        RegisterClassW(&holder);
        m_holder = CreateWindowExW(0, u"KqTreeHolder", u"Holder", WS_POPUP | WS_VISIBLE, 40, 40, 300, 260, nullptr,
                                   nullptr, nullptr, nullptr);
        m_tree = CreateWindowExW(0, WC_TREEVIEWW, u"", kTreeStyle, 10, 10, 200, 200, m_holder,
                                 reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kTreeId)), nullptr, nullptr);
        ASSERT_TRUE(m_holder && m_tree);
        // A known font for the rows, since the text rectangles that the tests probe depend on it.
        SendMessageW(m_tree, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        // A, B, C; A: a1, a2, a3; a2: k, m, z, inserted every way there is.
        a = Add(m_tree, TVI_ROOT, u"A", TVI_LAST, 1);
        // A null parent means the root, just as TVI_ROOT does. C goes in before B, which is then
        // placed directly after A, so the order becomes A, B, C.
        c = Add(m_tree, nullptr, u"C", TVI_LAST, 3);
        b = Add(m_tree, TVI_ROOT, u"B", a, 2);
        a2 = Add(m_tree, a, u"a2", TVI_LAST, 12);
        a1 = Add(m_tree, a, u"a1", TVI_FIRST, 11);
        a3 = Add(m_tree, a, u"a3", a2, 13);
        // Inserted as z, k, M and sorted to k, M, z. That needs a comparison that ignores case, as
        // by character code the capital M would come before k.
        z = Add(m_tree, a2, u"z", TVI_SORT, 26);
        k = Add(m_tree, a2, u"k", TVI_SORT, 21);
        m = Add(m_tree, a2, u"M", TVI_SORT, 23);
        ASSERT_TRUE(a && b && c && a1 && a2 && a3 && k && m && z);
    }
    void TearDown() override {
        // The tree reports its items while it is destroyed, so the window has to go before the log
        // pointer is cleared.
        DestroyWindow(m_holder);
        g_treeLog = nullptr;
    }

    TreeLog m_log;
    HWND m_holder = nullptr;
    HWND m_tree = nullptr;
    HTREEITEM a{}, b{}, c{}, a1{}, a2{}, a3{}, k{}, m{}, z{};
};

TEST_F(TreeWindowTest, WalksOnThreeLevelsGiveTheInsertedOrder) {
    using Texts = std::vector<std::u16string>;
    // Three roots, three children of A and three of a2.
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETCOUNT, 0, 0), 9);
    EXPECT_EQ(Walk(m_tree, Next(m_tree, TVGN_ROOT), TVGN_NEXT), (Texts{u"A", u"B", u"C"}));
    EXPECT_EQ(Walk(m_tree, Next(m_tree, TVGN_CHILD, a), TVGN_NEXT), (Texts{u"a1", u"a2", u"a3"}));
    EXPECT_EQ(Walk(m_tree, Next(m_tree, TVGN_CHILD, a2), TVGN_NEXT), (Texts{u"k", u"M", u"z"}));  // sorted, any case
    EXPECT_EQ(Walk(m_tree, a3, TVGN_PREVIOUS), (Texts{u"a3", u"a2", u"a1"}));
    EXPECT_EQ(Walk(m_tree, m, TVGN_PARENT), (Texts{u"M", u"a2", u"A"}));
    EXPECT_EQ(Next(m_tree, TVGN_CHILD, TVI_ROOT), a);
    EXPECT_EQ(Next(m_tree, TVGN_CHILD, k), nullptr);
    // Only what expanded parents show is visible, in row order.
    EXPECT_EQ(Walk(m_tree, Next(m_tree, TVGN_FIRSTVISIBLE), TVGN_NEXTVISIBLE), (Texts{u"A", u"B", u"C"}));
    // a1 exists but its parent A is still collapsed, so it has no place in the row order and the
    // walk from it ends at once.
    EXPECT_EQ(Next(m_tree, TVGN_NEXTVISIBLE, a1), nullptr);
    ASSERT_TRUE(SendMessageW(m_tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a)));
    // a2 is collapsed, so the toggle opens it. The walk by rows then goes depth first through all
    // nine items, and backwards from the last one it gives the exact reverse.
    ASSERT_TRUE(SendMessageW(m_tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(a2)));
    EXPECT_EQ(Walk(m_tree, Next(m_tree, TVGN_ROOT), TVGN_NEXTVISIBLE),
              (Texts{u"A", u"a1", u"a2", u"k", u"M", u"z", u"a3", u"B", u"C"}));
    EXPECT_EQ(Walk(m_tree, Next(m_tree, TVGN_LASTVISIBLE), TVGN_PREVIOUSVISIBLE),
              (Texts{u"C", u"B", u"a3", u"z", u"M", u"k", u"a2", u"a1", u"A"}));
    EXPECT_TRUE(m_log.Take().empty());  // TVM_EXPAND tells nobody

    // Insertion that names no item of the tree fails.
    EXPECT_EQ(Add(m_tree, reinterpret_cast<HTREEITEM>(0x7777), u"orphan"), nullptr);
    EXPECT_EQ(Add(m_tree, a, u"stray", k), nullptr);  // k is no child of A
    // The two refused insertions have left nothing behind.
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETCOUNT, 0, 0), 9);
}

TEST_F(TreeWindowTest, ItemsKeepTextValueStateAndChildrenFlag) {
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    item.hItem = a2;
    // Asks for all the state bits, so the 0 expected below means none of them is set on a new
    // item.
    item.stateMask = 0xFFFF;
    ASSERT_TRUE(SendMessageW(m_tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 12);
    // Add gives no children count, so this 1 comes from the children a2 really has.
    EXPECT_EQ(item.cChildren, 1);
    EXPECT_EQ(item.state, 0u);

    // A leaf with the children flag can be expanded; without it, not.
    EXPECT_FALSE(SendMessageW(m_tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(b)));
    TVITEMW change{};
    change.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN;
    change.hItem = b;
    change.pszText = const_cast<LPWSTR>(u"Bee");
    change.state = TVIS_CUT | TVIS_SELECTED;  // the selection is not set this way
    change.stateMask = TVIS_CUT | TVIS_SELECTED;
    change.cChildren = 1;
    ASSERT_TRUE(SendMessageW(m_tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));
    EXPECT_EQ(TextOf(m_tree, b), u"Bee");
    // Of the two bits sent, the cut bit is stored and the selected bit is dropped; the caret query
    // after it confirms that nothing became selected.
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(b), 0xFFFF), TVIS_CUT);
    EXPECT_EQ(Next(m_tree, TVGN_CARET), nullptr);
    // The same call failed above. What has changed is the children flag, which lets a parent be
    // opened before it has any items.
    EXPECT_TRUE(SendMessageW(m_tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(b)));

    WCHAR small[3] = {};
    TVITEMW cut{};
    cut.mask = TVIF_TEXT;
    cut.hItem = b;
    cut.pszText = small;
    // The size counts the terminator, so of "Bee" two characters fit.
    cut.cchTextMax = 3;
    ASSERT_TRUE(SendMessageW(m_tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&cut)));
    EXPECT_EQ(std::u16string(small), u"Be");
    // A handle that is not an item of this tree is refused, not followed.
    cut.hItem = reinterpret_cast<HTREEITEM>(0x7777);
    EXPECT_FALSE(SendMessageW(m_tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&cut)));
}

TEST_F(TreeWindowTest, DeletionTellsEveryItemAndTakesTheSelectionWithIt) {
    // Selects an item inside the branch that is about to go. The records of that selection are
    // dropped, so the next check sees the deletion alone.
    ASSERT_TRUE(SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(m)));
    m_log.Take();
    ASSERT_TRUE(SendMessageW(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a2)));
    // Children are reported before their parent and in their order, each with its stored value.
    // There is no selection record, although the selected item is among those deleted.
    EXPECT_EQ(m_log.Take(), (std::vector<TreeSeen>{{TVN_DELETEITEMW, 0, k, nullptr, 21},
                                                    {TVN_DELETEITEMW, 0, m, nullptr, 23},
                                                    {TVN_DELETEITEMW, 0, z, nullptr, 26},
                                                    {TVN_DELETEITEMW, 0, a2, nullptr, 12}}));
    EXPECT_EQ(Next(m_tree, TVGN_CARET), nullptr);
    EXPECT_EQ(Walk(m_tree, Next(m_tree, TVGN_CHILD, a), TVGN_NEXT), (std::vector<std::u16string>{u"a1", u"a3"}));
    // a2 and its three children are gone: 9 - 4 = 5.
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETCOUNT, 0, 0), 5);
    EXPECT_FALSE(SendMessageW(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a2)));  // gone already
    // TVI_ROOT stands for the whole tree, so the remaining A, a1, a3, B and C are deleted and
    // reported.
    ASSERT_TRUE(SendMessageW(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    EXPECT_EQ(m_log.Take().size(), 5u);
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Next(m_tree, TVGN_ROOT), nullptr);
    // A tree destroyed tells its items too, so their values can be freed.
    HTREEITEM left = Add(m_tree, TVI_ROOT, u"left", TVI_LAST, 7);
    // The tree goes here while the log is still in place; TearDown then has just the holder to
    // destroy.
    ASSERT_TRUE(DestroyWindow(m_tree));
    EXPECT_EQ(m_log.Take(), (std::vector<TreeSeen>{{TVN_DELETEITEMW, 0, left, nullptr, 7}}));
}

TEST_F(TreeWindowTest, ProgrammaticSelectionIsAskedAndCollapseHidesTheChildren) {
    // Selecting an item in collapsed parents opens them, as Windows does.
    ASSERT_TRUE(SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(k)));
    // The program's own selection is asked about and then reported, with TVC_UNKNOWN as its cause.
    // Opening A and a2 on the way appears in no record.
    EXPECT_EQ(m_log.Take(), (std::vector<TreeSeen>{{TVN_SELCHANGINGW, TVC_UNKNOWN, nullptr, k},
                                                    {TVN_SELCHANGEDW, TVC_UNKNOWN, nullptr, k}}));
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a2), TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(k), TVIS_SELECTED), TVIS_SELECTED);
    // Succeeds because the item is already selected, but nothing changes, so the parent is neither
    // asked nor told.
    EXPECT_TRUE(SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(k)));
    EXPECT_TRUE(m_log.Take().empty());  // the same item again

    m_log.refuseSelect = true;
    // The refusal makes the message itself fail and leaves k selected.
    EXPECT_FALSE(SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(z)));
    EXPECT_EQ(m_log.Take(), (std::vector<TreeSeen>{{TVN_SELCHANGINGW, TVC_UNKNOWN, k, z}}));
    EXPECT_EQ(Next(m_tree, TVGN_CARET), k);
    m_log.refuseSelect = false;

    RECT row{}, text{};
    ASSERT_TRUE(ItemRect(m_tree, k, FALSE, &row));
    ASSERT_TRUE(ItemRect(m_tree, k, TRUE, &text));
    const int height = static_cast<int>(SendMessageW(m_tree, TVM_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(row.bottom - row.top, height);
    EXPECT_EQ(row.top, 3 * height);  // A, a1, a2, k
    // k is two levels below its root and the lines at the root add one column more, so three
    // indents come before the text, followed by the gap.
    EXPECT_EQ(text.left, 3 * kTreeDefaultIndent + kTreeTextGap);  // depth 2, lines at the root
    // One pixel inside the text rectangle, so the hit must be reported on the label and not on the
    // indent or the box.
    TVHITTESTINFO hit{{text.left + 1, text.top + 1}, 0, nullptr};
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(m_tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), k);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TVHT_ONITEMLABEL));

    // Collapsing A hides its children, which answer no rectangle, and takes the selection up.
    ASSERT_TRUE(SendMessageW(m_tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(a)));
    // The selected k is about to be hidden, so the selection moves to A, the item being collapsed,
    // with the usual question and report.
    EXPECT_EQ(m_log.Take(), (std::vector<TreeSeen>{{TVN_SELCHANGINGW, TVC_UNKNOWN, k, a},
                                                    {TVN_SELCHANGEDW, TVC_UNKNOWN, k, a}}));
    for (HTREEITEM hidden : {a1, a2, k, m, z, a3}) EXPECT_FALSE(ItemRect(m_tree, hidden, TRUE, &text));
    ASSERT_TRUE(ItemRect(m_tree, b, FALSE, &row));
    // With the six items below A hidden, B is the second row again.
    EXPECT_EQ(row.top, height);
}

TEST_F(TreeWindowTest, OverflowingRowsBringTheScrollBarAndEnsureVisibleScrollsToAnItem) {
    RECT client{}, row{};
    GetClientRect(m_tree, &client);
    ASSERT_TRUE(ItemRect(m_tree, a, FALSE, &row));
    EXPECT_EQ(row.right, client.right);  // the rows fit: no scroll bar
    HTREEITEM last = nullptr;
    // The leaves go into C, which is collapsed, so they have no rows yet. TVM_ENSUREVISIBLE has to
    // open C as well as scroll to the last leaf.
    for (int i = 0; i < 12; ++i) last = Add(m_tree, c, u"leaf");
    ASSERT_TRUE(SendMessageW(m_tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(last)));
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(c), TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_NE(Next(m_tree, TVGN_FIRSTVISIBLE), a);
    ASSERT_TRUE(ItemRect(m_tree, last, FALSE, &row));
    EXPECT_GE(row.top, 0);
    EXPECT_LE(row.bottom, client.bottom);
    // Rows now end where the scroll bar begins, while at the start of the test they reached the
    // client's right edge.
    EXPECT_EQ(row.right, client.right - GetSystemMetrics(SM_CXVSCROLL));
    // Two pixels from the right edge lies within the scroll bar, so no item is hit even though a
    // row is at the same height.
    TVHITTESTINFO hit{{client.right - 2, row.top + 1}, 0, nullptr};
    EXPECT_EQ(SendMessageW(m_tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TVHT_TORIGHT));  // on the scroll bar
    // TVGN_FIRSTVISIBLE scrolls back to the top; the indent moves the texts.
    ASSERT_TRUE(SendMessageW(m_tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(a)));
    EXPECT_EQ(Next(m_tree, TVGN_FIRSTVISIBLE), a);
    SendMessageW(m_tree, TVM_SETINDENT, 30, 0);
    EXPECT_EQ(SendMessageW(m_tree, TVM_GETINDENT, 0, 0), 30);
    ASSERT_TRUE(ItemRect(m_tree, a, TRUE, &row));
    // A root item has one indent column before its text, so the new indent of 30 counts once.
    EXPECT_EQ(row.left, 30 + kTreeTextGap);
}

// An editor placed in the tree over its rows, as the print system's tree
// page places its editors: the tree's repaints must not cover it, even
// with WS_CLIPCHILDREN, which the window manager does not clip by.
TEST_F(TreeWindowTest, ChildWindowsStayOverTheRowsWhenTheTreeRepaints) {
    WNDCLASSW editor{};
    editor.lpfnWndProc = kqtest::RedWindowProc;
    editor.lpszClassName = u"KqTreeRedEditor";
    RegisterClassW(&editor);
    // The whole style is written again, with the clipping bit added to the usual ones.
    SetWindowLongPtrW(m_tree, GWL_STYLE, kTreeStyle | WS_CLIPCHILDREN);
    SendMessageW(m_tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(a));
    RECT row{};
    ASSERT_TRUE(ItemRect(m_tree, a1, TRUE, &row));
    // Six pixels wide at the start of the text of a1, so the editor hides the first letters and
    // leaves the rest of the row in view.
    HWND red = CreateWindowExW(0, u"KqTreeRedEditor", u"", WS_CHILD | WS_VISIBLE, row.left, row.top, 6,
                               row.bottom - row.top, m_tree, nullptr, nullptr, nullptr);
    ASSERT_NE(red, nullptr);
    PlatformPumpMessagesUntilIdle(2000);
    HDC dc = GetDC(m_tree);
    // Column 5 is the editor's last one. This first look shows that the editor has painted, before
    // the tree is made to repaint beneath it.
    EXPECT_EQ(GetPixel(dc, row.left + 5, row.top + 3), RGB(255, 0, 0));
    SetFocus(m_tree);
    // Selecting a1 forces its row to be drawn again in the highlight colour, under the editor.
    // Both results are then checked: red in the editor and the highlight beside it.
    SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a1));
    PlatformPumpMessagesUntilIdle(2000);
    EXPECT_EQ(GetPixel(dc, row.left + 5, row.top + 3), RGB(255, 0, 0));
    // Beside the editor the selected row shows the highlight.
    RECT text{};
    ASSERT_TRUE(ItemRect(m_tree, a1, TRUE, &text));
    EXPECT_EQ(GetPixel(dc, text.right - 2, text.top + 1), GetSysColor(COLOR_HIGHLIGHT));
    ReleaseDC(m_tree, dc);
}

// ---- The user in a modal dialog --------------------------------------------------------
struct TreeRows {
    HTREEITEM document, paper, size, source, finishing, staple, colour, mode, last;
};
// Filled in while the dialog starts, on the dialog's thread. The script copies it once the dialog
// is idle, so the two do not use it at the same time.
TreeRows g_rows{};

// Builds the tree, passes its notifications to the log and ends the dialog on a command. The
// script counts on the order and the open state made here.
INT_PTR TreeDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        HWND tree = GetDlgItem(dialog, kTreeId);
        TreeRows& r = g_rows;
        r.document = Add(tree, TVI_ROOT, u"Document options");
        r.paper = Add(tree, r.document, u"Paper");
        r.size = Add(tree, r.paper, u"Size: A4");
        r.source = Add(tree, r.paper, u"Source: Tray 1");
        r.finishing = Add(tree, r.document, u"Finishing");
        r.staple = Add(tree, r.finishing, u"Staple: Off");
        Add(tree, r.finishing, u"Punch: Off");
        r.colour = Add(tree, r.document, u"Colour");
        r.mode = Add(tree, r.colour, u"Mode: Colour", TVI_LAST, 0, TVIS_CUT);  // greyed
        Add(tree, r.colour, u"Saturation: Normal");
        // The handle is overwritten on each turn, so it ends up as "Accounting", the last root.
        for (const char16_t* text : {u"Watermark", u"Layout", u"Device options", u"Accounting"})
            r.last = Add(tree, TVI_ROOT, text);
        // "Finishing" stays closed, for the script to open. The rows start as document 0, paper 1,
        // size 2, source 3, finishing 4 and colour 5.
        for (HTREEITEM open : {r.document, r.paper, r.colour})
            SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(open));
        // Is recorded like any other selection; the script drops those records before its first
        // action.
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(r.size));
        SetFocus(tree);
        // FALSE keeps the dialog manager from setting the focus itself after the tree was given
        // it.
        return FALSE;
    }
    case WM_NOTIFY:
        // A dialog procedure's return value just says whether the message was handled. The answer
        // to the tree has to go into DWLP_MSGRESULT, or a refusal would not reach it.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, RecordTreeNotify(reinterpret_cast<const NMHDR*>(lParam)));
        return TRUE;
    case WM_COMMAND:
        // Escape reaches the dialog as a command with IDCANCEL, which is how the script ends it.
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

class TreeViewDialogTest : public ::testing::Test {
protected:
    void SetUp() override { g_treeLog = &m_log; }
    void TearDown() override { g_treeLog = nullptr; }
    INT_PTR Run() {
        // The words are local, and that is enough: the call that uses them returns after the
        // dialog has closed.
        std::vector<WORD> words = TemplateWriter().Build(
            false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 150, 95, "Advanced",
            {{kTreeStyle, 5, 5, 140, 60, kTreeId, 0, "SysTreeView32", ""}}, 20, 20);
        return DialogBoxIndirectParamW(nullptr, AsTemplate(words), nullptr, TreeDialogProc, 0);
    }
    TreeLog m_log;
};

// Where the user clicks an item's expand box: the middle of its last indent column.
POINT BoxOf(HWND tree, HTREEITEM item) {
    RECT text{};
    ItemRect(tree, item, TRUE, &text);
    // The indent is asked for and not assumed. For an item one level down the text starts at two
    // indents plus the gap, so its box is one and a half indents from the left. The item must have
    // a row, as the rectangle is the starting point.
    const int indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
    return POINT{text.left - kTreeTextGap - indent / 2, (text.top + text.bottom) / 2};
}

// A single script walks through selecting, refusing, opening and closing. Each part starts from
// the tree as the part before left it, so moving one changes the rows and items the later ones
// expect.
TEST_F(TreeViewDialogTest, TheUserSelectsExpandsAndCollapsesAndTheParentMayRefuse) {
    PlatformScriptedUser user([this] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Advanced", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        HWND tree = GetDlgItem(dialog, kTreeId);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const TreeRows r = g_rows;
        // Drops what the dialog's own start recorded, so the first check begins with the user's
        // first click.
        m_log.Take();
        using Seen = std::vector<TreeSeen>;
        // Input is handled on the dialog's thread, so the script waits here before it reads the
        // log or the tree.
        auto settle = [&] { ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait)); };

        // A click on "Source" (row 3 of the visible items).
        ASSERT_TRUE(kqplatform::wm::ChooseTreeItem(tree, 3));
        settle();
        EXPECT_EQ(m_log.Take(), (Seen{{TVN_SELCHANGINGW, TVC_BYMOUSE, r.size, r.source},
                                      {TVN_SELCHANGEDW, TVC_BYMOUSE, r.size, r.source}}));
        // Down to "Finishing"; Up refused stays there.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_DOWN));
        settle();
        // Down goes to the next visible row, not the next sibling: from "Source" inside "Paper" it
        // leaves that branch for "Finishing". The cause is now the keyboard.
        EXPECT_EQ(m_log.Take(), (Seen{{TVN_SELCHANGINGW, TVC_BYKEYBOARD, r.source, r.finishing},
                                      {TVN_SELCHANGEDW, TVC_BYKEYBOARD, r.source, r.finishing}}));
        m_log.refuseSelect = true;
        ASSERT_TRUE(PlatformPressKey(dialog, VK_UP));
        settle();
        EXPECT_EQ(m_log.Take(), (Seen{{TVN_SELCHANGINGW, TVC_BYKEYBOARD, r.finishing, r.source}}));
        EXPECT_EQ(Next(tree, TVGN_CARET), r.finishing);
        m_log.refuseSelect = false;

        // The expand box: refused, then let through; the children appear.
        RECT rect{};
        // The starting point for the expansion checks: "Staple" has no rectangle because
        // "Finishing" was left closed.
        EXPECT_FALSE(ItemRect(tree, r.staple, TRUE, &rect));
        m_log.refuseExpand = true;
        POINT box = BoxOf(tree, r.finishing);
        ASSERT_TRUE(PlatformClick(tree, &box));
        settle();
        // Just the question is recorded and "Staple" stays hidden. The click on the box brings no
        // selection record either.
        EXPECT_EQ(m_log.Take(), (Seen{{TVN_ITEMEXPANDINGW, TVE_EXPAND, nullptr, r.finishing}}));
        EXPECT_FALSE(ItemRect(tree, r.staple, TRUE, &rect));
        m_log.refuseExpand = false;
        // The plus key opens the selected item, and that is still "Finishing", so no new click is
        // needed after the refusal is lifted.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ADD));
        settle();
        EXPECT_EQ(m_log.Take(), (Seen{{TVN_ITEMEXPANDINGW, TVE_EXPAND, nullptr, r.finishing},
                                      {TVN_ITEMEXPANDEDW, TVE_EXPAND, nullptr, r.finishing}}));
        EXPECT_TRUE(ItemRect(tree, r.staple, TRUE, &rect));
        // A click on the box of "Paper" collapses it; "Size" and "Source" answer no rectangle.
        box = BoxOf(tree, r.paper);
        ASSERT_TRUE(PlatformClick(tree, &box));
        settle();
        EXPECT_EQ(m_log.Take(), (Seen{{TVN_ITEMEXPANDINGW, TVE_COLLAPSE, nullptr, r.paper},
                                      {TVN_ITEMEXPANDEDW, TVE_COLLAPSE, nullptr, r.paper}}));
        EXPECT_FALSE(ItemRect(tree, r.size, TRUE, &rect));
        EXPECT_FALSE(ItemRect(tree, r.source, TRUE, &rect));
        // "Paper" was closed by its box while the selection was outside it, so the selection has
        // no reason to move.
        EXPECT_EQ(Next(tree, TVGN_CARET), r.finishing);
        // Left on the expanded "Finishing" collapses it, Left again goes to its parent.
        ASSERT_TRUE(PlatformPressKey(dialog, VK_LEFT));
        ASSERT_TRUE(PlatformPressKey(dialog, VK_LEFT));
        settle();
        // Both key presses are checked together, in order: the first closes the open item and
        // keeps the selection, the second finds it closed and selects the parent.
        EXPECT_EQ(m_log.Take(), (Seen{{TVN_ITEMEXPANDINGW, TVE_COLLAPSE, nullptr, r.finishing},
                                      {TVN_ITEMEXPANDEDW, TVE_COLLAPSE, nullptr, r.finishing},
                                      {TVN_SELCHANGINGW, TVC_BYKEYBOARD, r.finishing, r.document},
                                      {TVN_SELCHANGEDW, TVC_BYKEYBOARD, r.finishing, r.document}}));

        // A double click on an item selects it and opens or closes it.
        ASSERT_TRUE(ItemRect(tree, r.colour, TRUE, &rect));
        // Taken from a fresh rectangle, as the rows below "Paper" have moved up since it was
        // closed.
        const POINT label{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ASSERT_TRUE(PlatformDoubleClick(tree, &label));
        settle();
        // The first click of the pair selects and the second one toggles. "Colour" was opened at
        // the start, so here it closes and hides "Mode".
        EXPECT_EQ(m_log.Take(), (Seen{{TVN_SELCHANGINGW, TVC_BYMOUSE, r.document, r.colour},
                                      {TVN_SELCHANGEDW, TVC_BYMOUSE, r.document, r.colour},
                                      {TVN_ITEMEXPANDINGW, TVE_COLLAPSE, nullptr, r.colour},
                                      {TVN_ITEMEXPANDEDW, TVE_COLLAPSE, nullptr, r.colour}}));
        EXPECT_FALSE(ItemRect(tree, r.mode, TRUE, &rect));

        // The last root lies below the rows shown: choosing it scrolls it into view first.
        int last = 0;
        // Counts the rows before the last root. With "Paper", "Finishing" and "Colour" closed, the
        // four other roots follow the document and its three children, so the result is 7.
        for (HTREEITEM item = Next(tree, TVGN_ROOT); item != r.last; item = Next(tree, TVGN_NEXTVISIBLE, item)) ++last;
        ASSERT_TRUE(ItemRect(tree, r.last, TRUE, &rect));
        RECT client{};
        GetClientRect(tree, &client);
        // Without this the scrolling checks below would prove nothing, since the row could already
        // be in view.
        ASSERT_GT(rect.bottom, client.bottom);
        ASSERT_TRUE(kqplatform::wm::ChooseTreeItem(tree, last));
        settle();
        EXPECT_EQ(Next(tree, TVGN_CARET), r.last);
        // The first row has scrolled out at the top, which shows that the view moved.
        EXPECT_NE(Next(tree, TVGN_FIRSTVISIBLE), r.document);
        ASSERT_TRUE(ItemRect(tree, r.last, TRUE, &rect));
        EXPECT_LE(rect.bottom, client.bottom);
        // One past the last row names no item, so the choice is refused.
        EXPECT_FALSE(kqplatform::wm::ChooseTreeItem(tree, last + 1));
        EXPECT_FALSE(kqplatform::wm::ChooseTreeItem(dialog, 0));  // no tree
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

namespace {

// The selection's look by focus and TVS_SHOWSELALWAYS.
TEST_F(TreeWindowTest, TheSelectionIsHighlightedWhenFocusedAndGreyWithoutFocusUnderShowSelAlways) {
    // One combination of focus and style, with the system colour expected behind the selected
    // item's text.
    struct Case {
        bool focused;
        bool showAlways;
        int colour;
    };
    // With the focus the style makes no difference. Without it the style decides between the gray
    // bar and the plain window colour, in which the selection cannot be seen.
    const Case cases[] = {{true, true, COLOR_HIGHLIGHT}, {true, false, COLOR_HIGHLIGHT},
                          {false, true, COLOR_BTNFACE}, {false, false, COLOR_WINDOW}};
    ASSERT_TRUE(SendMessageW(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)));
    RECT text{};
    // Measured once: no case adds, opens or scrolls anything, so the text stays where it is.
    ASSERT_TRUE(ItemRect(m_tree, b, TRUE, &text));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "focused " << c.focused << " show always " << c.showAlways);
        DWORD style = c.showAlways ? kTreeStyle : kTreeStyle & ~static_cast<DWORD>(TVS_SHOWSELALWAYS);
        SetWindowLongPtrW(m_tree, GWL_STYLE, style);
        // Giving the focus to the holder takes it from the tree and keeps it in the same window
        // family.
        SetFocus(c.focused ? m_tree : m_holder);
        // Requests a full repaint, so the pixel read below shows the new style even where the
        // focus did not change between two cases.
        InvalidateRect(m_tree, nullptr, TRUE);
        PlatformPumpMessagesUntilIdle(2000);
        HDC dc = GetDC(m_tree);
        // A point near the upper right corner of the text rectangle, where the background is
        // expected and not a letter.
        EXPECT_EQ(GetPixel(dc, text.right - 2, text.top + 1), GetSysColor(c.colour));
        ReleaseDC(m_tree, dc);
    }
}

}  // namespace

}  // namespace tree_view_test
