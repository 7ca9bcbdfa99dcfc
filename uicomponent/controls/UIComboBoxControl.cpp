/*
 * Runs a drop-down list whose strings and selection are held by the combo box window itself. Item
 * calls are forwarded through a short-lived UIComboListMessages built with the CB_ message
 * numbers. On top of that, addString keeps a running maximum of the text widths to size the
 * dropped list, and windowProc notes the direction of arrow keys before passing each message on.
 * The constructor takes its measurements before subclassing the window, and the destructor undoes
 * the subclassing before destroying it.
 */
#include "uicomponent/controls/UIComboBoxControl.h"

#include <algorithm>
#include "uicomponent/controls/UIComboListMessages.h"
#include "uicomponent/controls/UIWindowSubclass.h"
#include "platform/controls/WinListBox.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

// CBS_HASSTRINGS makes the owner-drawn box keep the item texts itself, so they can be read back by
// message while each item's data value stays free for its record pointer.
constexpr DWORD kComboBoxStyle =
    WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;

UIComboListMessages ComboItems(HWND combo) { return UIComboListMessages(combo, UIComboListMessages::kComboBox); }

}  // namespace

UIComboBoxControl::UIComboBoxControl(HWND parent, int id, UIServices& services, HFONT font, POINT location,
                                     SIZE size, bool visible)
    : UIControl(parent, id, services, font, location, size, false),
      m_widthOfO(0),
      m_widestDropWidth(0),
      m_minVisible(0),
      m_previousProc(nullptr),
      m_forward(true) {
    setControl(this);
    // Without a window the measures stay 0 and nothing is subclassed.
    if (createControlWindow(u"COMBOBOX", kComboBoxStyle | (visible ? WS_VISIBLE : 0u)) == nullptr) return;
    if (visible) setShow(true);
    const int itemHeight = UIComboListMessages::itemHeightOf(m_parent, font);
    if (itemHeight > 0) {
        // With a fixed owner-drawn style, index 0 sets the height of all list items; index -1 in
        // the next message sets the closed selection field.
        SendMessageW(m_hwnd, CB_SETITEMHEIGHT, 0, itemHeight);
        SendMessageW(m_hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
    }
    // The initial dropped width is the floor: addString can raise it but never lowers it.
    m_widestDropWidth = static_cast<int>(SendMessageW(m_hwnd, CB_GETDROPPEDWIDTH, 0, 0));
    if (HDC dc = GetDC(m_hwnd)) {
        HGDIOBJ previous = SelectObject(dc, font);
        SIZE extent{0, 0};
        if (GetTextExtentPoint32W(dc, u"O", 1, &extent)) m_widthOfO = extent.cx;
        SelectObject(dc, previous);
        ReleaseDC(m_hwnd, dc);
    }
    m_minVisible = static_cast<int>(SendMessageW(m_hwnd, CB_GETMINVISIBLE, 0, 0));
    // Done last, so the setup messages above do not pass through windowProc.
    m_previousProc = UISubclassWindow(m_hwnd, this);
}

UIComboBoxControl::~UIComboBoxControl() {
    UIUnsubclassWindow(m_hwnd, m_previousProc);
    // The parent may have destroyed its child window already, hence the IsWindow check.
    if (m_hwnd != nullptr && IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

bool UIComboBoxControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UIComboBoxControl::dump() const {}

int UIComboBoxControl::getCurSel(bool allowNone) { return ComboItems(m_hwnd).getCurSel(allowNone); }

int UIComboBoxControl::getCount() { return ComboItems(m_hwnd).getCount(); }

CZString UIComboBoxControl::getItemText(int index) { return ComboItems(m_hwnd).getItemText(index); }

UIComboListItem* UIComboBoxControl::getItemData(int index) { return ComboItems(m_hwnd).getItemData(index); }

int UIComboBoxControl::findItemByValue(int value) { return ComboItems(m_hwnd).findItemByValue(value); }

bool UIComboBoxControl::isItemEnabled(int index) { return ComboItems(m_hwnd).isItemEnabled(index); }

void UIComboBoxControl::setCurSel(int index) { ComboItems(m_hwnd).setCurSel(index); }

void UIComboBoxControl::setItemData(int index, UIComboListItem* item) { ComboItems(m_hwnd).setItemData(index, item); }

// The widest width measured so far is kept, so a refilled list does not become narrower.
void UIComboBoxControl::resetContent() { ComboItems(m_hwnd).resetContent(); }

void UIComboBoxControl::setItemDisabled(bool disabled, int index) {
    ComboItems(m_hwnd).setItemDisabled(disabled, index);
}

// Adds the item first, then measures it; if no device context is available the item stays and the
// dropped width is left alone.
int UIComboBoxControl::addString(const CZString& text) {
    const int index = ComboItems(m_hwnd).addString(text);
    HDC dc = GetDC(m_hwnd);
    if (dc == nullptr) return index;
    // Measured in the parent's font, as the page draws the items.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(m_parent, WM_GETFONT, 0, 0));
    // A null answer to WM_GETFONT means the window uses the system font.
    if (font == nullptr) font = GetStockObject(SYSTEM_FONT);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), text.GetLength(), &extent);
    // A width, not a place: converted as the span between two points, so
    // that the context's origin does not count.
    POINT span[2] = {{0, 0}, {extent.cx + m_widthOfO, extent.cy}};
    LPtoDP(dc, span, 2);
    SelectObject(dc, previous);
    ReleaseDC(m_hwnd, dc);
    // The stored maximum excludes the scroll bar, so that is not added again with each item. With
    // a stored 100, a text 120 wide and an "O" of 10, the maximum becomes 130; a scroll bar of 17
    // makes the width sent 147.
    m_widestDropWidth = std::max(m_widestDropWidth, static_cast<int>(span[1].x - span[0].x));
    // The count includes the item just added: with m_minVisible at 30, the 31st item is the first
    // to bring in the scroll bar.
    const int scrollBar = getCount() > m_minVisible ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    SendMessageW(m_hwnd, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(m_widestDropWidth + scrollBar), 0);
    return index;
}

LRESULT UIComboBoxControl::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The direction is set before the message is passed on, so an owner notified of the selection
    // change during that call already reads the new value. Other keys leave it as it was.
    if (message == WM_KEYDOWN) {
        if (wParam == VK_LEFT || wParam == VK_UP) m_forward = false;
        if (wParam == VK_RIGHT || wParam == VK_DOWN) m_forward = true;
    }
    return CallWindowProcW(m_previousProc, window, message, wParam, lParam);
}
