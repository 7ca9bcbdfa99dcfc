#pragma once
// What the list view keeps (columns, items, styles, scroll) and where it
// shows them: one layout that painting, the rectangle messages, hit-testing
// and clicks all read, so what is seen is what is hit.
#include <map>
#include <string>
#include <vector>
#include "platform/controls/WinListView.h"

namespace kqplatform::wm::listview {

constexpr int kBorderWidth = 1;     // WS_BORDER: a frame inside the client area
constexpr int kHeaderExtra = 8;     // the header is the font's height + this high
constexpr int kRowExtra = 4;        // a row is max(font, small icon) + this high
constexpr int kCheckBoxWidth = 16;  // the state image's slot at a row's left
constexpr int kCheckBoxSize = 13;   // the box drawn in it
constexpr int kCellPadding = 6;     // between a cell's edges and its text
constexpr int kTextMargin = 2 * kCellPadding;  // what auto-sizing adds to a text's width
constexpr int kMinThumb = 8;        // the scroll bar's smallest thumb

struct Column {
    std::u16string text;
    int width = 0;
    int fmt = LVCFMT_LEFT;
    int subItem = 0;
};

struct Item {
    std::map<int, std::u16string> texts;  // by sub-item
    int image = 0;
    LPARAM param = 0;
    UINT state = 0;
    int indent = 0;
};

struct ListState {
    std::vector<Column> columns;
    std::vector<Item> items;
    DWORD exStyle = 0;
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
    HFONT font = nullptr;
    int top = 0;
    int scrollX = 0;
    int mark = -1;
    HWND header = nullptr;  // made on the first LVM_GETHEADER; a child, gone with the list
};

ListState* StateOf(HWND list);

// Pixels in the list's font (the system font when none was set).
int TextWidth(const ListState& s, const std::u16string& text);

// Parts of the vertical scroll bar a point can be on.
enum class ScrollPart { kNone, kUpArrow, kPageUp, kThumb, kPageDown, kDownArrow };

// The list's geometry as it stands, in client coordinates. Inside the frame
// (WS_BORDER) come the header (unless LVS_NOCOLUMNHEADER) and below it the
// rows; columns run from the frame's left in column order, shifted left by
// the horizontal scroll. When the rows do not all fit, a vertical scroll bar
// SM_CXVSCROLL wide takes the frame's right edge from top to bottom. In a
// row's first column come, from its left edge, the check box slot (with
// LVS_EX_CHECKBOXES), the icon (the small image list's width, when one is
// set) and the label. Take a new one after the list changes.
class Layout {
public:
    Layout(HWND list, const ListState& s);

    int FontHeight() const { return m_fontHeight; }
    int RowHeight() const { return m_rowHeight; }
    RECT Inner() const { return m_inner; }    // inside the frame
    RECT Header() const;                      // empty when there is none
    RECT View() const { return m_view; }      // where rows show
    bool HasScrollBar() const { return m_scrollBar; }
    RECT ScrollBar() const;
    RECT Thumb() const;
    ScrollPart ScrollPartAt(POINT point) const;
    int PerPage() const;     // rows wholly shown, at least 1
    int MaxTop() const;      // the last top index that still fills the view
    int TotalWidth() const;
    int ColumnLeft(int column) const;
    RECT RowBounds(int item) const;
    // LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS of the item.
    RECT ItemRect(int item, int code) const;
    // The state image slot of the item (empty without check boxes).
    RECT CheckBoxSlot(int item) const;
    // A column's cell of the item: from the column's left to its right.
    RECT Cell(int item, int column) const;
    bool SubItemRect(int item, int subItem, int code, RECT& out) const;
    int ColumnOfSubItem(int subItem) const;
    // The item under a client point (-1: none) with LVHT_* flags and the
    // sub-item of the column under it.
    int HitTest(POINT point, UINT& flags, int& subItem) const;

private:
    const ListState& m_s;
    int m_fontHeight = 0;
    int m_headerHeight = 0;
    int m_rowHeight = 0;
    int m_scrollWidth = 0;
    bool m_scrollBar = false;
    RECT m_inner{};
    RECT m_view{};
};

}  // namespace kqplatform::wm::listview
