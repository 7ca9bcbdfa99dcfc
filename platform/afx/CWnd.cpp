#include "platform/afx/CWnd.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/windows/WinMenu.h"
#include "platform/process/WinThread.h"
#include "platform/afx/CWinApp.h"

namespace {

// The windows' own objects, for every thread (a window's messages may be
// sent from another thread).
std::mutex g_mapLock;
std::map<HWND, CWnd*>& PermanentMap() {
    static auto* map = new std::map<HWND, CWnd*>();
    return *map;
}

// Temporary objects of windows that have none, per thread.
thread_local std::map<HWND, std::unique_ptr<CWnd>> t_temporary;

// The object whose CreateEx runs on this thread, until its window's first
// message.
thread_local CWnd* t_creating = nullptr;

const char16_t kFrameworkClass[] = u"KqAfxWnd";

void RegisterFrameworkClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &CWnd::AfxWndProc;
        windowClass.lpszClassName = kFrameworkClass;
        RegisterClassW(&windowClass);
    });
}

}  // namespace

IMPLEMENT_DYNAMIC(CWnd, CObject)

const KqMessageMap* CWnd::GetThisMessageMap() {
    static const KqMessageMapEntry entries[] = {{KqMessageMapEntry::kEnd, 0, 0, 0, 0, nullptr, nullptr}};
    static const KqMessageMap map = {nullptr, entries};
    return &map;
}

const KqMessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::~CWnd() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this && ::IsWindow(m_hWnd)) {
        ::DestroyWindow(m_hWnd);
    }
    if (m_hWnd != nullptr) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    std::lock_guard<std::mutex> hold(g_mapLock);
    auto found = PermanentMap().find(window);
    return found != PermanentMap().end() ? found->second : nullptr;
}

CWnd* CWnd::FromHandle(HWND window) {
    if (window == nullptr) return nullptr;
    if (CWnd* own = FromHandlePermanent(window)) return own;
    std::unique_ptr<CWnd>& temporary = t_temporary[window];
    if (!temporary) {
        temporary.reset(new CWnd);
        temporary->m_hWnd = window;
    }
    return temporary.get();
}

void CWnd::DeleteTempMap() {
    for (auto& entry : t_temporary) entry.second->m_hWnd = nullptr;
    t_temporary.clear();
}

CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* topLevel) {
    HWND owner = parent != nullptr ? parent->m_hWnd : nullptr;
    if (owner == nullptr) {
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd != nullptr) owner = app->m_pMainWnd->m_hWnd;
    }
    if (owner != nullptr) owner = ::GetAncestor(owner, GA_ROOT);
    if (topLevel != nullptr) *topLevel = owner;
    return FromHandle(owner);
}

BOOL CWnd::Attach(HWND window) {
    if (window == nullptr || m_hWnd != nullptr) return FALSE;
    std::lock_guard<std::mutex> hold(g_mapLock);
    if (!PermanentMap().emplace(window, this).second) return FALSE;
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window != nullptr) {
        std::lock_guard<std::mutex> hold(g_mapLock);
        auto found = PermanentMap().find(window);
        if (found != PermanentMap().end() && found->second == this) PermanentMap().erase(found);
    }
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    if (!::IsWindow(window) || !Attach(window)) return FALSE;
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    if (previous != &CWnd::AfxWndProc) m_superProc = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (parent == nullptr) return FALSE;
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd != nullptr && m_superProc != nullptr) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
    }
    m_superProc = nullptr;
    return Detach();
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
    if (m_hWnd != nullptr) return FALSE;
    if (className == nullptr) {
        RegisterFrameworkClass();
        className = kFrameworkClass;
    }
    CWnd* outer = t_creating;
    t_creating = this;
    HWND window = ::CreateWindowExW(exStyle, className, windowName, style, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top,
                                    parent != nullptr ? parent->m_hWnd : nullptr,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    t_creating = outer;
    if (window == nullptr) return FALSE;
    if (m_hWnd == nullptr) SubclassWindow(window);  // a class whose procedure is not the framework's
    return TRUE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd != nullptr && ::DestroyWindow(m_hWnd); }

std::u16string CWnd::GetWindowText() const {
    const int length = ::GetWindowTextLengthW(m_hWnd);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int read = ::GetWindowTextW(m_hWnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(read > 0 ? read : 0));
    return text;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const UINT id = LOWORD(wParam);
    // An accelerator's command (code 1, no control) is handled as the menu's.
    const UINT code = message == WM_COMMAND && HIWORD(wParam) == 1 && lParam == 0 ? 0 : HIWORD(wParam);
    for (const KqMessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const KqMessageMapEntry* entry = map->entries; entry->kind != KqMessageMapEntry::kEnd; ++entry) {
            if (entry->message != message) continue;
            if (entry->kind == KqMessageMapEntry::kMessage) {
                *result = (this->*entry->onMessage)(wParam, lParam);
                return TRUE;
            }
            if (entry->code == code && id >= entry->firstId && id <= entry->lastId) {
                (this->*entry->onCommand)();
                *result = 0;
                return TRUE;
            }
        }
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result)) return result;
    // Unhandled by the parent, an owner-drawn control's drawing goes back to
    // the control's own object.
    if (message == WM_DRAWITEM && lParam != 0) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        CWnd* child = item->CtlType != ODT_MENU ? FromHandlePermanent(item->hwndItem) : nullptr;
        if (child != nullptr && child != this && child->OnChildNotify(message, wParam, lParam, &result)) return result;
    }
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_superProc != nullptr) return ::CallWindowProcW(m_superProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = FromHandlePermanent(window);
    if (object == nullptr && t_creating != nullptr) {
        object = t_creating;
        t_creating = nullptr;
        object->Attach(window);
    }
    if (object == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = object->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        object->UnsubclassWindow();
        object->PostNcDestroy();
    }
    return result;
}
