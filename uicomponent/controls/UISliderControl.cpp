#include "uicomponent/controls/UISliderControl.h"

#include "platform/controls/WinTrackbar.h"

namespace {

// TBS_VERT, TBS_TOP (0x0004), TBS_FIXEDLENGTH (0x0040) and TBS_NOTHUMB
// (0x0080): taken out of the caller's style.
const DWORD kSliderDropped = TBS_VERT | 0x0004 | 0x0040 | 0x0080;
const DWORD kSliderAdded = WS_TABSTOP | TBS_AUTOTICKS;

}  // namespace

UISliderControl::UISliderControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                                 bool visible, int minimum, int maximum, DWORD style)
    : UIControl(parent, id, services, font, location, size, false) {
    DWORD windowStyle = (style & ~kSliderDropped) | kSliderAdded;
    if (visible) windowStyle |= WS_VISIBLE;
    if (createControlWindow(TRACKBAR_CLASSW, windowStyle) == nullptr) return;
    if (visible) setShow(true);
    SendMessageW(m_hwnd, TBM_SETRANGEMIN, FALSE, minimum);
    SendMessageW(m_hwnd, TBM_SETRANGEMAX, FALSE, maximum);
}

UISliderControl::~UISliderControl() {
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

bool UISliderControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UISliderControl::dump() const {}

int UISliderControl::getPosition() const { return static_cast<int>(SendMessageW(m_hwnd, TBM_GETPOS, 0, 0)); }

void UISliderControl::getRange(int& minimum, int& maximum) const {
    minimum = static_cast<int>(SendMessageW(m_hwnd, TBM_GETRANGEMIN, 0, 0));
    maximum = static_cast<int>(SendMessageW(m_hwnd, TBM_GETRANGEMAX, 0, 0));
}

void UISliderControl::setPosition(int position, bool redraw) {
    SendMessageW(m_hwnd, TBM_SETPOS, redraw ? TRUE : FALSE, position);
}

void UISliderControl::setTicFrequency(int frequency) { SendMessageW(m_hwnd, TBM_SETTICFREQ, frequency, 0); }

void UISliderControl::setPageSize(int size) { SendMessageW(m_hwnd, TBM_SETPAGESIZE, 0, size); }

void UISliderControl::setBuddy(HWND buddy, bool leftOrAbove) {
    SendMessageW(m_hwnd, TBM_SETBUDDY, leftOrAbove ? TRUE : FALSE, reinterpret_cast<LPARAM>(buddy));
}
