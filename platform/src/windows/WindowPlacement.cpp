// Enabled and visible state, positions and z-order, coordinates, focus and
// activation.
#include <algorithm>
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace kqplatform::wm {
namespace {

std::shared_ptr<Window> FindUsable(HWND window) {
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found || found->root) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return found;
}

void ReorderLocked(Window& window, HWND insertAfter) {
    std::shared_ptr<Window> parent = FindLocked(window.parent);
    if (!parent) return;
    auto& siblings = parent->children;
    if (insertAfter == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) {
        window.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        return;
    }
    if (insertAfter == window.handle) return;
    if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_BOTTOM &&
        std::find(siblings.begin(), siblings.end(), insertAfter) == siblings.end()) {
        return;
    }
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
        siblings.insert(siblings.begin(), window.handle);
    } else if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(window.handle);
    } else {
        siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, window.handle);
    }
}

// How window's client coordinates map to the screen: x = origin.x + x, or
// origin.x + width - x for a mirrored window; null is the screen.
struct ClientMap {
    POINT origin{0, 0};
    LONG width = 0;
    bool mirrored = false;
    LONG ToScreen(LONG x) const { return mirrored ? origin.x + width - x : origin.x + x; }
    LONG FromScreen(LONG x) const { return mirrored ? origin.x + width - x : x - origin.x; }
};

bool OriginOf(HWND window, ClientMap& map) {
    map = ClientMap{};
    if (window == nullptr) return true;
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    map.origin = ScreenOriginLocked(*found);
    map.width = found->rect.right - found->rect.left;
    map.mirrored = !found->root && (found->exStyle & WS_EX_LAYOUTRTL) != 0;
    return true;
}

// What a change of place or visibility leaves to paint (see WinPaint.h).
void InvalidateForChangeLocked(Window& window, const RECT& before, bool wasVisible, UINT flags) {
    const bool visible = (window.style & WS_VISIBLE) != 0;
    std::shared_ptr<Window> parent = FindLocked(window.parent);
    const bool child = parent && !parent->root;
    if (visible && !wasVisible) {
        InvalidateLocked(window, nullptr, true, true, false);
        return;
    }
    if (!visible && wasVisible) {
        if (child) InvalidateLocked(*parent, &before, true, false, false);
        return;
    }
    if (!visible || (flags & SWP_NOREDRAW)) return;
    const bool moved = !(flags & SWP_NOMOVE), sized = !(flags & SWP_NOSIZE);
    if (!moved && !sized) return;
    if (child) {
        InvalidateLocked(*parent, &before, true, false, false);
        InvalidateLocked(window, nullptr, true, true, false);
        return;
    }
    if (!sized) return;
    UINT style = window.windowClass ? window.windowClass->style : 0;
    if (style & (CS_HREDRAW | CS_VREDRAW)) {
        InvalidateLocked(window, nullptr, true, true, false);
        return;
    }
    // Only what the window gained.
    LONG oldWidth = before.right - before.left, oldHeight = before.bottom - before.top;
    LONG width = window.rect.right - window.rect.left, height = window.rect.bottom - window.rect.top;
    if (width > oldWidth) {
        RECT gained{oldWidth, 0, width, height};
        InvalidateLocked(window, &gained, true, true, false);
    }
    if (height > oldHeight) {
        RECT gained{0, oldHeight, width, height};
        InvalidateLocked(window, &gained, true, true, false);
    }
}

}  // namespace
}  // namespace kqplatform::wm

using namespace kqplatform::wm;

BOOL EnableWindow(HWND window, BOOL enable) {
    bool wasDisabled = false;
    HWND lostFocus = nullptr;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindUsable(window);
        if (!found) return FALSE;
        wasDisabled = (found->style & WS_DISABLED) != 0;
        if (wasDisabled == !enable) return wasDisabled;
        if (enable) {
            found->style &= ~static_cast<DWORD>(WS_DISABLED);
        } else {
            found->style |= WS_DISABLED;
            ThreadQueue& queue = *found->queue;
            if (queue.focus && (queue.focus == window || IsDescendantLocked(window, queue.focus))) {
                lostFocus = queue.focus;
                queue.focus = nullptr;
            }
        }
    }
    // The focus leaves as SetFocus(nullptr) takes it: the window hears it.
    if (lostFocus != nullptr) SendMessageW(lostFocus, WM_KILLFOCUS, 0, 0);
    SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return (found->style & WS_DISABLED) == 0;
}

