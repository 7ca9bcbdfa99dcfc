// The tree view control: items and their order, expansion, selection with
// its notifications, the row layout of WinTreeView.h, the scroll bar and
// the painting.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/src/controls/ChooseItemRows.h"
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/controls/ControlPaint.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/src/controls/ItemText.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/system/WinString.h"
#include "platform/controls/WinTreeView.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm::trees {
namespace {

// Item handles of every tree of the process, never reused.
std::atomic<ULONG_PTR> g_nextTreeItem{0x1000};

// Links between items are handles, not pointers, so a link to a deleted item fails its lookup in
// NodeOf instead of dangling.
struct Node {
    HTREEITEM parent = nullptr;  // null for a root
    // In display order; CollectRows and the sibling searches rely on it.
    std::vector<HTREEITEM> children;
    std::u16string text;
    LPARAM param = 0;
    // TVIS_ bits. TVIS_SELECTED is changed by Select alone, so that it agrees with
    // TreeState::caret; ApplyItem masks it out.
    UINT state = 0;
    // 1 when the program says the item has children, even if none are inserted yet. The item then
    // gets a button and can be expanded, which gives the parent the chance to insert them during
    // TVN_ITEMEXPANDINGW.
    int childrenFlag = 0;
    // Both image indexes are kept for TVM_GETITEMW; the row layout reserves no space for a
    // picture.
    int image = 0;
    int selectedImage = 0;
};

// One per window, from WM_NCCREATE to WM_NCDESTROY. A handle in nodes is also in roots or in its
// parent's children, except while DeleteItems is taking a detached subtree apart.
struct TreeState {
    std::unordered_map<HTREEITEM, Node> nodes;
    std::vector<HTREEITEM> roots;
    // The selected item, or null for no selection.
    HTREEITEM caret = nullptr;
    // An index into Rows(), not an item, so a change in the number of rows can leave it out of
    // range until ClampTop runs.
    int top = 0;  // the row shown first
    int indent = kTreeDefaultIndent;
    // Borrowed from the sender of WM_SETFONT and not deleted here; null leaves the DC's own font
    // in place when painting.
    HFONT font = nullptr;
};

// Code that has sent a notification must call this again before using the state, as the parent may
// have destroyed the window meanwhile.
TreeState* StateOf(HWND tree) { return ControlStateOf<TreeState>(tree); }

// Null for an unknown handle, and so for nullptr and TVI_ROOT, which are never keys. The pointer
// survives insertions, because unordered_map does not move its elements, but not the deletion of
// the item.
Node* NodeOf(TreeState& s, HTREEITEM item) {
    auto found = s.nodes.find(item);
    return found != s.nodes.end() ? &found->second : nullptr;
}

// Callers may name the level above the roots in either way; Node::parent holds only the null form,
// which Insert sees to.
bool IsRootHandle(HTREEITEM item) { return item == nullptr || item == TVI_ROOT; }

// Returns the live list, so erasing through it edits the tree. An unknown item also yields the
// roots, so callers that depend on the answer look the item up first.
std::vector<HTREEITEM>& SiblingsOf(TreeState& s, HTREEITEM item) {
    Node* node = NodeOf(s, item);
    Node* parent = node != nullptr ? NodeOf(s, node->parent) : nullptr;
    return parent != nullptr ? parent->children : s.roots;
}

bool HasChildren(const Node& node) { return !node.children.empty() || node.childrenFlag != 0; }
bool IsExpanded(const Node& node) { return (node.state & TVIS_EXPANDED) != 0; }

// A root has depth 0, its child 1, its grandchild 2. An unknown item also gives 0.
int DepthOf(TreeState& s, HTREEITEM item) {
    int depth = 0;
    for (Node* node = NodeOf(s, item); node != nullptr && node->parent != nullptr; node = NodeOf(s, node->parent))
        ++depth;
    return depth;
}

// Strict: an item is not its own ancestor. A null item, such as an empty selection, gives false.
bool IsAncestor(TreeState& s, HTREEITEM ancestor, HTREEITEM item) {
    for (Node* node = NodeOf(s, item); node != nullptr; node = NodeOf(s, node->parent))
        if (node->parent == ancestor) return true;
    return false;
}

// The items on rows, top to bottom: every item whose parents are expanded.
void CollectRows(TreeState& s, const std::vector<HTREEITEM>& items, std::vector<HTREEITEM>& out) {
    // A parent goes in before its children. Roots A and D, with A expanded over B and C, give A,
    // B, C, D; with A collapsed they give A, D.
    for (HTREEITEM item : items) {
        out.push_back(item);
        Node* node = NodeOf(s, item);
        if (node != nullptr && IsExpanded(*node)) CollectRows(s, node->children, out);
    }
}

// Built afresh from the tree on each call, so no cached list has to follow insertions and
// expansions. The index in the result is the row number used by top, RowOf and RowRect.
std::vector<HTREEITEM> Rows(TreeState& s) {
    std::vector<HTREEITEM> rows;
    CollectRows(s, s.roots, rows);
    return rows;
}

// -1 for an unknown item and also for one that sits under a collapsed parent.
int RowOf(const std::vector<HTREEITEM>& rows, HTREEITEM item) {
    auto found = std::find(rows.begin(), rows.end(), item);
    return found != rows.end() ? static_cast<int>(found - rows.begin()) : -1;
}

// The same for all rows, which lets pixel positions and row numbers be converted by one
// multiplication or division.
int ItemHeight(const TreeState& s) {
    return std::max<int>(FontMetricsOf(s.font).tmHeight + kTreeRowPadding, kTreeMinItemHeight);
}

DWORD StyleOf(HWND tree) { return static_cast<DWORD>(GetWindowLongPtrW(tree, GWL_STYLE)); }

// What the rows and the scroll bar take of the client area.
struct Frame {
    RECT client{};
    int rowHeight = 0;
    int rows = 0;
    // Whole rows that fit, but at least 1, so that paging still moves in a very low window.
    int perPage = 1;
    bool scroll = false;
    int rowsRight = 0;  // the rows' right edge: the scroll bar's left when there is one
    int bar = 0;        // the scroll bar's width
};

// A snapshot: take a new one after the rows, the font or the window size change. With 10 rows of
// 16 pixels in a client height of 100, perPage is 6, the rows need 160 pixels, and so scroll is
// set and rowsRight gives up the bar's width.
Frame FrameOf(HWND tree, const TreeState& s, int rowCount) {
    Frame f;
    GetClientRect(tree, &f.client);
    f.rowHeight = ItemHeight(s);
    f.rows = rowCount;
    f.perPage = std::max<int>(1, f.client.bottom / f.rowHeight);
    f.bar = GetSystemMetrics(SM_CXVSCROLL);
    // Rows that fill the height exactly need no bar.
    f.scroll = rowCount * f.rowHeight > f.client.bottom;
    f.rowsRight = f.client.right - (f.scroll ? f.bar : 0);
    return f;
}

// The last page stays full: 10 rows at 6 per page allow a top of 0 to 4. When all rows fit, top
// becomes 0.
void ClampTop(TreeState& s, const Frame& f) { s.top = std::clamp(s.top, 0, std::max(0, f.rows - f.perPage)); }

// The indent columns left of the text. Without TVS_LINESATROOT a root has none, and therefore
// neither a joint nor a button.
int Columns(HWND tree, TreeState& s, HTREEITEM item) {
    return DepthOf(s, item) + ((StyleOf(tree) & TVS_LINESATROOT) ? 1 : 0);
}

// In client coordinates, whether or not the row is in view. With top 3 and a height of 16, row 5
// spans 32 to 48 and row 2 spans -16 to 0.
RECT RowRect(const TreeState& s, const Frame& f, int row) {
    int top = (row - s.top) * f.rowHeight;
    return RECT{0, top, f.rowsRight, top + f.rowHeight};
}

// The item must exist, since its text is read without a check. The right edge follows the text
// width and is not cut at rowsRight, so a long label may reach under the scroll bar.
RECT TextRect(HWND tree, TreeState& s, const Frame& f, int row, HTREEITEM item) {
    RECT r = RowRect(s, f, row);
    r.left = Columns(tree, s, item) * s.indent + kTreeTextGap;
    r.right = r.left + FontTextWidth(s.font, NodeOf(s, item)->text) + 2 * kTreeTextPadding;
    return r;
}

// The button is centred in the last indent column, so an item without columns has no place for
// one.
bool ShowsButton(HWND tree, TreeState& s, HTREEITEM item) {
    Node* node = NodeOf(s, item);
    return (StyleOf(tree) & TVS_HASBUTTONS) && node != nullptr && HasChildren(*node) && Columns(tree, s, item) > 0;
}

// The centre of the item's last indent column, where its box and joints go.
POINT JointOf(HWND tree, TreeState& s, const Frame& f, int row, HTREEITEM item) {
    RECT r = RowRect(s, f, row);
    // With an indent of 20 and 2 columns, x is 20 + 10 = 30. With no columns x is negative;
    // ShowsButton and the early return in DrawLines keep that value from being used.
    return POINT{(Columns(tree, s, item) - 1) * s.indent + s.indent / 2, r.top + f.rowHeight / 2};
}

// Returns the item on the row under the point and says in flags which part was hit. Outside the
// rows the item is null, and above or below can be combined with right, for instance at a corner.
HTREEITEM HitItem(HWND tree, TreeState& s, POINT point, UINT& flags) {
    std::vector<HTREEITEM> rows = Rows(s);
    Frame f = FrameOf(tree, s, static_cast<int>(rows.size()));
    flags = 0;
    if (point.y < 0) flags |= TVHT_ABOVE;
    if (point.y >= f.client.bottom) flags |= TVHT_BELOW;
    // The scroll bar counts as right of the rows, so a point on it hits no item.
    if (point.x >= f.rowsRight) flags |= TVHT_TORIGHT;
    if (flags != 0 || point.x < 0) {
        if (flags == 0) flags = TVHT_NOWHERE;
        return nullptr;
    }
    // y is known not to be negative here, so the division rounds down to the right row.
    int row = s.top + point.y / f.rowHeight;
    // The blank space below the last row.
    if (row >= static_cast<int>(rows.size())) {
        flags = TVHT_NOWHERE;
        return nullptr;
    }
    HTREEITEM item = rows[static_cast<size_t>(row)];
    RECT text = TextRect(tree, s, f, row, item);
    POINT joint = JointOf(tree, s, f, row, item);
    // The button answers in its whole indent column and over the full row height, not just on the
    // drawn box.
    const int half = s.indent / 2;
    if (point.x >= text.left && point.x < text.right) flags = TVHT_ONITEMLABEL;
    else if (point.x >= text.right) flags = TVHT_ONITEMRIGHT;
    else if (ShowsButton(tree, s, item) && point.x >= joint.x - half && point.x < joint.x + half)
        flags = TVHT_ONITEMBUTTON;
    else flags = TVHT_ONITEMINDENT;
    return item;
}

// Children repaint after the tree, whatever its WS_CLIPCHILDREN says: a
// window's DC draws over its children.
void Redraw(HWND tree) { RedrawWindow(tree, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); }

// For the notifications. A null or deleted item gives a zeroed structure with a null hItem. The
// text is left out, and the mask says so.
TVITEMW Describe(TreeState& s, HTREEITEM item) {
    TVITEMW out{};
    Node* node = NodeOf(s, item);
    if (node == nullptr) return out;
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    out.hItem = item;
    out.state = node->state;
    out.stateMask = 0xFFFF;
    out.lParam = node->param;
    return out;
}

// Opens all parents of the item without telling anyone, then scrolls just far enough. It does not
// repaint; callers follow it with Redraw.
void EnsureShown(HWND tree, TreeState& s, HTREEITEM item) {
    for (Node* node = NodeOf(s, item); node != nullptr && node->parent != nullptr; node = NodeOf(s, node->parent)) {
        Node* parent = NodeOf(s, node->parent);
        if (parent != nullptr) parent->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    }
    // Collected after the parents were opened, because that adds rows and can bring in the scroll
    // bar.
    std::vector<HTREEITEM> rows = Rows(s);
    Frame f = FrameOf(tree, s, static_cast<int>(rows.size()));
    int row = RowOf(rows, item);
    if (row < 0) return;
    // An item above the view becomes the first row, one below it the last: with 6 per page and top
    // 0, row 8 gives a top of 3, which shows rows 3 to 8.
    if (row < s.top) s.top = row;
    else if (row >= s.top + f.perPage) s.top = row - f.perPage + 1;
    ClampTop(s, f);
}

// The parent is told and may refuse; it may change the tree meanwhile, so
// nothing is held across the notifications.
bool Select(HWND tree, HTREEITEM item, UINT action) {
    TreeState* s = StateOf(tree);
    // A null item is allowed and clears the selection; an unknown one is refused.
    if (s == nullptr || (item != nullptr && NodeOf(*s, item) == nullptr)) return false;
    // Selecting the selected item succeeds without notifications, so repeated clicks do not reach
    // the parent.
    if (item == s->caret) return true;
    NMTREEVIEWW change{};
    change.action = action;
    change.itemOld = Describe(*s, s->caret);
    change.itemNew = Describe(*s, item);
    if (NotifyParent(tree, change.hdr, TVN_SELCHANGINGW) != 0) return false;
    // The handler may have destroyed the window or deleted the item, so both are looked up again.
    s = StateOf(tree);
    if (s == nullptr || (item != nullptr && NodeOf(*s, item) == nullptr)) return false;
    // The caret is read from the state here rather than from itemOld, as the handler may have
    // moved the selection.
    if (Node* old = NodeOf(*s, s->caret)) old->state &= ~static_cast<UINT>(TVIS_SELECTED);
    s->caret = item;
    if (Node* now = NodeOf(*s, item)) {
        now->state |= TVIS_SELECTED;
        EnsureShown(tree, *s, item);
    }
    // Described again so that TVN_SELCHANGEDW carries the state bits as they are after the change.
    change.itemOld = Describe(*s, change.itemOld.hItem);
    change.itemNew = Describe(*s, item);
    Redraw(tree);
    // Comes last: nothing after it touches the state, which the handler may delete.
    NotifyParent(tree, change.hdr, TVN_SELCHANGEDW);
    return true;
}

// code TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE; the user's changes (notify)
// are told to the parent, which may refuse them.
bool Expand(HWND tree, HTREEITEM item, UINT code, bool notify, UINT selectAction) {
    TreeState* s = StateOf(tree);
    Node* node = s != nullptr ? NodeOf(*s, item) : nullptr;
    if (node == nullptr) return false;
    // TVE_TOGGLE is the collapse and expand bits together, so this drops any other flag in the
    // request.
    code &= TVE_TOGGLE;
    if (code == TVE_TOGGLE) code = IsExpanded(*node) ? TVE_COLLAPSE : TVE_EXPAND;
    if (code == 0) return false;
    const bool expand = code == TVE_EXPAND;
    // childrenFlag is enough to pass, even with no child inserted yet.
    if (expand && !HasChildren(*node)) return false;
    // Already as asked: success, without notifications or a repaint.
    if (expand == IsExpanded(*node)) return true;
    NMTREEVIEWW change{};
    change.action = code;
    change.itemNew = Describe(*s, item);
    if (notify && NotifyParent(tree, change.hdr, TVN_ITEMEXPANDINGW) != 0) return false;
    s = StateOf(tree);
    // The handler may have inserted the children or deleted the item itself, so the old pointer is
    // not used again.
    node = s != nullptr ? NodeOf(*s, item) : nullptr;
    if (node == nullptr) return false;
    // TVIS_EXPANDEDONCE stays set through later collapses; only TVIS_EXPANDED is cleared.
    if (expand) node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else node->state &= ~static_cast<UINT>(TVIS_EXPANDED);
    // A collapse removes rows, which may leave top past the last full page.
    std::vector<HTREEITEM> rows = Rows(*s);
    ClampTop(*s, FrameOf(tree, *s, static_cast<int>(rows.size())));
    Redraw(tree);
    // A selection hidden by the collapse moves to the collapsed item.
    if (!expand && IsAncestor(*s, item, s->caret)) Select(tree, item, selectAction);
    if (notify) {
        // Redraw aside, Select above may have run the parent's handlers, so the state is fetched
        // once more.
        s = StateOf(tree);
        if (s == nullptr) return true;
        change.itemNew = Describe(*s, item);
        NotifyParent(tree, change.hdr, TVN_ITEMEXPANDEDW);
    }
    return true;
}

// Shared by insertion and TVM_SETITEMW: a field outside the mask keeps its value, which for a new
// node is the default.
void ApplyItem(Node& node, const TVITEMW& item) {
    // The text is copied, so the caller's buffer need not outlive the call; a null pointer gives
    // an empty text.
    if (item.mask & TVIF_TEXT) node.text = item.pszText != nullptr ? std::u16string(item.pszText) : std::u16string();
    if (item.mask & TVIF_PARAM) node.param = item.lParam;
    if (item.mask & TVIF_IMAGE) node.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) node.selectedImage = item.iSelectedImage;
    // Any non-zero count, negative ones included, is stored as 1.
    if (item.mask & TVIF_CHILDREN) node.childrenFlag = item.cChildren != 0 ? 1 : 0;
    if (item.mask & TVIF_STATE) {
        // Without this a caller could mark an item selected while caret names another.
        UINT mask = item.stateMask & ~static_cast<UINT>(TVIS_SELECTED);
        // Bits outside the mask stay. State 0x22 with mask 0x20 and new bits 0 becomes 0x02.
        // Opening or closing an item this way sends no notification.
        node.state = (node.state & ~mask) | (item.state & mask);
    }
}

