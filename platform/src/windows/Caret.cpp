// The carets: one per thread, kept here and drawn only by captures.
#include "platform/src/windows/Caret.h"

#include <algorithm>
#include <map>
#include <mutex>
#include "platform/src/windows/WindowManager.h"
#include "platform/windows/WinCaret.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

struct ThreadCaret {
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    POINT position{0, 0};
    int hidden = 1;  // shown at 0
};

struct Carets {
    std::mutex lock;
    std::map<DWORD, ThreadCaret> byThread;
};

Carets& TheCarets() {
    static Carets* carets = new Carets;
    return *carets;
}

// The calling thread's caret, null (ERROR_ACCESS_DENIED) without one or
// when its owner is gone. Called with the lock held.
ThreadCaret* CallersCaret(Carets& carets) {
    auto found = carets.byThread.find(GetCurrentThreadId());
    if (found != carets.byThread.end() && !IsWindow(found->second.owner)) {
        carets.byThread.erase(found);
        found = carets.byThread.end();
    }
    if (found == carets.byThread.end()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return &found->second;
}

BOOL CountShown(HWND window, int step) {
    Carets& carets = TheCarets();
    std::lock_guard<std::mutex> guard(carets.lock);
    ThreadCaret* caret = CallersCaret(carets);
    if (caret == nullptr) return FALSE;
    if ((window != nullptr && window != caret->owner) || (step < 0 && caret->hidden == 0)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    caret->hidden += step;
    return TRUE;
}

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
    if (!IsWindow(window) || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (bitmap != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    ThreadCaret caret;
    caret.owner = window;
    caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    Carets& carets = TheCarets();
    std::lock_guard<std::mutex> guard(carets.lock);
    carets.byThread[GetCurrentThreadId()] = caret;
    return TRUE;
}

BOOL DestroyCaret() {
    Carets& carets = TheCarets();
    std::lock_guard<std::mutex> guard(carets.lock);
    if (CallersCaret(carets) == nullptr) return FALSE;
    carets.byThread.erase(GetCurrentThreadId());
    return TRUE;
}

BOOL ShowCaret(HWND window) { return CountShown(window, -1); }

BOOL HideCaret(HWND window) { return CountShown(window, 1); }

BOOL SetCaretPos(int x, int y) {
    Carets& carets = TheCarets();
    std::lock_guard<std::mutex> guard(carets.lock);
    ThreadCaret* caret = CallersCaret(carets);
    if (caret == nullptr) return FALSE;
    caret->position = POINT{x, y};
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Carets& carets = TheCarets();
    std::lock_guard<std::mutex> guard(carets.lock);
    ThreadCaret* caret = CallersCaret(carets);
    if (caret == nullptr) return FALSE;
    *point = caret->position;
    return TRUE;
}

namespace kqplatform::wm {

std::vector<RECT> ShownCaretRects() {
    std::vector<ThreadCaret> shown;
    {
        Carets& carets = TheCarets();
        std::lock_guard<std::mutex> guard(carets.lock);
        for (const auto& entry : carets.byThread)
            if (entry.second.hidden == 0) shown.push_back(entry.second);
    }
    std::vector<RECT> rects;
    for (const ThreadCaret& caret : shown) {
        if (!IsWindowVisible(caret.owner)) continue;
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> owner = FindLocked(caret.owner);
        Placement placement;
        if (!owner || !PlacementLocked(*owner, placement)) continue;
        std::shared_ptr<Window> top = FindLocked(placement.top);
        if (!top) continue;
        const POINT origin = ScreenOriginLocked(*top);
        const LONG left = placement.rect.left + caret.position.x;
        const LONG up = placement.rect.top + caret.position.y;
        RECT rect{std::max(left, placement.visible.left), std::max(up, placement.visible.top),
                  std::min(left + caret.width, placement.visible.right),
                  std::min(up + caret.height, placement.visible.bottom)};
        if (rect.left >= rect.right || rect.top >= rect.bottom) continue;
        rects.push_back(RECT{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y});
    }
    return rects;
}

}  // namespace kqplatform::wm
