// The list view control in report view: columns, items with sub-item texts,
// images, item values and state, notifications, the header window;
// painted by ListViewPaint.cpp from the layout of ListViewLayout.cpp.
#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>
#include "platform/src/controls/ListViewLayout.h"
#include "platform/src/controls/ListViewPaint.h"
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/src/controls/ItemText.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListView.h"
#include "platform/gdi/WinPaint.h"
#include "platform/system/WinString.h"

namespace kqplatform::wm::listview {
namespace {

// A null pointer gives an empty string, so callers can pass the pszText of an item or column
// structure on without a check of their own.
std::u16string Text(LPCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// The range check behind the item lookups here. An index has to be checked again after the parent
// was notified, since a handler may have deleted items.
bool ValidItem(const ListState& s, int item) { return item >= 0 && item < static_cast<int>(s.items.size()); }

// Changes one item's state with the notifications; the parent may change
// the list while it is told, so nothing is held across them.
bool ChangeState(HWND list, int item, UINT state, UINT mask) {
    // False means there is no such item or the parent refused; a state that is already as asked
    // counts as success and sends nothing.
    ListState* s = StateOf(list);
    if (s == nullptr || !ValidItem(*s, item)) return false;
    UINT old = s->items[static_cast<size_t>(item)].state;
    // Bits outside mask keep their old value. With old 1 (focused), state 2 (selected) and mask 3
    // the result is 2: the focus goes and the selection comes. With mask 2 it would be 3.
    UINT now = (old & ~mask) | (state & mask);
    if (now == old) return true;
    NMLISTVIEW change{};
    change.iItem = item;
    change.uOldState = old;
    change.uNewState = now;
    change.uChanged = LVIF_STATE;
    change.lParam = s->items[static_cast<size_t>(item)].param;
    // A nonzero answer to LVN_ITEMCHANGING vetoes the change, so this has to go out before the
    // state is written.
    if (NotifyParent(list, change.hdr, LVN_ITEMCHANGING) != 0) return false;
    // The handler may have destroyed the window or removed items: the state pointer and the index
    // are looked up afresh before the write, or it could land in freed memory.
    s = StateOf(list);
    if (s == nullptr || !ValidItem(*s, item)) return false;
    s->items[static_cast<size_t>(item)].state = now;
    NotifyParent(list, change.hdr, LVN_ITEMCHANGED);
    return true;
}

// The entry for state changes that keep the focus on a single item, and the selection too with
// LVS_SINGLESEL. It works out which items must give something up and leaves the writes and
// notifications to ChangeState.
bool SetState(HWND list, int item, UINT state, UINT mask) {
    ListState* s = StateOf(list);
    if (s == nullptr) return false;
    // Index -1 addresses the whole list. The answer is TRUE even when the parent refuses some of
    // the changes, and the step that takes the focus from other items is skipped.
    if (item == -1) {
        for (int i = 0; s != nullptr && i < static_cast<int>(s->items.size()); ++i) {
            ChangeState(list, i, state, mask);
            // Looked up again on each round because ChangeState notifies the parent; the loop ends
            // when the window is gone, and the size is read anew in case the list shrank.
            s = StateOf(list);
        }
        return true;
    }
    if (!ValidItem(*s, item)) return false;
    // Without LVS_SINGLESEL, selecting an item by message leaves other selected items as they are;
    // just the focus moves.
    bool single = (GetWindowLongPtrW(list, GWL_STYLE) & LVS_SINGLESEL) != 0;
    // The focus, and with a single selection the selection, leave the other items first.
    UINT taken = ((mask & state & LVIS_FOCUSED) ? LVIS_FOCUSED : 0u) |
                 ((single && (mask & state & LVIS_SELECTED)) ? LVIS_SELECTED : 0u);
    // When bits are cleared, or set outside mask, taken stays 0 and no other item is touched.
    // Setting the focus on item 4 while item 1 has it sends the notifications for item 1 first,
    // then those for item 4.
    if (taken != 0) {
        for (int i = 0; s != nullptr && i < static_cast<int>(s->items.size()); ++i) {
            if (i != item && (s->items[static_cast<size_t>(i)].state & taken)) ChangeState(list, i, 0, taken);
            s = StateOf(list);
        }
    }
    return ChangeState(list, item, state, mask);
}

// Measures the widest text in the column, then adds what stands before the label and the margin.
// With no items and useHeader false the result is 0. The column index must be valid;
// SetColumnWidth checks it.
int AutoWidth(HWND list, const ListState& s, int column, bool useHeader) {
    const Column& c = s.columns[static_cast<size_t>(column)];
    int width = 0;
    for (const Item& item : s.items) {
        auto text = item.texts.find(c.subItem);
        width = std::max(width, TextWidth(s, text != item.texts.end() ? text->second : std::u16string()));
    }
    // In the first column the label starts after the check box and the icon. Taking the distance
    // from the column's left edge to the label's includes both, and scrolling cancels out because
    // both edges move with it.
    if (column == 0 && !s.items.empty()) {
        Layout layout(list, s);
        width += layout.ItemRect(0, LVIR_LABEL).left - layout.ColumnLeft(0);
    }
    if (!s.items.empty()) width += kTextMargin;
    if (useHeader) width = std::max(width, TextWidth(s, c.text) + kTextMargin);
    return width;
}

// Handles plain widths as well as the two LVSCW values, which are negative and so must be tested
// before the check that rejects negative widths. LVM_SETCOLUMNW comes through here too, so both
// messages follow the same rules.
LRESULT SetColumnWidth(HWND list, ListState& s, int column, int width) {
    if (column < 0 || column >= static_cast<int>(s.columns.size())) return FALSE;
    if (width == LVSCW_AUTOSIZE) {
        width = AutoWidth(list, s, column, false);
    } else if (width == LVSCW_AUTOSIZE_USEHEADER) {
        width = AutoWidth(list, s, column, true);
        // The last column also takes the rest of the rows' width.
        if (column + 1 == static_cast<int>(s.columns.size())) {
            Layout layout(list, s);
            // Adding scrollX back gives the column's left edge as if the list were not scrolled.
            // With a view ending at 300 and 180 pixels of columns before this one, the width
            // becomes at least 120; a wider text or header keeps its own width.
            width = std::max<int>(width, layout.View().right - (layout.ColumnLeft(column) + s.scrollX));
        }
    } else if (width < 0) {
        return FALSE;
    }
    s.columns[static_cast<size_t>(column)].width = width;
    return TRUE;
}

// Adds a row without telling the parent and returns the index it really got, or -1. Sub-items
// can't be inserted: their texts are set later on the existing row.
int InsertItem(ListState& s, const LVITEMW& item) {
    if (item.iSubItem != 0 || item.iItem < 0) return -1;
    Item entry;
    if (item.mask & LVIF_TEXT) entry.texts[0] = Text(item.pszText);
    if (item.mask & LVIF_IMAGE) entry.image = item.iImage;
    if (item.mask & LVIF_PARAM) entry.param = item.lParam;
    if (item.mask & LVIF_STATE) entry.state = item.state & item.stateMask;
    if (item.mask & LVIF_INDENT) entry.indent = item.iIndent;
    // With check boxes on, an item needs a state image or it would have no box state: image 1 is
    // unchecked, 2 is checked. A state image given by the caller is kept.
    if ((s.exStyle & LVS_EX_CHECKBOXES) && (entry.state & LVIS_STATEIMAGEMASK) == 0)
        entry.state |= INDEXTOSTATEIMAGEMASK(1);
    // An index past the end appends: asking for 1000 in a list of 3 items gives index 3.
    int index = std::min(item.iItem, static_cast<int>(s.items.size()));
    s.items.insert(s.items.begin() + index, std::move(entry));
    // The selection mark follows its item. With the mark on 3, an insertion at 1 moves it to 4; an
    // insertion at 4 leaves it. A mark of -1 stays, because index is at least 0.
    if (s.mark >= index) ++s.mark;
    return index;
}

// Fills in just the fields named in mask. A sub-item without a stored text reads as empty, while
// the item value, state and indent belong to the row and are returned whatever iSubItem says.
LRESULT GetItem(const ListState& s, LVITEMW* item) {
    if (item == nullptr || !ValidItem(s, item->iItem)) return FALSE;
    const Item& entry = s.items[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) {
        auto text = entry.texts.find(item->iSubItem);
        CopyItemText(text != entry.texts.end() ? text->second : std::u16string(), item->pszText, item->cchTextMax);
    }
    if (item->mask & LVIF_IMAGE) item->iImage = item->iSubItem == 0 ? entry.image : 0;
    if (item->mask & LVIF_PARAM) item->lParam = entry.param;
    if (item->mask & LVIF_STATE) item->state = entry.state & item->stateMask;
    if (item->mask & LVIF_INDENT) item->iIndent = entry.indent;
    return TRUE;
}

// Writes the fields named in mask. For a sub-item the text is the one thing stored; the other
// fields are ignored there.
LRESULT SetItem(HWND list, const LVITEMW* item) {
    ListState* s = StateOf(list);
    if (item == nullptr || !ValidItem(*s, item->iItem)) return FALSE;
    // A sub-item needs a column that shows it, found by the column's subItem number and not by its
    // position. Sub-item 0 is accepted even in a list without columns.
    if (item->iSubItem != 0 && (item->iSubItem < 0 || Layout(list, *s).ColumnOfSubItem(item->iSubItem) < 0))
        return FALSE;
    Item& entry = s->items[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) entry.texts[item->iSubItem] = Text(item->pszText);
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE) entry.image = item->iImage;
        if (item->mask & LVIF_PARAM) entry.param = item->lParam;
        if (item->mask & LVIF_INDENT) entry.indent = item->iIndent;
        // The state goes last, because SetState notifies the parent and entry may be dangling
        // afterwards. If the parent refuses, the result is FALSE although the text, image and
        // value are already stored.
        if (item->mask & LVIF_STATE) return SetState(list, item->iItem, item->state, item->stateMask) ? TRUE : FALSE;
    }
    return TRUE;
}

// Searches after start, so passing the last hit finds the next one; a negative start begins at
// item 0. With both flags set an item has to match both. The text comparison covers the whole
// first-column text and ignores case.
LRESULT FindItem(const ListState& s, int start, const LVFINDINFOW* find) {
    if (find == nullptr) return -1;
    for (int i = start < 0 ? 0 : start + 1; i < static_cast<int>(s.items.size()); ++i) {
        const Item& item = s.items[static_cast<size_t>(i)];
        if ((find->flags & LVFI_PARAM) && item.param != find->lParam) continue;
        if (find->flags & LVFI_STRING) {
            auto text = item.texts.find(0);
            if (text == item.texts.end() || find->psz == nullptr || _wcsicmp(text->second.c_str(), find->psz) != 0)
                continue;
        }
        return i;
    }
    return -1;
}

// The search starts after start, as in FindItem. Each requested flag must be set on the item; with
// neither flag wanted is 0 and the next item of any state is returned, which lets callers walk the
// list.
LRESULT NextItem(const ListState& s, int start, UINT flags) {
    UINT wanted = ((flags & LVNI_FOCUSED) ? LVIS_FOCUSED : 0u) | ((flags & LVNI_SELECTED) ? LVIS_SELECTED : 0u);
    for (int i = start < 0 ? 0 : start + 1; i < static_cast<int>(s.items.size()); ++i)
        if ((s.items[static_cast<size_t>(i)].state & wanted) == wanted) return i;
    return -1;
}

// Sorts indices first and moves the items afterwards. The order is stable, so items that compare
// equal stay in their old sequence.
LRESULT Sort(HWND list, LPARAM parameter, PFNLVCOMPARE compare) {
    ListState* s = StateOf(list);
    if (compare == nullptr) return FALSE;
    // The comparison may read the list (by item value): the items stay in
    // place until the order is known.
    std::vector<LPARAM> params;
    for (const Item& item : s->items) params.push_back(item.param);
    std::vector<size_t> order(params.size());
    std::iota(order.begin(), order.end(), 0);
    // The comparison gets copies of the item values, so it doesn't depend on the item vector
    // staying put. Values 30, 10, 20 in ascending order give the indices 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return compare(params[a], params[b], parameter) < 0; });
    s = StateOf(list);
    // The comparison is the caller's code and may have changed the list. With another number of
    // items the indices no longer fit, so the list is left as it is.
    if (s == nullptr || s->items.size() != order.size()) return FALSE;
    std::vector<Item> sorted;
    int mark = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        // order[i] is the old index of the item now at i, so the mark goes along with its item.
        // With the order 1, 2, 0 a mark on 0 ends up on 2.
        if (static_cast<int>(order[i]) == s->mark) mark = static_cast<int>(i);
        sorted.push_back(std::move(s->items[order[i]]));
    }
    s->items = std::move(sorted);
    s->mark = mark;
    return TRUE;
}

