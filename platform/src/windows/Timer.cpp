// Timers: WM_TIMER is made when the owning thread reads its queue.
#include <algorithm>
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace kqplatform::wm {
namespace {

bool Matches(const Timer& timer, HWND filter) { return FilterMatchesLocked(filter, timer.window); }

}  // namespace

// Makes a WM_TIMER message from the timer that has been due longest; on a tie, the earlier in the
// list wins. A message range of 0 to 0 lets everything through. The caller holds the state lock.
bool TakeTimerLocked(ThreadQueue& queue, HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* out) {
    if (!(filterMin == 0 && filterMax == 0) && (WM_TIMER < filterMin || WM_TIMER > filterMax)) return false;
    const Clock::time_point now = Clock::now();
    Timer* chosen = nullptr;
    for (Timer& timer : queue.timers) {
        if (timer.due <= now && Matches(timer, filter) && (chosen == nullptr || timer.due < chosen->due)) {
            chosen = &timer;
        }
    }
    if (chosen == nullptr) return false;
    *out = MSG{chosen->window, WM_TIMER, chosen->id, reinterpret_cast<LPARAM>(chosen->proc), GetTickCount(), {0, 0}};
    // The next due time counts from now, not from the missed one, so late periods merge. With a
    // period of 100, due at 1000 and read at 1350, the next is due at 1450. Without remove the
    // timer stays due and is found again.
    if (remove) chosen->due = now + std::chrono::milliseconds(chosen->elapse);
    return true;
}

// May lie in the past when a timer is already due; empty when no timer passes the filter.
std::optional<Clock::time_point> NextTimerDueLocked(const ThreadQueue& queue, HWND filter) {
    std::optional<Clock::time_point> next;
    for (const Timer& timer : queue.timers) {
        if (Matches(timer, filter) && (!next || timer.due < *next)) next = timer.due;
    }
    return next;
}

// The procedure has to match as well, so a timer since replaced with another one is not taken for
// the old.
bool HasTimerLocked(const ThreadQueue& queue, HWND window, UINT_PTR id, TIMERPROC proc) {
    return std::any_of(queue.timers.begin(), queue.timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id && timer.proc == proc;
    });
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    std::shared_ptr<ThreadQueue> queue;
    if (window == nullptr) queue = CurrentQueue();
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (window != nullptr) {
        std::shared_ptr<Window> found = FindLocked(window);
        if (!found || !found->queue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        queue = found->queue;
    }
    if (!queue->alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return 0;
    }
    auto& timers = queue->timers;
    auto existing = std::find_if(timers.begin(), timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id;
    });
    // For a thread timer the id passed in counts just when it names an existing one. The search
    // skips 0 and ids this thread already uses, which can happen once the counter has wrapped.
    if (window == nullptr && existing == timers.end()) {
        // A new thread timer gets a fresh id; a known one is replaced.
        do {
            id = state.nextThreadTimerId++;
            if (state.nextThreadTimerId == 0) state.nextThreadTimerId = 0x7FF0;
        } while (id == 0 || std::any_of(timers.begin(), timers.end(), [&](const Timer& timer) {
                     return timer.window == nullptr && timer.id == id;
                 }));
    }
    // Replacing a timer restarts its period from now and keeps its place in the list.
    Timer timer{window, id, elapse, proc, Clock::now() + std::chrono::milliseconds(elapse)};
    if (existing != timers.end()) {
        *existing = timer;
    } else {
        timers.push_back(timer);
    }
    // A thread asleep until an older due time has to look again, as this timer may come sooner.
    queue->wake.notify_all();
    // The timer is stored under id 0, but a return of 0 would mean failure.
    if (window != nullptr && id == 0) return 1;
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    std::shared_ptr<ThreadQueue> queue;
    if (window == nullptr) queue = CurrentQueue();
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (window != nullptr) {
        std::shared_ptr<Window> found = FindLocked(window);
        if (!found || !found->queue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        queue = found->queue;
    }
    auto& timers = queue->timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id;
    });
    if (it == timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // TakeTimerLocked reads this same list, so an overdue timer erased here yields no further
    // message.
    timers.erase(it);
    return TRUE;
}
