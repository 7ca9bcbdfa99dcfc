// Parents, owners and children: walking, enumerating and finding windows.
#include <algorithm>
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"

namespace kqplatform::wm {
namespace {

bool ClassMatches(const Window& window, LPCWSTR className) {
    if (className == nullptr) return true;
    if (!window.windowClass) return false;
    if (IS_INTRESOURCE(className)) {
        return window.windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
    }
    return EqualNoCase(window.windowClass->name, View(className));
}

void CollectDescendantsLocked(const Window& window, std::vector<HWND>& out) {
    for (HWND child : window.children) {
        out.push_back(child);
        if (std::shared_ptr<Window> found = FindLocked(child)) CollectDescendantsLocked(*found, out);
    }
}

BOOL Enumerate(const std::vector<HWND>& windows, WNDENUMPROC proc, LPARAM lParam) {
    for (HWND window : windows) {
        if (!IsWindow(window)) continue;
        if (!proc(window, lParam)) break;
    }
    return TRUE;
}

}  // namespace
}  // namespace kqplatform::wm

using namespace kqplatform::wm;

HWND GetParent(HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (found->root) return nullptr;
    std::shared_ptr<Window> parent = FindLocked(found->parent);
    if ((found->style & WS_CHILD) && parent && !parent->root) return found->parent;
    if (found->style & WS_POPUP) return found->owner;
    return nullptr;
}

HWND GetAncestor(HWND window, UINT flags) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (found->root) return nullptr;
    switch (flags) {
    case GA_PARENT: return found->parent;
    case GA_ROOT: return TopLevelLocked(found)->handle;
    case GA_ROOTOWNER: {
        std::shared_ptr<Window> current = TopLevelLocked(found);
        while (current->owner) {
            std::shared_ptr<Window> owner = FindLocked(current->owner);
            if (!owner) break;
            current = TopLevelLocked(owner);
        }
        return current->handle;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetWindow(HWND window, UINT command) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (command == GW_CHILD) return found->children.empty() ? nullptr : found->children.front();
    if (command == GW_OWNER) return found->owner;
    if (command > GW_HWNDPREV) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<Window> parent = FindLocked(found->parent);
    if (!parent) return nullptr;
    const auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), window);
    switch (command) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    default: return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
    }
}

BOOL IsChild(HWND parent, HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> current = FindLocked(window);
    while (current && !current->root && (current->style & WS_CHILD)) {
        if (current->parent == parent) return TRUE;
        current = FindLocked(current->parent);
    }
    return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (parent == nullptr) return EnumWindows(proc, lParam);
    if (proc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> windows;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindLocked(parent);
        if (!found) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        CollectDescendantsLocked(*found, windows);
    }
    return Enumerate(windows, proc, lParam);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (proc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> windows;
    {
        State& state = GetState();
        std::lock_guard<std::mutex> guard(state.lock);
        windows = FindLocked(state.desktop)->children;
    }
    return Enumerate(windows, proc, lParam);
}

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    HWND searched = parent == nullptr ? state.desktop : parent == HWND_MESSAGE ? state.messageRoot : parent;
    std::shared_ptr<Window> found = FindLocked(searched);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const auto& children = found->children;
    auto it = children.begin();
    if (childAfter != nullptr) {
        it = std::find(children.begin(), children.end(), childAfter);
        if (it == children.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        ++it;
    }
    for (; it != children.end(); ++it) {
        std::shared_ptr<Window> child = FindLocked(*it);
        if (!child || !ClassMatches(*child, className)) continue;
        if (windowName != nullptr && !EqualNoCase(child->text, View(windowName))) continue;
        return child->handle;
    }
    return nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    return FindWindowExW(nullptr, nullptr, className, windowName);
}

HWND GetDesktopWindow() { return GetState().desktop; }