// Moves the top row no further than needed. With 5 rows to a page and top 0, item 7 gives top 3,
// so rows 3 to 7 show; an item above the top becomes the top row itself. The caller has checked
// the index.
void EnsureVisible(HWND list, ListState& s, int item, bool partialOk) {
    Layout layout(list, s);
    int perPage = layout.PerPage();
    int room = layout.View().bottom - layout.View().top;
    if (item < s.top) {
        s.top = item;
    } else if (item >= s.top + perPage) {
        // The row right after the full page shows in part if the view's height leaves a remainder.
        // With partialOk that is enough and nothing moves.
        bool partlyShown = partialOk && item == s.top + perPage && room % layout.RowHeight() != 0;
        if (!partlyShown) s.top = item - perPage + 1;
    }
    s.top = std::clamp(s.top, 0, layout.MaxTop());
}

// dx is in pixels and dy is too, but the list scrolls vertically by whole rows: with rows 18
// pixels high, a dy of 40 moves 2 rows and a dy of 17 none. Both positions are clamped, so large
// values stop at the ends.
void Scroll(HWND list, ListState& s, int dx, int dy) {
    Layout layout(list, s);
    int width = layout.View().right - layout.View().left;
    s.scrollX = std::clamp(s.scrollX + dx, 0, std::max(0, layout.TotalWidth() - width));
    s.top = std::clamp(s.top + dy / layout.RowHeight(), 0, layout.MaxTop());
}