BOOL ShowWindow(HWND window, int command) {
    bool wasVisible = false;
    bool topLevel = false;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindUsable(window);
        if (!found) return FALSE;
        wasVisible = (found->style & WS_VISIBLE) != 0;
        std::shared_ptr<Window> parent = FindLocked(found->parent);
        // A dialog is activated by its caller (SetFocus, SetActiveWindow),
        // not by being shown.
        topLevel = !found->messageOnly && !found->dialog && (!parent || parent->root);
        if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) {
            found->style |= WS_MINIMIZE;
        } else if (command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED || command == SW_RESTORE) {
            found->style &= ~static_cast<DWORD>(WS_MINIMIZE);
        }
    }
    bool show = command != SW_HIDE;
    if (show == wasVisible) return wasVisible;
    SendMessageW(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // A top-level window (not a dialog) shown with an activating command
    // comes to the foreground, as the window a program shows for its user
    // does.
    const bool activates = command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMAXIMIZED ||
                           command == SW_RESTORE || command == SW_SHOWDEFAULT;
    if (show && activates && topLevel) SetForegroundWindow(window);
    return wasVisible;
}

BOOL IsIconic(HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    return found && (found->style & WS_MINIMIZE) != 0;
}

BOOL IsWindowVisible(HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> current = FindLocked(window);
    if (!current) return FALSE;
    while (current && !current->root) {
        if (!(current->style & WS_VISIBLE)) return FALSE;
        current = FindLocked(current->parent);
    }
    return current && !current->messageOnly;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        if (!FindUsable(window)) return FALSE;
    }
    WINDOWPOS position{window, insertAfter, x, y, width, height, flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessageW(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    }
    UINT applied = position.flags;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindUsable(window);
        if (!found) return FALSE;
        RECT& rect = found->rect;
        const RECT before = rect;
        const bool wasVisible = (found->style & WS_VISIBLE) != 0;
        int newX = (applied & SWP_NOMOVE) ? rect.left : position.x;
        int newY = (applied & SWP_NOMOVE) ? rect.top : position.y;
        int newWidth = (applied & SWP_NOSIZE) ? rect.right - rect.left : std::max(position.cx, 0);
        int newHeight = (applied & SWP_NOSIZE) ? rect.bottom - rect.top : std::max(position.cy, 0);
        if (newX == rect.left && newY == rect.top) position.flags |= SWP_NOMOVE;
        if (newWidth == rect.right - rect.left && newHeight == rect.bottom - rect.top) position.flags |= SWP_NOSIZE;
        rect = RECT{newX, newY, newX + newWidth, newY + newHeight};
        position.x = newX;
        position.y = newY;
        position.cx = newWidth;
        position.cy = newHeight;
        if (!(applied & SWP_NOZORDER)) ReorderLocked(*found, position.hwndInsertAfter);
        if (applied & SWP_SHOWWINDOW) found->style |= WS_VISIBLE;
        if (applied & SWP_HIDEWINDOW) found->style &= ~static_cast<DWORD>(WS_VISIBLE);
        InvalidateForChangeLocked(*found, before, wasVisible, position.flags);
    }
    SendMessageW(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND window) {
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT origin = ScreenOriginLocked(*found);
    *rect = RECT{origin.x, origin.y, origin.x + found->rect.right - found->rect.left,
                 origin.y + found->rect.bottom - found->rect.top};
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, found->rect.right - found->rect.left, found->rect.bottom - found->rect.top};
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    ClientMap fromMap, toMap;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        if (!OriginOf(from, fromMap) || !OriginOf(to, toMap)) return 0;
    }
    LONG dx = toMap.FromScreen(fromMap.ToScreen(0));
    LONG dy = fromMap.origin.y - toMap.origin.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x = toMap.FromScreen(fromMap.ToScreen(points[i].x));
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL ClientToScreen(HWND window, POINT* point) {
    if (point == nullptr || !IsWindow(window)) {
        SetLastError(point == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MapWindowPoints(window, nullptr, point, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    if (point == nullptr || !IsWindow(window)) {
        SetLastError(point == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MapWindowPoints(nullptr, window, point, 1);
    return TRUE;
}

HWND SetFocus(HWND window) {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    HWND previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        if (window != nullptr) {
            std::shared_ptr<Window> found = FindUsable(window);
            if (!found) return nullptr;
            if (found->queue != queue) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        previous = queue->focus;
        if (previous == window) return previous;
        queue->focus = window;
    }
    if (previous) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard<std::mutex> guard(GetState().lock);
    return queue->focus;
}

HWND SetActiveWindow(HWND window) {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found;
    if (window != nullptr) {
        found = FindUsable(window);
        if (!found) return nullptr;
        found = TopLevelLocked(found);
    }
    HWND previous = queue->active;
    queue->active = found ? found->handle : nullptr;
    return previous;
}

HWND GetActiveWindow() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard<std::mutex> guard(GetState().lock);
    return queue->active;
}

BOOL SetForegroundWindow(HWND window) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Window> found = FindUsable(window);
    if (!found) return FALSE;
    found = TopLevelLocked(found);
    state.foreground = found->handle;
    found->queue->active = found->handle;
    return TRUE;
}

HWND GetForegroundWindow() {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.foreground;
}
