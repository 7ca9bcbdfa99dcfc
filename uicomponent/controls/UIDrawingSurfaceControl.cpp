#include "uicomponent/controls/UIDrawingSurfaceControl.h"

#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

const DWORD kSurfaceStyle = 0x40000100;  // WS_CHILD, SS_NOTIFY

}  // namespace

UIDrawingSurfaceControl::UIDrawingSurfaceControl(HWND parent, int id, UIServices& services, HFONT font,
                                                 POINT location, SIZE size, bool visible, LONG style)
    : UIControl(parent, id, services, font, location, size, false),
      m_erase(false),
      m_previousProcedure(nullptr),
      m_cursor(0) {
    if (createControlWindow(u"STATIC", static_cast<DWORD>(style) | kSurfaceStyle | (visible ? WS_VISIBLE : 0))) {
        // Shown before the window is subclassed: the concrete surface is not made yet.
        if (visible) setShow(true);
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previousProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProcedure)));
    }
}

UIDrawingSurfaceControl::~UIDrawingSurfaceControl() {
    if (m_hwnd == nullptr || !IsWindow(m_hwnd)) return;
    if (m_previousProcedure != nullptr) {
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProcedure));
    }
    DestroyWindow(m_hwnd);
}

void UIDrawingSurfaceControl::invalidateOnParent(BOOL erase) const {
    RECT rect{};
    GetClientRect(m_hwnd, &rect);
    MapWindowPoints(m_hwnd, m_parent, reinterpret_cast<POINT*>(&rect), 2);
    InvalidateRect(m_parent, &rect, erase);
}

LRESULT UIDrawingSurfaceControl::SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<UIDrawingSurfaceControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->Procedure(window, message, wParam, lParam);
}

LRESULT UIDrawingSurfaceControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            if (m_cursor != 0) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            if (dc != nullptr) {
                if (paint.fErase && m_erase) {
                    RECT client{};
                    GetClientRect(window, &client);
                    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
                }
                draw(window, dc);
                EndPaint(window, &paint);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            return 0;
        default:
            break;
    }
    bool handled = false;
    const LRESULT result = processMessage(window, message, wParam, lParam, handled);
    if (handled) return result;
    return CallWindowProcW(m_previousProcedure, window, message, wParam, lParam);
}
