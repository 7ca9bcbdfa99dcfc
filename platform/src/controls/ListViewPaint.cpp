// The list view's painting and custom draw.
#include "platform/src/controls/ListViewPaint.h"

#include <algorithm>
#include <string>
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/controls/ListViewLayout.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm::listview {
namespace {

// Draws the list in one pass over a single Layout: frame, header and scroll bar first, then,
// clipped to the view, the rows and their cells. PaintList fills one PaintContext and hands it
// down; a Look carries a row's or cell's colours, state and font once the parent has answered
// NM_CUSTOMDRAW. The parent may run any code during those calls, so the list's state is checked
// again before it is next read, and PaintRow returns false to end the pass. SavedDc puts the DC
// back on each way out.
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kGlyphWidth = 7;  // the scroll arrows' triangles
constexpr int kGlyphHeight = 4;

// What stays the same through one paint.
struct PaintContext {
    HWND list;
    HDC dc;
    bool enabled;
    bool focused;
    bool showSelection;  // selected rows are shown as such
    HGDIOBJ font;        // the list's font as selected in the DC
    COLORREF text;       // the rows' default colours
    COLORREF back;
};

// How one row or cell is drawn once the parent has answered.
struct Look {
    COLORREF text;
    COLORREF back;
    UINT state;  // CDIS_*
    HGDIOBJ font;
};

// Restores the DC's state (font, colours, clip) when painting ends, however it ends.
class SavedDc {
public:
    // Keeping the id makes RestoreDC return to this very level. PaintHeader and PaintImage nest
    // one inside PaintList's, which confines their clip to their own drawing.
    explicit SavedDc(HDC dc) : m_dc(dc), m_id(SaveDC(dc)) {}
    ~SavedDc() { RestoreDC(m_dc, m_id); }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

private:
    HDC m_dc;
    int m_id;
};

// An empty or inverted rectangle draws nothing, so callers can pass cut-down areas untested. The
// brush is never selected into the DC and can be deleted as soon as FillRect returns.
void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// SelectObject hands back the font it replaces, so the stock font goes in for a moment to learn
// the current one. PaintRow uses this to pick up a font the parent selected.
HGDIOBJ CurrentFont(HDC dc) {
    HGDIOBJ current = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, current);
    return current;
}

// Both sides lose kCellPadding: a cell 100 wide leaves 88 for the text, and one of 12 or less
// shows none. The transparent mode keeps the cell's fill visible behind the letters.
void DrawCellText(HDC dc, std::u16string text, RECT rect, UINT align, COLORREF colour) {
    rect.left += kCellPadding;
    rect.right -= kCellPadding;
    if (text.empty() || rect.right <= rect.left) return;
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, kCellFormat | align);
}

