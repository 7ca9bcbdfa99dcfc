#include "registration/elements/PmToggleButton.h"

#include "registration/elements/BitmapButtonLine.h"

BEGIN_MESSAGE_MAP(PmToggleButton, CBitmapButton)
ON_MESSAGE(WM_LBUTTONUP, OnLeftButtonUp)
ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
END_MESSAGE_MAP()

namespace {

// Cleared by the first toggle button and never set again.
bool g_firstToggleButton = true;

}  // namespace

PmToggleButton::PmToggleButton(PmStrStream& stream, PmWind* owner) : PmControl(owner) {
    AddStyle(kStyleBoolean);
    const BitmapButtonLine line = ReadBitmapButtonLine(stream, BitmapButtonLine::kToggle);
    SetTag(line.tag);
    SetCommand(line.command);
    const DWORD group = g_firstToggleButton ? WS_GROUP : 0;
    g_firstToggleButton = false;
    if (Create(line.caption.c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | group, line.rect,
               owner != nullptr ? owner->GetWindow() : nullptr, static_cast<UINT>(line.controlId)))
        SetWindow(this);
    AddStyle(line.style);
    LoadBitmaps((line.bitmap + u"U").c_str(), (line.bitmap + u"D").c_str());
}

PmToggleButton::~PmToggleButton() {
    if (m_hWnd != nullptr) DestroyWindow();
}

int PmToggleButton::SetState(int state) {
    const int result = PmControl::SetState(state);
    if (m_hWnd != nullptr) CButton::SetState(state == 1);
    return result;
}

WCHAR* PmToggleButton::GetValue(WCHAR* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return buffer;
    const bool pressed = PmControl::GetState(nullptr) != 0 && capacity > 1;
    buffer[0] = pressed ? u'1' : u'\0';
    if (pressed) buffer[1] = u'\0';
    return buffer;
}

WCHAR* PmToggleButton::GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) {
    GetValue(value, capacity);
    if (second != nullptr && *second != nullptr && GetSecondValue(*second, secondCapacity) == nullptr) *second = nullptr;
    return value;
}

LRESULT PmToggleButton::OnLeftButtonUp(WPARAM wParam, LPARAM lParam) {
    if (!MouseInClient(m_hWnd, lParam)) return DefWindowProc(WM_LBUTTONUP, wParam, lParam);
    const int state = PmControl::GetState(nullptr);
    if (!(GetStyle() & kStyleStaysPressed) || state == 0) SetState(state == 0 ? 1 : 0);
    // The control's own release shows the button up; the state is shown again.
    const LRESULT result = DefWindowProc(WM_LBUTTONUP, wParam, lParam);
    SetState(PmControl::GetState(nullptr));
    return result;
}

LRESULT PmToggleButton::OnSetFocus(WPARAM wParam, LPARAM lParam) {
    SendCommand(1005, 0);
    return DefWindowProc(WM_SETFOCUS, wParam, lParam);
}