// Returns null and leaves the tree unchanged when the parent is unknown or hInsertAfter is not one
// of its children.
HTREEITEM Insert(HWND tree, TreeState& s, const TVINSERTSTRUCTW& insert) {
    HTREEITEM parent = IsRootHandle(insert.hParent) ? nullptr : insert.hParent;
    Node* parentNode = parent != nullptr ? NodeOf(s, parent) : nullptr;
    if (parent != nullptr && parentNode == nullptr) return nullptr;
    std::vector<HTREEITEM>& siblings = parentNode != nullptr ? parentNode->children : s.roots;
    Node node;
    node.parent = parent;
    ApplyItem(node, insert.item);
    size_t at = siblings.size();
    // The TVI_ constants are tested before the search, since they are not real handles and would
    // not be found among the siblings.
    if (insert.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (insert.hInsertAfter == TVI_SORT) {
        // Goes past each sibling whose text compares less or equal, ignoring case, so equal texts
        // keep their order of insertion. Inserting "b" among "a", "B", "c" gives position 2. This
        // expects siblings that are already sorted; the walk stops at the first greater one.
        at = 0;
        while (at < siblings.size() && _wcsicmp(NodeOf(s, siblings[at])->text.c_str(), node.text.c_str()) <= 0) ++at;
    } else if (insert.hInsertAfter != TVI_LAST && insert.hInsertAfter != nullptr) {
        auto found = std::find(siblings.begin(), siblings.end(), insert.hInsertAfter);
        if (found == siblings.end()) return nullptr;
        at = static_cast<size_t>(found - siblings.begin()) + 1;
    }
    // Taken after all checks, so a refused insertion uses up no handle.
    auto item = reinterpret_cast<HTREEITEM>(g_nextTreeItem.fetch_add(1));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), item);
    s.nodes.emplace(item, std::move(node));
    Redraw(tree);
    return item;
}

