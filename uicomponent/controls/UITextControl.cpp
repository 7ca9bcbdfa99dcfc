#include "uicomponent/controls/UITextControl.h"

#include "platform/windows/WinDialog.h"

UITextControl::UITextControl(HWND parent, int id, UIServices& services, HFONT font, HFONT boldFont, POINT location,
                             SIZE size, bool visible, LONG style)
    : UIControl(parent, id, services, font, location, size, false), m_boldFont(boldFont) {
    setControl(this);
    createControlWindow(u"STATIC", static_cast<DWORD>(style) | (visible ? WS_VISIBLE : 0));
    if (visible) UIControl::setShow(true);
}

UITextControl::~UITextControl() {
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UITextControl::dump() const {}

void UITextControl::clearText() const { SetDlgItemTextW(m_parent, UIControl::getId(), u""); }

void UITextControl::boldText(bool bold) {
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(bold ? m_boldFont : getParentFont()), 0);
}
