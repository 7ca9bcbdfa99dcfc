#include "registration/elements/CHoverButton.h"

#include "platform/windows/WinInput.h"
#include "registration/elements/BitmapButtonLine.h"

BEGIN_MESSAGE_MAP(CHoverButton, CBitmapButton)
ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
ON_MESSAGE(WM_LBUTTONUP, OnLeftButtonUp)
END_MESSAGE_MAP()

CHoverButton::CHoverButton(PmStrStream& stream, PmWind* owner) : PmControl(owner) {
    const BitmapButtonLine line = ReadBitmapButtonLine(stream, BitmapButtonLine::kHover);
    SetTag(line.tag);
    SetCommand(line.command);
    if (Create(line.caption.c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, line.rect,
               owner != nullptr ? owner->GetWindow() : nullptr, static_cast<UINT>(line.controlId)))
        SetWindow(this);
    SplitSecondValue();
    WCHAR label[201] = {};
    GetText(label, 201);
    LoadBitmaps((PmString(label) + u"U").c_str(), (PmString(label) + u"D").c_str());
}

CHoverButton::~CHoverButton() {
    if (m_hWnd != nullptr) DestroyWindow();
}

LRESULT CHoverButton::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    if (!m_hovering) {
        CButton::SetState(TRUE);
        ::SetCapture(m_hWnd);
        m_hovering = true;
    }
    return DefWindowProc(WM_SETCURSOR, wParam, lParam);
}

LRESULT CHoverButton::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!MouseInClient(m_hWnd, lParam)) {
        ::ReleaseCapture();
        CButton::SetState(FALSE);
        m_hovering = false;
        return 0;
    }
    return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CHoverButton::OnLeftButtonUp(WPARAM, LPARAM) {
    const bool pressed = (CButton::GetState() & BST_PUSHED) != 0;
    CButton::SetState(FALSE);
    m_hovering = false;
    ::ReleaseCapture();
    if (pressed) SendCommand(GetCommand(), 0);
    return 0;
}
