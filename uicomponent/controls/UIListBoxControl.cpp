#include "uicomponent/controls/UIListBoxControl.h"

#include "uicomponent/controls/UIComboListMessages.h"
#include "uicomponent/controls/UIWindowSubclass.h"
#include "platform/controls/WinListBox.h"

namespace {

constexpr DWORD kStandardListStyle =
    WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY;

UIComboListMessages ListItems(HWND list) { return UIComboListMessages(list, UIComboListMessages::kListBox); }

}  // namespace

UIListBoxControl::UIListBoxControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                                   bool visible, DWORD style, bool standardStyle)
    : UIControl(parent, id, services, font, location, size, false), m_previousProc(nullptr), m_multiSelect(false) {
    setControl(this);
    if (standardStyle) style |= kStandardListStyle;
    if (visible) style |= WS_VISIBLE;
    m_multiSelect = (style & LBS_MULTIPLESEL) != 0;
    if (createControlWindow(u"LISTBOX", style) == nullptr) return;
    if (visible) setShow(true);
    const int itemHeight = UIComboListMessages::itemHeightOf(m_parent, font);
    if (itemHeight > 0) SendMessageW(m_hwnd, LB_SETITEMHEIGHT, 0, itemHeight);
    m_previousProc = UISubclassWindow(m_hwnd, this);
}

UIListBoxControl::~UIListBoxControl() {
    UIUnsubclassWindow(m_hwnd, m_previousProc);
    if (m_hwnd != nullptr && IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

bool UIListBoxControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UIListBoxControl::dump() const {}

int UIListBoxControl::getCurSel(bool allowNone) { return ListItems(m_hwnd).getCurSel(allowNone); }

int UIListBoxControl::getCount() { return ListItems(m_hwnd).getCount(); }

CZString UIListBoxControl::getItemText(int index) { return ListItems(m_hwnd).getItemText(index); }

UIComboListItem* UIListBoxControl::getItemData(int index) { return ListItems(m_hwnd).getItemData(index); }

int UIListBoxControl::findItemByValue(int value) { return ListItems(m_hwnd).findItemByValue(value); }

bool UIListBoxControl::isItemEnabled(int index) { return ListItems(m_hwnd).isItemEnabled(index); }

void UIListBoxControl::setCurSel(int index) { ListItems(m_hwnd).setCurSel(index); }

void UIListBoxControl::setItemData(int index, UIComboListItem* item) { ListItems(m_hwnd).setItemData(index, item); }

void UIListBoxControl::resetContent() { ListItems(m_hwnd).resetContent(); }

void UIListBoxControl::setItemDisabled(bool disabled, int index) { ListItems(m_hwnd).setItemDisabled(disabled, index); }

int UIListBoxControl::addString(const CZString& text) { return ListItems(m_hwnd).addString(text); }

int UIListBoxControl::getSelectedCount() { return static_cast<int>(SendMessageW(m_hwnd, LB_GETSELCOUNT, 0, 0)); }

int UIListBoxControl::getTopIndex() { return static_cast<int>(SendMessageW(m_hwnd, LB_GETTOPINDEX, 0, 0)); }

int UIListBoxControl::getItemHeight() { return static_cast<int>(SendMessageW(m_hwnd, LB_GETITEMHEIGHT, 0, 0)); }

bool UIListBoxControl::getSelectedItems(int* buffer, int capacity) {
    SendMessageW(m_hwnd, LB_GETSELITEMS, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(buffer));
    return capacity >= getSelectedCount();
}

void UIListBoxControl::clearSelection() {
    if (m_multiSelect) {
        SendMessageW(m_hwnd, LB_SETSEL, FALSE, -1);
    } else {
        SendMessageW(m_hwnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void UIListBoxControl::deleteString(int index) { SendMessageW(m_hwnd, LB_DELETESTRING, static_cast<WPARAM>(index), 0); }

int UIListBoxControl::insertString(int index, const CZString& text) {
    return static_cast<int>(
        SendMessageW(m_hwnd, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
}

LRESULT UIListBoxControl::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) SendMessageW(m_parent, kMouseMoveMessage, 0, lParam);
    return CallWindowProcW(m_previousProc, window, message, wParam, lParam);
}