UINT AlignOf(const Column& column, int index) {
    if (index == 0) return DT_LEFT;  // the first column is always left-aligned, as on Windows
    // Both bits are compared together, so a format with both set matches neither case and goes
    // left.
    switch (column.fmt & (LVCFMT_RIGHT | LVCFMT_CENTER)) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

void PaintFrame(HWND list, HDC dc) {
    if (!(GetWindowLongPtrW(list, GWL_STYLE) & WS_BORDER)) return;
    RECT c{};
    GetClientRect(list, &c);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    FillColour(dc, RECT{c.left, c.top, c.right, c.top + kBorderWidth}, frame);
    FillColour(dc, RECT{c.left, c.bottom - kBorderWidth, c.right, c.bottom}, frame);
    FillColour(dc, RECT{c.left, c.top, c.left + kBorderWidth, c.bottom}, frame);
    FillColour(dc, RECT{c.right - kBorderWidth, c.top, c.right, c.bottom}, frame);
}

void PaintHeader(const PaintContext& p, const ListState& s, const Layout& layout) {
    RECT header = layout.Header();
    if (header.bottom <= header.top) return;
    SavedDc saved(p.dc);
    IntersectClipRect(p.dc, header.left, header.top, header.right, header.bottom);
    FillColour(p.dc, header, GetSysColor(COLOR_BTNFACE));
    COLORREF text = GetSysColor(p.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    int right = header.left;
    for (size_t c = 0; c < s.columns.size(); ++c) {
        int left = layout.ColumnLeft(static_cast<int>(c));
        RECT item{left, header.top, left + s.columns[c].width, header.bottom};
        // Updated before the width test, so a zero-width column still moves the point where the
        // empty rest begins. With no columns it stays at the header's left.
        right = item.right;
        if (item.right <= item.left) continue;
        DrawEdge(p.dc, &item, BDR_RAISEDINNER, BF_RECT);
        DrawCellText(p.dc, s.columns[c].text, item, AlignOf(s.columns[c], static_cast<int>(c)), text);
    }
    // What lies right of the last column is an empty header item.
    RECT rest{std::max(right, header.left), header.top, header.right, header.bottom};
    if (rest.right > rest.left) DrawEdge(p.dc, &rest, BDR_RAISEDINNER, BF_RECT);
}

// A triangle pointing up or down, centred in box.
void PaintGlyph(HDC dc, const RECT& box, bool up, COLORREF colour) {
    int left = (box.left + box.right - kGlyphWidth) / 2;
    int top = (box.top + box.bottom - kGlyphHeight) / 2;
    for (int row = 0; row < kGlyphHeight; ++row) {
        // Pointing up, rows 0 to 3 have insets 3, 2, 1, 0 and so widths 1, 3, 5, 7; pointing down,
        // the order is reversed.
        int inset = up ? kGlyphHeight - 1 - row : row;
        FillColour(dc, RECT{left + inset, top + row, left + kGlyphWidth - inset, top + row + 1}, colour);
    }
}

void PaintScrollBar(const PaintContext& p, const Layout& layout) {
    if (!layout.HasScrollBar()) return;
    RECT bar = layout.ScrollBar();
    // The arrows are squares as high as the bar is wide. On a bar shorter than that, min and max
    // below cut them to the bar's ends.
    int side = bar.right - bar.left;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF glyph = GetSysColor(p.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    FillColour(p.dc, bar, GetSysColor(COLOR_SCROLLBAR));
    RECT up{bar.left, bar.top, bar.right, std::min(bar.bottom, bar.top + side)};
    RECT down{bar.left, std::max(bar.top, bar.bottom - side), bar.right, bar.bottom};
    for (RECT* arrow : {&up, &down}) {
        FillColour(p.dc, *arrow, face);
        DrawEdge(p.dc, arrow, EDGE_RAISED, BF_RECT);
    }
    PaintGlyph(p.dc, up, true, glyph);
    PaintGlyph(p.dc, down, false, glyph);
    RECT thumb = layout.Thumb();
    if (thumb.bottom > thumb.top) {
        FillColour(p.dc, thumb, face);
        DrawEdge(p.dc, &thumb, EDGE_RAISED, BF_RECT);
    }
}

// The box in the state image slot: empty for image 1, ticked for image 2.
void PaintCheckBox(const PaintContext& p, const RECT& slot, UINT image) {
    if (image != 1 && image != 2) return;
    // The added 1 favours the left side: in a slot 16 wide, (16 - 13 + 1) / 2 puts the box 2
    // pixels in and leaves 1 on its right.
    int left = slot.left + (slot.right - slot.left - kCheckBoxSize + 1) / 2;
    int top = slot.top + (slot.bottom - slot.top - kCheckBoxSize) / 2;
    RECT box{left, top, left + kCheckBoxSize, top + kCheckBoxSize};
    FillColour(p.dc, box, GetSysColor(p.enabled ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW));
    // Filling one pixel further in leaves the first fill showing as the box's outline.
    FillColour(p.dc, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
               GetSysColor(p.enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (image != 2) return;
    // The tick: seven columns three pixels high, down then up.
    static constexpr int kTickTop[7] = {2, 3, 4, 3, 2, 1, 0};
    COLORREF tick = GetSysColor(p.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    for (int x = 0; x < 7; ++x) {
        // The tick starts 3 pixels in from the box's left and top. Column 2 is its lowest, at 3 +
        // 4 = 7, and covers rows 7 to 9 of the 13.
        int cx = box.left + 3 + x;
        int cy = box.top + 3 + kTickTop[x];
        FillColour(p.dc, RECT{cx, cy, cx + 1, cy + 3}, tick);
    }
}

// The row's picture of the small image list in its icon slot, vertically
// centred, inside the cell; nothing for an image the list does not hold.
void PaintImage(const PaintContext& p, HIMAGELIST images, int image, const RECT& slot, const RECT& cell) {
    int cx = 0, cy = 0;
    if (images == nullptr || image < 0 || image >= ImageList_GetImageCount(images) ||
        !ImageList_GetIconSize(images, &cx, &cy) || cell.right <= cell.left)
        return;
    SavedDc saved(p.dc);
    // The clip cuts off a picture wider than its narrowed column, which would otherwise spill into
    // the next cell.
    IntersectClipRect(p.dc, cell.left, cell.top, cell.right, cell.bottom);
    ImageList_Draw(images, image, p.dc, slot.left, slot.top + (slot.bottom - slot.top - cy) / 2, ILD_TRANSPARENT);
}

// Where the selection and the focus rectangle of a row show.
RECT SelectionArea(const ListState& s, const Layout& layout, int item) {
    // With full-row select the area crosses the columns and PaintCell fills each cell's share of
    // it; otherwise only the label in the first column is marked.
    if (s.exStyle & LVS_EX_FULLROWSELECT) return layout.RowBounds(item);
    return layout.ItemRect(item, LVIR_LABEL);
}

void PaintCell(const PaintContext& p, const ListState& s, const Layout& layout, int item, int column,
               const Look& look) {
    RECT cell = layout.Cell(item, column);
    FillColour(p.dc, cell, look.back);
    COLORREF text = look.text;
    // This is the state the parent left in uItemState: if it clears CDIS_SELECTED, a selected row
    // is drawn in the look's own colours.
    if (p.showSelection && (look.state & CDIS_SELECTED)) {
        RECT area = SelectionArea(s, layout, item);
        // Cut to this cell. Without full-row select the cells after the first have no overlap and
        // keep the look's text colour.
        area.left = std::max(area.left, cell.left);
        area.right = std::min(area.right, cell.right);
        if (area.right > area.left) {
            FillColour(p.dc, area, GetSysColor(p.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            text = GetSysColor(p.focused ? COLOR_HIGHLIGHTTEXT : p.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        }
    }
    const Item& entry = s.items[static_cast<size_t>(item)];
    RECT textArea = cell;
    if (column == 0) {
        // The state image number sits in bits 12 to 15 of the state: 0x2000 gives 2, the ticked
        // box.
        if (s.exStyle & LVS_EX_CHECKBOXES)
            PaintCheckBox(p, layout.CheckBoxSlot(item), (entry.state & LVIS_STATEIMAGEMASK) >> 12);
        PaintImage(p, s.images[LVSIL_SMALL], entry.image, layout.ItemRect(item, LVIR_ICON), cell);
        textArea = layout.ItemRect(item, LVIR_LABEL);
    }
    const Column& c = s.columns[static_cast<size_t>(column)];
    auto found = entry.texts.find(c.subItem);
    // An item without text for this sub-item still gets the background and selection drawn above.
    if (found == entry.texts.end()) return;
    SelectObject(p.dc, look.font);
    DrawCellText(p.dc, found->second, textArea, AlignOf(c, column), text);
}

// Returns the parent's CDRF_* answer. The parent also writes colours and state into draw, which
// callers read back after the call.
LRESULT Tell(const PaintContext& p, NMLVCUSTOMDRAW& draw, DWORD stage) {
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.hdc = p.dc;
    // Without a parent: 0, CDRF_DODEFAULT.
    return NotifyParent(p.list, draw.nmcd.hdr, NM_CUSTOMDRAW);
}

// Readies the DC as the parent is to find it for an item stage.
void Ready(const PaintContext& p, const Look& look) {
    SelectObject(p.dc, look.font);
    SetTextColor(p.dc, look.text);
    SetBkColor(p.dc, look.back);
}

// The list still stands as it was when the item was taken.
bool StillThere(HWND list, const ListState* s, int item) {
    // The order matters: the window is tested before its state is looked up, and s is read only
    // once the lookup has returned the same pointer. The parent may also have removed rows, hence
    // the index test.
    return IsWindow(list) && StateOf(list) == s && item < static_cast<int>(s->items.size());
}

// Paints one row with its custom draw; false when the list went away.
bool PaintRow(const PaintContext& p, const ListState& s, const Layout& layout, int item, bool notify) {
    const Item& entry = s.items[static_cast<size_t>(item)];
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.rc = layout.RowBounds(item);
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
    // The focus flag is given only while the list has the keyboard focus, although the item keeps
    // LVIS_FOCUSED without it.
    draw.nmcd.uItemState = ((entry.state & LVIS_SELECTED) ? CDIS_SELECTED : 0u) |
                           ((p.focused && (entry.state & LVIS_FOCUSED)) ? CDIS_FOCUS : 0u) |
                           (p.enabled ? 0u : CDIS_DISABLED);
    draw.nmcd.lItemlParam = entry.param;
    draw.clrText = p.text;
    draw.clrTextBk = p.back;
    draw.dwItemType = LVCDI_ITEM;
    Look row{p.text, p.back, draw.nmcd.uItemState, p.font};
    LRESULT answer = CDRF_DODEFAULT;
    if (notify) {
        Ready(p, row);
        answer = Tell(p, draw, CDDS_ITEMPREPAINT);
        if (!StillThere(p.list, &s, item)) return false;
        // The DC's font counts only when the answer has CDRF_NEWFONT; otherwise the list's own
        // font is used, whatever the parent left selected.
        row = Look{draw.clrText, draw.clrTextBk, draw.nmcd.uItemState,
                   (answer & CDRF_NEWFONT) ? CurrentFont(p.dc) : p.font};
    }
    // CDRF_SKIPDEFAULT drops the cells and the focus rectangle, but the post-paint call below is
    // still made when asked for.
    if (!(answer & CDRF_SKIPDEFAULT)) {
        for (size_t c = 0; c < s.columns.size(); ++c) {
            int column = static_cast<int>(c);
            Look cell = row;
            LRESULT cellAnswer = CDRF_DODEFAULT;
            // A fresh copy for each column keeps what the parent changes for one cell out of the
            // next, which starts again from the row's look.
            NMLVCUSTOMDRAW sub = draw;
            if (answer & CDRF_NOTIFYSUBITEMDRAW) {
                sub.nmcd.rc = layout.Cell(item, column);
                sub.nmcd.uItemState = row.state;
                sub.clrText = row.text;
                sub.clrTextBk = row.back;
                sub.iSubItem = s.columns[c].subItem;
                // The cell painted before this one has changed the DC's font and text colour, so
                // they are set again.
                Ready(p, row);
                cellAnswer = Tell(p, sub, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
                // The columns may have shrunk too, and c is about to index them in PaintCell.
                if (!StillThere(p.list, &s, item) || c >= s.columns.size()) return false;
                cell = Look{sub.clrText, sub.clrTextBk, sub.nmcd.uItemState,
                            (cellAnswer & CDRF_NEWFONT) ? CurrentFont(p.dc) : row.font};
            }
            if (!(cellAnswer & CDRF_SKIPDEFAULT)) PaintCell(p, s, layout, item, column, cell);
            if (cellAnswer & CDRF_NOTIFYPOSTPAINT) {
                Tell(p, sub, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM);
                if (!StillThere(p.list, &s, item)) return false;
            }
        }
        // Comes after the cells, whose fills would cover it. As row.state is read, the parent can
        // suppress it by clearing CDIS_FOCUS.
        if (p.focused && (row.state & CDIS_FOCUS)) {
            RECT area = SelectionArea(s, layout, item);
            if (area.right > area.left) DrawFocusRect(p.dc, &area);
        }
    }
    if (answer & CDRF_NOTIFYPOSTPAINT) {
        // Taken afresh, as the parent may have written over the rectangle at the prepaint stage.
        draw.nmcd.rc = layout.RowBounds(item);
        Tell(p, draw, CDDS_ITEMPOSTPAINT);
        if (!StillThere(p.list, &s, item)) return false;
    }
    return true;
}

void PaintGridLines(const PaintContext& p, const ListState& s, const Layout& layout) {
    RECT view = layout.View();
    COLORREF grid = GetSysColor(COLOR_BTNFACE);
    for (size_t c = 0; c < s.columns.size(); ++c) {
        // The line takes the column's last pixel: a column at 1 that is 50 wide gets it at 50.
        int x = layout.ColumnLeft(static_cast<int>(c)) + s.columns[c].width - 1;
        FillColour(p.dc, RECT{x, view.top, x + 1, view.bottom}, grid);
    }
    // The lines go on below the last item to the view's bottom. The row height is the step, so it
    // must be positive for the loop to end.
    for (int y = view.top + layout.RowHeight() - 1; y < view.bottom; y += layout.RowHeight())
        FillColour(p.dc, RECT{view.left, y, view.right, y + 1}, grid);
}

}  // namespace

void PaintList(HWND list, HDC dc) {
    ListState* s = StateOf(list);
    if (s == nullptr) return;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(list, GWL_STYLE));
    SavedDc saved(dc);
    // Has to come after SavedDc, which undoes it, and before CurrentFont, which makes this font
    // the rows' default.
    if (s->font != nullptr) SelectObject(dc, s->font);
    PaintContext p{};
    p.list = list;
    p.dc = dc;
    p.enabled = IsWindowEnabled(list) != FALSE;
    p.focused = GetFocus() == list;
    p.showSelection = p.focused || (style & LVS_SHOWSELALWAYS);
    p.font = CurrentFont(dc);
    p.text = GetSysColor(p.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    p.back = GetSysColor(p.enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    Layout layout(list, *s);
    // Frame, header and scroll bar lie outside the view, so they are drawn before the clip is
    // narrowed to it.
    PaintFrame(list, dc);
    PaintHeader(p, *s, layout);
    PaintScrollBar(p, layout);
    RECT view = layout.View();
    // Filled before CDDS_PREPAINT, so a background the parent draws at that stage is not painted
    // over.
    FillColour(dc, view, p.back);
    IntersectClipRect(dc, view.left, view.top, view.right, view.bottom);

    NMLVCUSTOMDRAW draw{};
    GetClientRect(list, &draw.nmcd.rc);
    draw.clrText = p.text;
    draw.clrTextBk = p.back;
    draw.dwItemType = LVCDI_ITEMSLIST;
    Ready(p, Look{p.text, p.back, 0, p.font});
    LRESULT answer = Tell(p, draw, CDDS_PREPAINT);
    if (!IsWindow(list) || StateOf(list) != s) return;
    if (!(answer & CDRF_SKIPDEFAULT)) {
        int count = static_cast<int>(s->items.size());
        for (int item = std::max(s->top, 0); item < count; ++item) {
            if (layout.RowBounds(item).top >= view.bottom) break;
            if (!PaintRow(p, *s, layout, item, (answer & CDRF_NOTIFYITEMDRAW) != 0)) return;
            // The parent may have added or removed items during the row, so the limit is read
            // again before the next index is used.
            count = static_cast<int>(s->items.size());
        }
        if (s->exStyle & LVS_EX_GRIDLINES) PaintGridLines(p, *s, layout);
        if (answer & CDRF_NOTIFYPOSTPAINT) {
            GetClientRect(list, &draw.nmcd.rc);
            Tell(p, draw, CDDS_POSTPAINT);
        }
    }
}

}  // namespace kqplatform::wm::listview
