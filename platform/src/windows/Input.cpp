// Mouse and keyboard input: routing queued input to windows, the key state,
// the capture, mouse tracking, and the default handling of input messages.
#include "platform/src/windows/Input.h"
#include <algorithm>
#include <cstdlib>
#include "platform/src/windows/KeyboardLayout.h"
#include "platform/windows/WinCursor.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinThread.h"

namespace kqplatform::wm {
namespace {

// Carries raw mouse and keyboard events from a thread's queue to window messages. PostInputLocked
// stores an event and updates the process-wide pointer and keys at once; TakeInput later routes it
// against the windows, focus and capture of that moment, and TakenLocked then updates the thread's
// own key, click and tracking state. That gap is why GetAsyncKeyState and GetKeyState can differ.
// Everything is guarded by the lock in GetState(), which functions ending in Locked expect to be
// held and which is released around each SendMessageW, so state read before a send must be looked
// up again.
constexpr size_t kMaxInput = 10000;
constexpr DWORD kDoubleClickTime = 500;  // milliseconds
constexpr LONG kDoubleClickSlop = 2;     // pixels either way
constexpr DWORD kHoverTime = 400;        // HOVER_DEFAULT, milliseconds
constexpr LONG kHoverSlop = 2;           // the 4 x 4 hover rectangle

// What the input played so far did, whichever thread takes it.
struct Pointer {
    POINT position{kScreenWidth / 2, kScreenHeight / 2};
    BYTE keys[256]{};
    std::weak_ptr<ThreadQueue> lastMouseQueue;  // took the last mouse input played
};

Pointer& ThePointer() {
    static Pointer* pointer = new Pointer;
    return *pointer;
}

// Bit 0x80 of a key's byte says it is down; bit 1 is its toggle, as Caps Lock needs it.
bool IsDown(const BYTE* keys, UINT key) { return (keys[key & 0xFF] & 0x80) != 0; }

// Key and wheel input goes to the focus, not to the window under the pointer.
bool GoesToFocus(UINT message) { return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_MOUSEWHEEL; }

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

UINT ButtonKey(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return VK_MBUTTON;
    default: return 0;
    }
}

// The generic key and its left-hand form change together.
UINT LeftFormOf(UINT key) {
    switch (key) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return 0;
    }
}

// Key repeats keep the toggle, since only a press from the up state flips it. From 0x00 a press
// gives 0x81 and a second one leaves 0x81; release gives 0x01, the next press 0x80 and its release
// 0x00. Mouse buttons go through the same steps under their VK codes, and a move or wheel event
// changes nothing.
void Apply(BYTE* keys, const InputEvent& event) {
    UINT key = event.key;
    bool down = event.message == WM_KEYDOWN;
    if (event.message != WM_KEYDOWN && event.message != WM_KEYUP) {
        key = ButtonKey(event.message);
        down = IsButtonDown(event.message);
    }
    if (key == 0) return;
    for (UINT k : {key, LeftFormOf(key)}) {
        if (k == 0) continue;
        BYTE& state = keys[k & 0xFF];
        if (down) {
            if (!(state & 0x80)) state ^= 1;  // a new press toggles
            state |= 0x80;
        } else {
            state &= static_cast<BYTE>(~0x80);
        }
    }
}

