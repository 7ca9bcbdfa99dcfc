// Creating and destroying windows, the default window procedure, window
// data, properties and text.
#include <algorithm>
#include <cstring>
#include "platform/src/controls/ControlFont.h"
#include "platform/src/windows/Input.h"
#include "platform/src/windows/MenuBar.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace kqplatform::wm {
namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

std::vector<HWND> ChildrenOf(HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    return found ? found->children : std::vector<HWND>();
}

void MarkDestroyingLocked(Window& window) {
    window.destroying = true;
    for (HWND child : window.children) {
        if (std::shared_ptr<Window> found = FindLocked(child)) MarkDestroyingLocked(*found);
    }
}

void SendDestroy(HWND window) {
    SendMessageW(window, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(window)) SendDestroy(child);
}

// Children first, then the window's WM_NCDESTROY, then it leaves the table.
void Free(HWND window) {
    for (HWND child : ChildrenOf(window)) Free(child);
    SendMessageW(window, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> guard(GetState().lock);
    if (std::shared_ptr<Window> found = FindLocked(window)) UnlinkLocked(found);
}

std::shared_ptr<Window> FindOrFail(HWND window) {
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return found;
}

std::u16string PropKey(LPCWSTR name) {
    if (IS_INTRESOURCE(name)) return Fold(GlobalAtomName(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))));
    return Fold(View(name));
}

// The window bytes at a non-negative index, or null (ERROR_INVALID_INDEX).
template <class T>
unsigned char* ExtraAt(Window& window, int index) {
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > window.extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return nullptr;
    }
    return window.extra.data() + index;
}

template <class T>
T ReadExtra(Window& window, int index) {
    T value = 0;
    if (unsigned char* where = ExtraAt<T>(window, index)) std::memcpy(&value, where, sizeof(T));
    return value;
}

template <class T>
T WriteExtra(Window& window, int index, T value) {
    T previous = 0;
    if (unsigned char* where = ExtraAt<T>(window, index)) {
        std::memcpy(&previous, where, sizeof(T));
        std::memcpy(where, &value, sizeof(T));
    }
    return previous;
}

}  // namespace

HWND CreateWindowInternal(CreateParams params) {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    if (!queue->alive) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    State& state = GetState();
    auto window = std::make_shared<Window>();
    HWND handle = nullptr;
    int x = params.x, y = params.y, width = params.width, height = params.height;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<WindowClass> windowClass = FindClassLocked(params.className, params.instance);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        std::shared_ptr<Window> parent;
        HWND owner = nullptr;
        if (params.parent == HWND_MESSAGE) {
            parent = FindLocked(state.messageRoot);
        } else if (params.parent != nullptr) {
            std::shared_ptr<Window> given = FindLocked(params.parent);
            if (!given) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if ((params.style & WS_CHILD) || given->root) {
                parent = given;
            } else {
                parent = FindLocked(given->messageOnly ? state.messageRoot : state.desktop);
                owner = TopLevelLocked(given)->handle;
            }
        } else {
            if (params.style & WS_CHILD) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            parent = FindLocked(state.desktop);
        }
        bool topLevel = parent->root;
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) {
            width = topLevel ? kDefaultWidth : 0;
            height = topLevel ? kDefaultHeight : 0;
        }
        width = std::max(width, 0);
        height = std::max(height, 0);

        handle = reinterpret_cast<HWND>(state.nextHandle);
        state.nextHandle += 4;
        window->handle = handle;
        window->threadId = queue->threadId;
        window->queue = queue;
        window->windowClass = windowClass;
        window->proc = windowClass->proc;
        window->style = params.style & ~static_cast<DWORD>(WS_VISIBLE);
        window->exStyle = params.exStyle;
        // Children take a mirrored parent's layout unless it keeps it to itself.
        if (!topLevel && (parent->exStyle & WS_EX_LAYOUTRTL) && !(parent->exStyle & WS_EX_NOINHERITLAYOUT)) {
            window->exStyle |= WS_EX_LAYOUTRTL;
        }
        window->id = reinterpret_cast<LONG_PTR>(params.menu);
        window->instance = params.instance;
        window->extra.assign(static_cast<size_t>(std::max(windowClass->windowExtra, params.minimumExtra)), 0);
        window->parent = parent->handle;
        window->owner = owner;
        window->messageOnly = parent->messageOnly;
        window->rect = RECT{x, y, x + width, y + height};
        window->dialog = std::move(params.dialog);
        if (topLevel) {
            parent->children.insert(parent->children.begin(), handle);
        } else {
            parent->children.push_back(handle);
        }
        ++windowClass->windows;
        state.windows[reinterpret_cast<ULONG_PTR>(handle)] = window;
    }

    CREATESTRUCTW create{};
    create.lpCreateParams = params.parameter;
    create.hInstance = params.instance;
    create.hMenu = params.menu;
    create.hwndParent = params.parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(params.style);
    create.lpszName = params.windowName;
    create.lpszClass = params.className;
    create.dwExStyle = params.exStyle;
    if (!SendMessageW(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (IsWindow(handle)) Free(handle);
        return nullptr;
    }
    if (!IsWindow(handle)) return nullptr;
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (!IsWindow(handle)) return nullptr;
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(x, y));
    // Shown without coming to the foreground: that is ShowWindow's, as the
    // program shows its window for the user.
    if ((params.style & WS_VISIBLE) && !window->messageOnly) ShowWindow(handle, SW_SHOWNA);
    return IsWindow(handle) ? handle : nullptr;
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter) {
    CreateParams params;
    params.exStyle = exStyle;
    params.className = className;
    params.windowName = windowName;
    params.style = style;
    params.x = x;
    params.y = y;
    params.width = width;
    params.height = height;
    params.parent = parent;
    params.menu = menu;
    params.instance = instance;
    params.parameter = parameter;
    return CreateWindowInternal(std::move(params));
}

