/*
 * Translates list operations into window messages, with a table of message numbers deciding
 * whether a combo box or a list box is addressed. The view holds a window handle and a reference
 * to one of the two static tables, and no item state. Each item's data value is a pointer to a
 * UIComboListItem, on which the value search and the enabled flag rest. These records are neither
 * created nor freed here.
 */
#include "uicomponent/controls/UIComboListMessages.h"

#include "platform/gdi/WinGdi.h"
#include "platform/controls/WinListBox.h"
#include "platform/gdi/WinPaint.h"

namespace {

// The buffer an item's text is read into, terminator included.
constexpr int kItemTextBuffer = 260;

}  // namespace

// Filled by position, so the order must match the fields of Numbers; all are UINT, and the
// compiler would not notice a swap.
const UIComboListMessages::Numbers UIComboListMessages::kComboBox = {
    CB_GETCURSEL, CB_GETCOUNT,    CB_GETLBTEXTLEN,  CB_GETLBTEXT, CB_GETITEMDATA,
    CB_SETCURSEL, CB_SETITEMDATA, CB_RESETCONTENT, CB_ADDSTRING};
const UIComboListMessages::Numbers UIComboListMessages::kListBox = {
    LB_GETCURSEL, LB_GETCOUNT,    LB_GETTEXTLEN,   LB_GETTEXT, LB_GETITEMDATA,
    LB_SETCURSEL, LB_SETITEMDATA, LB_RESETCONTENT, LB_ADDSTRING};

// Returns 0 when the context or the metrics cannot be had; UIComboBoxControl then keeps the
// window's default height.
int UIComboListMessages::itemHeightOf(HWND parent, HFONT font) {
    HDC dc = GetDC(parent);
    if (dc == nullptr) return 0;
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    const int height = GetTextMetricsW(dc, &metrics) ? metrics.tmHeight : 0;
    SelectObject(dc, previous);
    ReleaseDC(parent, dc);
    return height;
}

int UIComboListMessages::getCurSel(bool allowNone) const {
    const int selected = static_cast<int>(SendMessageW(m_window, m_numbers.getCurSel, 0, 0));
    // An empty list also gives 0 unless allowNone is set, so 0 does not prove that an item exists.
    return selected < 0 && !allowNone ? 0 : selected;
}

int UIComboListMessages::getCount() const {
    const int count = static_cast<int>(SendMessageW(m_window, m_numbers.getCount, 0, 0));
    return count < 0 ? 0 : count;
}

CZString UIComboListMessages::getItemText(int index) const {
    const LRESULT length = SendMessageW(m_window, m_numbers.getTextLength, static_cast<WPARAM>(index), 0);
    // The text message takes no buffer size, so the length is checked before reading. The longest
    // text accepted is 258 characters, which with its terminator fills 259 of the 260 places.
    if (length < 0 || length >= kItemTextBuffer - 1) return CZString();
    WCHAR buffer[kItemTextBuffer] = {0};
    if (SendMessageW(m_window, m_numbers.getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)) < 0) {
        return CZString();
    }
    return CZString(buffer);
}

UIComboListItem* UIComboListMessages::getItemData(int index) const {
    const LRESULT data = SendMessageW(m_window, m_numbers.getItemData, static_cast<WPARAM>(index), 0);
    // -1 is the error answer of both window classes. An item whose data was never set holds 0 and
    // so gives null as well.
    return data == -1 ? nullptr : reinterpret_cast<UIComboListItem*>(data);
}

int UIComboListMessages::findItemByValue(int value) const {
    const int count = getCount();
    for (int index = 0; index < count; ++index) {
        const UIComboListItem* item = getItemData(index);
        if (item != nullptr && item->value == value) return index;
    }
    return -1;
}

bool UIComboListMessages::isItemEnabled(int index) const {
    const UIComboListItem* item = getItemData(index);
    // An item without a record counts as unavailable.
    return item != nullptr && !item->disabled;
}

void UIComboListMessages::setCurSel(int index) const {
    // An index of -1 clears the selection.
    SendMessageW(m_window, m_numbers.setCurSel, static_cast<WPARAM>(index), 0);
}

void UIComboListMessages::setItemData(int index, UIComboListItem* item) const {
    SendMessageW(m_window, m_numbers.setItemData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
}

// Empties the window's list only; the records its items pointed to are not deleted by this call.
void UIComboListMessages::resetContent() const { SendMessageW(m_window, m_numbers.resetContent, 0, 0); }

void UIComboListMessages::setItemDisabled(bool disabled, int index) const {
    UIComboListItem* item = getItemData(index);
    // Leaving early when the flag already matches avoids a needless repaint.
    if (item == nullptr || item->disabled == disabled) return;
    item->disabled = disabled;
    setItemData(index, item);
    InvalidateRect(m_window, nullptr, TRUE);
}

int UIComboListMessages::addString(const CZString& text) const {
    const int index =
        static_cast<int>(SendMessageW(m_window, m_numbers.addString, 0, reinterpret_cast<LPARAM>(text.c_str())));
    return index < 0 ? 0 : index;
}