WPARAM MouseKeys(const BYTE* keys) {
    WPARAM flags = 0;
    if (IsDown(keys, VK_LBUTTON)) flags |= MK_LBUTTON;
    if (IsDown(keys, VK_RBUTTON)) flags |= MK_RBUTTON;
    if (IsDown(keys, VK_MBUTTON)) flags |= MK_MBUTTON;
    if (IsDown(keys, VK_SHIFT)) flags |= MK_SHIFT;
    if (IsDown(keys, VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

// The right and bottom edges are outside, so two windows side by side do not both claim the shared
// edge.
bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Visible and enabled, with every ancestor.
bool UsableLocked(const std::shared_ptr<Window>& window) {
    for (std::shared_ptr<Window> current = window; current && !current->root; current = FindLocked(current->parent)) {
        if (!(current->style & WS_VISIBLE) || (current->style & WS_DISABLED)) return false;
    }
    return window != nullptr;
}

// Windows that answered HTTRANSPARENT for the input being routed.
using Transparent = std::vector<HWND>;

bool IsTransparent(const Transparent& transparent, HWND window) {
    return std::find(transparent.begin(), transparent.end(), window) != transparent.end();
}

std::shared_ptr<Window> TopLevelAtLocked(POINT screen, const Transparent& transparent) {
    std::shared_ptr<Window> desktop = FindLocked(GetState().desktop);
    if (!desktop) return nullptr;
    // The first match wins, so the child list has to run from the front window to the back.
    // Disabled windows are returned too, because HitLocked must tell them apart from empty screen.
    for (HWND handle : desktop->children) {
        std::shared_ptr<Window> top = FindLocked(handle);
        if (top && (top->style & WS_VISIBLE) && Contains(top->rect, screen) && !IsTransparent(transparent, handle)) {
            return top;
        }
    }
    return nullptr;
}

// The deepest visible, enabled descendant of top at the screen point.
std::shared_ptr<Window> DeepestLocked(std::shared_ptr<Window> current, POINT screen, const Transparent& transparent) {
    for (;;) {
        // A child's rectangle is relative to its parent, so the point is converted again at each
        // level. A hidden, disabled or transparent child is passed over, and the mouse falls to a
        // sibling beneath it or stays with the parent.
        POINT origin = ScreenOriginLocked(*current);
        POINT local{screen.x - origin.x, screen.y - origin.y};
        std::shared_ptr<Window> next;
        for (HWND handle : current->children) {
            std::shared_ptr<Window> child = FindLocked(handle);
            if (child && (child->style & WS_VISIBLE) && !(child->style & WS_DISABLED) && Contains(child->rect, local) &&
                !IsTransparent(transparent, handle)) {
                next = child;
                break;
            }
        }
        if (!next) return current;
        current = next;
    }
}

struct Hit {
    std::shared_ptr<Window> window;    // takes the mouse there
    std::shared_ptr<Window> disabled;  // a disabled top-level window there
};

Hit HitLocked(POINT screen, const Transparent& transparent = {}) {
    std::shared_ptr<Window> top = TopLevelAtLocked(screen, transparent);
    if (!top) return {};
    // A disabled top-level window blocks its whole area: its children are not searched, and
    // neither are the windows behind it.
    if (top->style & WS_DISABLED) return {nullptr, top};
    return {DeepestLocked(top, screen, transparent), nullptr};
}

// Each coordinate keeps its low 16 bits, so -5 travels as 0xFFFB and the receiver gets it back by
// casting to SHORT.
LPARAM PointParam(LONG x, LONG y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
}

LPARAM ClientPointLocked(const Window& window, POINT screen) {
    POINT origin = ScreenOriginLocked(window);
    return PointParam(screen.x - origin.x, screen.y - origin.y);
}

// Filters are tested on the routed message, so a range sees WM_SYSKEYDOWN or WM_LBUTTONDBLCLK and
// not the raw event. A range of 0 to 0 lets every message through.
bool Matches(HWND filter, UINT filterMin, UINT filterMax, const MSG& message) {
    bool inRange = (filterMin == 0 && filterMax == 0) || (message.message >= filterMin && message.message <= filterMax);
    return inRange && FilterMatchesLocked(filter, message.hwnd);
}

// What an input event becomes for the thread now. A null hwnd: it goes to no
// one. hitWindow is the window under the pointer (ignoring the capture).
struct Routed {
    MSG message{};
    HWND hit = nullptr;
    HWND disabledTop = nullptr;
    bool doubleClick = false;
};

// Changes no state, because the same event may be routed several times: after each hit test, and
// again for each peek that leaves it queued.
Routed RouteLocked(ThreadQueue& queue, InputState& input, const InputEvent& event, const Transparent& transparent) {
    Routed routed;
    routed.message.time = event.time;
    BYTE keys[256];
    std::copy(std::begin(input.keys), std::end(input.keys), keys);
    // The event is applied to a copy of the keys, so the message shows the state after it:
    // WM_LBUTTONDOWN carries MK_LBUTTON, and WM_LBUTTONUP no longer does.
    Apply(keys, event);
    if (GoesToFocus(event.message)) {
        routed.message.pt = ThePointer().position;
        std::shared_ptr<Window> target = FindLocked(queue.focus);
        bool system = false;
        // Without a focus window the keys go to the active window, as system keys.
        if (!target) {
            target = FindLocked(queue.active);
            system = true;
        }
        if (!target || !UsableLocked(target)) return routed;
        if (event.message == WM_MOUSEWHEEL) {
            routed.message.hwnd = target->handle;
            routed.message.message = WM_MOUSEWHEEL;
            routed.message.wParam = MAKEWPARAM(static_cast<WORD>(MouseKeys(keys)), static_cast<WORD>(event.wheel));
            routed.message.lParam = PointParam(routed.message.pt.x, routed.message.pt.y);
            return routed;
        }
        bool alt = IsDown(keys, VK_MENU), control = IsDown(keys, VK_CONTROL);
        // Ctrl+Alt stays an ordinary key, as AltGr reports itself that way. The release of Alt
        // needs the test on the key itself, because Alt is already up in the copied keys by then.
        if ((alt && !control) || event.key == VK_F10 || (event.key == VK_MENU && !control)) system = true;
        bool down = event.message == WM_KEYDOWN;
        // Read from the thread's real keys, not the copy, to learn whether the key was down before
        // this event.
        bool wasDown = IsDown(input.keys, event.key);
        routed.message.hwnd = target->handle;
        routed.message.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        routed.message.wParam = event.key;
        // Low word: a repeat count of 1, with the scan code above it. Bit 29 says Alt is down, bit
        // 30 that the key was down before, bit 31 that it is being released. With scan code 0x1E,
        // a first press gives 0x001E0001, a repeat 0x401E0001 and the release 0xC01E0001.
        DWORD flags = 1 | (ScanCodeOfKey(event.key) << 16);
        if (alt) flags |= 1u << 29;
        if (wasDown || !down) flags |= 1u << 30;
        if (!down) flags |= 1u << 31;
        routed.message.lParam = static_cast<LPARAM>(flags);
        return routed;
    }
    routed.message.pt = event.point;
    Hit hit = HitLocked(event.point, transparent);
    routed.hit = hit.window ? hit.window->handle : nullptr;
    std::shared_ptr<Window> target = input.capture ? FindLocked(input.capture) : hit.window;
    // The windows may have changed since the event was queued. If the target now belongs to
    // another thread, the message stays without a window and TakeInput drops it.
    if (!target || target->queue.get() != &queue) {
        if (!input.capture && hit.disabled && hit.disabled->queue.get() == &queue) {
            routed.disabledTop = hit.disabled->handle;
        }
        return routed;
    }
    UINT message = event.message;
    // The second press must hit the same window with the same button within 500 ms and 2 pixels
    // each way, and the class must ask for double clicks. The unsigned time difference stays right
    // when the tick count wraps.
    if (IsButtonDown(message) && !event.single && target->handle == input.clickWindow &&
        message == input.clickMessage && event.time - input.clickTime <= kDoubleClickTime &&
        std::labs(event.point.x - input.clickPoint.x) <= kDoubleClickSlop &&
        std::labs(event.point.y - input.clickPoint.y) <= kDoubleClickSlop && target->windowClass &&
        (target->windowClass->style & CS_DBLCLKS)) {
        // The distance is 2 for each of the three buttons, such as 0x0201 to 0x0203 for the left
        // and 0x0204 to 0x0206 for the right.
        message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        routed.doubleClick = true;
    }
    routed.message.hwnd = target->handle;
    routed.message.message = message;
    routed.message.wParam = MouseKeys(keys);
    routed.message.lParam = ClientPointLocked(*target, event.point);
    return routed;
}

// Bookkeeping once an event is taken: key state, click, pointer, tracking.
void TakenLocked(ThreadQueue& queue, InputState& input, const InputEvent& event, const Routed& routed) {
    Apply(input.keys, event);
    if (GoesToFocus(event.message)) return;
    if (IsButtonDown(event.message)) {
        if (routed.doubleClick) {
            // Forgetting the click makes a third quick press a plain one, not a second double
            // click.
            input.clickWindow = nullptr;
        } else {
            input.clickWindow = routed.message.hwnd;
            input.clickMessage = event.message;
            input.clickTime = event.time;
            input.clickPoint = event.point;
        }
    }
    input.lastHit = routed.hit;
    input.lastPoint = event.point;
    TRACKMOUSEEVENT& tracking = input.tracking;
    if (tracking.hwndTrack == nullptr) return;
    // Leaving ends the whole request, hover included, so the window must call TrackMouseEvent
    // again to hear of the next leave.
    if (routed.hit != tracking.hwndTrack) {
        if (tracking.dwFlags & TME_LEAVE) {
            PostLocked(queue, MSG{tracking.hwndTrack, WM_MOUSELEAVE, 0, 0, event.time, event.point});
        }
        tracking = TRACKMOUSEEVENT{};
    } else if ((tracking.dwFlags & TME_HOVER) && (std::labs(event.point.x - input.hoverPoint.x) > kHoverSlop ||
                                                  std::labs(event.point.y - input.hoverPoint.y) > kHoverSlop)) {
        // Movement beyond the slop starts the wait again from the new point; smaller movement lets
        // it run on.
        input.hoverPoint = event.point;
        input.hoverDue = Clock::now() + std::chrono::milliseconds(tracking.dwHoverTime);
    }
}

// Posts a due WM_MOUSEHOVER; true when it did.
bool PostDueHoverLocked(ThreadQueue& queue, InputState& input) {
    TRACKMOUSEEVENT& tracking = input.tracking;
    if (!(tracking.dwFlags & TME_HOVER) || Clock::now() < input.hoverDue) return false;
    std::shared_ptr<Window> window = FindLocked(tracking.hwndTrack);
    // One request gives one hover. The flag goes before the window is checked, so a request for a
    // vanished window does not stay due; a leave request on the same window remains.
    tracking.dwFlags &= ~static_cast<DWORD>(TME_HOVER);
    if (tracking.dwFlags == 0) tracking.hwndTrack = nullptr;
    if (!window || input.lastHit != window->handle) return false;
    PostLocked(queue, MSG{window->handle, WM_MOUSEHOVER, MouseKeys(input.keys),
                          ClientPointLocked(*window, input.lastPoint), GetTickCount(), input.lastPoint});
    return true;
}

// Finds a window the calling thread may act on: the desktop and unknown handles are refused as
// invalid, another thread's window as access denied. The state lock must be held.
std::shared_ptr<Window> OwnWindow(HWND window, const std::shared_ptr<ThreadQueue>& queue) {
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found || found->root) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (found->queue != queue) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return found;
}

}  // namespace

InputState& InputOfLocked(ThreadQueue& queue) {
    if (!queue.input) queue.input = std::make_shared<InputState>();
    return *queue.input;
}

// Returns 1 with a message in out, 0 when no event matches, and -1 when messages were sent or
// posted on the way and the caller should look again. Out may already be written when -1 comes
// back, so it counts only with 1. The lock is held on entry and on return but may be released in
// between.
int TakeInput(ThreadQueue& queue, std::unique_lock<std::mutex>& lock, HWND filter, UINT filterMin, UINT filterMax,
              bool remove, MSG* out) {
    InputState& input = InputOfLocked(queue);
    if (PostDueHoverLocked(queue, input)) return -1;
    // Only this thread removes its events, so an index stays valid while
    // the lock is released for WM_NCHITTEST.
    size_t index = 0;
    Transparent transparent;
    HWND tested = nullptr;  // answered WM_NCHITTEST with hitCode for this event
    LRESULT hitCode = HTCLIENT;
    while (index < input.events.size()) {
        // Copied, because the list may change while the lock is released and the entry itself is
        // erased before its last use.
        const InputEvent event = input.events[index];
        Routed routed = RouteLocked(queue, input, event, transparent);
        const bool mouse = !GoesToFocus(event.message);
        HWND target = routed.message.hwnd;
        // The window under the pointer says whether it is there for the
        // mouse. Under a capture the message goes to the capture window, but
        // the window under the pointer (for the leave tracking) is still
        // found past those that let the mouse through.
        HWND probe = target;
        if (input.capture != nullptr) {
            std::shared_ptr<Window> hit = routed.hit != nullptr ? FindLocked(routed.hit) : nullptr;
            probe = hit && hit->queue.get() == &queue ? routed.hit : nullptr;
        }
        // Each window is asked once for an event: one that answers HTTRANSPARENT joins the list
        // and is passed over on the next round, any other answer is kept in hitCode. Both cases
        // route again, since the handler may have moved, hidden or destroyed windows.
        if (probe != nullptr && mouse && probe != tested) {
            lock.unlock();
            LRESULT code = SendMessageW(probe, WM_NCHITTEST, 0, PointParam(event.point.x, event.point.y));
            lock.lock();
            // A handler that runs its own message loop may have taken events from this queue, so
            // the index is checked before it is used again.
            if (index >= input.events.size()) return -1;
            if (code == HTTRANSPARENT) {
                transparent.push_back(probe);
            } else {
                tested = probe;
                hitCode = code;
            }
            continue;
        }
        if (target == nullptr) {
            // Input that reaches no window is gone, whatever the filter.
            input.events.erase(input.events.begin() + static_cast<std::ptrdiff_t>(index));
            TakenLocked(queue, input, event, routed);
            transparent.clear();
            tested = nullptr;
            // The disabled window hears of the press through WM_SETCURSOR with HTERROR, for which
            // DefWindowInputProc beeps.
            if (routed.disabledTop && IsButtonDown(event.message)) {
                lock.unlock();
                SendMessageW(routed.disabledTop, WM_SETCURSOR, reinterpret_cast<WPARAM>(routed.disabledTop),
                             MAKELPARAM(static_cast<WORD>(HTERROR), event.message));
                lock.lock();
                return -1;
            }
            continue;
        }
        if (!Matches(filter, filterMin, filterMax, routed.message)) {
            // The event stays queued for a later call with another filter. The hit-test answers
            // belong to this event alone and are cleared.
            ++index;
            transparent.clear();
            tested = nullptr;
            continue;
        }
        *out = routed.message;
        // A peek leaves the event queued and skips the bookkeeping and the sends below, so the key
        // state does not move until the event is removed.
        if (!remove) return 1;
        input.events.erase(input.events.begin() + static_cast<std::ptrdiff_t>(index));
        TakenLocked(queue, input, event, routed);
        if (!mouse) return 1;
        // The mouse message's own sends, as Windows makes them while the
        // message is taken.
        const bool captured = input.capture != nullptr;
        const WORD code = static_cast<WORD>(captured ? HTCLIENT : hitCode);
        HWND top = nullptr;
        if (IsButtonDown(event.message)) {
            // A click on a window that is not the active one, or not in the
            // foreground, activates it and brings it to the foreground.
            std::shared_ptr<Window> topWindow = TopLevelLocked(FindLocked(target));
            if (topWindow && (topWindow->handle != queue.active || topWindow->handle != GetState().foreground))
                top = topWindow->handle;
        }
        lock.unlock();
        bool eaten = false;
        if (top != nullptr) {
            LRESULT answer =
                SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(code, event.message));
            // Any answer other than the two NOACTIVATE ones activates the window, an unhandled 0
            // included. The ANDEAT answers also drop the click, whether or not the window was
            // activated.
            if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) SetForegroundWindow(top);
            eaten = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
        }
        // The activation handlers may have destroyed the target. Under a capture the cursor is
        // left as it is.
        if (!captured && IsWindow(target)) {
            SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(code, event.message));
        }
        lock.lock();
        // The event is already out of the queue, so an eaten click, or one whose window is gone,
        // is lost here.
        if (eaten || !FindLocked(target)) return -1;
        return 1;
    }
    return 0;
}

