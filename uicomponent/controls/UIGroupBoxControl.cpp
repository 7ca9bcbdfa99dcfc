#include "uicomponent/controls/UIGroupBoxControl.h"

#include "platform/windows/WinDialog.h"

namespace {

const DWORD kGroupBoxStyle = 0x40000007;  // WS_CHILD, BS_GROUPBOX

}  // namespace

UIGroupBoxControl::UIGroupBoxControl(HWND parent, int id, UIServices& services, HFONT font, POINT location,
                                     SIZE size, bool visible)
    : UIControl(parent, id, services, font, location, size, false) {
    createControlWindow(u"BUTTON", kGroupBoxStyle | (visible ? WS_VISIBLE : 0));
    if (visible) setShow(true);
}

UIGroupBoxControl::~UIGroupBoxControl() {
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}
