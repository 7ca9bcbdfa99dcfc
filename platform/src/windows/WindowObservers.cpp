// Platform controls watching another window's messages without replacing
// its window procedure.
#include <algorithm>
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/process/WinThread.h"

namespace kqplatform::wm {

bool AddMessageObserver(HWND window, const MessageObserver& observer) {
    if (observer.notify == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found || found->root) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    auto& observers = found->observers;
    if (std::find(observers.begin(), observers.end(), observer) == observers.end()) observers.push_back(observer);
    return true;
}

void RemoveMessageObserver(HWND window, const MessageObserver& observer) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    if (std::shared_ptr<Window> found = FindLocked(window)) {
        auto& observers = found->observers;
        observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
    }
}

LRESULT CallObservedProc(const std::vector<MessageObserver>& observers, WNDPROC proc, HWND window, UINT message,
                         WPARAM wParam, LPARAM lParam) {
    if (!observers.empty()) {
        MSG seen{window, message, wParam, lParam, GetTickCount(), {0, 0}};
        GetCursorPos(&seen.pt);
        for (const MessageObserver& observer : observers) observer.notify(observer.observer, seen);
    }
    return proc ? proc(window, message, wParam, lParam) : 0;
}

}  // namespace kqplatform::wm
