#include "utilities/utilitiesdll/ui/ListViewBase.h"

#include <vector>
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "platform/system/WinString.h"

namespace {

constexpr int kSortTextLength = 50;

struct SortRequest {
    ListViewBase* list;
    int column;
    bool descending;
};

}  // namespace

ListViewBase::ListViewBase(HWND parent, int controlId, HFONT font, POINT position, SIZE size, bool visible,
                           long extraStyle, bool sortableHeader)
    : m_window(nullptr), m_columnCount(0), m_referenceWidth(0), m_doubleClicked(false) {
    DWORD style = static_cast<DWORD>(extraStyle) | WS_CHILD | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
    if (!sortableHeader) style |= LVS_NOSORTHEADER;
    if (visible) style |= WS_VISIBLE;
    DialogConversion conversion;
    conversion.initDialogConversions(parent);
    RECT rect = conversion.dialogUnitsToPixels(
        RECT{position.x, position.y, position.x + size.cx, position.y + size.cy});
    m_window = CreateWindowExW(0, WC_LISTVIEWW, u"", style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), nullptr, nullptr);
    if (m_window == nullptr) return;
    SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(m_window, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    SendMessageW(m_window, LVM_DELETEALLITEMS, 0, 0);
    LRESULT view = SendMessageW(m_window, LVM_APPROXIMATEVIEWRECT, 1, MAKELPARAM(-1, -1));
    m_referenceWidth = LOWORD(view);
}

ListViewBase::~ListViewBase() {
    if (m_window != nullptr && IsWindow(m_window)) DestroyWindow(m_window);
}

bool ListViewBase::processWindowsMessage(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY || lParam == 0) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Another control's notifications are not this list's.
    if (m_window == nullptr || header->hwndFrom != m_window) return false;
    m_doubleClicked = false;
    if (header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        return (change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED);
    }
    if (header->code == NM_DBLCLK && reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0) {
        m_doubleClicked = true;
        return true;
    }
    return false;
}

void ListViewBase::setExtendedListViewStyle(bool checkBoxes) {
    if (m_window == nullptr) return;
    DWORD styles = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | (checkBoxes ? LVS_EX_CHECKBOXES : 0u);
    SendMessageW(m_window, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(styles));
}

bool ListViewBase::setImageList(HIMAGELIST images, int) {
    if (m_window == nullptr) return false;
    SendMessageW(m_window, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    return true;
}

int ListViewBase::insertColumn(int index, int width, const CZString& title, unsigned percent) {
    if (m_window == nullptr) return -1;
    CZString text(title);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = 1;
    column.pszText = text.GetBuffer(0);
    column.iSubItem = index;
    int inserted = static_cast<int>(SendMessageW(m_window, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                                                 reinterpret_cast<LPARAM>(&column)));
    text.ReleaseBuffer();
    if (inserted < 0) return inserted;
    ++m_columnCount;
    SendMessageW(m_window, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(inserted), MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    if (m_referenceWidth == 0) m_referenceWidth = listViewGetColumnWidth(inserted);
    int finalWidth = LVSCW_AUTOSIZE_USEHEADER;
    if (width != -1)
        finalWidth = width;
    else if (percent != 0)
        finalWidth = static_cast<int>(static_cast<long long>(m_referenceWidth) * percent / 100);
    SendMessageW(m_window, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(inserted), MAKELPARAM(finalWidth, 0));
    return inserted;
}

bool ListViewBase::listViewDeleteColumn(int index) {
    if (index <= 0 || m_window == nullptr) return false;
    return SendMessageW(m_window, LVM_DELETECOLUMN, static_cast<WPARAM>(index), 0) != FALSE;
}

bool ListViewBase::listViewGetColumnInfo(int index, LVCOLUMNW& column) {
    if (m_window == nullptr) return false;
    return SendMessageW(m_window, LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)) !=
           FALSE;
}

int ListViewBase::listViewGetColumnWidth(int index) {
    if (m_window == nullptr || index < 0) return 0;
    return static_cast<int>(SendMessageW(m_window, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index), 0));
}

int ListViewBase::getColumnCount() {
    if (m_window == nullptr) return -1;
    int count = 0;
    for (;; ++count) {
        LVCOLUMNW column{};
        column.mask = LVCF_WIDTH;
        if (!listViewGetColumnInfo(count, column)) break;
    }
    return count;
}

void ListViewBase::setColumnWidthToDisplayLongestText(int column) {
    int rows = getItemCount();
    if (rows <= 0) return;
    HDC dc = GetDC(m_window);
    if (dc == nullptr) return;
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(m_window, WM_GETFONT, 0, 0));
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    LONG widest = 0;
    for (int row = 0; row < rows; ++row) {
        CZString text;
        getRowData(row, column, text, 1024);
        SIZE size{0, 0};
        if (GetTextExtentPoint32W(dc, text.c_str(), text.GetLength(), &size) && size.cx > widest) widest = size.cx;
    }
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    SendMessageW(m_window, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(widest, 0));
}

