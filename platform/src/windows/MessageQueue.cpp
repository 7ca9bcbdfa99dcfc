// Per-thread message queues: posting, sending across threads, retrieving
// and dispatching.
#include <algorithm>
#include <cstring>
#include "platform/src/windows/Input.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace kqplatform::wm {
namespace {

// Moves messages between threads through one ThreadQueue per thread, all guarded by the single
// lock in State. Posting appends and returns, while Send queues a SentMessage and sleeps until the
// receiving thread has run it. RetrieveMessage is the heart of GetMessageW and PeekMessageW: it
// runs waiting sends, then looks for the next message and may sleep on the queue's wake condition.
// Functions ending in Locked expect the lock to be held, and window procedures are called with it
// released, since they may call back into this code. This limit counts posted messages only.
constexpr size_t kMaxPosted = 10000;

// Messages whose parameters carry pointers the receiver could outlive.
bool IsSyncOnly(UINT message) {
    // Both posting functions refuse these. Send accepts them, because it normally waits until the
    // receiver is done.
    return message == WM_COPYDATA || message == WM_SETTEXT || message == WM_GETTEXT;
}

bool RangeMatches(UINT message, UINT filterMin, UINT filterMax) {
    // Two zeros mean no filter. Otherwise both ends are included, so a minimum above the maximum
    // matches nothing.
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, GetTickCount(), {0, 0}};
}

// The receiver's own copy of the COPYDATASTRUCT and of its bytes.
void CopyData(SentMessage& message, LPARAM lParam) {
    const auto* source = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The copy lives in the SentMessage that both threads share, so it outlasts a sender that
    // times out while the receiver is still reading.
    message.copy = *source;
    if (source->lpData != nullptr && source->cbData > 0) {
        const auto* bytes = static_cast<const unsigned char*>(source->lpData);
        message.copyBytes.assign(bytes, bytes + source->cbData);
        message.copy.lpData = message.copyBytes.data();
    } else {
        message.copy.lpData = nullptr;
    }
    // From here lParam points into the SentMessage itself and lpData into its vector, so neither
    // may be moved or resized afterwards.
    message.lParam = reinterpret_cast<LPARAM>(&message.copy);
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout, bool* timedOut) {
    *timedOut = false;
    // Runs the message and returns its result, or returns 0 if the window is unknown or has no
    // live queue. Only an expired wait sets timedOut, which lets the caller tell that 0 from a
    // real answer.
    std::shared_ptr<ThreadQueue> self = CurrentQueue();
    State& state = GetState();
    std::unique_lock<std::mutex> lock(state.lock);
    std::shared_ptr<Window> target = FindLocked(window);
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!target->queue) return 0;
    // A send within one thread is a direct call: it skips the queue, and the timeout has no effect
    // on it.
    if (target->queue == self) {
        WNDPROC proc = target->proc;
        // Copied under the lock, because the window may change or be destroyed once it is
        // released.
        std::vector<MessageObserver> observers = target->observers;
        lock.unlock();
        return CallObservedProc(observers, proc, window, message, wParam, lParam);
    }
    std::shared_ptr<ThreadQueue> queue = target->queue;
    if (!queue->alive) return 0;
    auto sent = std::make_shared<SentMessage>();
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = self;
    if (message == WM_COPYDATA && lParam != 0) CopyData(*sent, lParam);
    queue->sent.push_back(sent);
    queue->wake.notify_all();
    // Fixed once before the loop, so being woken for other reasons does not start the timeout
    // again.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    while (!sent->done) {
        // While waiting, this thread still answers sends made to it. If A sends to B and B's
        // procedure sends back to A, both would otherwise wait forever.
        if (!self->sent.empty()) {
            ServiceOneSentLocked(*self, lock);
            continue;
        }
        if (timeout == INFINITE) {
            self->wake.wait(lock);
        } else if (self->wake.wait_until(lock, deadline) == std::cv_status::timeout && !sent->done) {
            // A message not yet started is taken back, so its procedure never runs. One that has
            // started runs to its end and its result goes unused. An answer that arrives just as
            // the time runs out still counts, because done is checked once more.
            if (!sent->started) {
                auto& pending = queue->sent;
                pending.erase(std::remove(pending.begin(), pending.end(), sent), pending.end());
            }
            sent->sender.reset();
            *timedOut = true;
            SetLastError(ERROR_TIMEOUT);
            return 0;
        }
    }
    return sent->result;
}

}  // namespace

bool FilterMatchesLocked(HWND filter, HWND window) {
    if (filter == nullptr) return true;
    // The handle -1 selects only messages without a window, such as those from PostThreadMessageW.
    if (filter == reinterpret_cast<HWND>(-1)) return window == nullptr;
    return window == filter || (window != nullptr && IsDescendantLocked(filter, window));
}