// A click on the vertical scroll bar: a row for an arrow, a page beside the thumb.
void ClickScrollBar(HWND list, ListState& s, ScrollPart part) {
    Layout layout(list, s);
    int rows = 0;
    switch (part) {
    case ScrollPart::kUpArrow: rows = -1; break;
    case ScrollPart::kDownArrow: rows = 1; break;
    case ScrollPart::kPageUp: rows = -layout.PerPage(); break;
    case ScrollPart::kPageDown: rows = layout.PerPage(); break;
    default: return;
    }
    // Clamping stops a page step at the first or last page. Clicks on the thumb have already
    // returned, as there is no dragging.
    s.top = std::clamp(s.top + rows, 0, layout.MaxTop());
}

// A click on a column's header: LVN_COLUMNCLICK with the column in iSubItem
// (the header acts as a button unless LVS_NOSORTHEADER); nothing else. True
// when the point is on the header.
bool ClickHeader(HWND list, const ListState& s, POINT point) {
    const Layout layout(list, s);
    if (!RectContains(layout.Header(), point)) return false;
    if (GetWindowLongW(list, GWL_STYLE) & LVS_NOSORTHEADER) return true;
    for (size_t c = 0; c < s.columns.size(); ++c) {
        const int left = layout.ColumnLeft(static_cast<int>(c));
        // ColumnLeft takes the horizontal scrolling into account, so the comparison is in client
        // coordinates like point. The right edge belongs to the next column.
        if (point.x < left || point.x >= left + s.columns[c].width) continue;
        NMLISTVIEW column{};
        column.iItem = -1;
        column.iSubItem = static_cast<int>(c);
        column.ptAction = point;
        // The handler often sorts the list and may even destroy it, so neither s nor layout is
        // used after this call.
        NotifyParent(list, column.hdr, LVN_COLUMNCLICK);
        break;
    }
    return true;
}