int ListViewBase::addItem(int index, const LONG* value, int image) {
    if (m_window == nullptr) return -1;
    WCHAR empty[1] = {0};
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | (value != nullptr ? LVIF_PARAM : 0u);
    item.iItem = index;
    item.pszText = empty;
    item.iImage = image;
    if (value != nullptr) item.lParam = *value;
    return static_cast<int>(SendMessageW(m_window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

int ListViewBase::addListViewItem(int index, int image) { return addItem(index, nullptr, image); }

int ListViewBase::addListViewItemLparam(int index, LONG& value, int image) { return addItem(index, &value, image); }

int ListViewBase::insertRow(int image) {
    int row = addListViewItem(getItemCount(), image);
    if (row >= 0) SendMessageW(m_window, LVM_UPDATE, static_cast<WPARAM>(row), 0);
    return row;
}

int ListViewBase::insertRowLparam(LONG value, int image) {
    int row = addListViewItemLparam(getItemCount(), value, image);
    if (row >= 0) SendMessageW(m_window, LVM_UPDATE, static_cast<WPARAM>(row), 0);
    return row;
}

void ListViewBase::changeRowData(int row, int column, const CZString& text) {
    if (m_window == nullptr) return;
    CZString copy(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = copy.GetBuffer(0);
    SendMessageW(m_window, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    copy.ReleaseBuffer();
    SendMessageW(m_window, LVM_UPDATE, static_cast<WPARAM>(row), 0);
}

int ListViewBase::getRowData(int row, int column, CZString& text, int maximum) {
    text.Empty();
    if (m_window == nullptr || maximum <= 0) return 0;
    std::vector<WCHAR> buffer(static_cast<size_t>(maximum) + 1, u'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = maximum + 1;
    int result = static_cast<int>(
        SendMessageW(m_window, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
    if (result > 0) text = CZString(buffer.data());
    return result;
}

bool ListViewBase::setItem(LVITEMW& item) {
    if (m_window == nullptr) return false;
    return SendMessageW(m_window, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

bool ListViewBase::getItem(LVITEMW& item) {
    if (m_window == nullptr) return false;
    return SendMessageW(m_window, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
}

int ListViewBase::getItemImageIndex(int row) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return getItem(item) ? item.iImage : 0;
}

void ListViewBase::deleteData(int row) {
    if (m_window != nullptr) SendMessageW(m_window, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
}

void ListViewBase::deleteAllData() {
    if (m_window != nullptr) SendMessageW(m_window, LVM_DELETEALLITEMS, 0, 0);
}

int ListViewBase::getItemCount() {
    if (m_window == nullptr) return 0;
    return static_cast<int>(SendMessageW(m_window, LVM_GETITEMCOUNT, 0, 0));
}

int ListViewBase::getSelectedItemCount() {
    if (m_window == nullptr) return 0;
    return static_cast<int>(SendMessageW(m_window, LVM_GETSELECTEDCOUNT, 0, 0));
}

int ListViewBase::FindItem(LONG value) {
    if (m_window == nullptr) return -1;
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = value;
    return static_cast<int>(SendMessageW(m_window, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(&find)));
}

bool ListViewBase::getItemRect(int row, RECT& rect, bool iconOnly) {
    if (m_window == nullptr) return false;
    rect = RECT{iconOnly ? LVIR_ICON : LVIR_BOUNDS, 0, 0, 0};
    return SendMessageW(m_window, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)) != FALSE;
}

bool ListViewBase::getCellRect(int row, int column, RECT& rect, bool iconOnly) {
    if (m_window == nullptr) return false;
    rect = RECT{iconOnly ? LVIR_ICON : LVIR_BOUNDS, column, 0, 0};
    return SendMessageW(m_window, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)) !=
           FALSE;
}

void ListViewBase::listViewEnsureVisible(int row, bool partialOk) {
    if (m_window != nullptr) SendMessageW(m_window, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), partialOk);
}

void ListViewBase::listViewScroll(int dx, int dy) {
    if (m_window != nullptr) SendMessageW(m_window, LVM_SCROLL, static_cast<WPARAM>(dx), dy);
}

int ListViewBase::getSelection(int start) {
    if (m_window == nullptr) return -1;
    return static_cast<int>(SendMessageW(m_window, LVM_GETNEXTITEM, static_cast<WPARAM>(start - 1), LVNI_SELECTED));
}

LONG ListViewBase::getItemParamSelection(int start) {
    int row = getSelection(start);
    if (row < 0) return 0;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    return getItem(item) ? static_cast<LONG>(item.lParam) : 0;
}

bool ListViewBase::itemHasFocus(int row) {
    if (m_window == nullptr) return false;
    return SendMessageW(m_window, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_FOCUSED) != 0;
}

void ListViewBase::setState(int row, UINT state, UINT mask) {
    if (m_window == nullptr) return;
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(m_window, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void ListViewBase::setFocusOnItem(int row) { setState(row, LVIS_FOCUSED, LVIS_FOCUSED); }

void ListViewBase::selectItem(int row) { setState(row, LVIS_SELECTED, LVIS_SELECTED); }

void ListViewBase::deselectItem(int row) { setState(row, 0, LVIS_SELECTED); }

void ListViewBase::clearSelection() { setState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED); }

void ListViewBase::listViewSetSelectionMark(int row) {
    if (m_window == nullptr) return;
    SendMessageW(m_window, LVM_SETSELECTIONMARK, 0, row);
    setState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

bool ListViewBase::getCheckState(HWND list, int row) {
    UINT state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
    return (state >> 12) == 2;
}

int CALLBACK ListViewBase::compareRows(LPARAM first, LPARAM second, LPARAM sort) {
    const auto* request = reinterpret_cast<const SortRequest*>(sort);
    CZString texts[2];
    LPARAM values[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        int row = request->list->FindItem(static_cast<LONG>(values[i]));
        request->list->getRowData(row, request->column, texts[i], kSortTextLength);
        texts[i].Remove(u'[');
        texts[i].Remove(u']');
    }
    return request->descending ? _wcsicmp(texts[1].c_str(), texts[0].c_str())
                               : _wcsicmp(texts[0].c_str(), texts[1].c_str());
}

void ListViewBase::SortListView(int column, bool descending) {
    if (m_window == nullptr) return;
    SortRequest request{this, column, descending};
    SendMessageW(m_window, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&request),
                 reinterpret_cast<LPARAM>(&ListViewBase::compareRows));
}
