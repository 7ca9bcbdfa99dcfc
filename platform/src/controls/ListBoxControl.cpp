// The list box control ("ListBox") and the dropped list of the combo box
// ("ComboLBox"): items, selection, scrolling, painting and owner drawing,
// the mouse and the keys.
#include "platform/src/controls/ListBoxControl.h"
#include <algorithm>
#include <string>
#include <vector>
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/controls/ControlPaint.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/system/WinString.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm::listbox {
namespace {

constexpr int kWheelLines = 3;   // lines a wheel notch scrolls
constexpr int kTextIndent = 2;   // left margin of an item's text
constexpr int kMinThumb = 8;     // the scroll thumb's least length
// The ceiling on both ways in which an owner or a program sets a height: MeasureItem cuts a larger
// answer down to it, while LB_SETITEMHEIGHT refuses one with LB_ERR.
constexpr int kMaxItemHeight = 255;

// One item. In a list without strings text stays empty and the caller's value lives in data; in a
// list with strings data starts at 0 and is set with LB_SETITEMDATA.
struct ListEntry {
    std::u16string text;
    ULONG_PTR data = 0;
    bool selected = false;  // multiple and extended selection
    int height = 0;         // LBS_OWNERDRAWVARIABLE
};

// All that one list knows, made by Create at WM_NCCREATE and deleted at WM_NCDESTROY. A message
// sent to the owner can destroy the list, and this state with it, before the send returns. That is
// why functions such as Insert, ButtonDown and Focus take the window handle and ask ListStateOf
// again after a send instead of keeping their pointer.
struct ListBoxState {
    HWND self = nullptr;
    HWND combo = nullptr;  // the combo box a dropped list belongs to
    std::vector<ListEntry> items;
    int selected = -1;  // single selection (and a combo box's highlight)
    // The item with the focus rectangle, from which the keys of a multiple-selection list move. It
    // stays 0 in an empty list, so check for items before using it as an index.
    int caret = 0;
    // The fixed end of a Shift range in extended selection. A plain or Ctrl click moves it; a
    // Shift click or Shift with an arrow leaves it, so that a second Shift action pivots on the
    // same item.
    int anchor = 0;
    // Index of the first item drawn. Changes of size, height or content clamp it to 0..MaxTop
    // again, or the list would show empty room below its last item.
    int top = 0;
    // Height of every item in a fixed list. In a variable list it is only the height proposed to
    // the owner and the one used where there is no item.
    int itemHeight = 16;
    HFONT font = nullptr;
    bool focused = false;
    bool tracking = false;  // a button press in a single-selection list, followed by the pointer
    int wheelRest = 0;      // wheel delta not yet scrolled
};

ListBoxState* ListStateOf(HWND list) { return ControlStateOf<ListBoxState>(list); }

DWORD ListStyle(const ListBoxState& s) { return static_cast<DWORD>(GetWindowLongPtrW(s.self, GWL_STYLE)); }

bool Multiple(const ListBoxState& s) { return (ListStyle(s) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Extended(const ListBoxState& s) { return (ListStyle(s) & LBS_EXTENDEDSEL) != 0; }
bool OwnerDrawn(const ListBoxState& s) { return (ListStyle(s) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Variable(const ListBoxState& s) { return (ListStyle(s) & LBS_OWNERDRAWVARIABLE) != 0; }
// Items are strings unless they are owner drawn without LBS_HASSTRINGS.
bool HasStrings(const ListBoxState& s) { return !OwnerDrawn(s) || (ListStyle(s) & LBS_HASSTRINGS); }
int Count(const ListBoxState& s) { return static_cast<int>(s.items.size()); }
bool Valid(const ListBoxState& s, int index) { return index >= 0 && index < Count(s); }

// The window that gets notifications, owner drawing and colour questions:
// the parent, or for a dropped list the combo box's parent.
HWND OwnerOf(const ListBoxState& s) { return GetParent(s.combo != nullptr ? s.combo : s.self); }
// The window that owner-draw structures and the enabled state refer to, so a dropped list presents
// itself to the owner as its combo box and greys with it.
HWND ControlOf(const ListBoxState& s) { return s.combo != nullptr ? s.combo : s.self; }

// Width of the border, which PaintList draws inside the client area, so the layout must take it
// off itself. WS_EX_CLIENTEDGE wins over WS_BORDER: with both styles the answer is 2, not 3.
int BorderOf(const ListBoxState& s) {
    if (GetWindowLongPtrW(s.self, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) return 2;
    return (ListStyle(s) & WS_BORDER) ? 1 : 0;
}

RECT ClientOf(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

// An index without an item gets the common height even in a variable list, which gives
// LB_GETITEMRECT an answer for index 0 of an empty list.
int HeightOf(const ListBoxState& s, int index) {
    return Variable(s) && Valid(s, index) ? s.items[static_cast<size_t>(index)].height : s.itemHeight;
}

// The items' area without the scroll bar.
RECT InnerArea(const ListBoxState& s) {
    RECT rect = ClientOf(s.self);
    const int border = BorderOf(s);
    // The max keeps right and bottom from falling below left and top when the window is smaller
    // than its two borders, so heights derived from this are never negative.
    return RECT{rect.left + border, rect.top + border, std::max(rect.left + border, rect.right - border),
                std::max(rect.top + border, rect.bottom - border)};
}

int TotalHeight(const ListBoxState& s) {
    if (!Variable(s)) return Count(s) * s.itemHeight;
    int total = 0;
    for (const ListEntry& entry : s.items) total += entry.height;
    return total;
}

// Measures against InnerArea, not ItemsArea: ItemsArea calls this function to learn whether to
// make room for the bar, and the two would otherwise call each other without end.
bool ScrollBarShown(const ListBoxState& s) {
    RECT inner = InnerArea(s);
    return (ListStyle(s) & WS_VSCROLL) && TotalHeight(s) > inner.bottom - inner.top;
}

// Where items are drawn and hit: InnerArea less the strip of the scroll bar while that is shown.
// Height and top edge are the same as InnerArea's, so code that needs only heights uses the
// simpler one.
RECT ItemsArea(const ListBoxState& s) {
    RECT rect = InnerArea(s);
    if (ScrollBarShown(s)) rect.right = std::max(rect.left, rect.right - GetSystemMetrics(SM_CXVSCROLL));
    return rect;
}

RECT ScrollBarArea(const ListBoxState& s) {
    RECT inner = InnerArea(s);
    return RECT{std::max(inner.left, inner.right - GetSystemMetrics(SM_CXVSCROLL)), inner.top, inner.right,
                inner.bottom};
}

// The highest top index that still fills the area.
int MaxTop(const ListBoxState& s) {
    // Walks up from the end, taking items for as long as they fit. With 10 items of 16 and a room
    // of 50, three fit (50, 34, 18, 2), so the answer is 7.
    RECT area = InnerArea(s);
    int room = area.bottom - area.top;
    int top = Count(s);
    while (top > 0 && room - HeightOf(s, top - 1) >= 0) room -= HeightOf(s, --top);
    // When not even the last item fits, the walk stops at Count, which is no item; the last index
    // is used instead, and 0 for an empty list.
    return std::min(top, std::max(Count(s) - 1, 0));
}

// The items wholly in view from the top index (at least one).
int PerPage(const ListBoxState& s) {
    // Counts from the current top, so in a variable list the page changes as it scrolls. The least
    // answer of 1 keeps paging moving when one item is taller than the area.
    RECT area = InnerArea(s);
    int room = area.bottom - area.top, count = 0;
    for (int i = s.top; i < Count(s) && room - HeightOf(s, i) >= 0; ++i, ++count) room -= HeightOf(s, i);
    return std::max(count, 1);
}

// Position relative to the top item, also for items scrolled out. With heights of 16, top 3 and
// the area starting at 2, item 5 begins at 34 and item 1 at -30. The result is not cut to the
// area; callers compare it with the area's edges.
RECT ItemRect(const ListBoxState& s, int index) {
    RECT area = ItemsArea(s);
    int y = area.top;
    if (index >= s.top) {
        for (int i = s.top; i < index; ++i) y += HeightOf(s, i);
    } else {
        for (int i = index; i < s.top; ++i) y -= HeightOf(s, i);
    }
    return RECT{area.left, y, area.right, y + HeightOf(s, index)};
}

// The item at a client point of the items' area; -1 below the last item.
int ItemAt(const ListBoxState& s, POINT point) {
    // Only y counts, and neither edge of the area is tested: a point above it gives the top item,
    // and one below it the hidden item that would lie there. Callers that need a real hit check
    // RectContains first.
    RECT area = ItemsArea(s);
    int y = area.top;
    for (int i = s.top; i < Count(s); ++i) {
        int next = y + HeightOf(s, i);
        if (point.y < next) return i;
        y = next;
    }
    return -1;
}

// The one place that knows where selection is kept: in each item's flag for multiple and extended
// lists, in the selected index otherwise. An invalid index counts as not selected.
bool IsSelected(const ListBoxState& s, int index) {
    if (!Valid(s, index)) return false;
    return Multiple(s) ? s.items[static_cast<size_t>(index)].selected : s.selected == index;
}

// ---- Drawing ---------------------------------------------------------------------------

struct ListColours {
    HBRUSH background = nullptr;
    bool enabled = true;
};

// Readies a device context for DrawOne. Asking for the colours also lets the owner set the text
// colour in dc, which DrawOne then uses for items that are neither highlighted nor disabled.
ListColours PrepareDc(const ListBoxState& s, HDC dc) {
    ListColours colours;
    colours.enabled = IsWindowEnabled(ControlOf(s)) != FALSE;
    colours.background = AskListColours(OwnerOf(s), s.self, dc, colours.enabled);
    if (s.font != nullptr) SelectObject(dc, s.font);
    return colours;
}

// Draws one item in full, background included. Index -1 stands for an empty owner-drawn list: the
// owner is given a rectangle one item high at the top of the area and an itemID of all ones, so
// that it can show the focus there.
void DrawOne(const ListBoxState& s, HDC dc, const ListColours& colours, int index, UINT action) {
    const RECT rect = index >= 0 ? ItemRect(s, index) : RECT{ItemsArea(s).left, ItemsArea(s).top, ItemsArea(s).right,
                                                             ItemsArea(s).top + s.itemHeight};
    const bool selected = IsSelected(s, index);
    // A dropped list shows its highlighted item with the focus, as the
    // keyboard moves it.
    const bool focus = index == (s.combo != nullptr ? s.selected : s.caret) && (s.focused || s.combo != nullptr);
    if (OwnerDrawn(s)) {
        DRAWITEMSTRUCT item{};
        item.CtlType = s.combo != nullptr ? ODT_COMBOBOX : ODT_LISTBOX;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(ControlOf(s)));
        item.itemID = static_cast<UINT>(index);
        item.itemAction = action;
        item.itemState = (selected ? ODS_SELECTED : 0u) | (focus ? ODS_FOCUS : 0u) | (colours.enabled ? 0u : ODS_DISABLED);
        item.hwndItem = ControlOf(s);
        item.hDC = dc;
        item.rcItem = rect;
        item.itemData = Valid(s, index) ? s.items[static_cast<size_t>(index)].data : 0;
        // The owner may select its own objects and colours into dc, so the state is saved around
        // the call. The clip keeps it off the border and the scroll bar when an item reaches past
        // the area.
        int saved = SaveDC(dc);
        RECT area = ItemsArea(s);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        SendMessageW(OwnerOf(s), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        RestoreDC(dc, saved);
        return;
    }
    if (!Valid(s, index)) return;
    // A disabled list keeps its selection but shows it without the highlight, in grey text on the
    // normal background.
    const bool lit = selected && colours.enabled;
    COLORREF oldText = GetTextColor(dc);
    FillRect(dc, &rect, lit ? GetSysColorBrush(COLOR_HIGHLIGHT) : colours.background);
    if (lit) SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    if (!colours.enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT text = rect;
    text.left += kTextIndent;
    std::u16string label = s.items[static_cast<size_t>(index)].text;
    if (!label.empty())
        DrawTextW(dc, label.data(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    // DrawFocusRect inverts pixels, so drawing it twice would remove it. Here it always lands on a
    // background filled just above, which is also how redrawing the old caret item wipes its
    // rectangle.
    if (focus && s.combo == nullptr) DrawFocusRect(dc, &rect);
}

void DrawScrollBar(const ListBoxState& s, HDC dc) {
    const RECT bar = ScrollBarArea(s);
    // Arrows are square until the bar gets too short, then they share its height: a bar 17 wide
    // and 20 high has two arrows of 10 and no track. ClickScrollBar works out the same numbers and
    // must change along with this.
    const int arrow = std::min<int>(bar.right - bar.left, (bar.bottom - bar.top) / 2);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
    const bool enabled = IsWindowEnabled(ControlOf(s)) != FALSE;
    DrawArrowButton(dc, RECT{bar.left, bar.top, bar.right, bar.top + arrow}, true, enabled && s.top > 0);
    DrawArrowButton(dc, RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom}, false, enabled && s.top < MaxTop(s));
    const int track = bar.bottom - bar.top - 2 * arrow;
    if (track <= 0 || Count(s) == 0) return;
    const ScrollThumb thumb = ScrollThumbOf(track, PerPage(s), Count(s), s.top, MaxTop(s), kMinThumb);
    RECT face{bar.left, bar.top + arrow + thumb.offset, bar.right, bar.top + arrow + thumb.offset + thumb.length};
    DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void PaintList(ListBoxState& s) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(s.self, &paint);
    if (dc == nullptr) return;
    ListColours colours = PrepareDc(s, dc);
    RECT client = ClientOf(s.self);
    // The whole client area is filled here because WM_ERASEBKGND is answered without erasing;
    // whatever this left out would keep its old pixels.
    FillRect(dc, &client, colours.background);
    const int border = BorderOf(s);
    if (border == 2) {
        DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    } else if (border == 1) {
        HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
        RECT edges[] = {{0, 0, client.right, 1}, {0, client.bottom - 1, client.right, client.bottom},
                        {0, 0, 1, client.bottom}, {client.right - 1, 0, client.right, client.bottom}};
        for (const RECT& edge : edges) FillRect(dc, &edge, frame);
    }
    const RECT area = ItemsArea(s);
    // Starts at the top item and stops at the first one beginning below the area, so a last item
    // that fits only in part is still drawn.
    for (int i = s.top; i < Count(s) && ItemRect(s, i).top < area.bottom; ++i) DrawOne(s, dc, colours, i, ODA_DRAWENTIRE);
    if (s.items.empty() && s.focused && OwnerDrawn(s)) DrawOne(s, dc, colours, -1, ODA_FOCUS);
    if (ScrollBarShown(s)) DrawScrollBar(s, dc);
    EndPaint(s.self, &paint);
}

// Draws items at once, outside the paint cycle, as a change of selection or
// focus does; nothing while the list is hidden or its redrawing held.
void RedrawItems(ListBoxState& s, const std::vector<int>& indexes, UINT action) {
    if (!IsWindowVisible(s.self)) return;
    HDC dc = GetDC(s.self);
    if (dc == nullptr) return;
    ListColours colours = PrepareDc(s, dc);
    const RECT area = ItemsArea(s);
    for (int index : indexes) {
        // Skips items that are gone or out of view, so callers may pass an old caret or selection
        // without checking it.
        if (index >= 0 && (!Valid(s, index) || index < s.top || ItemRect(s, index).top >= area.bottom)) continue;
        // Index -1 is drawn only for an empty owner-drawn list. In other lists it means that
        // nothing was selected before, as when the pointer first enters a dropped list.
        if (index < 0 && !(s.items.empty() && OwnerDrawn(s))) continue;
        DrawOne(s, dc, colours, index, action);
    }
    ReleaseDC(s.self, dc);
}

void Invalidate(const ListBoxState& s) { InvalidateRect(s.self, nullptr, TRUE); }

// ---- Changes -------------------------------------------------------------------------

void Notify(const ListBoxState& s, int code) {
    // A dropped list sends no LBN codes; its combo box hears of it through kComboListChose and
    // kComboListCancel.
    if (s.combo != nullptr) return;
    // LBS_NOTIFY governs only these two codes; LBN_SETFOCUS and LBN_KILLFOCUS are sent without it.
    if ((code == LBN_SELCHANGE || code == LBN_DBLCLK) && !(ListStyle(s) & LBS_NOTIFY)) return;
    NotifyParentCommand(s.self, static_cast<WORD>(code));
}

// Scrolls so that the item is wholly in view; true when the top changed.
bool EnsureVisible(ListBoxState& s, int index) {
    if (!Valid(s, index)) return false;
    const int old = s.top;
    if (index < s.top) {
        s.top = index;
    } else {
        // Moves down one item at a time until the bottom edge fits: with heights of 16, a room of
        // 50 and top 0, item 5 ends at 96, and top 3 brings that to 48. The loop stops at the item
        // itself, so one taller than the area ends up at the top.
        RECT area = InnerArea(s);
        while (s.top < index && ItemRect(s, index).bottom > area.bottom) ++s.top;
    }
    s.top = std::clamp(s.top, 0, MaxTop(s));
    return s.top != old;
}

// Takes any number, so callers can add or subtract lines without checking the range. Repaints only
// when the clamped top differs, and so a scroll at either end causes no drawing.
bool SetTop(ListBoxState& s, int top) {
    int clamped = std::clamp(top, 0, MaxTop(s));
    if (clamped == s.top) return false;
    s.top = clamped;
    Invalidate(s);
    return true;
}

// A snapshot of what is selected, the same for all selection styles. The pattern is: take it,
// change the state, then hand it to Settle, which finds the differences.
std::vector<bool> Selection(const ListBoxState& s) {
    std::vector<bool> out(s.items.size());
    for (int i = 0; i < Count(s); ++i) out[static_cast<size_t>(i)] = IsSelected(s, i);
    return out;
}

// After a change by the user or a message: scrolls the caret (or the
// selection) into view and draws what changed. Returns whether the
// selection changed.
bool Settle(ListBoxState& s, const std::vector<bool>& before, int oldCaret, int keepInView) {
    const bool scrolled = EnsureVisible(s, keepInView);
    std::vector<int> changed;
    const std::vector<bool> after = Selection(s);
    for (size_t i = 0; i < after.size() && i < before.size(); ++i)
        if (after[i] != before[i]) changed.push_back(static_cast<int>(i));
    // After a scroll each item sits elsewhere, so the whole list is repainted later, which covers
    // the changed items too. Without one only the changed items are drawn, at once.
    if (scrolled) {
        Invalidate(s);
    } else {
        if (!changed.empty()) RedrawItems(s, changed, ODA_SELECT);
        // The caret has already moved, so the old item is drawn without its focus rectangle and
        // the new one with it.
        if (oldCaret != s.caret && s.focused) RedrawItems(s, {oldCaret, s.caret}, ODA_FOCUS);
    }
    return !changed.empty() || before.size() != after.size();
}

// Selects from..to in either order, ends included: an anchor of 5 and a click on 2 select 2 to 5.
// With only set, items outside the range are deselected; without it they keep their state.
void SelectRange(ListBoxState& s, int from, int to, bool only) {
    if (from > to) std::swap(from, to);
    for (int i = 0; i < Count(s); ++i) {
        bool inRange = i >= from && i <= to;
        if (inRange) s.items[static_cast<size_t>(i)].selected = true;
        else if (only) s.items[static_cast<size_t>(i)].selected = false;
    }
}

// Goes past equal texts, so items that differ only in case stay in the order they were added:
// \"pear\" lands after an existing \"Pear\". The scan relies on the items before it being in
// order, which LB_INSERTSTRING does not enforce.
int SortedPosition(const ListBoxState& s, const std::u16string& text) {
    int at = 0;
    while (at < Count(s) && _wcsicmp(s.items[static_cast<size_t>(at)].text.c_str(), text.c_str()) <= 0) ++at;
    return at;
}

// Measures a new item of a variable list: WM_MEASUREITEM to the owner.
int MeasureItem(const ListBoxState& s, int index, ULONG_PTR data) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = s.combo != nullptr ? ODT_COMBOBOX : ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(ControlOf(s)));
    measure.itemID = static_cast<UINT>(index);
    measure.itemWidth = static_cast<UINT>(ItemsArea(s).right - ItemsArea(s).left);
    // Filled in beforehand, so an owner that does not answer leaves the common height in place.
    measure.itemHeight = static_cast<UINT>(s.itemHeight);
    measure.itemData = data;
    SendMessageW(OwnerOf(s), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // Reads only the local structure, not s, since the owner may have destroyed the list during
    // the send. Callers must fetch the state again before they use it.
    return static_cast<int>(std::min<UINT>(measure.itemHeight, kMaxItemHeight));
}

// Adds an item and returns its index. The order matters: the item goes in with the common height
// and the indexes are moved first, and only then is the owner asked to measure, so the list is
// consistent if the owner sends messages back meanwhile.
LRESULT Insert(HWND list, int index, LPARAM lParam, bool sorted) {
    ListBoxState* s = ListStateOf(list);
    ListEntry entry;
    if (HasStrings(*s)) {
        if (lParam != 0) entry.text = reinterpret_cast<LPCWSTR>(lParam);
    } else {
        entry.data = static_cast<ULONG_PTR>(lParam);
    }
    // LB_ADDSTRING alone asks for sorting; LB_INSERTSTRING keeps the caller's position even with
    // LBS_SORT. A list without strings has nothing to compare and appends.
    if (sorted && HasStrings(*s) && (ListStyle(*s) & LBS_SORT)) index = SortedPosition(*s, entry.text);
    if (index < 0) index = Count(*s);
    if (index > Count(*s)) return LB_ERR;
    entry.height = s->itemHeight;
    // Kept apart because entry is moved into the list on the next line, while WM_MEASUREITEM still
    // needs the value.
    const ULONG_PTR measured = entry.data;
    s->items.insert(s->items.begin() + index, std::move(entry));
    // Positions follow their item: with item 2 selected, an insertion at 1 makes it 3. No
    // selection (-1) is below every index and stays.
    if (s->selected >= index) ++s->selected;
    // The count already includes the new item, so a count of 1 means the list was empty and the
    // caret stays at 0 instead of pointing past the end.
    if (s->caret >= index && Count(*s) > 1) ++s->caret;
    if (s->anchor >= index && Count(*s) > 1) ++s->anchor;
    if (Variable(*s)) {
        int height = MeasureItem(*s, index, measured);
        // The owner may have destroyed or emptied the list while measuring; then there is no item
        // left to give the height to.
        if ((s = ListStateOf(list)) == nullptr || !Valid(*s, index)) return index;
        s->items[static_cast<size_t>(index)].height = height;
    }
    Invalidate(*s);
    return index;
}

// Returns the number of items left. Deleting the selected item leaves no selection, and a later
// selection moves down with its item. No LBN_SELCHANGE is sent.
LRESULT Delete(ListBoxState& s, int index) {
    if (!Valid(s, index)) return LB_ERR;
    s.items.erase(s.items.begin() + index);
    if (s.selected == index) s.selected = -1;
    else if (s.selected > index) --s.selected;
    // A position after the deleted item moves down by one; one on the last item is clamped. With 5
    // items and the caret on 4, deleting item 4 puts it on 3, and an emptied list puts it on 0.
    for (int* position : {&s.caret, &s.anchor}) {
        if (*position > index) --*position;
        *position = std::clamp(*position, 0, std::max(Count(s) - 1, 0));
    }
    s.top = std::clamp(s.top, 0, MaxTop(s));
    Invalidate(s);
    return Count(s);
}

LRESULT FindExact(const ListBoxState& s, int start, LPARAM lParam) {
    const int count = Count(s);
    if (count == 0) return LB_ERR;
    // The search begins after start, wraps round and tries start itself last: with 5 items and
    // start 3 the order is 4, 0, 1, 2, 3. A start out of range, such as -1, begins at item 0.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int step = 0; step < count; ++step) {
        const ListEntry& entry = s.items[static_cast<size_t>((first + step) % count)];
        // Strings match whole and without regard to case. A list without strings compares the
        // stored value with lParam itself, which is then no pointer.
        bool match = HasStrings(s) ? lParam != 0 && _wcsicmp(entry.text.c_str(), reinterpret_cast<LPCWSTR>(lParam)) == 0
                                   : entry.data == static_cast<ULONG_PTR>(lParam);
        if (match) return (first + step) % count;
    }
    return LB_ERR;
}

// ---- The user ------------------------------------------------------------------------

void ScrollBy(ListBoxState& s, int lines) { SetTop(s, s.top + lines); }

// A request of WM_VSCROLL, also what a click on the scroll bar makes.
void VerticalScroll(ListBoxState& s, int request, int position) {
    switch (request) {
    case SB_LINEUP: ScrollBy(s, -1); break;
    case SB_LINEDOWN: ScrollBy(s, 1); break;
    // A page moves one item less than fits, so one item stays in view as a link: 5 in view scroll
    // by 4, and a single one by 1.
    case SB_PAGEUP: ScrollBy(s, -std::max(PerPage(s) - 1, 1)); break;
    case SB_PAGEDOWN: ScrollBy(s, std::max(PerPage(s) - 1, 1)); break;
    case SB_TOP: SetTop(s, 0); break;
    case SB_BOTTOM: SetTop(s, MaxTop(s)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetTop(s, position); break;
    default: break;
    }
}

// Turns a press into a WM_VSCROLL request by the same layout DrawScrollBar uses: the arrows scroll
// a line, the track above or below the thumb a page.
void ClickScrollBar(ListBoxState& s, POINT point) {
    const RECT bar = ScrollBarArea(s);
    const int arrow = std::min<int>(bar.right - bar.left, (bar.bottom - bar.top) / 2);
    if (point.y < bar.top + arrow) {
        VerticalScroll(s, SB_LINEUP, 0);
    } else if (point.y >= bar.bottom - arrow) {
        VerticalScroll(s, SB_LINEDOWN, 0);
    } else {
        const int track = bar.bottom - bar.top - 2 * arrow;
        const ScrollThumb thumb =
            ScrollThumbOf(track, PerPage(s), std::max(Count(s), 1), s.top, MaxTop(s), kMinThumb);
        const int thumbTop = bar.top + arrow + thumb.offset;
        if (point.y < thumbTop) VerticalScroll(s, SB_PAGEUP, 0);
        else if (point.y >= thumbTop + thumb.length) VerticalScroll(s, SB_PAGEDOWN, 0);
    }
}

void Wheel(ListBoxState& s, WPARAM wParam) {
    // Fine wheels send less than a whole notch at a time, so the rest is carried over. Three turns
    // of 50 make 150: one notch of 120 scrolls three lines and 30 remains. Division rounds toward
    // zero, so turning the other way works alike.
    s.wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
    const int notches = s.wheelRest / WHEEL_DELTA;
    s.wheelRest -= notches * WHEEL_DELTA;
    // A positive delta means the wheel turned away from the user, which must lower the top index;
    // hence the minus.
    if (notches != 0) ScrollBy(s, -notches * kWheelLines);
}

// A button press on an item (single: selects it; multiple: toggles it;
// extended: with Shift the range from the anchor, with Ctrl toggles).
void PressItem(HWND list, int item) {
    ListBoxState* s = ListStateOf(list);
    const std::vector<bool> before = Selection(*s);
    const int oldCaret = s->caret;
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    if (!Multiple(*s)) {
        s->selected = item;
        s->tracking = true;
        // The capture keeps mouse moves coming when the pointer leaves the list, which MouseMove
        // needs to go on selecting and scrolling.
        SetCapture(list);
    } else if (!Extended(*s)) {
        s->items[static_cast<size_t>(item)].selected = !s->items[static_cast<size_t>(item)].selected;
        s->anchor = item;
    } else if (shift) {
        // With Ctrl as well as Shift the range is added to what is already selected; with Shift
        // alone it replaces it.
        SelectRange(*s, s->anchor, item, !control);
    } else if (control) {
        s->items[static_cast<size_t>(item)].selected = !s->items[static_cast<size_t>(item)].selected;
        s->anchor = item;
    } else {
        SelectRange(*s, item, item, true);
        s->anchor = item;
    }
    s->caret = item;
    if (Settle(*s, before, oldCaret, item)) Notify(*s, LBN_SELCHANGE);
}

void ButtonDown(HWND list, LPARAM lParam, bool doubleClick) {
    ListBoxState* s = ListStateOf(list);
    const POINT point = MessagePoint(lParam);
    if (s->combo != nullptr) {
        // A dropped list: a press outside it cancels; on it, only the scroll bar acts.
        if (!RectContains(ClientOf(list), point)) {
            SendMessageW(s->combo, kComboListCancel, 0, 0);
        } else if (ScrollBarShown(*s) && RectContains(ScrollBarArea(*s), point)) {
            ClickScrollBar(*s, point);
        }
        return;
    }
    // Taking the focus sends messages to this list and to the window losing it, and their handlers
    // may destroy the list, so the state is fetched anew.
    if (GetFocus() != list) SetFocus(list);
    if ((s = ListStateOf(list)) == nullptr) return;
    if (ScrollBarShown(*s) && RectContains(ScrollBarArea(*s), point)) {
        ClickScrollBar(*s, point);
        return;
    }
    if (!RectContains(ItemsArea(*s), point)) return;
    const int item = ItemAt(*s, point);
    if (item < 0) return;
    PressItem(list, item);
    // Comes after any LBN_SELCHANGE from PressItem, whose handler may have closed the window, so
    // the state is looked up once more.
    if (doubleClick && (s = ListStateOf(list)) != nullptr) Notify(*s, LBN_DBLCLK);
}

void MouseMove(HWND list, LPARAM lParam) {
    ListBoxState* s = ListStateOf(list);
    const POINT point = MessagePoint(lParam);
    const RECT area = ItemsArea(*s);
    // In a dropped list the highlight follows the pointer without a button and without telling
    // anyone; the choice is made on release, in ButtonUp.
    if (s->combo != nullptr) {
        if (!RectContains(area, point)) return;
        const int item = ItemAt(*s, point);
        if (item < 0 || item == s->selected) return;
        const int old = s->selected;
        s->selected = item;
        RedrawItems(*s, {old, item}, ODA_SELECT);
        return;
    }
    if (!s->tracking || s->items.empty()) return;
    // Above the area the target is the item before the top, so each move message scrolls up by
    // one. Below it ItemAt looks on past the edge: with items of 16, an area 48 high and top 0, a
    // pointer at 70 picks item 4, and Settle scrolls to top 2.
    int item = point.y < area.top ? std::max(s->top - 1, 0) : ItemAt(*s, point);
    // Reached when the pointer is below every item. Past the area's edge the target is one item
    // beyond the page, limited to the last; in the blank room inside the area it is the last item.
    if (item < 0) item = point.y >= area.bottom ? std::min(s->top + PerPage(*s), Count(*s) - 1) : Count(*s) - 1;
    if (item == s->selected) return;
    const std::vector<bool> before = Selection(*s);
    const int oldCaret = s->caret;
    s->selected = item;
    s->caret = item;
    if (Settle(*s, before, oldCaret, item)) Notify(*s, LBN_SELCHANGE);
}

void ButtonUp(HWND list, LPARAM lParam) {
    ListBoxState* s = ListStateOf(list);
    if (s->combo != nullptr) {
        const POINT point = MessagePoint(lParam);
        if (!RectContains(ItemsArea(*s), point)) return;
        const int item = ItemAt(*s, point);
        if (item >= 0) SendMessageW(s->combo, kComboListChose, static_cast<WPARAM>(item), 0);
        return;
    }
    if (s->tracking) {
        // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED straight back to this
        // window, and the drag should already be over by then.
        s->tracking = false;
        ReleaseCapture();
    }
}

// Works out a target item, applies it by selection style and reports through Settle and Notify.
// Only extended selection makes Shift extend the range and Ctrl move the caret alone; in a plain
// multiple-selection list the arrows move just the caret, and Space toggles.
void KeyDown(HWND list, WPARAM key) {
    ListBoxState* s = ListStateOf(list);
    if (s->items.empty()) return;
    const int count = Count(*s);
    // In a single-selection list the keys start from the selection, and -1 lets the first arrow
    // press land on item 0.
    const int from = Multiple(*s) ? s->caret : (s->selected >= 0 ? s->selected : -1);
    const int page = std::max(PerPage(*s) - 1, 1);
    int to = -1;
    if (key == VK_SPACE) {
        if (!Multiple(*s)) return;
        to = std::clamp(from, 0, count - 1);
    } else if ((to = ListKeyTarget(key, from, page, count)) < 0) {
        return;
    }
    const std::vector<bool> before = Selection(*s);
    const int oldCaret = s->caret;
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    if (key == VK_SPACE) {
        ListEntry& entry = s->items[static_cast<size_t>(s->caret)];
        entry.selected = !entry.selected;
        s->anchor = s->caret;
    } else if (!Multiple(*s)) {
        s->selected = to;
    } else if (Extended(*s) && shift) {
        SelectRange(*s, s->anchor, to, true);
    } else if (Extended(*s) && !control) {
        SelectRange(*s, to, to, true);
        s->anchor = to;
    }
    if (key != VK_SPACE) s->caret = to;
    const bool changed = Settle(*s, before, oldCaret, s->caret);
    // A multiple-selection list tells of every arrow key, changed or not.
    if (changed || (Multiple(*s) && !Extended(*s))) Notify(*s, LBN_SELCHANGE);
}

// Redraws the caret item, or index -1 for an empty list, after the flag is set, since DrawOne
// reads it. Drawing can send WM_DRAWITEM, hence the second lookup before the notification.
void Focus(HWND list, bool gained) {
    ListBoxState* s = ListStateOf(list);
    s->focused = gained;
    RedrawItems(*s, {s->items.empty() ? -1 : s->caret}, ODA_FOCUS);
    if ((s = ListStateOf(list)) != nullptr) Notify(*s, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

// The caller gives no size, so the buffer must hold LB_GETTEXTLEN characters and one more for the
// terminator. Without strings it receives one ULONG_PTR, and the return value is that size in
// bytes.
LRESULT CopyText(const ListBoxState& s, int index, LPARAM buffer) {
    if (!Valid(s, index) || buffer == 0) return LB_ERR;
    const ListEntry& entry = s.items[static_cast<size_t>(index)];
    if (!HasStrings(s)) {
        *reinterpret_cast<ULONG_PTR*>(buffer) = entry.data;
        return sizeof(ULONG_PTR);
    }
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    entry.text.copy(out, entry.text.size());
    out[entry.text.size()] = 0;
    return static_cast<LRESULT>(entry.text.size());
}

LRESULT SetCurrent(ListBoxState& s, int index) {
    if (Multiple(s)) return LB_ERR;
    const std::vector<bool> before = Selection(s);
    const int oldCaret = s.caret;
    // An index of -1 is the way to clear the selection; it still returns LB_ERR, as does any other
    // invalid index, and these clear the selection too. The caret and the scroll position stay.
    if (!Valid(s, index)) {
        s.selected = -1;
        Settle(s, before, oldCaret, -1);
        return LB_ERR;
    }
    s.selected = index;
    s.caret = index;
    Settle(s, before, oldCaret, index);
    return index;
}

// For multiple and extended lists only. Index -1 applies the change to every item; other invalid
// indexes change nothing. The view is not scrolled, the caret does not move, and no notification
// goes out.
LRESULT SetSelection(ListBoxState& s, bool select, int index) {
    if (!Multiple(s)) return LB_ERR;
    if (index != -1 && !Valid(s, index)) return LB_ERR;
    const std::vector<bool> before = Selection(s);
    for (int i = 0; i < Count(s); ++i)
        if (index == -1 || i == index) s.items[static_cast<size_t>(i)].selected = select;
    Settle(s, before, s.caret, -1);
    return LB_OKAY;
}

LRESULT ItemFromPoint(const ListBoxState& s, LPARAM lParam) {
    const POINT point = MessagePoint(lParam);
    const RECT area = ItemsArea(s);
    // The low word is the nearest item and the high word 1 when the point lies outside. An empty
    // list has no item to name and answers 0 and outside. A point to the right of item 3 gives 3
    // and 1.
    if (s.items.empty()) return MAKELONG(0, 1);
    const bool outside = !RectContains(area, point);
    int item = point.y < area.top ? s.top : ItemAt(s, point);
    if (item < 0) item = Count(s) - 1;
    return MAKELONG(static_cast<WORD>(item), outside ? 1 : 0);
}

// Without LBS_NOINTEGRALHEIGHT a list taller than one item is cut down to
// whole items, so that no item shows in part.
void FitWholeItems(const ListBoxState& s) {
    if (s.combo != nullptr || Variable(s) || (ListStyle(s) & LBS_NOINTEGRALHEIGHT) || s.itemHeight <= 0) return;
    const RECT inner = InnerArea(s);
    const int height = inner.bottom - inner.top;
    // What is left over after whole items: an inner height of 100 with items of 16 leaves 4, and
    // the window shrinks so that 96 remain. The resize brings WM_SIZE back here, where the rest is
    // then 0 and the chain ends.
    const int rest = height % s.itemHeight;
    if (height <= s.itemHeight || rest == 0) return;
    RECT window{};
    GetWindowRect(s.self, &window);
    SetWindowPos(s.self, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - rest,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Create(HWND list, const CREATESTRUCTW* create) {
    auto* s = new ListBoxState;
    s->self = list;
    // The creation parameter is read as the combo box only for the dropped-list class; for an
    // ordinary list it is the program's own value and must not be taken for a window.
    if (create != nullptr && HasClassName(list, KQ_COMBOLBOX_CLASS)) s->combo = static_cast<HWND>(create->lpCreateParams);
    s->itemHeight = ControlFontHeight(nullptr);
    AttachControlState(list, s);
}

// The procedure of both classes; s->combo tells them apart. It passes each message to a handler
// above, by handle where the state may vanish during the work and by reference elsewhere.
LRESULT ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        Create(list, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return DefWindowProcW(list, message, wParam, lParam);
    }
    ListBoxState* s = ListStateOf(list);
    if (message == WM_NCDESTROY) {
        // Releasing the capture sends WM_CAPTURECHANGED to this procedure, which still finds its
        // state because that is deleted only on the next line.
        if (s != nullptr && s->tracking) ReleaseCapture();
        DeleteControlState<ListBoxState>(list);
        return DefWindowProcW(list, message, wParam, lParam);
    }
    // Some messages, such as WM_GETMINMAXINFO, reach a window before WM_NCCREATE, when there is no
    // state yet.
    if (s == nullptr) return DefWindowProcW(list, message, wParam, lParam);
    // Many LB_ messages carry an index here; the signed casts keep -1 as -1 on 64-bit too.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case WM_CREATE:
        // A fixed owner-drawn list asks once, here, for the height of all its items; a variable
        // one asks in Insert for each. An answer of 0 is ignored and the font's height stays.
        if ((ListStyle(*s) & LBS_OWNERDRAWFIXED) && s->combo == nullptr) {
            int height = MeasureItem(*s, 0, 0);
            if ((s = ListStateOf(list)) != nullptr && height > 0) s->itemHeight = height;
        }
        if (s != nullptr) FitWholeItems(*s);
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // An owner-drawn list keeps the height its owner gave; otherwise the items follow the
        // font.
        if (!OwnerDrawn(*s)) s->itemHeight = ControlFontHeight(s->font);
        FitWholeItems(*s);
        if (LOWORD(lParam)) Invalidate(*s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
        PaintList(*s);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint fills the whole window
    case WM_SIZE:
        FitWholeItems(*s);
        // A taller window fits more items and so lowers MaxTop; the old top could leave blank room
        // at the end.
        s->top = std::clamp(s->top, 0, MaxTop(*s));
        Invalidate(*s);
        return 0;
    case WM_ENABLE:
        s->top = std::clamp(s->top, 0, MaxTop(*s));
        Invalidate(*s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Focus(list, message == WM_SETFOCUS);
        return 0;
    case WM_MOUSEACTIVATE:
        if (s->combo != nullptr) return MA_NOACTIVATE;
        return DefWindowProcW(list, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ButtonDown(list, lParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(list, lParam);
        return 0;
    case WM_LBUTTONUP:
        ButtonUp(list, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        s->tracking = false;
        // A dropped list that loses the capture to another window, or to none, cancels. Setting
        // the capture to the list again is no loss.
        if (s->combo != nullptr && reinterpret_cast<HWND>(lParam) != list) SendMessageW(s->combo, kComboListCancel, 0, 0);
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(*s, wParam);
        return 0;
    case WM_VSCROLL:
        // The thumb's position is a signed 16-bit half of wParam, so a request can name item 32767
        // at most.
        VerticalScroll(*s, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        return 0;
    case WM_KEYDOWN:
        KeyDown(list, wParam);
        return 0;
    case LB_ADDSTRING:
        return Insert(list, -1, lParam, true);
    case LB_INSERTSTRING:
        return Insert(list, index, lParam, false);
    case LB_DELETESTRING:
        return Delete(*s, index);
    case LB_RESETCONTENT:
        s->items.clear();
        s->selected = -1;
        s->caret = s->anchor = s->top = 0;
        Invalidate(*s);
        return LB_OKAY;
    case LB_GETCOUNT:
        return Count(*s);
    case LB_GETTEXT:
        return CopyText(*s, index, lParam);
    case LB_GETTEXTLEN:
        if (!Valid(*s, index)) return LB_ERR;
        return HasStrings(*s) ? static_cast<LRESULT>(s->items[static_cast<size_t>(index)].text.size())
                              : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_SETITEMDATA:
        if (!Valid(*s, index)) return LB_ERR;
        s->items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_GETITEMDATA:
        if (!Valid(*s, index)) return LB_ERR;
        return static_cast<LRESULT>(s->items[static_cast<size_t>(index)].data);
    case LB_FINDSTRINGEXACT:
        return FindExact(*s, index, lParam);
    case LB_SETCURSEL:
        return SetCurrent(*s, index);
    case LB_GETCURSEL:
        // With several items selectable there is no single current one, so the caret's index is
        // returned, whether or not that item is selected.
        if (Multiple(*s)) return s->items.empty() ? LB_ERR : s->caret;
        return s->selected;
    case LB_GETCARETINDEX:
        return s->items.empty() ? LB_ERR : s->caret;
    case LB_SETSEL:
        // Here wParam is the new state and the index comes in lParam, the reverse of the other
        // messages.
        return SetSelection(*s, wParam != 0, static_cast<int>(lParam));
    case LB_GETSEL:
        if (!Valid(*s, index)) return LB_ERR;
        return IsSelected(*s, index) ? 1 : 0;
    case LB_GETSELCOUNT:
        if (!Multiple(*s)) return LB_ERR;
        return std::count_if(s->items.begin(), s->items.end(), [](const ListEntry& e) { return e.selected; });
    case LB_GETSELITEMS: {
        if (!Multiple(*s)) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int placed = 0;
        // Here index is the number of entries the caller's array holds, not an item; filling stops
        // when it is full.
        for (int i = 0; i < Count(*s) && placed < index && out != nullptr; ++i)
            if (s->items[static_cast<size_t>(i)].selected) out[placed++] = i;
        return placed;
    }
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list, though it names no item, so a program can reset
        // the top without checking the count.
        if (!Valid(*s, index) && !(index == 0 && s->items.empty())) return LB_ERR;
        SetTop(*s, index);
        return LB_OKAY;
    case LB_SETITEMHEIGHT: {
        const int height = static_cast<int>(LOWORD(lParam));
        if (height <= 0 || height > kMaxItemHeight) return LB_ERR;
        // In a variable list the height belongs to the item named by wParam; in a fixed list
        // wParam is ignored and the window may shrink again to whole items.
        if (Variable(*s)) {
            if (!Valid(*s, index)) return LB_ERR;
            s->items[static_cast<size_t>(index)].height = height;
        } else {
            s->itemHeight = height;
            FitWholeItems(*s);
        }
        s->top = std::clamp(s->top, 0, MaxTop(*s));
        Invalidate(*s);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        if (Variable(*s) && !Valid(*s, index)) return LB_ERR;
        return HeightOf(*s, index);
    case LB_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || (!Valid(*s, index) && !(index == 0 && s->items.empty()))) return LB_ERR;
        *rect = ItemRect(*s, index);
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT:
        return ItemFromPoint(*s, lParam);
    default:
        return DefWindowProcW(list, message, wParam, lParam);
    }
}

// CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK. The dropped-list class below lacks it
// and so gets two plain presses.
const ControlClassRegistrar g_listBoxRegistrar(u"ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC);
const ControlClassRegistrar g_comboListRegistrar(KQ_COMBOLBOX_CLASS, ListBoxProc, CS_SAVEBITS);

}  // namespace
}  // namespace kqplatform::wm::listbox

namespace kqplatform::wm {

// At least 1, so that a height derived from a font can be divided by and scrolled through.
int ControlFontHeight(HFONT font) { return std::max<int>(FontMetricsOf(font).tmHeight, 1); }

// Asks the owner for the background brush, as for a static control when the list is disabled. The
// owner may also set colours in dc. With no owner, or no brush in reply, the default procedure
// gives both. The callers only use the brush and do not delete it.
HBRUSH AskListColours(HWND owner, HWND control, HDC dc, bool enabled) {
    const UINT message = enabled ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC;
    auto brush = owner != nullptr ? reinterpret_cast<HBRUSH>(SendMessageW(owner, message, reinterpret_cast<WPARAM>(dc),
                                                                          reinterpret_cast<LPARAM>(control)))
                                  : nullptr;
    if (brush == nullptr)
        brush = reinterpret_cast<HBRUSH>(
            DefWindowProcW(control, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    return brush;
}

// The item a key leads to from item from, or -1 for a key that does not move. Needs count of at
// least 1, since the clamp has no valid range otherwise; KeyDown returns early for an empty list.
int ListKeyTarget(WPARAM key, int from, int page, int count) {
    // With nothing selected (-1) an arrow in either direction goes to item 0. Page down with a
    // page of 4 goes to 3, and page up is clamped from -5 to 0.
    int to = from;
    switch (key) {
    case VK_UP:
    case VK_LEFT: to = from < 0 ? 0 : from - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = from < 0 ? 0 : from + 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return -1;
    }
    return std::clamp(to, 0, count - 1);
}

void DrawArrowButton(HDC dc, const RECT& rect, bool up, bool enabled) {
    RECT face = rect;
    DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // A quarter of the shorter side, at least 1, so the triangle keeps its shape. For a 16 by 16
    // button at the origin half is 4, and the up arrow has its base from (4, 10) to (12, 10) and
    // its tip at (8, 5).
    const int half = std::max(std::min(width, height) / 4, 1);
    const int cx = rect.left + width / 2, cy = rect.top + height / 2;
    const int tip = up ? cy - half / 2 - 1 : cy + half / 2 + 1;
    const int base = up ? cy + half / 2 : cy - half / 2;
    const POINT points[3] = {{cx - half, base}, {cx + half, base}, {cx, tip}};
    const COLORREF colour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    // The old brush and pen go back first, because an object must not be deleted while it is
    // selected into a device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

}  // namespace kqplatform::wm
