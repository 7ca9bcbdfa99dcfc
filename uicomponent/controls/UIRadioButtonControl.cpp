#include "uicomponent/controls/UIRadioButtonControl.h"

#include "platform/windows/WinDialog.h"

UIRadioButtonControl::UIRadioButtonControl(HWND parent, int id, UIServices& services, HFONT font, POINT location,
                                           SIZE size, bool visible, int value, DWORD extraStyle)
    : UIControl(parent, id, services, font, location, size, false), m_value(value) {
    const DWORD style = extraStyle | BS_RADIOBUTTON | (visible ? WS_VISIBLE : 0);
    if (createControlWindow(u"BUTTON", style) != nullptr && visible) setShow(true);
}

UIRadioButtonControl::~UIRadioButtonControl() {
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

bool UIRadioButtonControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UIRadioButtonControl::dump() const {}

void UIRadioButtonControl::setCheck(bool checked) {
    SendMessageW(m_hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool UIRadioButtonControl::getCheck() const { return SendMessageW(m_hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