BOOL DestroyWindow(HWND window) {
    CaptureBeforeDestroy(window);
    State& state = GetState();
    std::vector<HWND> owned;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<Window> found = FindLocked(window);
        if (!found || found->root) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (found->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (found->destroying) return TRUE;
        // A shown child leaves its place in the parent to be painted again.
        std::shared_ptr<Window> parent = FindLocked(found->parent);
        if ((found->style & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE) && parent && !parent->root &&
            !parent->destroying) {
            InvalidateLocked(*parent, &found->rect, true, false, false);
        }
        MarkDestroyingLocked(*found);
        for (const auto& [key, other] : state.windows) {
            if (other->owner == window && !other->destroying) owned.push_back(other->handle);
        }
        if (found->queue->focus && (found->queue->focus == window || IsDescendantLocked(window, found->queue->focus))) {
            found->queue->focus = nullptr;
        }
    }
    for (HWND other : owned) {
        if (!DestroyWindow(other)) {
            std::lock_guard<std::mutex> guard(state.lock);
            if (std::shared_ptr<Window> found = FindLocked(other)) found->owner = nullptr;
        }
    }
    SendDestroy(window);
    Free(window);
    return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) != nullptr; }

DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
    std::shared_ptr<Window> found = Find(window);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId) *processId = GetCurrentProcessId();
    return found->threadId;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State& state = GetState();
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
            std::lock_guard<std::mutex> guard(state.lock);
            if (std::shared_ptr<Window> found = FindLocked(window)) found->text = create->lpszName;
        }
        return TRUE;
    }
    case WM_SETTEXT: {
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<Window> found = FindLocked(window);
        if (!found) return FALSE;
        found->text = std::u16string(View(reinterpret_cast<LPCWSTR>(lParam)));
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<WCHAR*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<Window> found = FindLocked(window);
        size_t count = found ? std::min(found->text.size(), static_cast<size_t>(wParam - 1)) : 0;
        if (found) found->text.copy(buffer, count);
        buffer[count] = 0;
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<Window> found = FindLocked(window);
        return found ? static_cast<LRESULT>(found->text.size()) : 0;
    }
    case WM_SETICON: {
        // ICON_BIG and ICON_SMALL: the window's own icons; the previous one answers.
        if (wParam != ICON_BIG && wParam != ICON_SMALL) return 0;
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<Window> found = FindLocked(window);
        if (!found) return 0;
        HICON& slot = wParam == ICON_BIG ? found->bigIcon : found->smallIcon;
        HICON previous = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: {
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<Window> found = FindLocked(window);
        if (!found) return 0;
        switch (wParam) {
        case ICON_BIG: return reinterpret_cast<LRESULT>(found->bigIcon);
        case ICON_SMALL: return reinterpret_cast<LRESULT>(found->smallIcon);
        case ICON_SMALL2: return reinterpret_cast<LRESULT>(CaptionIconLocked(*found));
        default: return 0;
        }
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCHAR:
        // Alt and a letter open the menu bar's sub-menu of that mnemonic.
        if (HWND top = GetAncestor(window, GA_ROOT); top != nullptr && GetMenu(top) != nullptr)
            SendMessageW(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(window, WM_CLOSE, 0, 0);
        if ((wParam & 0xFFF0) == SC_KEYMENU) kqplatform::menu::TrackMenuBar(window, static_cast<WCHAR>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (position == nullptr) return 0;
        if (!(position->flags & SWP_NOMOVE)) SendMessageW(window, WM_MOVE, 0, MAKELPARAM(position->x, position->y));
        if (!(position->flags & SWP_NOSIZE)) {
            SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(position->cx, position->cy));
        }
        return 0;
    }
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_SETREDRAW:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return DefPaintProc(window, message, wParam, lParam);
    case WM_NOTIFYFORMAT:
        return lParam == 3 /* NF_QUERY */ ? 2 /* NFR_UNICODE */ : 0;
    case WM_SETFONT:
    case WM_GETFONT:
        return ControlFontMessage(window, message, wParam, lParam);
    default:
        return DefWindowInputProc(window, message, wParam, lParam);
    }
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (procedure == nullptr) return 0;
    return procedure(window, message, wParam, lParam);
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Window> found = FindOrFail(window);
    if (!found || found->root) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(found->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(found->instance);
    case GWLP_HWNDPARENT: {
        std::shared_ptr<Window> parent = FindLocked(found->parent);
        return reinterpret_cast<LONG_PTR>(parent && !parent->root ? found->parent : found->owner);
    }
    case GWLP_ID: return found->id;
    case GWL_STYLE: return static_cast<LONG>(found->style);
    case GWL_EXSTYLE: return static_cast<LONG>(found->exStyle);
    case GWLP_USERDATA: return found->userData;
    default:
        return ReadExtra<LONG_PTR>(*found, index);
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Window> found = FindOrFail(window);
    if (!found || found->root) return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWLP_WNDPROC:
        if (value == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        previous = reinterpret_cast<LONG_PTR>(found->proc);
        found->proc = reinterpret_cast<WNDPROC>(value);
        return previous;
    case GWLP_HINSTANCE:
        previous = reinterpret_cast<LONG_PTR>(found->instance);
        found->instance = reinterpret_cast<HINSTANCE>(value);
        return previous;
    case GWLP_HWNDPARENT: {
        std::shared_ptr<Window> parent = FindLocked(found->parent);
        if (parent && !parent->root) return reinterpret_cast<LONG_PTR>(found->parent);
        previous = reinterpret_cast<LONG_PTR>(found->owner);
        HWND owner = reinterpret_cast<HWND>(value);
        std::shared_ptr<Window> newOwner = FindLocked(owner);
        found->owner = newOwner && !newOwner->root ? TopLevelLocked(newOwner)->handle : nullptr;
        return previous;
    }
    case GWLP_ID:
        previous = found->id;
        found->id = value;
        return previous;
    case GWL_STYLE:
        previous = static_cast<LONG>(found->style);
        found->style = static_cast<DWORD>(value);
        return previous;
    case GWL_EXSTYLE:
        previous = static_cast<LONG>(found->exStyle);
        found->exStyle = static_cast<DWORD>(value);
        return previous;
    case GWLP_USERDATA:
        previous = found->userData;
        found->userData = value;
        return previous;
    default:
        return WriteExtra<LONG_PTR>(*found, index, value);
    }
}

LONG GetWindowLongW(HWND window, int index) {
    switch (index) {
    case GWLP_WNDPROC:
    case GWLP_HINSTANCE:
    case GWLP_HWNDPARENT:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    case GWL_ID:
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWL_USERDATA:
        return static_cast<LONG>(GetWindowLongPtrW(window, index));
    default: {
        State& state = GetState();
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<Window> found = FindOrFail(window);
        if (!found || found->root) return 0;
        return ReadExtra<LONG>(*found, index);
    }
    }
}

LONG SetWindowLongW(HWND window, int index, LONG value) {
    switch (index) {
    case GWLP_WNDPROC:
    case GWLP_HINSTANCE:
    case GWLP_HWNDPARENT:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        return static_cast<LONG>(SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    case GWL_ID:
    case GWL_USERDATA:
        return static_cast<LONG>(SetWindowLongPtrW(window, index, value));
    default: {
        State& state = GetState();
        std::lock_guard<std::mutex> guard(state.lock);
        std::shared_ptr<Window> found = FindOrFail(window);
        if (!found || found->root) return 0;
        return WriteExtra<LONG>(*found, index, value);
    }
    }
}

BOOL SetPropW(HWND window, LPCWSTR name, HANDLE data) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string key = PropKey(name);
    if (key.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Window> found = FindOrFail(window);
    if (!found) return FALSE;
    for (auto& [existing, value] : found->props) {
        if (existing == key) {
            value = data;
            return TRUE;
        }
    }
    found->props.emplace_back(std::move(key), data);
    return TRUE;
}

HANDLE GetPropW(HWND window, LPCWSTR name) {
    if (name == nullptr) return nullptr;
    std::u16string key = PropKey(name);
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Window> found = FindOrFail(window);
    if (!found) return nullptr;
    for (const auto& [existing, value] : found->props) {
        if (existing == key) return value;
    }
    return nullptr;
}

HANDLE RemovePropW(HWND window, LPCWSTR name) {
    if (name == nullptr) return nullptr;
    std::u16string key = PropKey(name);
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Window> found = FindOrFail(window);
    if (!found) return nullptr;
    auto& props = found->props;
    for (auto it = props.begin(); it != props.end(); ++it) {
        if (it->first == key) {
            HANDLE value = it->second;
            props.erase(it);
            return value;
        }
    }
    return nullptr;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = 0;
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer));
    copied = std::clamp<LRESULT>(copied, 0, size - 1);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}

int GetWindowTextLengthW(HWND window) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}
