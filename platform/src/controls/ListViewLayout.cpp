// The list view's geometry, shared by painting and hit-testing.
#include "platform/src/controls/ListViewLayout.h"

#include <algorithm>
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlPaint.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm::listview {
namespace {

// Without a small image list the size is 0 by 0, so icon areas collapse to no width and the font
// alone sets the row height.
SIZE SmallIconSize(const ListState& s) {
    SIZE size{0, 0};
    int cx = 0, cy = 0;
    if (s.images[LVSIL_SMALL] != nullptr && ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy)) size = SIZE{cx, cy};
    return size;
}

}  // namespace

// Callers must expect null, before WM_NCCREATE or after WM_NCDESTROY, and should ask again after a
// call that may run the parent's code.
ListState* StateOf(HWND list) { return ControlStateOf<ListState>(list); }

int TextWidth(const ListState& s, const std::u16string& text) { return FontTextWidth(s.font, text); }

// Measures the window as it is now and keeps a reference to the state. Make a new layout after a
// change of size, style, font, images or item count, and don't hold one across a notification, as
// the state may be gone.
Layout::Layout(HWND list, const ListState& s) : m_s(s) {
    m_fontHeight = FontMetricsOf(s.font).tmHeight;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(list, GWL_STYLE));
    m_headerHeight = (style & LVS_NOCOLUMNHEADER) ? 0 : m_fontHeight + kHeaderExtra;
    m_rowHeight = std::max<int>(m_fontHeight, SmallIconSize(s).cy) + kRowExtra;
    GetClientRect(list, &m_inner);
    if (style & WS_BORDER) {
        m_inner = RECT{m_inner.left + kBorderWidth, m_inner.top + kBorderWidth, m_inner.right - kBorderWidth,
                       m_inner.bottom - kBorderWidth};
        // In a window smaller than its borders the edges would cross; this leaves an empty
        // rectangle instead.
        m_inner.right = std::max(m_inner.right, m_inner.left);
        m_inner.bottom = std::max(m_inner.bottom, m_inner.top);
    }
    // In a window lower than the header the view gets height 0, not a negative one.
    m_view = RECT{m_inner.left, std::min(m_inner.top + m_headerHeight, m_inner.bottom), m_inner.right, m_inner.bottom};
    m_scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    // PerPage needs the row height and the view's top and bottom, so those are set first. The bar
    // narrows the view without changing its height, so one pass is enough. In a view 100 high with
    // rows of 20, a sixth item brings the bar.
    m_scrollBar = static_cast<int>(s.items.size()) > PerPage();
    if (m_scrollBar) m_view.right = std::max(m_view.left, m_inner.right - m_scrollWidth);
}

RECT Layout::Header() const {
    return RECT{m_inner.left, m_inner.top, m_view.right, m_view.top};
}

RECT Layout::ScrollBar() const {
    if (!m_scrollBar) return RECT{m_inner.right, m_inner.top, m_inner.right, m_inner.top};
    return RECT{m_inner.right - m_scrollWidth, m_inner.top, m_inner.right, m_inner.bottom};
}

// The track lies between the two arrow buttons, which are as high as the bar is wide. A track too
// short for the smallest thumb gives an empty rectangle at its top.
RECT Layout::Thumb() const {
    RECT bar = ScrollBar();
    int trackTop = bar.top + m_scrollWidth;
    int track = bar.bottom - m_scrollWidth - trackTop;
    int count = static_cast<int>(m_s.items.size());
    if (!m_scrollBar || track < kMinThumb || count == 0) return RECT{bar.left, trackTop, bar.right, trackTop};
    const int maxTop = MaxTop();
    const ScrollThumb thumb = ScrollThumbOf(track, PerPage(), count, std::clamp(m_s.top, 0, maxTop), maxTop, kMinThumb);
    return RECT{bar.left, trackTop + thumb.offset, bar.right, trackTop + thumb.offset + thumb.length};
}

// The arrows are tested first, so what remains is the track, split by the thumb into page up,
// thumb and page down.
ScrollPart Layout::ScrollPartAt(POINT point) const {
    RECT bar = ScrollBar();
    if (!RectContains(bar, point)) return ScrollPart::kNone;
    if (point.y < bar.top + m_scrollWidth) return ScrollPart::kUpArrow;
    if (point.y >= bar.bottom - m_scrollWidth) return ScrollPart::kDownArrow;
    RECT thumb = Thumb();
    if (point.y < thumb.top) return ScrollPart::kPageUp;
    if (point.y >= thumb.bottom) return ScrollPart::kPageDown;
    return ScrollPart::kThumb;
}

// Counts whole rows: a height of 110 with rows of 20 gives 5. At least 1, so that paging moves
// even in a tiny window.
int Layout::PerPage() const { return std::max((m_view.bottom - m_view.top) / m_rowHeight, 1); }

// The top row at which the last page is full: 12 items at 5 a page give 7. Zero when everything
// fits.
int Layout::MaxTop() const { return std::max(0, static_cast<int>(m_s.items.size()) - PerPage()); }