// The earlier of the abandon time and a pending hover, or nothing when neither is set, so a
// waiting thread can wake in time for it.
std::optional<Clock::time_point> NextInputDueLocked(ThreadQueue& queue) {
    InputState& input = InputOfLocked(queue);
    std::optional<Clock::time_point> due = input.abandonAt;
    if (input.tracking.dwFlags & TME_HOVER) {
        if (!due || input.hoverDue < *due) due = input.hoverDue;
    }
    return due;
}

bool PostInputLocked(ThreadQueue& queue, const InputEvent& event) {
    if (!queue.alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return false;
    }
    InputState& input = InputOfLocked(queue);
    // Checked before the pointer state changes, so refused input leaves neither keys nor position
    // behind.
    if (input.events.size() >= kMaxInput) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return false;
    }
    input.events.push_back(event);
    Pointer& pointer = ThePointer();
    Apply(pointer.keys, event);
    if (!GoesToFocus(event.message)) {
        pointer.position = event.point;
        pointer.lastMouseQueue = queue.shared_from_this();
    }
    // Wakes the thread if it waits for messages, so it comes to take the event.
    queue.wake.notify_all();
    return true;
}

// A captured mouse belongs to its thread wherever the pointer is; otherwise the window at the
// point decides, a disabled top-level window included. Null means no thread should get the input.
std::shared_ptr<ThreadQueue> MouseQueueLocked(POINT screen) {
    for (const auto& [id, queue] : GetState().queues) {
        if (queue->alive && queue->input && queue->input->capture != nullptr) return queue;
    }
    Hit hit = HitLocked(screen);
    if (hit.window) return hit.window->queue;
    if (hit.disabled) return hit.disabled->queue;
    // Over the bare screen: the thread the pointer comes from learns it left.
    std::shared_ptr<ThreadQueue> last = ThePointer().lastMouseQueue.lock();
    return last && last->alive ? last : nullptr;
}