// Children go in before their parent, so DeleteItems reports the deepest items first. Unlike
// CollectRows this ignores expansion: collapsed items must go too.
void CollectSubtree(TreeState& s, HTREEITEM item, std::vector<HTREEITEM>& out) {
    if (Node* node = NodeOf(s, item))
        for (HTREEITEM child : node->children) CollectSubtree(s, child, out);
    out.push_back(item);
}

// Null and TVI_ROOT both empty the whole tree. The items are first cut from their sibling list and
// then erased one by one, so Rows no longer reaches them when a handler calls back into the tree.
bool DeleteItems(HWND tree, HTREEITEM item) {
    TreeState* s = StateOf(tree);
    std::vector<HTREEITEM> doomed;
    if (IsRootHandle(item)) {
        for (HTREEITEM root : s->roots) CollectSubtree(*s, root, doomed);
        s->roots.clear();
    } else {
        if (NodeOf(*s, item) == nullptr) return false;
        CollectSubtree(*s, item, doomed);
        std::vector<HTREEITEM>& siblings = SiblingsOf(*s, item);
        siblings.erase(std::find(siblings.begin(), siblings.end(), item));
    }
    for (HTREEITEM gone : doomed) {
        // Fetched for each item, because any of these notifications may end with the window
        // destroyed.
        s = StateOf(tree);
        if (s == nullptr) return true;
        NMTREEVIEWW deleted{};
        // Has to precede the erase: it carries the item's lParam, which the parent may need to
        // free its own data.
        deleted.itemOld = Describe(*s, gone);
        // The selection is dropped without TVN_SELCHANGINGW or TVN_SELCHANGEDW.
        if (s->caret == gone) s->caret = nullptr;
        s->nodes.erase(gone);
        NotifyParent(tree, deleted.hdr, TVN_DELETEITEMW);
    }
    if ((s = StateOf(tree)) != nullptr) {
        // Fewer rows may leave top too large. The view is settled once, after all the items are
        // gone.
        std::vector<HTREEITEM> rows = Rows(*s);
        ClampTop(*s, FrameOf(tree, *s, static_cast<int>(rows.size())));
    }
    Redraw(tree);
    return true;
}

