#include "registration/channels/CDibWnd.h"

#include "platform/gdi/WinPaint.h"

BEGIN_MESSAGE_MAP(CDibWnd, CWnd)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
ON_MESSAGE(WM_QUERYNEWPALETTE, OnQueryNewPalette)
ON_MESSAGE(WM_PALETTECHANGED, OnPaletteChanged)
ON_MESSAGE(WM_ACTIVATE, OnActivate)
END_MESSAGE_MAP()

BOOL CDibWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, nullptr, u"", style, rect, parent, id);
}

void CDibWnd::Draw(HDC hdc) {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    m_dib.Paint(hdc, client.right - client.left, client.bottom - client.top);
}

LRESULT CDibWnd::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) Draw(dc);
    EndPaint(m_hWnd, &paint);
    return 0;
}

// The parent's background stays under a bitmap drawn through its mask.
LRESULT CDibWnd::OnEraseBackground(WPARAM, LPARAM) { return 1; }

UINT CDibWnd::RealizePalette(bool background) {
    const UINT changed = m_dib.RealizePalette(this, background);
    if (changed != 0 || background) InvalidateRect(m_hWnd, nullptr, TRUE);
    return changed;
}

void CDibWnd::FitFrame() {
    HWND frame = ::GetParent(m_hWnd);
    if (frame == nullptr || m_dib.IsEmpty()) return;
    RECT outer{}, client{};
    GetWindowRect(frame, &outer);
    GetClientRect(frame, &client);
    const int width = (outer.right - outer.left) - (client.right - client.left) + m_dib.Width();
    const int height = (outer.bottom - outer.top) - (client.bottom - client.top) + m_dib.Height();
    SetWindowPos(frame, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDibWnd::PaletteChanged(bool flag) {
    if (flag) RealizePalette(false);
}

LRESULT CDibWnd::OnQueryNewPalette(WPARAM, LPARAM) { return RealizePalette(false); }

LRESULT CDibWnd::OnPaletteChanged(WPARAM wParam, LPARAM) {
    HWND changer = reinterpret_cast<HWND>(wParam);
    if (changer != m_hWnd && !IsChild(m_hWnd, changer)) RealizePalette(true);
    return 0;
}

LRESULT CDibWnd::OnActivate(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProc(WM_ACTIVATE, wParam, lParam);
    if (LOWORD(wParam) == WA_ACTIVE) RealizePalette(false);
    return result;
}
