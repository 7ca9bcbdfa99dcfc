// Window classes: registration, lookup by name or atom, and class facts.
#include <algorithm>
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"

namespace kqplatform::wm {
namespace {

constexpr int kMaxExtraBytes = 40000;
constexpr ATOM kDialogClassAtom = 0x8002;

bool Matches(const WindowClass& windowClass, LPCWSTR name) {
    if (IS_INTRESOURCE(name)) return windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return EqualNoCase(windowClass.name, View(name));
}

std::shared_ptr<WindowClass> MakeClass(const WNDCLASSEXW& source, std::u16string name) {
    auto made = std::make_shared<WindowClass>();
    made->name = std::move(name);
    made->style = source.style;
    made->proc = source.lpfnWndProc;
    made->classExtra = source.cbClsExtra;
    made->windowExtra = source.cbWndExtra;
    made->instance = source.hInstance;
    made->icon = source.hIcon;
    made->smallIcon = source.hIconSm;
    made->cursor = source.hCursor;
    made->background = source.hbrBackground;
    if (IS_INTRESOURCE(source.lpszMenuName)) {
        made->menuName = source.lpszMenuName;
    } else {
        made->menuText = source.lpszMenuName;
        made->menuName = made->menuText.c_str();
    }
    return made;
}

void Fill(const WindowClass& found, LPCWSTR requested, WNDCLASSEXW& out) {
    out.style = found.style;
    out.lpfnWndProc = found.proc;
    out.cbClsExtra = found.classExtra;
    out.cbWndExtra = found.windowExtra;
    out.hInstance = found.instance;
    out.hIcon = found.icon;
    out.hCursor = found.cursor;
    out.hbrBackground = found.background;
    out.lpszMenuName = found.menuName;
    out.lpszClassName = requested;
    out.hIconSm = found.smallIcon;
}

}  // namespace

std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name, HINSTANCE instance) {
    if (name == nullptr) return nullptr;
    const auto& classes = GetState().classes;
    for (const auto& candidate : classes) {
        if (!candidate->system && !(candidate->style & CS_GLOBALCLASS) && candidate->instance == instance &&
            Matches(*candidate, name)) {
            return candidate;
        }
    }
    for (const auto& candidate : classes) {
        if (!candidate->system && (candidate->style & CS_GLOBALCLASS) && Matches(*candidate, name)) return candidate;
    }
    for (const auto& candidate : classes) {
        if (candidate->system && Matches(*candidate, name)) return candidate;
    }
    return nullptr;
}

std::shared_ptr<WindowClass> MakeSystemClass(const WNDCLASSEXW& windowClass) {
    std::u16string name(View(windowClass.lpszClassName));
    std::shared_ptr<WindowClass> made = MakeClass(windowClass, name);
    made->system = true;
    made->instance = nullptr;
    made->atom = EqualNoCase(name, u"#32770") ? kDialogClassAtom : AddUserAtom(name);
    return made;
}

void RegisterSystemClass(const WNDCLASSEXW& windowClass) {
    std::shared_ptr<WindowClass> made = MakeSystemClass(windowClass);
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    auto& classes = state.classes;
    classes.erase(std::remove_if(classes.begin(), classes.end(),
                                 [&](const std::shared_ptr<WindowClass>& existing) {
                                     return existing->system && EqualNoCase(existing->name, made->name);
                                 }),
                  classes.end());
    classes.push_back(std::move(made));
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW) || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || windowClass->cbWndExtra < 0 || windowClass->cbClsExtra < 0 ||
        windowClass->cbWndExtra > kMaxExtraBytes || windowClass->cbClsExtra > kMaxExtraBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string name = IS_INTRESOURCE(windowClass->lpszClassName)
                              ? GlobalAtomName(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(windowClass->lpszClassName)))
                              : std::u16string(windowClass->lpszClassName);
    if (name.empty() || name.size() > 255) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool global = (windowClass->style & CS_GLOBALCLASS) != 0;
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    for (const auto& existing : state.classes) {
        if (existing->system || !EqualNoCase(existing->name, name)) continue;
        bool existingGlobal = (existing->style & CS_GLOBALCLASS) != 0;
        if (existing->instance == windowClass->hInstance || (global && existingGlobal)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    std::shared_ptr<WindowClass> made = MakeClass(*windowClass, name);
    made->atom = AddUserAtom(name);
    if (made->atom == 0) return 0;
    state.classes.push_back(made);
    return made->atom;
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXW extended{};
    extended.cbSize = sizeof(extended);
    extended.style = windowClass->style;
    extended.lpfnWndProc = windowClass->lpfnWndProc;
    extended.cbClsExtra = windowClass->cbClsExtra;
    extended.cbWndExtra = windowClass->cbWndExtra;
    extended.hInstance = windowClass->hInstance;
    extended.hIcon = windowClass->hIcon;
    extended.hCursor = windowClass->hCursor;
    extended.hbrBackground = windowClass->hbrBackground;
    extended.lpszMenuName = windowClass->lpszMenuName;
    extended.lpszClassName = windowClass->lpszClassName;
    return RegisterClassExW(&extended);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    if (className == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    auto& classes = state.classes;
    auto it = std::find_if(classes.begin(), classes.end(), [&](const std::shared_ptr<WindowClass>& candidate) {
        return !candidate->system && candidate->instance == instance && Matches(*candidate, className);
    });
    if (it == classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if ((*it)->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    classes.erase(it);
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSEXW windowClass) {
    if (windowClass == nullptr || className == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<WindowClass> found = FindClassLocked(className, instance);
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    Fill(*found, className, *windowClass);
    return found->atom;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW windowClass) {
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WNDCLASSEXW extended{};
    extended.cbSize = sizeof(extended);
    if (!GetClassInfoExW(instance, className, &extended)) return FALSE;
    windowClass->style = extended.style;
    windowClass->lpfnWndProc = extended.lpfnWndProc;
    windowClass->cbClsExtra = extended.cbClsExtra;
    windowClass->cbWndExtra = extended.cbWndExtra;
    windowClass->hInstance = extended.hInstance;
    windowClass->hIcon = extended.hIcon;
    windowClass->hCursor = extended.hCursor;
    windowClass->hbrBackground = extended.hbrBackground;
    windowClass->lpszMenuName = extended.lpszMenuName;
    windowClass->lpszClassName = extended.lpszClassName;
    return TRUE;
}

int GetClassNameW(HWND window, LPWSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    buffer[0] = 0;
    std::u16string name;
    {
        State& state = GetState();
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<Window> found = FindLocked(window);
        if (!found) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (found->root) {
            name = found->messageOnly ? u"Message" : u"#32769";
        } else {
            name = found->windowClass->name;
        }
    }
    size_t count = std::min(name.size(), static_cast<size_t>(size - 1));
    name.copy(buffer, count);
    buffer[count] = 0;
    return static_cast<int>(count);
}