// Answers TVM_GETNEXTITEM without changing anything. Null means that there is no such item, or
// that the code is unknown.
HTREEITEM NextItem(TreeState& s, UINT code, HTREEITEM item) {
    // Steps among siblings. The position is signed, so one step before the first sibling is -1 and
    // fails the range check instead of wrapping.
    auto neighbour = [&](int step) -> HTREEITEM {
        if (NodeOf(s, item) == nullptr) return nullptr;
        std::vector<HTREEITEM>& siblings = SiblingsOf(s, item);
        auto at = std::find(siblings.begin(), siblings.end(), item) - siblings.begin() + step;
        return at >= 0 && at < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[static_cast<size_t>(at)]
                                                                           : nullptr;
    };
    // "Visible" means on a row, with all parents expanded; the row may well be scrolled out of
    // view.
    auto visible = [&](int step) -> HTREEITEM {
        std::vector<HTREEITEM> rows = Rows(s);
        int row = RowOf(rows, item);
        if (row < 0) return nullptr;
        row += step;
        return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : nullptr;
    };
    switch (code) {
    case TVGN_ROOT:
        return s.roots.empty() ? nullptr : s.roots.front();
    case TVGN_NEXT:
        return neighbour(1);
    case TVGN_PREVIOUS:
        return neighbour(-1);
    case TVGN_PARENT: {
        Node* node = NodeOf(s, item);
        return node != nullptr ? node->parent : nullptr;
    }
    case TVGN_CHILD: {
        // Asking for the child of the root level gives the first root.
        if (IsRootHandle(item)) return s.roots.empty() ? nullptr : s.roots.front();
        Node* node = NodeOf(s, item);
        return node != nullptr && !node->children.empty() ? node->children.front() : nullptr;
    }
    case TVGN_FIRSTVISIBLE: {
        std::vector<HTREEITEM> rows = Rows(s);
        return s.top < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(s.top)] : nullptr;
    }
    case TVGN_NEXTVISIBLE:
        return visible(1);
    case TVGN_PREVIOUSVISIBLE:
        return visible(-1);
    // The last row of the whole expanded tree, not the last one on the screen.
    case TVGN_LASTVISIBLE: {
        std::vector<HTREEITEM> rows = Rows(s);
        return rows.empty() ? nullptr : rows.back();
    }
    case TVGN_CARET:
        return s.caret;
    default:
        return nullptr;
    }
}