int Layout::TotalWidth() const {
    int width = 0;
    for (const Column& c : m_s.columns) width += c.width;
    return width;
}

// Scrolling moves the columns left, so the result may be negative. With widths 50 and 80 and
// scrollX 30, column 2 starts at 100 in a window without a border. Passing the number of columns
// gives the right end.
int Layout::ColumnLeft(int column) const {
    int left = m_inner.left - m_s.scrollX;
    for (int i = 0; i < column; ++i) left += m_s.columns[static_cast<size_t>(i)].width;
    return left;
}

int Layout::ColumnOfSubItem(int subItem) const {
    for (size_t i = 0; i < m_s.columns.size(); ++i)
        if (m_s.columns[i].subItem == subItem) return static_cast<int>(i);
    return -1;
}

// Not clipped to the view: items above the top row get a rectangle above it, so callers that need
// visibility must check for it.
RECT Layout::RowBounds(int item) const {
    int top = m_view.top + (item - m_s.top) * m_rowHeight;
    int left = m_inner.left - m_s.scrollX;
    return RECT{left, top, left + TotalWidth(), top + m_rowHeight};
}

RECT Layout::Cell(int item, int column) const {
    RECT row = RowBounds(item);
    int left = ColumnLeft(column);
    return RECT{left, row.top, left + m_s.columns[static_cast<size_t>(column)].width, row.bottom};
}

RECT Layout::CheckBoxSlot(int item) const {
    RECT row = RowBounds(item);
    int left = m_s.columns.empty() ? row.left : ColumnLeft(0);
    int width = (m_s.exStyle & LVS_EX_CHECKBOXES) ? kCheckBoxWidth : 0;
    return RECT{left, row.top, left + width, row.bottom};
}

// A row begins with the check box slot, then the icon, then the label up to the end of the first
// column. Parts that are absent have no width, so the next one moves left.
RECT Layout::ItemRect(int item, int code) const {
    RECT row = RowBounds(item);
    if (code == LVIR_BOUNDS) return row;
    RECT first = m_s.columns.empty() ? row : Cell(item, 0);
    int iconLeft = CheckBoxSlot(item).right;
    int iconRight = iconLeft + SmallIconSize(m_s).cx;
    switch (code) {
    case LVIR_ICON: return RECT{iconLeft, row.top, iconRight, row.bottom};
    // A first column narrower than its box and icon would give a negative label width; the larger
    // edge makes it empty instead.
    case LVIR_LABEL: return RECT{iconRight, row.top, std::max(iconRight, first.right), row.bottom};
    default:  // LVIR_SELECTBOUNDS
        if (m_s.exStyle & LVS_EX_FULLROWSELECT) return row;
        return RECT{iconLeft, row.top, std::max(iconRight, first.right), row.bottom};
    }
}

// For sub-item 0 LVIR_BOUNDS covers the whole row, for others just their cell. False, with out
// unchanged, when no column shows the sub-item.
bool Layout::SubItemRect(int item, int subItem, int code, RECT& out) const {
    if (subItem == 0) {
        out = ItemRect(item, code);
        return true;
    }
    int column = ColumnOfSubItem(subItem);
    if (column < 0) return false;
    out = Cell(item, column);
    int iconWidth = SmallIconSize(m_s).cx;
    if (code == LVIR_ICON) out.right = out.left + iconWidth;
    if (code == LVIR_LABEL) out.left = std::min(out.right, out.left + iconWidth);
    return true;
}

// Returns -1 with LVHT_NOWHERE for the header, the scroll bar and the space below the rows or
// right of the last column.
int Layout::HitTest(POINT point, UINT& flags, int& subItem) const {
    flags = LVHT_NOWHERE;
    subItem = -1;
    if (!RectContains(m_view, point)) return -1;
    // With the view starting at 20, rows of 18 and top 3, a point at y 60 is 40 pixels down: row 2
    // of the view, item 5.
    int item = (point.y - m_view.top) / m_rowHeight + m_s.top;
    if (item < 0 || item >= static_cast<int>(m_s.items.size())) return -1;
    if (point.x >= m_inner.left - m_s.scrollX + TotalWidth()) return -1;
    for (size_t c = 0; c < m_s.columns.size(); ++c) {
        int left = ColumnLeft(static_cast<int>(c));
        // Reports the column's sub-item number, not its position.
        if (point.x >= left && point.x < left + m_s.columns[c].width) subItem = m_s.columns[c].subItem;
    }
    RECT slot = CheckBoxSlot(item);
    RECT icon = ItemRect(item, LVIR_ICON);
    // A slot without width can't be hit, so LVHT_ONITEMSTATEICON implies that check boxes are on;
    // Click relies on it. Points in later columns count as label.
    if (point.x >= slot.left && point.x < slot.right)
        flags = LVHT_ONITEMSTATEICON;
    else if (point.x >= icon.left && point.x < icon.right)
        flags = LVHT_ONITEMICON;
    else
        flags = LVHT_ONITEMLABEL;
    return item;
}

}  // namespace kqplatform::wm::listview