int RetrieveMessage(MSG* out, HWND filter, UINT filterMin, UINT filterMax, UINT flags, bool wait,
                    const std::function<bool()>& stopLocked) {
    // Returns 1 with a message in out, 0 when there is none or stopLocked ended the search, and -1
    // for bad arguments.
    if (out == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    State& state = GetState();
    std::unique_lock<std::mutex> lock(state.lock);
    if (filter != nullptr && filter != reinterpret_cast<HWND>(-1) && !FindLocked(filter)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    const bool remove = (flags & PM_REMOVE) != 0;
    // The order of the queue, as Windows keeps it: sent messages (serviced
    // here, never returned), posted messages, WM_QUIT, input, then WM_PAINT's
    // place, then timers.
    for (;;) {
        if (!queue->sent.empty()) {
            ServiceOneSentLocked(*queue, lock);
            // The lock was released during the call, so anything may have changed and the search
            // starts again from the top.
            continue;
        }
        // Asked on each pass with the lock held, so the callback must not take the lock itself. It
        // comes after the sent messages, whose procedures may have made it true.
        if (stopLocked && stopLocked()) return 0;
        auto& posted = queue->posted;
        for (auto it = posted.begin(); it != posted.end(); ++it) {
            // Takes the oldest message that matches; those the filter skips keep their place.
            if (RangeMatches(it->message, filterMin, filterMax) && FilterMatchesLocked(filter, it->hwnd)) {
                *out = *it;
                if (remove) posted.erase(it);
                return 1;
            }
        }
        // Quit is a flag and not a queued message, so matching posted messages come out first,
        // however late they were posted. The filters do not apply to it.
        if (queue->quit) {
            *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0);
            if (remove) queue->quit = false;
            return 1;
        }
        if (int input = TakeInput(*queue, lock, filter, filterMin, filterMax, remove, out)) {
            if (input > 0) return 1;
            // A negative result gives no message but calls for a new pass.
            continue;
        }
        if (RangeMatches(WM_PAINT, filterMin, filterMax)) {
            // Paint messages are not stored; one is made up whenever a window that needs painting
            // is found and nothing earlier in the order is ready.
            if (HWND painted = NextPaintLocked(*queue, filter)) {
                *out = MakeMessage(painted, WM_PAINT, 0, 0);
                if (remove) MarkPaintTakenLocked(painted);
                return 1;
            }
        }
        if (TakeTimerLocked(*queue, filter, filterMin, filterMax, remove, out)) return 1;
        // Idle: dialogs that have settled are captured (outside the lock).
        std::vector<HWND> settled = TakeSettledDialogsLocked(*queue);
        if (!settled.empty()) {
            lock.unlock();
            for (HWND dialog : settled) CaptureDialog(dialog);
            lock.lock();
            // Messages may have arrived while the lock was released, so look again before giving
            // up or sleeping.
            continue;
        }
        if (!wait) return 0;
        std::optional<Clock::time_point> due = NextTimerDueLocked(*queue, filter);
        if (std::optional<Clock::time_point> inputDue = NextInputDueLocked(*queue)) {
            // Sleep until the earlier of the two: with a timer due in 200 ms and input due in 50
            // ms, the wait ends after 50.
            if (!due || *inputDue < *due) due = inputDue;
        }
        // Set only around the wait and changed under the lock, so other threads see it true only
        // while this one sleeps or is just waking.
        InputOfLocked(*queue).waiting = true;
        if (due) {
            // Why the wait ended does not matter, since the next pass checks everything again.
            queue->wake.wait_until(lock, *due);
        } else {
            queue->wake.wait(lock);
        }
        InputOfLocked(*queue).waiting = false;
    }
}

bool PostLocked(ThreadQueue& queue, const MSG& message) {
    // The caller holds the state lock. A dead or full queue refuses the message and sets the error
    // that the posting functions pass on.
    if (!queue.alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return false;
    }
    if (queue.posted.size() >= kMaxPosted) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return false;
    }
    queue.posted.push_back(message);
    queue.wake.notify_all();
    return true;
}

