#include "registration/elements/PmGraphicButton.h"

#include "platform/windows/WinCursor.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"
#include "registration/elements/BitmapButtonLine.h"

BEGIN_MESSAGE_MAP(PmGraphicButton, CBitmapButton)
ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
ON_MESSAGE(WM_LBUTTONUP, OnLeftButtonUp)
ON_MESSAGE(WM_KEYUP, OnKeyUp)
END_MESSAGE_MAP()

PmGraphicButton::PmGraphicButton(PmStrStream& stream, PmWind* owner) : PmControl(owner) {
    const BitmapButtonLine line = ReadBitmapButtonLine(stream, BitmapButtonLine::kGraphic);
    SetTag(line.tag);
    SetCommand(line.command);
    const DWORD tabStop = (line.style & kStyleFocusRectangle) ? WS_TABSTOP : 0;
    if (Create(line.caption.c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | tabStop, line.rect,
               owner != nullptr ? owner->GetWindow() : nullptr, static_cast<UINT>(line.controlId)))
        SetWindow(this);
    AddStyle(line.style);
    LoadBitmaps(line.bitmap.c_str());
    SplitSecondValue();
}

PmGraphicButton::~PmGraphicButton() {
    if (m_hWnd != nullptr) DestroyWindow();
}

void PmGraphicButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CBitmapButton::DrawItem(item);
    if (item != nullptr && item->hDC != nullptr && m_focused && (GetStyle() & kStyleFocusRectangle))
        ::DrawFocusRect(item->hDC, &item->rcItem);
}

LRESULT PmGraphicButton::OnSetFocus(WPARAM wParam, LPARAM lParam) {
    m_focused = true;
    const LRESULT result = DefWindowProc(WM_SETFOCUS, wParam, lParam);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return result;
}

LRESULT PmGraphicButton::OnKillFocus(WPARAM wParam, LPARAM lParam) {
    m_focused = false;
    if (GetStyle() & kStyleFocusRectangle) {
        // Drawn once more, the rectangle goes.
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        HDC dc = ::GetDC(m_hWnd);
        ::DrawFocusRect(dc, &client);
        ::ReleaseDC(m_hWnd, dc);
    }
    const LRESULT result = DefWindowProc(WM_KILLFOCUS, wParam, lParam);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return result;
}

LRESULT PmGraphicButton::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    if (!(GetStyle() & kStyleHandCursor)) return DefWindowProc(WM_SETCURSOR, wParam, lParam);
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

LRESULT PmGraphicButton::OnLeftButtonUp(WPARAM wParam, LPARAM lParam) {
    if (CButton::GetState() & BST_PUSHED) SendCommand(GetCommand(), 0);
    return DefWindowProc(WM_LBUTTONUP, wParam, lParam);
}

LRESULT PmGraphicButton::OnKeyUp(WPARAM wParam, LPARAM lParam) {
    if (wParam == VK_SPACE) SendCommand(GetCommand(), 0);
    return DefWindowProc(WM_KEYUP, wParam, lParam);
}