// ---- The scroll bar ------------------------------------------------------------------
constexpr int kTreeMinThumb = 8;  // the thumb's least length

// In client coordinates. The track runs between the arrows and includes the thumb.
struct Bar {
    RECT up{}, down{}, track{}, thumb{};
};

Bar BarOf(const TreeState& s, const Frame& f) {
    Bar b;
    const int left = f.rowsRight, right = f.client.right, bottom = f.client.bottom;
    // In a low window the arrows share the height: a bar width of 17 and a height of 20 give two
    // arrows of 10 and an empty track.
    const int arrow = std::min(f.bar, bottom / 2);
    b.up = RECT{left, 0, right, arrow};
    b.down = RECT{left, bottom - arrow, right, bottom};
    b.track = RECT{left, arrow, right, bottom - arrow};
    const int length = std::max<int>(0, b.track.bottom - b.track.top);
    // The row count and the scroll range are passed as at least 1, even for an empty tree or one
    // that fits its page.
    const ScrollThumb thumb =
        ScrollThumbOf(length, f.perPage, std::max(1, f.rows), s.top, std::max(1, f.rows - f.perPage), kTreeMinThumb);
    b.thumb = RECT{left, b.track.top + thumb.offset, right, b.track.top + thumb.offset + thumb.length};
    return b;
}

// Negative moves towards the first row. The step may overshoot, as ClampTop cuts it, and a repaint
// follows only if top really moved.
void ScrollBy(HWND tree, int rowsDelta) {
    TreeState* s = StateOf(tree);
    std::vector<HTREEITEM> rows = Rows(*s);
    Frame f = FrameOf(tree, *s, static_cast<int>(rows.size()));
    int before = s->top;
    s->top += rowsDelta;
    ClampTop(*s, f);
    if (s->top != before) Redraw(tree);
}

// Beside the arrows, a press above or below the thumb moves by a page; a press on the thumb does
// nothing.
void ClickBar(HWND tree, TreeState& s, const Frame& f, POINT point) {
    Bar b = BarOf(s, f);
    if (RectContains(b.up, point)) ScrollBy(tree, -1);
    else if (RectContains(b.down, point)) ScrollBy(tree, 1);
    else if (point.y < b.thumb.top) ScrollBy(tree, -f.perPage);
    else if (point.y >= b.thumb.bottom) ScrollBy(tree, f.perPage);
}

// ---- Painting -------------------------------------------------------------------------
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    // The brush lives for this one call. The right and bottom edges are not painted, as is usual
    // for FillRect, so a line one pixel thick spans from y to y + 1.
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Dotted, every pixel whose x + y is even, so joints meet on the pattern.
void DotsAcross(HDC dc, int x0, int x1, int y, COLORREF colour) {
    for (int x = x0; x < x1; ++x)
        if (((x + y) & 1) == 0) SetPixel(dc, x, y, colour);
}
void DotsDown(HDC dc, int x, int y0, int y1, COLORREF colour) {
    for (int y = y0; y < y1; ++y)
        if (((x + y) & 1) == 0) SetPixel(dc, x, y, colour);
}

// Draws what belongs to this row only; the rows meet because each vertical line runs to the row's
// edges.
void DrawLines(HWND tree, TreeState& s, const Frame& f, HDC dc, int row, HTREEITEM item) {
    const DWORD style = StyleOf(tree);
    const int columns = Columns(tree, s, item);
    if (!(style & TVS_HASLINES) || columns == 0) return;
    const COLORREF colour = GetSysColor(COLOR_BTNSHADOW);
    const RECT r = RowRect(s, f, row);
    const POINT joint = JointOf(tree, s, f, row, item);
    // The item's own joint: up to the sibling or parent above, down to the next sibling.
    Node* node = NodeOf(s, item);
    std::vector<HTREEITEM>& siblings = SiblingsOf(s, item);
    const bool first = !siblings.empty() && siblings.front() == item;
    const bool last = !siblings.empty() && siblings.back() == item;
    // The first root has nothing above it, so its line starts at the joint.
    const bool rootWithoutAbove = node->parent == nullptr && first;
    // The end is exclusive, hence the + 1 that includes the joint's own pixel when the line stops
    // there.
    DotsDown(dc, joint.x, rootWithoutAbove ? joint.y : r.top, last ? joint.y + 1 : r.bottom, colour);
    DotsAcross(dc, joint.x, joint.x + s.indent / 2 + kTreeTextGap - 1, joint.y, colour);
    // The lines of the ancestors that have siblings still to come pass by.
    int column = columns - 1;
    // Goes up one ancestor and one column to the left at a time. With 3 columns the item's joint
    // is in column 2, its parent's line in 1 and the root's in 0. Without TVS_LINESATROOT the root
    // would land in column -1, which the check on column skips.
    for (Node* up = node; up != nullptr && up->parent != nullptr; up = NodeOf(s, up->parent)) {
        --column;
        HTREEITEM ancestor = up->parent;
        std::vector<HTREEITEM>& around = SiblingsOf(s, ancestor);
        if (column >= 0 && !around.empty() && around.back() != ancestor) {
            int x = column * s.indent + s.indent / 2;
            DotsDown(dc, x, r.top, r.bottom, colour);
        }
    }
}

// Called after DrawLines, so that the filled box covers the dots crossing it. The extra pixel on
// the right and bottom keeps it symmetric about the centre: a size of 9 gives 4 pixels on either
// side.
void DrawButton(HDC dc, POINT centre, bool expanded, HBRUSH background) {
    const int half = kTreeButtonSize / 2;
    RECT box{centre.x - half, centre.y - half, centre.x + half + 1, centre.y + half + 1};
    FillRect(dc, &box, background);
    const COLORREF frame = GetSysColor(COLOR_BTNSHADOW);
    Fill(dc, box.left, box.top, box.right, box.top + 1, frame);
    Fill(dc, box.left, box.bottom - 1, box.right, box.bottom, frame);
    Fill(dc, box.left, box.top, box.left + 1, box.bottom, frame);
    Fill(dc, box.right - 1, box.top, box.right, box.bottom, frame);
    const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
    Fill(dc, centre.x - 2, centre.y, centre.x + 3, centre.y + 1, sign);
    // The horizontal stroke is there in both states; the vertical one turns the minus into the
    // plus of a collapsed item.
    if (!expanded) Fill(dc, centre.x, centre.y - 2, centre.x + 1, centre.y + 3, sign);
}

