#include "uicomponent/controls/UIButtonControl.h"

#include <vector>
#include "platform/windows/WinDialog.h"

namespace {

// The room a push button's frame takes from its label's width.
const SIZE kPushFrame = {4, 0};

}  // namespace

UIButtonControl::UIButtonControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                                 bool visible, bool isDefault)
    : UIControl(parent, id, services, font, location, size, false) {
    setControl(this);
    const DWORD style = WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_CENTER) | (visible ? WS_VISIBLE : 0);
    if (createControlWindow(u"BUTTON", style) != nullptr && visible) UIControl::setShow(true);
}

UIButtonControl::~UIButtonControl() {
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

bool UIButtonControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UIButtonControl::dump() const {}

CZString UIButtonControl::getButtonDisplayName() {
    const int length = GetWindowTextLengthW(m_hwnd);
    if (length <= 0) return CZString();
    std::vector<WCHAR> text(static_cast<size_t>(length) + 1, 0);
    GetWindowTextW(m_hwnd, text.data(), length + 1);
    return CZString(text.data());
}

SIZE UIButtonControl::getTextAreaInPixels() const {
    const SIZE frame = ToPixels(kPushFrame);
    const SIZE size = UIControl::getDimensionInPixels();
    return {size.cx - frame.cx, size.cy};
}

void UIButtonControl::setButtonDisplayName(const CZString& name) {
    CZString shown(name);
    shown.Replace(u"&", u"&&");
    SetWindowTextW(m_hwnd, shown.c_str());
}
