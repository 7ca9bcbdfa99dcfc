/*
 * Wraps a Win32 button whose automatic style makes the window toggle its own state on a click. The
 * state lives only in that window, so getCheck and setCheck ask or tell it by message and no copy
 * is kept here. Both label fonts are borrowed handles, which setBold switches between.
 */
#include "uicomponent/controls/UICheckBoxControl.h"

#include "platform/windows/WinDialog.h"

UICheckBoxControl::UICheckBoxControl(HWND parent, int id, UIServices& services, HFONT font, HFONT boldFont,
                                     POINT location, SIZE size, bool visible, bool threeState)
    : UIControl(parent, id, services, font, location, size, false), m_threeState(threeState), m_boldFont(boldFont) {
    const DWORD style = WS_TABSTOP | (threeState ? BS_AUTO3STATE : BS_AUTOCHECKBOX) | (visible ? WS_VISIBLE : 0);
    // WS_VISIBLE already shows the window; setShow is still needed to set the base class's visible
    // flag, which starts false.
    if (createControlWindow(u"BUTTON", style) != nullptr && visible) setShow(true);
}

UICheckBoxControl::~UICheckBoxControl() {
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

bool UICheckBoxControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UICheckBoxControl::dump() const {}

UINT UICheckBoxControl::getCheck() const { return static_cast<UINT>(SendMessageW(m_hwnd, BM_GETCHECK, 0, 0)); }

void UICheckBoxControl::setCheck(UINT state) { SendMessageW(m_hwnd, BM_SETCHECK, state, 0); }

void UICheckBoxControl::setBold(bool bold) {
    // An lParam of 0 sets the font without forcing an immediate redraw.
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(bold ? m_boldFont : getParentFont()), 0);
}