void DrawArrow(HDC dc, const RECT& box, bool up) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = box;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const COLORREF colour = GetSysColor(COLOR_BTNTEXT);
    // Four lines, 1, 3, 5 and 7 pixels wide, starting at the tip: downwards from cy - 2 for the up
    // arrow, upwards from cy + 1 for the down arrow.
    for (int i = 0; i < 4; ++i) {
        int y = up ? cy - 2 + i : cy + 1 - i;
        Fill(dc, cx - i, y, cx + i + 1, y + 1, colour);
    }
}

void DrawBar(HDC dc, const TreeState& s, const Frame& f) {
    Bar b = BarOf(s, f);
    FillRect(dc, &b.track, GetSysColorBrush(COLOR_SCROLLBAR));
    DrawArrow(dc, b.up, true);
    DrawArrow(dc, b.down, false);
    // Drawn after the track, on top of it.
    RECT thumb = b.thumb;
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

void PaintTree(HWND tree) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(tree, &paint);
    TreeState* s = StateOf(tree);
    if (dc == nullptr || s == nullptr) {
        if (dc != nullptr) EndPaint(tree, &paint);
        return;
    }
    HBRUSH background = ControlColours(tree, dc, WM_CTLCOLORLISTBOX);
    // Read after ControlColours has had the DC, so that a text colour set there is the one used
    // for the items.
    const COLORREF text = GetTextColor(dc);
    std::vector<HTREEITEM> rows = Rows(*s);
    Frame f = FrameOf(tree, *s, static_cast<int>(rows.size()));
    // WM_SIZE only asks for a repaint, so a top that is too large for a grown window is put right
    // here.
    ClampTop(*s, f);
    // The whole client area is filled, because WM_ERASEBKGND leaves the background to this
    // function.
    FillRect(dc, &f.client, background);
    HGDIOBJ oldFont = s->font != nullptr ? SelectObject(dc, s->font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    const DWORD style = StyleOf(tree);
    const bool focused = GetFocus() == tree;
    const bool enabled = IsWindowEnabled(tree) != FALSE;
    for (int row = s->top; row < static_cast<int>(rows.size()); ++row) {
        RECT r = RowRect(*s, f, row);
        // Tests the row's top edge, so a row cut off by the bottom is still drawn.
        if (r.top >= f.client.bottom) break;
        HTREEITEM item = rows[static_cast<size_t>(row)];
        Node* node = NodeOf(*s, item);
        DrawLines(tree, *s, f, dc, row, item);
        if (ShowsButton(tree, *s, item)) DrawButton(dc, JointOf(tree, *s, f, row, item), IsExpanded(*node), background);
        RECT label = TextRect(tree, *s, f, row, item);
        // A drop target looks like the selection without being it; the focus rectangle below goes
        // to the caret alone.
        const bool selected = item == s->caret || (node->state & TVIS_DROPHILITED);
        COLORREF colour = enabled && !(node->state & TVIS_CUT) ? text : GetSysColor(COLOR_GRAYTEXT);
        // The highlight needs the focus. Without it a selected item gets the button face colour
        // under TVS_SHOWSELALWAYS, and otherwise looks like any other.
        if (selected && focused && enabled) {
            FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
            colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (selected && (style & TVS_SHOWSELALWAYS)) {
            FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
        }
        SetTextColor(dc, colour);
        RECT inner{label.left + kTreeTextPadding, label.top, label.right, label.bottom};
        std::u16string copy = node->text;
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
        DrawTextW(dc, copy.data(), static_cast<int>(copy.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (item == s->caret && focused) DrawFocusRect(dc, &label);
    }
    // Comes after the rows, so that it covers labels running past rowsRight.
    if (f.scroll) DrawBar(dc, *s, f);
    // The font is not the tree's own and must not stay selected in the DC.
    if (oldFont != nullptr) SelectObject(dc, oldFont);
    EndPaint(tree, &paint);
}

// ---- Input -----------------------------------------------------------------------------
void PressLeft(HWND tree, LPARAM lParam, bool doubleClick) {
    // Moving the focus runs other handlers, so the state is fetched only afterwards.
    if (GetFocus() != tree) SetFocus(tree);
    TreeState* s = StateOf(tree);
    if (s == nullptr) return;
    POINT point = MessagePoint(lParam);
    std::vector<HTREEITEM> rows = Rows(*s);
    Frame f = FrameOf(tree, *s, static_cast<int>(rows.size()));
    // Tested before the items, since HitItem would report a point on the bar merely as right of
    // the rows.
    if (f.scroll && point.x >= f.rowsRight) {
        ClickBar(tree, *s, f, point);
        return;
    }
    UINT flags = 0;
    HTREEITEM item = HitItem(tree, *s, point, flags);
    if (item == nullptr) return;
    if (flags == TVHT_ONITEMBUTTON) {
        Expand(tree, item, TVE_TOGGLE, true, TVC_BYMOUSE);
        return;
    }
    // A press in the indent or to the right of the label leaves the selection alone.
    if (flags & TVHT_ONITEM) Select(tree, item, TVC_BYMOUSE);
    // The first press of the double click has usually selected the item, so Select returns at once
    // and only the toggle is seen. Expand looks the item up itself, in case a handler deleted it.
    if (doubleClick && (flags & TVHT_ONITEM)) Expand(tree, item, TVE_TOGGLE, true, TVC_BYMOUSE);
}

// Stops at the ends: row 8 of 10 with a step of 6 gives row 9. With no selection, or one that is
// not on a row, the answer is the first row.
HTREEITEM Neighbour(TreeState& s, HTREEITEM from, int step) {
    std::vector<HTREEITEM> rows = Rows(s);
    if (rows.empty()) return nullptr;
    int row = RowOf(rows, from);
    if (row < 0) return rows.front();
    row = std::clamp(row + step, 0, static_cast<int>(rows.size()) - 1);
    return rows[static_cast<size_t>(row)];
}

void KeyDown(HWND tree, WPARAM key) {
    TreeState* s = StateOf(tree);
    std::vector<HTREEITEM> rows = Rows(*s);
    // Makes front() and back() below valid.
    if (rows.empty()) return;
    HTREEITEM caret = s->caret;
    // May be null. The pointer is used only before the one Select or Expand of each key, whose
    // handlers might delete the node.
    Node* node = NodeOf(*s, caret);
    const int page = FrameOf(tree, *s, static_cast<int>(rows.size())).perPage;
    switch (key) {
    case VK_UP: Select(tree, Neighbour(*s, caret, -1), TVC_BYKEYBOARD); break;
    case VK_DOWN: Select(tree, Neighbour(*s, caret, caret != nullptr ? 1 : 0), TVC_BYKEYBOARD); break;
    case VK_PRIOR: Select(tree, Neighbour(*s, caret, -page), TVC_BYKEYBOARD); break;
    case VK_NEXT: Select(tree, Neighbour(*s, caret, page), TVC_BYKEYBOARD); break;
    case VK_HOME: Select(tree, rows.front(), TVC_BYKEYBOARD); break;
    case VK_END: Select(tree, rows.back(), TVC_BYKEYBOARD); break;
    // The first press closes an open item; once it is closed, the next goes to its parent.
    case VK_LEFT:
        if (node == nullptr) break;
        if (IsExpanded(*node) && HasChildren(*node)) Expand(tree, caret, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
        else if (node->parent != nullptr) Select(tree, node->parent, TVC_BYKEYBOARD);
        break;
    // The mirror of VK_LEFT: open first, then go to the first child. An open item whose children
    // were only announced through childrenFlag has none to go to.
    case VK_RIGHT:
        if (node == nullptr || !HasChildren(*node)) break;
        if (!IsExpanded(*node)) Expand(tree, caret, TVE_EXPAND, true, TVC_BYKEYBOARD);
        else if (!node->children.empty()) Select(tree, node->children.front(), TVC_BYKEYBOARD);
        break;
    case VK_ADD:
        if (node != nullptr) Expand(tree, caret, TVE_EXPAND, true, TVC_BYKEYBOARD);
        break;
    case VK_SUBTRACT:
        if (node != nullptr) Expand(tree, caret, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
        break;
    default:
        break;
    }
}

// By the protocol of TVM_GETITEMRECT the caller passes the item's handle in the first bytes of the
// rectangle that receives the answer. An item under a collapsed parent fails; one scrolled out of
// view succeeds, with coordinates outside the client area.
LRESULT GetItemRect(HWND tree, TreeState& s, BOOL textOnly, RECT* rect) {
    if (rect == nullptr) return FALSE;
    HTREEITEM item = nullptr;
    // Copied out before the rectangle is overwritten, and as bytes, since a RECT is not an object
    // of the handle's type.
    std::memcpy(&item, rect, sizeof(item));
    std::vector<HTREEITEM> rows = Rows(s);
    int row = RowOf(rows, item);
    if (row < 0) return FALSE;
    Frame f = FrameOf(tree, s, static_cast<int>(rows.size()));
    *rect = textOnly ? TextRect(tree, s, f, row, item) : RowRect(s, f, row);
    return TRUE;
}

LRESULT TreeProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Attached first, so that the messages following creation find it.
        AttachControlState(tree, new TreeState);
        return DefWindowProcW(tree, message, wParam, lParam);
    }
    TreeState* s = StateOf(tree);
    if (message == WM_NCDESTROY) {
        DeleteControlState<TreeState>(tree);
        return 0;
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE.
    if (s == nullptr) return DefWindowProcW(tree, message, wParam, lParam);
    // Just a cast at this point; it means something only for messages that carry a handle in
    // lParam.
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case WM_DESTROY:
        // Done here and not in WM_NCDESTROY, while the state is still attached, so that the parent
        // gets TVN_DELETEITEMW for each item.
        DeleteItems(tree, TVI_ROOT);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) Redraw(tree);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
        // Keeps a dialog from taking the arrow keys and characters for its own navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
        PaintTree(tree);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills everything
    // All of these change how the rows look: the highlight follows the focus, the text colour the
    // enabled state, the bar the size.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
        Redraw(tree);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        PressLeft(tree, lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEWHEEL:
        // Turning the wheel away from the user is positive and moves up, hence the minus: a delta
        // of 120 gives -1 step and -240 gives 2, each of kTreeWheelRows rows.
        ScrollBy(tree, -static_cast<SHORT>(HIWORD(wParam)) / 120 * kTreeWheelRows);
        return 0;
    case WM_KEYDOWN:
        KeyDown(tree, wParam);
        return 0;
    case WM_CHAR:
        // The keypad's plus arrives as VK_ADD and, once translated, as this character too. If the
        // first already opened the item, Expand returns here before notifying.
        if ((wParam == u'+' || wParam == u'-') && s->caret != nullptr)
            Expand(tree, s->caret, wParam == u'+' ? TVE_EXPAND : TVE_COLLAPSE, true, TVC_BYKEYBOARD);
        return 0;
    case TVM_INSERTITEMW: {
        const auto* insert = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
        return insert != nullptr ? reinterpret_cast<LRESULT>(Insert(tree, *s, *insert)) : 0;
    }
    case TVM_DELETEITEM:
        return DeleteItems(tree, item) ? TRUE : FALSE;
    case TVM_EXPAND:
        // The program's own request sends no expansion notifications, though a selection moved by
        // the collapse is still announced.
        return Expand(tree, item, static_cast<UINT>(wParam), false, TVC_UNKNOWN) ? TRUE : FALSE;
    case TVM_GETITEMRECT:
        return GetItemRect(tree, *s, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT:
        // Counts all items, collapsed ones included.
        return static_cast<LRESULT>(s->nodes.size());
    case TVM_GETINDENT:
        return s->indent;
    case TVM_SETINDENT:
        s->indent = std::max(static_cast<int>(wParam), kTreeMinIndent);
        Redraw(tree);
        return 0;
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(NextItem(*s, static_cast<UINT>(wParam), item));
    case TVM_SELECTITEM:
        if (wParam == TVGN_CARET) return Select(tree, item, TVC_UNKNOWN) ? TRUE : FALSE;
        if (wParam == TVGN_FIRSTVISIBLE) {
            if (NodeOf(*s, item) == nullptr) return FALSE;
            // Opens the parents so that the item has a row to scroll to.
            EnsureShown(tree, *s, item);
            std::vector<HTREEITEM> rows = Rows(*s);
            s->top = RowOf(rows, item);
            // An item near the end cannot come first: with 10 rows and 6 per page, row 8 gives a
            // top of 4.
            ClampTop(*s, FrameOf(tree, *s, static_cast<int>(rows.size())));
            Redraw(tree);
            return TRUE;
        }
        return FALSE;
    case TVM_GETVISIBLECOUNT: {
        std::vector<HTREEITEM> rows = Rows(*s);
        // How many rows fit, even if the tree has fewer.
        return FrameOf(tree, *s, static_cast<int>(rows.size())).perPage;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (info == nullptr) return 0;
        info->hItem = HitItem(tree, *s, info->pt, info->flags);
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE:
        if (NodeOf(*s, item) == nullptr) return FALSE;
        EnsureShown(tree, *s, item);
        Redraw(tree);
        return TRUE;
    case TVM_GETITEMHEIGHT:
        return ItemHeight(*s);
    case TVM_GETITEMSTATE: {
        Node* node = NodeOf(*s, reinterpret_cast<HTREEITEM>(wParam));
        return node != nullptr ? static_cast<LRESULT>(node->state & static_cast<UINT>(lParam)) : 0;
    }
    case TVM_GETITEMW: {
        auto* out = reinterpret_cast<TVITEMW*>(lParam);
        Node* node = out != nullptr ? NodeOf(*s, out->hItem) : nullptr;
        if (node == nullptr) return FALSE;
        if (out->mask & TVIF_TEXT) CopyItemText(node->text, out->pszText, out->cchTextMax);
        if (out->mask & TVIF_PARAM) out->lParam = node->param;
        if (out->mask & TVIF_STATE) out->state = node->state & out->stateMask;
        // Worked out rather than copied from childrenFlag, so inserted children count although the
        // flag is 0.
        if (out->mask & TVIF_CHILDREN) out->cChildren = HasChildren(*node) ? 1 : 0;
        if (out->mask & TVIF_IMAGE) out->iImage = node->image;
        if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = node->selectedImage;
        return TRUE;
    }
    case TVM_SETITEMW: {
        const auto* in = reinterpret_cast<const TVITEMW*>(lParam);
        Node* node = in != nullptr ? NodeOf(*s, in->hItem) : nullptr;
        if (node == nullptr) return FALSE;
        ApplyItem(*node, *in);
        // The new state may open or close the item, which changes the number of rows.
        std::vector<HTREEITEM> rows = Rows(*s);
        ClampTop(*s, FrameOf(tree, *s, static_cast<int>(rows.size())));
        Redraw(tree);
        return TRUE;
    }
    default:
        return DefWindowProcW(tree, message, wParam, lParam);
    }
}

// Without CS_DBLCLKS the second press would come as another WM_LBUTTONDOWN, and PressLeft would
// never see a double click.
const ControlClassRegistrar g_treeRegistrar(WC_TREEVIEWW, TreeProc, CS_DBLCLKS);

bool IsTree(HWND window) {
    return HasClassName(window, WC_TREEVIEWW);
}

constexpr DWORD kScrollWait = 5000;

}  // namespace
}  // namespace kqplatform::wm::trees

namespace kqplatform::wm {

// Works from outside, through messages and clicks, without touching TreeState. The index counts
// expanded rows from 0; one past the last row gives FALSE.
BOOL ChooseTreeItem(HWND tree, int index) {
    if (!IsWindow(tree) || !trees::IsTree(tree) || index < 0) return FALSE;
    auto next = [tree](UINT code, HTREEITEM from) {
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
    };
    HTREEITEM item = next(TVGN_ROOT, nullptr);
    for (int i = 0; i < index && item != nullptr; ++i) item = next(TVGN_NEXTVISIBLE, item);
    if (item == nullptr) return FALSE;
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const int count = static_cast<int>(SendMessageW(tree, TVM_GETCOUNT, 0, 0));
    // Each attempt scrolls by one row and there are no more rows than items, so the count bounds
    // the loop should scrolling bring no progress.
    for (int attempt = 0; attempt <= count; ++attempt) {
        RECT rect{};
        // The handle goes in through the rectangle, as GetItemRect expects.
        std::memcpy(&rect, &item, sizeof(item));
        if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) return FALSE;
        RECT client{};
        GetClientRect(tree, &client);
        // The row must be in view in full before it is clicked.
        if (rect.top >= 0 && rect.bottom <= client.bottom) {
            RECT row{};
            std::memcpy(&row, &item, sizeof(item));
            SendMessageW(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row));
            // The label is cut at the row's right edge, or the middle of a long one could lie on
            // the scroll bar. A label from 40 to 300 in a row ending at 183 is clicked at x = 111.
            POINT centre{(rect.left + std::min(rect.right, row.right)) / 2, (rect.top + rect.bottom) / 2};
            return PlatformClick(tree, &centre);
        }
        // One row at a time through the scroll bar's arrows.
        POINT arrow{client.right - bar / 2, rect.top < 0 ? bar / 2 : client.bottom - bar / 2};
        // Waits until the click has been handled, so that the next attempt reads the position
        // after the scroll.
        if (!PlatformClick(tree, &arrow) || !PlatformWaitForIdle(tree, trees::kScrollWait)) return FALSE;
    }
    return FALSE;
}

}  // namespace kqplatform::wm
