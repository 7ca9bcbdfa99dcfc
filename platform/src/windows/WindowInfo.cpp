// GetWindowInfo: a window's screen rectangles, styles and active state.
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"

using namespace kqplatform::wm;

BOOL GetWindowInfo(HWND window, PWINDOWINFO info) {
    if (info == nullptr || info->cbSize != sizeof(WINDOWINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found || found->root) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const POINT origin = ScreenOriginLocked(*found);
    const RECT screen{origin.x, origin.y, origin.x + found->rect.right - found->rect.left,
                      origin.y + found->rect.bottom - found->rect.top};
    WINDOWINFO out{};
    out.cbSize = sizeof(WINDOWINFO);
    out.rcWindow = screen;
    out.rcClient = screen;
    out.dwStyle = found->style;
    out.dwExStyle = found->exStyle;
    if (found->queue && found->queue->active == found->handle) out.dwWindowStatus = WS_ACTIVECAPTION;
    out.atomWindowType = found->windowClass ? found->windowClass->atom : 0;
    *info = out;
    return TRUE;
}
