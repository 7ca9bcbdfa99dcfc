// WH_MSGFILTER hooks of a thread: installing, removing, and the chain.
#include "platform/src/windows/Hooks.h"
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>
#include "platform/src/process/ThreadRecord.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace kqplatform::wm {
namespace {

// Keeps one process-wide list of message-filter hooks and runs them for the thread that installed
// them. A modal loop hands its message to CallMessageFilter, which calls that thread's newest
// procedure; that procedure passes the message on through CallNextHookEx, with its own handle
// marking its place in the list. The list is read and changed under one lock, which is released
// before a procedure runs, so a procedure may install or remove hooks itself. Entries go through
// UnhookWindowsHookEx or when their thread ends.
struct Hook {
    HHOOK handle = nullptr;  // a number never given twice
    HOOKPROC proc = nullptr;
    DWORD threadId = 0;
};

struct Hooks {
    std::mutex lock;
    std::vector<std::shared_ptr<Hook>> chain;  // newest first, every thread's
    ULONG_PTR nextHandle = 0x30000;
};

// Allocated once and not freed, so a thread that ends during static destruction still finds the
// list in OnThreadDetach.
Hooks& TheHooks() {
    static Hooks* hooks = new Hooks;
    return *hooks;
}

// The live hooks of thread after the one given (null: from the newest).
std::shared_ptr<Hook> NextHook(DWORD threadId, HHOOK after) {
    Hooks& hooks = TheHooks();
    std::lock_guard<std::mutex> guard(hooks.lock);
    auto it = hooks.chain.begin();
    if (after != nullptr) {
        it = std::find_if(hooks.chain.begin(), hooks.chain.end(),
                          [after](const std::shared_ptr<Hook>& hook) { return hook->handle == after; });
        // A handle already taken out has no place in the list, so the walk ends here and
        // CallNextHookEx answers 0.
        if (it == hooks.chain.end()) return nullptr;
        ++it;
    }
    for (; it != hooks.chain.end(); ++it) {
        if ((*it)->threadId == threadId) return *it;
    }
    return nullptr;
}

// A thread's hooks end with it.
void OnThreadDetach(void*) {
    const DWORD threadId = GetCurrentThreadId();
    Hooks& hooks = TheHooks();
    std::lock_guard<std::mutex> guard(hooks.lock);
    auto& chain = hooks.chain;
    chain.erase(std::remove_if(chain.begin(), chain.end(),
                               [threadId](const std::shared_ptr<Hook>& hook) { return hook->threadId == threadId; }),
                chain.end());
}

}  // namespace

bool CallMessageFilter(MSG* message, int code) {
    // The shared pointer keeps the entry alive while its procedure runs, even if the procedure
    // unhooks itself.
    std::shared_ptr<Hook> first = NextHook(GetCurrentThreadId(), nullptr);
    if (!first) return false;
    return first->proc(code, 0, reinterpret_cast<LPARAM>(message)) != 0;
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

HHOOK SetWindowsHookExW(int hookType, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
    if (hookType != WH_MSGFILTER) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (proc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (threadId == 0) {
        SetLastError(module == nullptr ? ERROR_HOOK_NEEDS_HMOD : ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    // A thread can hook itself but no other thread, so a procedure runs on the thread that
    // installed it.
    if (threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    static std::once_flag registered;
    std::call_once(registered, [] { PlatformRegisterThreadDetach(OnThreadDetach, nullptr); });
    kqplatform::CurrentThreadRecord();  // arms the thread-exit call for this thread
    auto hook = std::make_shared<Hook>();
    hook->proc = proc;
    hook->threadId = threadId;
    Hooks& hooks = TheHooks();
    std::lock_guard<std::mutex> guard(hooks.lock);
    // Numbered under the lock, so two threads installing at once get different handles.
    hook->handle = reinterpret_cast<HHOOK>(hooks.nextHandle++);
    hooks.chain.insert(hooks.chain.begin(), hook);
    return hook->handle;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Hook> next = NextHook(GetCurrentThreadId(), hook);
    return next ? next->proc(code, wParam, lParam) : 0;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    Hooks& hooks = TheHooks();
    std::lock_guard<std::mutex> guard(hooks.lock);
    auto it = std::find_if(hooks.chain.begin(), hooks.chain.end(),
                           [hook](const std::shared_ptr<Hook>& entry) { return entry->handle == hook; });
    if (it == hooks.chain.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    hooks.chain.erase(it);
    return TRUE;
}