// Called without input state it creates none. The fields are cleared without any message to the
// window, whose handle must not be used for input any more.
void ForgetWindowInputLocked(ThreadQueue& queue, HWND window) {
    if (!queue.input) return;
    InputState& input = *queue.input;
    if (input.capture == window) input.capture = nullptr;
    if (input.tracking.hwndTrack == window) input.tracking = TRACKMOUSEEVENT{};
    if (input.clickWindow == window) input.clickWindow = nullptr;
    if (input.lastHit == window) input.lastHit = nullptr;
}

bool ModalAbandonedLocked(ThreadQueue& queue) {
    InputState& input = InputOfLocked(queue);
    return input.abandonAt && Clock::now() >= *input.abandonAt;
}

LRESULT DefWindowInputProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST) return HTCLIENT;  // no non-client area
    // Other messages leave here without taking the lock or looking up the window.
    if (message != WM_SETCURSOR && message != WM_MOUSEACTIVATE && message != WM_RBUTTONUP &&
        message != WM_SYSKEYDOWN && message != WM_KEYUP && message != WM_CONTEXTMENU && message != WM_MOUSEWHEEL) {
        return 0;
    }
    HWND parent = nullptr;
    HCURSOR classCursor = nullptr;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindLocked(window);
        if (!found) return 0;
        std::shared_ptr<Window> up = FindLocked(found->parent);
        // Messages climb through child windows and stop at the top-level window, whose parent is
        // the desktop.
        if ((found->style & WS_CHILD) && up && !up->root) parent = up->handle;
        if (found->windowClass) classCursor = found->windowClass->cursor;
    }
    // The lock is released by now, as the sends below run window procedures that take it
    // themselves.
    switch (message) {
    case WM_SETCURSOR:
        // Parents come first: one that returns TRUE has set the cursor, and this window's class
        // cursor is left out.
        if (parent != nullptr && SendMessageW(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        // HTERROR is -2, which arrives as 0xFFFE in the low word; the cast restores the sign for
        // the comparison.
        if (static_cast<SHORT>(LOWORD(lParam)) == HTERROR) {
            if (IsButtonDown(HIWORD(lParam))) MessageBeep(0);
            return FALSE;
        }
        if (LOWORD(lParam) == HTCLIENT && classCursor != nullptr) {
            SetCursor(classCursor);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEACTIVATE:
        if (parent != nullptr) {
            // A nonzero answer from a parent is final. If no ancestor gives one, the window is
            // activated and keeps the click.
            if (LRESULT answer = SendMessageW(parent, WM_MOUSEACTIVATE, wParam, lParam)) return answer;
        }
        return MA_ACTIVATE;
    case WM_RBUTTONUP: {
        POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        // The button message holds client coordinates, while WM_CONTEXTMENU expects screen
        // coordinates.
        ClientToScreen(window, &point);
        SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), PointParam(point.x, point.y));
        return 0;
    }
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
            // A position of -1 tells the receiver that the menu was asked for from the keyboard.
            SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
        }
        // Alt+F4 asks the top-level window to close.
        if (wParam == VK_F4 && (lParam & (1 << 29)) != 0) {
            HWND root = GetAncestor(window, GA_ROOT);
            SendMessageW(root != nullptr ? root : window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_KEYUP:
        // The Apps key asks for the context menu once it is released.
        if (wParam == VK_APPS) SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
        return 0;
    case WM_CONTEXTMENU:
        if (parent != nullptr) SendMessageW(parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        return parent != nullptr ? SendMessageW(parent, WM_MOUSEWHEEL, wParam, lParam) : 0;
    default:
        return 0;
    }
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(GetState().lock);
    *point = ThePointer().position;
    return TRUE;
}

// Reads the state as of the last input this thread took, so it agrees with the message being
// handled. A byte of 0x81 becomes 0x8001: negative while the key is down, with the toggle in bit
// 0.
SHORT GetKeyState(int key) {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard<std::mutex> guard(GetState().lock);
    BYTE state = InputOfLocked(*queue).keys[key & 0xFF];
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 1));
}

