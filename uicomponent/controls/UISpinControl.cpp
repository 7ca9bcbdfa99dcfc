#include "uicomponent/controls/UISpinControl.h"

#include "platform/controls/WinUpDown.h"

namespace {

const DWORD kSpinDropped = UDS_SETBUDDYINT | UDS_AUTOBUDDY;
const DWORD kSpinAdded = WS_BORDER | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

}  // namespace

UISpinControl::UISpinControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                             bool visible, int minimum, int maximum, DWORD style, bool standardStyle)
    : UIControl(parent, id, services, font, location, size, false) {
    DWORD windowStyle = standardStyle ? (style & ~kSpinDropped) | kSpinAdded : style;
    if (visible) windowStyle |= WS_VISIBLE;
    if (createControlWindow(UPDOWN_CLASSW, windowStyle) == nullptr) return;
    if (visible) setShow(true);
    setRange(minimum, maximum);
}

UISpinControl::~UISpinControl() {
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

bool UISpinControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UISpinControl::dump() const {}

int UISpinControl::getPosition() const { return static_cast<int>(SendMessageW(m_hwnd, UDM_GETPOS32, 0, 0)); }

void UISpinControl::setPosition(int position) { SendMessageW(m_hwnd, UDM_SETPOS32, 0, position); }

void UISpinControl::getRange(int& minimum, int& maximum) const {
    SendMessageW(m_hwnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&minimum), reinterpret_cast<LPARAM>(&maximum));
}

void UISpinControl::setRange(int minimum, int maximum) {
    SendMessageW(m_hwnd, UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
}

void UISpinControl::setBuddy(HWND buddy) { SendMessageW(m_hwnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0); }
