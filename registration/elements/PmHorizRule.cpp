#include "registration/elements/PmHorizRule.h"

#include <algorithm>

#include "platform/gdi/WinPaint.h"

BEGIN_MESSAGE_MAP(PmHorizRule, PmBasicWindow)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
END_MESSAGE_MAP()

LRESULT PmHorizRule::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        const LONG right = std::min<LONG>(client.right, 1000);
        const COLORREF rows[2] = {kDarkRow, kLightRow};
        for (int y = 0; y < 2; ++y) {
            const RECT row{0, y, right, std::min<LONG>(client.bottom, y + 1)};
            HBRUSH brush = ::CreateSolidBrush(rows[y]);
            ::FillRect(dc, &row, brush);
            ::DeleteObject(brush);
        }
    }
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT PmHorizRule::OnSetFocus(WPARAM wParam, LPARAM) {
    HWND previous = reinterpret_cast<HWND>(wParam);
    if (previous != nullptr && previous != m_hWnd && ::IsWindow(previous)) ::SetFocus(previous);
    return 0;
}
