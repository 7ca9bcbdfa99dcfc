// The scripted user: input actions queued from a test thread, waits for
// windows and for idle, and the user thread with its bound on modal loops.
#include <exception>
#include <thread>
#include "platform/src/windows/Input.h"
#include "platform/src/windows/KeyboardLayout.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace kqplatform::wm {
namespace {

// The pause between two looks at the shared state. The waits below sleep without the lock, so the
// window threads can go on meanwhile.
constexpr auto kPollInterval = std::chrono::milliseconds(2);

// The right and bottom edges are outside: with a width of 800, x = 799 is on the screen and x =
// 800 is not.
bool OnScreen(POINT point) {
    return point.x >= 0 && point.y >= 0 && point.x < kScreenWidth && point.y < kScreenHeight;
}

// The screen point of point in window (the centre without one).
bool ScreenPoint(HWND window, const POINT* point, POINT& screen) {
    if (window == nullptr) {
        if (point == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        screen = *point;
    } else {
        RECT rect{};
        if (!GetWindowRect(window, &rect)) return false;
        // The point counts from the window's outer corner, not its client area. For a window from
        // (100, 50) to (300, 150), the point (10, 5) gives (110, 55) and no point gives the centre
        // (200, 100).
        screen = point ? POINT{rect.left + point->x, rect.top + point->y}
                       : POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // The check is against the screen, not the window, so a point beyond the window's edge passes
    // while it is on the screen.
    if (!OnScreen(screen)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// Queues mouse events at one point, for the thread the mouse goes to now
// (window's, over the bare screen).
bool PostMouse(HWND window, const POINT* point, std::initializer_list<InputEvent> events) {
    POINT screen{};
    if (!ScreenPoint(window, point, screen)) return false;
    // One hold of the lock covers choosing the queue and posting, so other code that posts under
    // it cannot slip events into the middle of a click.
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<ThreadQueue> queue = MouseQueueLocked(screen);
    if (!queue && window != nullptr) {
        if (std::shared_ptr<Window> found = FindLocked(window)) queue = found->queue;
    }
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // The first refused event ends the loop; those posted before it stay queued.
    for (InputEvent event : events) {
        event.point = screen;
        event.time = GetTickCount();
        if (!PostInputLocked(*queue, event)) return false;
    }
    return true;
}

// single is set on the first press of a gesture and left unset on the second press of
// PlatformDoubleClick, which is what sets that press apart from a new click.
InputEvent Mouse(UINT message, bool single = false) {
    InputEvent event;
    event.message = message;
    event.single = single;
    return event;
}

InputEvent Key(UINT key, bool down) {
    InputEvent event;
    event.message = down ? WM_KEYDOWN : WM_KEYUP;
    event.key = key;
    return event;
}

// The window picks the queue, not the receiver: its handle is not stored in the events.
bool PostKeys(HWND window, const std::vector<InputEvent>& events) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found || !found->queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    for (InputEvent event : events) {
        event.time = GetTickCount();
        if (!PostInputLocked(*found->queue, event)) return false;
    }
    return true;
}

// Modifiers go down in table order and come up in reverse, nested around the key. Shift and
// Control with A give Shift down, Control down, A down, A up, Control up, Shift up, so no modifier
// stays held afterwards.
void Press(std::vector<InputEvent>& events, UINT key, UINT modifiers) {
    const UINT order[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    const UINT flags[] = {MOD_SHIFT, MOD_CONTROL, MOD_ALT};
    for (int i = 0; i < 3; ++i) {
        if (modifiers & flags[i]) events.push_back(Key(order[i], true));
    }
    events.push_back(Key(key, true));
    events.push_back(Key(key, false));
    for (int i = 2; i >= 0; --i) {
        if (modifiers & flags[i]) events.push_back(Key(order[i], false));
    }
}

// A window counts as visible when it and its ancestors below the root have WS_VISIBLE; the root's
// own style is not looked at.
bool VisibleLocked(const std::shared_ptr<Window>& window) {
    for (std::shared_ptr<Window> current = window; current && !current->root; current = FindLocked(current->parent)) {
        if (!(current->style & WS_VISIBLE)) return false;
    }
    return true;
}

// A null class, a null caption and an id of -1 each match anything. The class may be an atom or a
// name; names and captions must match whole, ignoring case.
bool MatchesLocked(const std::shared_ptr<Window>& window, LPCWSTR className, LPCWSTR caption, int id) {
    if (!VisibleLocked(window)) return false;
    if (className != nullptr) {
        const WindowClass* windowClass = window->windowClass.get();
        if (windowClass == nullptr) return false;
        if (IS_INTRESOURCE(className) ? windowClass->atom != reinterpret_cast<ULONG_PTR>(className)
                                      : !EqualNoCase(windowClass->name, View(className))) {
            return false;
        }
    }
    if (caption != nullptr && !EqualNoCase(window->text, View(caption))) return false;
    return id == -1 || static_cast<int>(window->id) == id;
}

// Searches depth first in child order, so a match inside an earlier child wins over a later
// sibling. Without descend, just the direct children are tried.
HWND FindMatchLocked(const std::shared_ptr<Window>& parent, bool descend, LPCWSTR className, LPCWSTR caption,
                     int id) {
    for (HWND handle : parent->children) {
        std::shared_ptr<Window> child = FindLocked(handle);
        if (!child) continue;
        if (MatchesLocked(child, className, caption, id)) return handle;
        if (descend) {
            if (HWND found = FindMatchLocked(child, true, className, caption, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace
}  // namespace kqplatform::wm

using namespace kqplatform::wm;

BOOL PlatformMoveMouse(HWND window, POINT point) {
    return PostMouse(window, &point, {Mouse(WM_MOUSEMOVE)}) ? TRUE : FALSE;
}

BOOL PlatformClick(HWND window, const POINT* point) {
    return PostMouse(window, point, {Mouse(WM_MOUSEMOVE), Mouse(WM_LBUTTONDOWN, true), Mouse(WM_LBUTTONUP)}) ? TRUE
                                                                                                            : FALSE;
}

BOOL PlatformDoubleClick(HWND window, const POINT* point) {
    return PostMouse(window, point,
                     {Mouse(WM_MOUSEMOVE), Mouse(WM_LBUTTONDOWN, true), Mouse(WM_LBUTTONUP), Mouse(WM_LBUTTONDOWN),
                      Mouse(WM_LBUTTONUP)})
               ? TRUE
               : FALSE;
}

BOOL PlatformMouseDown(HWND window, const POINT* point) {
    return PostMouse(window, point, {Mouse(WM_MOUSEMOVE), Mouse(WM_LBUTTONDOWN, true)}) ? TRUE : FALSE;
}

BOOL PlatformMouseUp(HWND window, const POINT* point) {
    return PostMouse(window, point, {Mouse(WM_MOUSEMOVE), Mouse(WM_LBUTTONUP)}) ? TRUE : FALSE;
}

BOOL PlatformRightClick(HWND window, const POINT* point) {
    return PostMouse(window, point, {Mouse(WM_MOUSEMOVE), Mouse(WM_RBUTTONDOWN, true), Mouse(WM_RBUTTONUP)}) ? TRUE
                                                                                                            : FALSE;
}

// Queues move, press at from, then move, release at to. The two halves are posted under separate
// holds of the lock.
BOOL PlatformDrag(HWND window, POINT from, POINT to) {
    return PlatformMouseDown(window, &from) && PlatformMouseUp(window, &to) ? TRUE : FALSE;
}

BOOL PlatformPressKey(HWND window, UINT key, UINT modifiers) {
    if (key == 0 || key > 0xFE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<InputEvent> events;
    Press(events, key, modifiers);
    return PostKeys(window, events) ? TRUE : FALSE;
}

BOOL PlatformScrollWheel(HWND window, int delta) {
    // The event holds the delta as a SHORT, so a value such as 32768, which would turn into
    // -32768, is refused here.
    if (delta < -32768 || delta > 32767) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    InputEvent event;
    event.message = WM_MOUSEWHEEL;
    event.wheel = static_cast<SHORT>(delta);
    return PostKeys(window, {event}) ? TRUE : FALSE;
}

// The whole text is turned into key events before any is posted, so one character without a key
// fails the call with nothing queued. A character that needs Shift gets its own Shift press and
// release, four events instead of two.
BOOL PlatformType(HWND window, LPCWSTR text) {
    std::vector<InputEvent> events;
    for (WCHAR character : View(text)) {
        UINT key = 0;
        bool shift = false;
        if (!KeyOfCharacter(character, &key, &shift)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return FALSE;
        }
        Press(events, key, shift ? MOD_SHIFT : 0);
    }
    return PostKeys(window, events) ? TRUE : FALSE;
}

// Looks at least once, even with a bound of 0. With a parent, windows at any depth below it are
// searched; without one, just the desktop's direct children. The root is looked up anew on each
// round, so a parent destroyed during the wait ends it with an invalid handle error, not a
// timeout.
HWND PlatformWaitForWindow(HWND parent, LPCWSTR className, LPCWSTR caption, int id, DWORD maxMilliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(maxMilliseconds);
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(GetState().lock);
            std::shared_ptr<Window> root = FindLocked(parent != nullptr ? parent : GetState().desktop);
            if (!root) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (HWND found = FindMatchLocked(root, parent != nullptr, className, caption, id)) return found;
        }
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    SetLastError(ERROR_TIMEOUT);
    return nullptr;
}

BOOL PlatformWaitForIdle(HWND window, DWORD maxMilliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(maxMilliseconds);
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(GetState().lock);
            std::shared_ptr<Window> found = FindLocked(window);
            if (!found || !found->queue) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            ThreadQueue& queue = *found->queue;
            InputState& input = InputOfLocked(queue);
            // Idle belongs to the window's thread, so work for another window on the same queue
            // counts as busy too. The conditions are read under one hold of the lock. Timers are
            // not among them: a thread with a running timer can still be idle.
            if (input.waiting && queue.posted.empty() && queue.sent.empty() && input.events.empty() &&
                NextPaintLocked(queue, nullptr) == nullptr)
                return TRUE;
        }
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(kPollInterval);
    }
    SetLastError(ERROR_TIMEOUT);
    return FALSE;
}

// Shared by the user thread and its owner. The thread uses a raw pointer to it, which holds
// because Finish joins the thread before the destructor lets go of m_run.
struct PlatformScriptedUser::Run {
    std::shared_ptr<ThreadQueue> ui;
    std::thread thread;
    std::string failure;  // written by the user thread before it ends
    bool ended = false;   // under State::lock
};

PlatformScriptedUser::PlatformScriptedUser(std::function<void()> actions, DWORD boundMilliseconds)
    : m_run(std::make_shared<Run>()) {
    m_run->ui = CurrentQueue();
    {
        // Clears what an earlier user may have left on this queue, before the new thread can set
        // it again.
        std::lock_guard<std::mutex> guard(GetState().lock);
        InputState& input = InputOfLocked(*m_run->ui);
        input.abandonAt.reset();
        input.abandoned.clear();
    }
    Run* run = m_run.get();
    run->thread = std::thread([run, actions = std::move(actions), boundMilliseconds] {
        // An exception that left the thread function would terminate the process, so it becomes
        // text for Finish to report.
        try {
            actions();
        } catch (const std::exception& error) {
            run->failure = std::string("the user's actions threw: ") + error.what();
        } catch (...) {
            run->failure = "the user's actions threw";
        }
        // The bound runs from the end of the actions, not their start. The wake lets the UI thread
        // notice both the new deadline and ended without waiting out its sleep.
        std::lock_guard<std::mutex> guard(GetState().lock);
        InputOfLocked(*run->ui).abandonAt = Clock::now() + std::chrono::milliseconds(boundMilliseconds);
        run->ended = true;
        run->ui->wake.notify_all();
    });
}

// Joins if the caller has not: destroying a joinable std::thread terminates the process. The
// report is dropped here, so call Finish to see failures.
PlatformScriptedUser::~PlatformScriptedUser() { Finish(); }

std::string PlatformScriptedUser::Finish() {
    // A second call finds the thread joined and returns an empty report.
    if (!m_run->thread.joinable()) return {};
    // On the UI thread, messages the user still sends it are answered, so a
    // user waiting on one can end.
    std::shared_ptr<ThreadQueue> self = CurrentQueue();
    if (self == m_run->ui) {
        std::unique_lock<std::mutex> lock(GetState().lock);
        while (!m_run->ended) {
            if (!self->sent.empty()) {
                ServiceOneSentLocked(*self, lock);
                continue;
            }
            self->wake.wait_for(lock, kPollInterval);
        }
    }
    // After the join, failure can be read without the lock, since its writer has ended.
    m_run->thread.join();
    std::string report = m_run->failure;
    std::lock_guard<std::mutex> guard(GetState().lock);
    InputState& input = InputOfLocked(*m_run->ui);
    for (const std::u16string& caption : input.abandoned) {
        if (!report.empty()) report += "; ";
        report += "the dialog \"" + std::string(caption.begin(), caption.end()) +
                  "\" was still open when the user had ended; it was closed after the bound";
    }
    input.abandoned.clear();
    input.abandonAt.reset();
    m_run->failure.clear();
    return report;
}