// Runs through the areas in a fixed order: scroll bar, header, then the rows. The first two end
// the click, so the parent gets no NM_CLICK for them.
void Click(HWND list, LPARAM lParam, bool doubleClick) {
    // A click takes the focus, as on Windows, before anything is told.
    if (GetFocus() != list) SetFocus(list);
    // SetFocus sends messages that may run the parent's code, so the state is fetched after it and
    // not before.
    ListState* s = StateOf(list);
    if (s == nullptr) return;
    POINT point = MessagePoint(lParam);
    ScrollPart part = Layout(list, *s).ScrollPartAt(point);
    if (part != ScrollPart::kNone) {
        ClickScrollBar(list, *s, part);
        return;
    }
    if (ClickHeader(list, *s, point)) return;
    UINT flags = 0;
    int subItem = -1;
    int item = Layout(list, *s).HitTest(point, flags, subItem);
    if (item >= 0 && flags == LVHT_ONITEMSTATEICON) {
        // The state image number sits in bits 12 to 15. Image 2 turns to 1 and other values to 2.
        // A click on the box changes neither selection nor focus.
        UINT image = (s->items[static_cast<size_t>(item)].state & LVIS_STATEIMAGEMASK) >> 12;
        SetState(list, item, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
    } else if (item >= 0) {
        // A plain click leaves one item selected, also in a list that allows several. The others
        // are deselected first, and since that notifies the parent the state is fetched again on
        // each round.
        for (int i = 0; (s = StateOf(list)) != nullptr && i < static_cast<int>(s->items.size()); ++i)
            if (i != item) ChangeState(list, i, 0, LVIS_SELECTED);
        SetState(list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The mark is set last and after another lookup, because the notifications sent by
        // SetState may have destroyed the list.
        if ((s = StateOf(list)) != nullptr) s->mark = item;
    }
    // Sent for a click on empty space too, with iItem -1 and the selection unchanged. The state
    // changes come before it, so the parent finds the new selection when it handles NM_CLICK.
    NMITEMACTIVATE activate{};
    activate.iItem = item;
    activate.iSubItem = item >= 0 ? std::max(subItem, 0) : 0;
    activate.ptAction = point;
    NotifyParent(list, activate.hdr, NM_CLICK);
    // A double click brings NM_CLICK and then NM_DBLCLK, both with the same item and point.
    if (doubleClick) NotifyParent(list, activate.hdr, NM_DBLCLK);
}

// Messages after which the list looks different.
bool Repaints(UINT message) {
    switch (message) {
    case WM_SETFONT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_STYLECHANGED:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case LVM_SETIMAGELIST:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_ENSUREVISIBLE:
    case LVM_SCROLL:
    case LVM_UPDATE:
    case LVM_INSERTCOLUMNW:
    case LVM_DELETECOLUMN:
    case LVM_SETCOLUMNW:
    case LVM_SETCOLUMNWIDTH:
    case LVM_SETITEMSTATE:
    case LVM_SORTITEMS:
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
    case LVM_SETITEMW:
    case LVM_INSERTITEMW:
    case LVM_SETITEMTEXTW:
        return true;
    default:
        return false;
    }
}

// The header window: made on the first LVM_GETHEADER over the layout's
// header area (none with LVS_NOCOLUMNHEADER: 0 pixels high), moved there
// again whenever the list may have changed it.
void PlaceHeader(HWND list, const ListState& s) {
    if (s.header == nullptr || !IsWindow(s.header)) return;
    const RECT area = Layout(list, s).Header();
    const int width = std::max<int>(0, area.right - area.left), height = std::max<int>(0, area.bottom - area.top);
    RECT now{};
    GetWindowRect(s.header, &now);
    // Screen to client coordinates; the RECT is passed as two points. The layout's rectangles are
    // in client coordinates, so without this the comparison below would not hold.
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&now), 2);
    // Without a change SetWindowPos is skipped, which spares the header needless messages, as this
    // runs after many messages to the list.
    if (now.left == area.left && now.top == area.top && now.right - now.left == width && now.bottom - now.top == height)
        return;
    SetWindowPos(s.header, nullptr, area.left, area.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the existing header window while it is alive and makes another when it has been
// destroyed. Its handle is kept in the state, where PlaceHeader finds it; as a child window it
// goes away with the list.
HWND Header(HWND list, ListState& s) {
    if (s.header != nullptr && IsWindow(s.header)) return s.header;
    const RECT area = Layout(list, s).Header();
    s.header = CreateWindowExW(0, WC_HEADERW, u"", WS_CHILD | WS_VISIBLE, area.left, area.top,
                               std::max<int>(0, area.right - area.left), std::max<int>(0, area.bottom - area.top),
                               list, nullptr, nullptr, nullptr);
    return s.header;
}

// Carries out one message on the list's state and returns its result; repainting and moving the
// header are left to ListProc. Reads and simple edits are done here, whereas those that may notify
// the parent go through helpers that look the state up again.
LRESULT Handle(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The state is attached at WM_NCCREATE, so later messages find it; it belongs to the
        // window until WM_NCDESTROY deletes it.
        AttachControlState(list, new ListState);
        return DefWindowProcW(list, message, wParam, lParam);
    }
    ListState* s = StateOf(list);
    if (message == WM_NCDESTROY) {
        DeleteControlState<ListState>(list);
        return 0;
    }
    // Windows may send messages before WM_NCCREATE, such as WM_GETMINMAXINFO; there is no state
    // then and the default handling has to do.
    if (s == nullptr) return DefWindowProcW(list, message, wParam, lParam);
    // The cast through INT_PTR keeps the sign: an index of -1, meaning all items or a search from
    // the start, arrives as a huge WPARAM and becomes -1 again.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(list, &paint);
        if (dc != nullptr) PaintList(list, dc);
        // Called even without a device context, so that BeginPaint has its counterpart.
        EndPaint(list, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills every pixel
    case WM_SIZE:
        // With 12 items and top 7, growing from 5 to 8 rows a page lowers the last possible top to
        // 4; without the clamp blank rows would show at the end.
        s->top = std::clamp(s->top, 0, Layout(list, *s).MaxTop());  // a taller list shows more rows
        return DefWindowProcW(list, message, wParam, lParam);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Click(list, lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(Header(list, *s));
    case LVM_GETIMAGELIST:
        return wParam < 3 ? reinterpret_cast<LRESULT>(s->images[wParam]) : 0;
    case LVM_SETIMAGELIST: {
        if (wParam >= 3) return 0;
        // The previous image list goes back to the caller and is not destroyed here.
        HIMAGELIST old = s->images[wParam];
        s->images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(s->items.size());
    case LVM_DELETEITEM:
        if (!ValidItem(*s, index)) return FALSE;
        s->items.erase(s->items.begin() + index);
        // A mark on the deleted item is dropped and a mark behind it moves up by one, the reverse
        // of what InsertItem does.
        if (s->mark == index) s->mark = -1;
        else if (s->mark > index) --s->mark;
        // With fewer items the old top may lie beyond the last full page.
        s->top = std::clamp(s->top, 0, Layout(list, *s).MaxTop());
        return TRUE;
    case LVM_DELETEALLITEMS:
        s->items.clear();
        s->mark = -1;
        s->top = 0;
        return TRUE;
    case LVM_GETNEXTITEM:
        return NextItem(*s, index, static_cast<UINT>(lParam));
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || !ValidItem(*s, index)) return FALSE;
        *rect = Layout(list, *s).ItemRect(index, rect->left);
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || !ValidItem(*s, index)) return FALSE;
        RECT out{};
        // Here rect->top carries the sub-item number and rect->left the LVIR code. The result is
        // built in out, so the caller's structure stays unchanged on failure.
        if (!Layout(list, *s).SubItemRect(index, rect->top, rect->left, out)) return FALSE;
        *rect = out;
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (info == nullptr) return -1;
        info->iItem = Layout(list, *s).HitTest(info->pt, info->flags, info->iSubItem);
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        if (!ValidItem(*s, index)) return FALSE;
        EnsureVisible(list, *s, index, lParam != 0);
        return TRUE;
    case LVM_SCROLL:
        Scroll(list, *s, index, static_cast<int>(lParam));
        return TRUE;
    case LVM_GETTOPINDEX:
        return s->top;
    case LVM_GETCOUNTPERPAGE:
        return Layout(list, *s).PerPage();
    case LVM_UPDATE:
        // Changes nothing itself: the repaint comes from ListProc, which lists this message in
        // Repaints.
        return ValidItem(*s, index) ? TRUE : FALSE;
    case LVM_INSERTCOLUMNW: {
        const auto* column = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (column == nullptr || index < 0) return -1;
        Column entry;
        int at = std::min(index, static_cast<int>(s->columns.size()));
        // Without LVCF_SUBITEM the column shows the sub-item equal to its position at insertion.
        // That number stays with the column when others are inserted before it, so position and
        // sub-item may differ.
        entry.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : at;
        if (column->mask & LVCF_TEXT) entry.text = Text(column->pszText);
        if (column->mask & LVCF_WIDTH) entry.width = std::max(column->cx, 0);
        if (column->mask & LVCF_FMT) entry.fmt = column->fmt;
        s->columns.insert(s->columns.begin() + at, entry);
        return at;
    }
    case LVM_DELETECOLUMN: {
        if (index < 0 || index >= static_cast<int>(s->columns.size())) return FALSE;
        int subItem = s->columns[static_cast<size_t>(index)].subItem;
        s->columns.erase(s->columns.begin() + index);
        // The texts go with their column, or a column made later with the same sub-item number
        // would show them again. Sub-item 0 is the item's own text and is kept.
        if (subItem != 0)
            for (Item& item : s->items) item.texts.erase(subItem);
        return TRUE;
    }
    case LVM_GETCOLUMNW: {
        auto* column = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (column == nullptr || index < 0 || index >= static_cast<int>(s->columns.size())) return FALSE;
        const Column& entry = s->columns[static_cast<size_t>(index)];
        if (column->mask & LVCF_FMT) column->fmt = entry.fmt;
        if (column->mask & LVCF_WIDTH) column->cx = entry.width;
        if (column->mask & LVCF_TEXT) CopyItemText(entry.text, column->pszText, column->cchTextMax);
        if (column->mask & LVCF_SUBITEM) column->iSubItem = entry.subItem;
        return TRUE;
    }
    case LVM_SETCOLUMNW: {
        const auto* column = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (column == nullptr || index < 0 || index >= static_cast<int>(s->columns.size())) return FALSE;
        Column& entry = s->columns[static_cast<size_t>(index)];
        if (column->mask & LVCF_FMT) entry.fmt = column->fmt;
        if (column->mask & LVCF_TEXT) entry.text = Text(column->pszText);
        if (column->mask & LVCF_WIDTH) return SetColumnWidth(list, *s, index, column->cx);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        if (index < 0 || index >= static_cast<int>(s->columns.size())) return 0;
        return s->columns[static_cast<size_t>(index)].width;
    case LVM_SETCOLUMNWIDTH:
        // The width is taken as a signed 16-bit value, so that LVSCW_AUTOSIZE (-1) and
        // LVSCW_AUTOSIZE_USEHEADER (-2) arrive negative and not as 65535 and 65534.
        return SetColumnWidth(list, *s, index, static_cast<SHORT>(LOWORD(lParam)));
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (item == nullptr) return FALSE;
        return SetState(list, index, item->state, item->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
        return ValidItem(*s, index) ? static_cast<LRESULT>(s->items[static_cast<size_t>(index)].state &
                                                           static_cast<UINT>(lParam))
                                    : 0;
    case LVM_SORTITEMS:
        return Sort(list, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s->items.begin(), s->items.end(),
                             [](const Item& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = s->exStyle;
        // A mask of 0 replaces all the extended styles. Otherwise just the masked bits change:
        // with old 0x20, mask 4 and value 4 the result is 0x24.
        DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        s->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        bool boxes = (s->exStyle & LVS_EX_CHECKBOXES) != 0;
        // Switching check boxes on gives each item image 1, unchecked; switching them off removes
        // the images. Setting the style again while it is on keeps the checks. The states are
        // written directly, without notifications.
        if (boxes != ((old & LVS_EX_CHECKBOXES) != 0))
            for (Item& item : s->items) {
                item.state &= ~LVIS_STATEIMAGEMASK;
                if (boxes) item.state |= INDEXTOSTATEIMAGEMASK(1);
            }
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return s->exStyle;
    case LVM_APPROXIMATEVIEWRECT: {
        int count = index < 0 ? static_cast<int>(s->items.size()) : index;
        Layout layout(list, *s);
        RECT header = layout.Header();
        int height = (header.bottom - header.top) + count * layout.RowHeight();
        // The width is in the low word and the height in the high word, each cut to 16 bits. A
        // negative count stands for the present number of items.
        return MAKELONG(static_cast<WORD>(layout.TotalWidth()), static_cast<WORD>(height));
    }
    case LVM_GETSELECTIONMARK:
        return s->mark;
    case LVM_SETSELECTIONMARK: {
        int old = s->mark;
        int mark = static_cast<int>(lParam);
        // An index outside the list clears the mark, so it is either -1 or a valid item.
        s->mark = ValidItem(*s, mark) ? mark : -1;
        return old;
    }
    case LVM_GETITEMW:
        return GetItem(*s, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMW:
        return SetItem(list, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_INSERTITEMW: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        return item != nullptr ? InsertItem(*s, *item) : -1;
    }
    case LVM_FINDITEMW:
        return FindItem(*s, index, reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_GETSTRINGWIDTHW:
        return lParam != 0 ? TextWidth(*s, Text(reinterpret_cast<LPCWSTR>(lParam))) : 0;
    case LVM_GETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        if (item == nullptr || !ValidItem(*s, index) || item->pszText == nullptr || item->cchTextMax <= 0) return 0;
        const Item& entry = s->items[static_cast<size_t>(index)];
        auto text = entry.texts.find(item->iSubItem);
        CopyItemText(text != entry.texts.end() ? text->second : std::u16string(), item->pszText, item->cchTextMax);
        // The length of what was copied, so a text cut to fit cchTextMax counts with its shortened
        // length.
        return static_cast<LRESULT>(std::char_traits<char16_t>::length(item->pszText));
    }
    case LVM_SETITEMTEXTW: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (item == nullptr || !ValidItem(*s, index)) return FALSE;
        if (item->iSubItem != 0 && Layout(list, *s).ColumnOfSubItem(item->iSubItem) < 0) return FALSE;
        s->items[static_cast<size_t>(index)].texts[item->iSubItem] = Text(item->pszText);
        return TRUE;
    }
    default:
        return DefWindowProcW(list, message, wParam, lParam);
    }
}

LRESULT ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = Handle(list, message, wParam, lParam);
    // Looked up after Handle, since the message may have destroyed the list or its state; then
    // neither the header nor the window is touched.
    if (const ListState* s = StateOf(list)) {
        // WM_SIZE just moves the header. It needs no explicit repaint, because the class styles
        // CS_HREDRAW and CS_VREDRAW redraw the whole window on a change of size.
        if (Repaints(message) || message == WM_SIZE) PlaceHeader(list, *s);
        if (Repaints(message)) InvalidateRect(list, nullptr, TRUE);
    }
    return result;
}

const ControlClassRegistrar g_registrar(WC_LISTVIEWW, ListProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);

// The header window shows nothing of its own and is no target for the mouse.
LRESULT HeaderProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        // The mouse goes to the list underneath, where ClickHeader deals with the column headers.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint validate the window even though nothing is drawn; without them
        // Windows would go on sending WM_PAINT.
        BeginPaint(header, &paint);
        EndPaint(header, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(header, message, wParam, lParam);
    }
}

const ControlClassRegistrar g_headerRegistrar(WC_HEADERW, HeaderProc, 0);

bool Clickable(HWND list) { return IsWindow(list) && IsWindowEnabled(list) && IsWindowVisible(list); }

}  // namespace
}  // namespace kqplatform::wm::listview

// Plays a left click at a client point through the list's own message handling, so focus,
// selection and notifications come as for a user. The messages are sent, not posted: on return the
// parent has handled them. A hidden or disabled list gives FALSE.
BOOL PlatformClickListView(HWND list, POINT point) {
    if (!kqplatform::wm::listview::Clickable(list)) return FALSE;
    SendMessageW(list, WM_LBUTTONDOWN, 0x0001, MAKELPARAM(point.x, point.y));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    return TRUE;
}

BOOL PlatformClickListViewHeader(HWND list, int column) {
    using namespace kqplatform::wm::listview;
    if (!Clickable(list)) return FALSE;
    const ListState* s = StateOf(list);
    if (s == nullptr || column < 0 || column >= static_cast<int>(s->columns.size())) return FALSE;
    const Layout layout(list, *s);
    const RECT header = layout.Header();
    if (header.bottom <= header.top) return FALSE;
    // The middle of the column's header: a column starting at 100 and 80 wide is clicked at x 140.
    const POINT point{layout.ColumnLeft(column) + s->columns[static_cast<size_t>(column)].width / 2,
                      (header.top + header.bottom) / 2};
    // The middle may be scrolled out of sight or lie beyond the header area; then nothing is
    // clicked, even if part of the column shows.
    if (point.x < header.left || point.x >= header.right) return FALSE;
    return PlatformClickListView(list, point);
}

BOOL PlatformDoubleClickListView(HWND list, POINT point) {
    // The order Windows uses for a double click: down, up, double click, up. The parent thus gets
    // NM_CLICK twice and NM_DBLCLK once.
    if (!PlatformClickListView(list, point)) return FALSE;
    SendMessageW(list, WM_LBUTTONDBLCLK, 0x0001, MAKELPARAM(point.x, point.y));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    return TRUE;
}

// Brings the item's check box to the wanted state by clicking it, so the parent hears of it and
// may refuse. TRUE means that the box was already right or that the click was sent.
BOOL PlatformCheckListViewItem(HWND list, int item, BOOL check) {
    if (!kqplatform::wm::listview::Clickable(list)) return FALSE;
    if (!(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES)) return FALSE;
    UINT image = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK)) >> 12;
    // An invalid index also ends here, because LVM_GETITEMSTATE answers 0 for it.
    if (image == 0) return FALSE;
    // A click toggles the box, so one that is already right must not be clicked.
    if ((image == 2) == (check != FALSE)) return TRUE;
    // The row has to be in view, as HitTest finds no item outside it. FALSE asks for the whole
    // row, not just a part.
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
    RECT icon{LVIR_ICON, 0, 0, 0};
    if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&icon))) return FALSE;
    // The icon area starts where the check box slot ends, so a point 8 pixels to its left is aimed
    // at the box, also when the list has no icons.
    POINT box{icon.left - 8, (icon.top + icon.bottom) / 2};
    SendMessageW(list, WM_LBUTTONDOWN, 0x0001, MAKELPARAM(box.x, box.y));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    return TRUE;
}
