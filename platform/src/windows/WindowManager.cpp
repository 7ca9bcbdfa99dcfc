// The window manager's state, its lookups, the per-thread queues and what
// happens to a thread's windows when the thread ends.
#include "platform/src/windows/WindowManager.h"

#include <algorithm>
#include <pthread.h>
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/windows/Input.h"
#include "platform/src/process/ThreadRecord.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace kqplatform::wm {
namespace {

thread_local ThreadQueue* t_queue = nullptr;  // owned by State::queues
thread_local bool t_ended = false;
// A forked child's thread is not the parent's: the queue it came over with
// answers no more, and its windows are made on a queue of its own id, which
// DestroyWindow and the other owner checks compare with the caller's.
const int kForkHandlerInstalled = pthread_atfork(nullptr, nullptr, [] {
    if (t_queue != nullptr) t_queue->alive = false;
    t_queue = nullptr;
});

std::shared_ptr<Window> MakeRoot(State& state, bool messageOnly) {
    auto root = std::make_shared<Window>();
    root->handle = reinterpret_cast<HWND>(state.nextHandle);
    state.nextHandle += 4;
    root->root = true;
    root->messageOnly = messageOnly;
    root->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!messageOnly) root->rect = RECT{0, 0, kScreenWidth, kScreenHeight};
    state.windows[reinterpret_cast<ULONG_PTR>(root->handle)] = root;
    return root;
}

void DropThreadWindowsLocked(State& state, ThreadQueue& queue) {
    std::vector<std::shared_ptr<Window>> mine;
    for (const auto& [key, window] : state.windows) {
        if (window->queue.get() == &queue) mine.push_back(window);
    }
    for (const auto& window : mine) {
        if (!window->destroyed) UnlinkLocked(window);
    }
}

// Runs on the ending thread, before its thread-local slots go.
void OnThreadDetach(void*) {
    ThreadQueue* raw = t_queue;
    t_ended = true;
    if (raw == nullptr) return;
    std::shared_ptr<ThreadQueue> queue = raw->shared_from_this();
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    queue->alive = false;
    DropThreadWindowsLocked(state, *queue);
    for (const auto& message : queue->sent) CompleteLocked(*message, 0);
    queue->sent.clear();
    queue->posted.clear();
    queue->timers.clear();
    auto it = state.queues.find(queue->threadId);
    if (it != state.queues.end() && it->second == queue) state.queues.erase(it);
    t_queue = nullptr;
}

}  // namespace

State::State() {
    desktop = MakeRoot(*this, false)->handle;
    messageRoot = MakeRoot(*this, true)->handle;
    AddBuiltinClasses(*this);
}

State& GetState() {
    static State* state = new State;
    return *state;
}

std::shared_ptr<Window> FindLocked(HWND window) {
    if (window == nullptr) return nullptr;
    State& state = GetState();
    auto it = state.windows.find(reinterpret_cast<ULONG_PTR>(window));
    if (it == state.windows.end()) return nullptr;
    return it->second;
}

std::shared_ptr<Window> Find(HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    return FindLocked(window);
}

HICON CaptionIconLocked(const Window& window) {
    if (window.smallIcon != nullptr) return window.smallIcon;
    if (window.bigIcon != nullptr) return window.bigIcon;
    if (!window.windowClass) return nullptr;
    return window.windowClass->smallIcon != nullptr ? window.windowClass->smallIcon : window.windowClass->icon;
}

std::shared_ptr<Window> TopLevelLocked(const std::shared_ptr<Window>& window) {
    std::shared_ptr<Window> current = window;
    while (current && !current->root) {
        std::shared_ptr<Window> parent = FindLocked(current->parent);
        if (!parent || parent->root) return current;
        current = parent;
    }
    return current;
}

bool IsDescendantLocked(HWND ancestor, HWND window) {
    std::shared_ptr<Window> current = FindLocked(window);
    while (current && !current->root) {
        if (current->parent == ancestor) return true;
        current = FindLocked(current->parent);
    }
    return false;
}

POINT ScreenOriginLocked(const Window& window) {
    POINT origin{0, 0};
    const Window* current = &window;
    std::shared_ptr<Window> holder;
    while (current && !current->root) {
        std::shared_ptr<Window> parent = FindLocked(current->parent);
        // A mirrored parent's client x runs from its right edge.
        if (parent && !parent->root && (parent->exStyle & WS_EX_LAYOUTRTL)) {
            origin.x += (parent->rect.right - parent->rect.left) - current->rect.right;
        } else {
            origin.x += current->rect.left;
        }
        origin.y += current->rect.top;
        holder = parent;
        current = holder.get();
    }
    return origin;
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
    if (t_queue != nullptr) return t_queue->shared_from_this();
    auto queue = std::make_shared<ThreadQueue>();
    queue->threadId = GetCurrentThreadId();
    if (t_ended) {
        queue->alive = false;
        return queue;
    }
    static std::once_flag registered;
    std::call_once(registered, [] { PlatformRegisterThreadDetach(OnThreadDetach, nullptr); });
    CurrentThreadRecord();  // arms the thread-exit hook for this thread
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<ThreadQueue>& slot = state.queues[queue->threadId];
    if (slot) slot->alive = false;  // left by an ended thread with the same id
    slot = queue;
    t_queue = queue.get();
    return queue;
}

void CompleteLocked(SentMessage& message, LRESULT result) {
    if (message.done) return;
    message.result = result;
    message.done = true;
    if (message.sender) message.sender->wake.notify_all();
}

void UnlinkLocked(const std::shared_ptr<Window>& window) {
    State& state = GetState();
    for (HWND child : std::vector<HWND>(window->children)) {
        if (std::shared_ptr<Window> found = FindLocked(child)) UnlinkLocked(found);
    }
    HWND handle = window->handle;
    if (std::shared_ptr<Window> parent = FindLocked(window->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
    state.windows.erase(reinterpret_cast<ULONG_PTR>(handle));
    kqplatform::gdi::DropWindowRaster(handle);
    window->destroyed = true;
    window->props.clear();
    if (window->windowClass) --window->windowClass->windows;
    for (const auto& [key, other] : state.windows) {
        if (other->owner == handle) other->owner = nullptr;
    }
    if (state.foreground == handle) state.foreground = nullptr;
    if (ThreadQueue* queue = window->queue.get()) {
        auto& posted = queue->posted;
        posted.erase(std::remove_if(posted.begin(), posted.end(),
                                    [handle](const MSG& message) { return message.hwnd == handle; }),
                     posted.end());
        auto& sent = queue->sent;
        for (const auto& message : sent) {
            if (message->window == handle) CompleteLocked(*message, 0);
        }
        sent.erase(std::remove_if(sent.begin(), sent.end(),
                                  [](const std::shared_ptr<SentMessage>& message) { return message->done; }),
                   sent.end());
        auto& timers = queue->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [handle](const Timer& timer) { return timer.window == handle; }),
                     timers.end());
        if (queue->focus == handle) queue->focus = nullptr;
        if (queue->active == handle) queue->active = nullptr;
        ForgetWindowInputLocked(*queue, handle);
        // A modal loop waiting on this dialog must look again.
        if (window->dialog) queue->wake.notify_all();
    }
}

std::u16string Fold(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return folded;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
        if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - u'a' + u'A');
        if (x != y) return false;
    }
    return true;
}

std::u16string_view View(LPCWSTR text) {
    if (text == nullptr) return {};
    return std::u16string_view(text);
}

}  // namespace kqplatform::wm