void ServiceOneSentLocked(ThreadQueue& queue, std::unique_lock<std::mutex>& lock) {
    // Needs at least one sent message and the lock held. The lock is released during the procedure
    // and held again on return.
    std::shared_ptr<SentMessage> sent = queue.sent.front();
    queue.sent.pop_front();
    // Tells a sender that times out that it is too late to take the message back.
    sent->started = true;
    std::shared_ptr<Window> target = FindLocked(sent->window);
    // The window may be gone by now or belong to another queue. Then no procedure runs and the
    // sender gets 0.
    WNDPROC proc = (target && target->queue.get() == &queue) ? target->proc : nullptr;
    std::vector<MessageObserver> observers;
    if (proc) observers = target->observers;
    lock.unlock();
    // Completes the send even when the procedure throws.
    struct Completion {
        SentMessage& sent;
        std::unique_lock<std::mutex>& lock;
        LRESULT result = 0;
        ~Completion() {
            // This is also how the caller gets its lock back on the normal path. If the procedure
            // threw, result is still 0 and the sender is released with that.
            if (!lock.owns_lock()) lock.lock();
            CompleteLocked(sent, result);
        }
    } completion{*sent, lock};
    if (proc) {
        completion.result =
            CallObservedProc(observers, proc, sent->window, sent->message, sent->wParam, sent->lParam);
    }
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool timedOut = false;
    return Send(window, message, wParam, lParam, INFINITE, &timedOut);
}

LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            PDWORD_PTR result) {
    // Checked here because Send returns 0 for a missing window, which would look like an answer of
    // 0.
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    bool timedOut = false;
    LRESULT answer = Send(window, message, wParam, lParam, timeout, &timedOut);
    // On a timeout the caller's result is left untouched.
    if (timedOut) return 0;
    if (result) *result = static_cast<DWORD_PTR>(answer);
    return 1;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsSyncOnly(message)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    std::shared_ptr<ThreadQueue> queue;
    // A null window means the calling thread's own queue. CurrentQueue is called before the state
    // lock is taken, as in Send and RetrieveMessage.
    if (window == nullptr) queue = CurrentQueue();
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (window != nullptr) {
        std::shared_ptr<Window> target = FindLocked(window);
        if (!target) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (!target->queue) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        queue = target->queue;
    }
    return PostLocked(*queue, MakeMessage(window, message, wParam, lParam)) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsSyncOnly(message)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.queues.find(threadId);
    if (it == state.queues.end()) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    // The message has no window, so a filter on a window passes over it and DispatchMessageW does
    // nothing with it. The thread's own loop has to handle it.
    return PostLocked(*it->second, MakeMessage(nullptr, message, wParam, lParam)) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard<std::mutex> guard(GetState().lock);
    // Calling this again before the quit is retrieved does not add a second one; the last exit
    // code wins.
    queue->quit = true;
    queue->quitCode = exitCode;
    queue->wake.notify_all();
}

BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    int result = RetrieveMessage(message, window, filterMin, filterMax, PM_REMOVE, true, nullptr);
    // The result has three values: a loop that tests only for nonzero would go on after an error.
    if (result < 0) return -1;
    // Looks at the message number, so a WM_QUIT that was posted like any other message ends the
    // loop too.
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    // A failure (-1) and an empty queue both come out as FALSE; only the last error tells them
    // apart.
    return RetrieveMessage(message, window, filterMin, filterMax, remove, false, nullptr) == 1 ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    State& state = GetState();
    std::unique_lock<std::mutex> lock(state.lock);
    if (message->message == WM_TIMER && message->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(message->lParam);
        // Only a procedure of a timer that is still set: lParam is not trusted.
        if (!HasTimerLocked(*queue, message->hwnd, message->wParam, proc)) return 0;
        // The callback runs without the lock, so it can set or kill timers itself. It takes the
        // place of the window procedure, which does not see this message.
        lock.unlock();
        proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    if (message->hwnd == nullptr) return 0;
    std::shared_ptr<Window> target = FindLocked(message->hwnd);
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A window's procedure runs only on the thread that owns the window.
    if (target->queue != queue) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return 0;
    }
    WNDPROC proc = target->proc;
    std::vector<MessageObserver> observers = target->observers;
    // Read before the procedure runs, so that AfterPaintDispatch receives the count from before
    // the painting.
    const unsigned validations = target->validations;
    lock.unlock();
    if (message->message != WM_PAINT) {
        return CallObservedProc(observers, proc, message->hwnd, message->message, message->wParam, message->lParam);
    }
    LRESULT result = CallObservedProc(observers, proc, message->hwnd, WM_PAINT, message->wParam, message->lParam);
    AfterPaintDispatch(message->hwnd, validations);
    return result;
}

DWORD PlatformPumpMessagesUntilIdle(DWORD maxMilliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(maxMilliseconds);
    DWORD dispatched = 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit was removed by PeekMessageW, so it is set again with its exit code for the
            // program's own loop to find. It is not counted as dispatched.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++dispatched;
        // Checked after each message, so a limit of 0 still handles one, and a slow procedure can
        // overrun the limit. The pump never sleeps to wait for new messages.
        if (Clock::now() >= deadline) break;
    }
    return dispatched;
}