// Reads the state as of the last input posted to any thread, and without the toggle bit.
SHORT GetAsyncKeyState(int key) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    return (ThePointer().keys[key & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

HWND WindowFromPoint(POINT point) {
    // As on Windows: a window of the calling thread that answers
    // HTTRANSPARENT lets the point through to what lies beneath.
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    Transparent transparent;
    std::unique_lock<std::mutex> lock(GetState().lock);
    for (;;) {
        Hit hit = HitLocked(point, transparent);
        // The bare screen and a disabled top-level window both give null.
        if (!hit.window) return nullptr;
        const HWND handle = hit.window->handle;
        // A window of another thread is returned without being asked, so this call does not wait
        // for that thread.
        if (hit.window->queue != queue) return handle;
        lock.unlock();
        const LRESULT code = SendMessageW(handle, WM_NCHITTEST, 0, PointParam(point.x, point.y));
        lock.lock();
        if (code != HTTRANSPARENT) return handle;
        transparent.push_back(handle);
    }
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(parent);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    RECT client{0, 0, found->rect.right - found->rect.left, found->rect.bottom - found->rect.top};
    // The desktop skips this test, so a point outside its children still gives the desktop itself.
    if (!found->root && !Contains(client, point)) return nullptr;
    for (HWND handle : found->children) {
        std::shared_ptr<Window> child = FindLocked(handle);
        // Hidden and disabled children count here, unlike in WindowFromPoint, and grandchildren
        // are not searched.
        if (child && Contains(child->rect, point)) return handle;
    }
    return parent;
}

HWND SetCapture(HWND window) {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    HWND previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        if (!OwnWindow(window, queue)) return nullptr;
        // One capture at a time, as the pointer is one.
        for (const auto& [id, other] : GetState().queues) {
            if (other != queue && other->input) other->input->capture = nullptr;
        }
        InputState& input = InputOfLocked(*queue);
        previous = input.capture;
        input.capture = window;
    }
    // Sent after the lock is released and the new capture is in place, so a handler that calls
    // GetCapture sees the new window. Setting the same window again sends nothing.
    if (previous != nullptr && previous != window) {
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return previous;
}

BOOL ReleaseCapture() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    HWND previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        InputState& input = InputOfLocked(*queue);
        previous = input.capture;
        input.capture = nullptr;
    }
    // Succeeds without a capture too, and then sends nothing.
    if (previous != nullptr) SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard<std::mutex> guard(GetState().lock);
    return InputOfLocked(*queue).capture;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    std::lock_guard<std::mutex> guard(GetState().lock);
    InputState& input = InputOfLocked(*queue);
    TRACKMOUSEEVENT& tracking = input.tracking;
    // Answered before the window is looked at, so a query needs no valid hwndTrack.
    if (track->dwFlags & TME_QUERY) {
        *track = tracking;
        track->cbSize = sizeof(TRACKMOUSEEVENT);
        return TRUE;
    }
    if (track->dwFlags & TME_NONCLIENT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD asked = track->dwFlags & (TME_HOVER | TME_LEAVE);
    std::shared_ptr<Window> window = OwnWindow(track->hwndTrack, queue);
    if (!window) return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        if (tracking.hwndTrack == window->handle) {
            // Only the kinds asked for are cancelled, so a cancelled hover leaves a leave request
            // standing. The request is forgotten once no kind is left.
            tracking.dwFlags &= ~asked;
            if (tracking.dwFlags == 0) tracking = TRACKMOUSEEVENT{};
        }
        return TRUE;
    }
    // Compares with the window hit by the last mouse event this thread took, not with the
    // pointer's newest position.
    if (input.lastHit != window->handle) {
        // Not under the pointer: the leave is now, and there is nothing to hover.
        if (asked & TME_LEAVE) {
            PostLocked(*queue, MSG{window->handle, WM_MOUSELEAVE, 0, 0, GetTickCount(), input.lastPoint});
        }
        return TRUE;
    }
    // A request for another window replaces the old one; for the same window the kinds add up.
    if (tracking.hwndTrack != window->handle) tracking = TRACKMOUSEEVENT{};
    tracking.cbSize = sizeof(TRACKMOUSEEVENT);
    tracking.hwndTrack = window->handle;
    tracking.dwFlags |= asked;
    if (asked & TME_HOVER) {
        tracking.dwHoverTime = track->dwHoverTime == HOVER_DEFAULT ? kHoverTime : track->dwHoverTime;
        // The wait starts at this call and from the last point taken, even if a hover was already
        // pending.
        input.hoverPoint = input.lastPoint;
        input.hoverDue = Clock::now() + std::chrono::milliseconds(tracking.dwHoverTime);
    }
    return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
    const bool system = message->message == WM_SYSKEYDOWN;
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    const bool capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    // Control is left out for system keys, which are already Alt combinations. The key state read
    // above fits the message, because taking the key updated it.
    WCHAR character = CharacterOfKey(static_cast<UINT>(message->wParam), shift, capsLock, control && !system);
    if (character == 0) return FALSE;
    // Posted rather than sent, so the key message can be dispatched first; the character keeps its
    // lParam.
    return PostMessageW(message->hwnd, system ? WM_SYSCHAR : WM_CHAR, character, message->lParam);
}
