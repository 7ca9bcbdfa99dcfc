#pragma once
// A window procedure that paints the client area red and leaves the rest to
// DefWindowProcW: a window placed over a control, which the control's
// repaints must leave in sight.
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinUser.h"

namespace kqtest {

inline LRESULT RedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, red);
    DeleteObject(red);
    EndPaint(window, &paint);
    return 0;
}

}  // namespace kqtest
