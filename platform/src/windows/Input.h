#pragma once
// Per-thread input: the raw events a thread has still to take, the key state
// as of the last input it took, the capture, the tracked window, the last
// click, and the bound on modal loops once the scripted user has ended. All
// guarded by State::lock.
#include <deque>
#include <optional>
#include <string>
#include <vector>
#include "platform/src/windows/WindowManager.h"
#include "platform/windows/WinInput.h"

namespace kqplatform::wm {

// One step of a user: a key going down or up, a turn of the wheel, or the
// pointer at a screen point with a button going down or up (WM_MOUSEMOVE:
// none).
struct InputEvent {
    UINT message = 0;  // WM_KEYDOWN, WM_KEYUP, WM_MOUSEWHEEL, WM_MOUSEMOVE, WM_[LRM]BUTTON{DOWN,UP}
    UINT key = 0;      // the virtual key of key events
    SHORT wheel = 0;   // the wheel's turn (WHEEL_DELTA a notch) of WM_MOUSEWHEEL
    POINT point{};     // screen coordinates of mouse events
    DWORD time = 0;
    bool single = false;  // a button press that never makes a double click
};

struct InputState {
    std::deque<InputEvent> events;
    BYTE keys[256]{};
    HWND capture = nullptr;
    TRACKMOUSEEVENT tracking{};  // hwndTrack null: nothing tracked
    Clock::time_point hoverDue;
    POINT hoverPoint{};
    HWND lastHit = nullptr;  // the window under the pointer at the last mouse input taken
    POINT lastPoint{};
    HWND clickWindow = nullptr;  // the last button press, for double clicks
    UINT clickMessage = 0;
    DWORD clickTime = 0;
    POINT clickPoint{};
    bool waiting = false;  // blocked in RetrieveMessage with nothing ready
    std::optional<Clock::time_point> abandonAt;  // the scripted user ended: modal loops end here
    std::vector<std::u16string> abandoned;       // captions of the dialogs ended so
};

InputState& InputOfLocked(ThreadQueue& queue);

// Queue order is decided in RetrieveMessage; this is its input stage. Takes
// the next input event whose message matches the filter; the window under
// the pointer is asked WM_NCHITTEST, and one answering HTTRANSPARENT is
// passed over for what lies beneath. 1: *out holds it; 0: none; -1: the
// lock was released meanwhile (WM_MOUSEACTIVATE and WM_SETCURSOR are sent,
// a click may be eaten), look at the queue again.
int TakeInput(ThreadQueue& queue, std::unique_lock<std::mutex>& lock, HWND filter, UINT filterMin, UINT filterMax,
              bool remove, MSG* out);
// When the input stage next has something without new input (a hover, the
// end of a modal loop's bound).
std::optional<Clock::time_point> NextInputDueLocked(ThreadQueue& queue);
// Queues an event for the thread and updates the pointer and async key state.
bool PostInputLocked(ThreadQueue& queue, const InputEvent& event);
// The queue mouse input at screen point goes to now: the capturing thread's,
// else the thread of the window under it, else the thread that took the
// last mouse input; null when there is none.
std::shared_ptr<ThreadQueue> MouseQueueLocked(POINT screen);
// A window being destroyed loses the capture, tracking and click.
void ForgetWindowInputLocked(ThreadQueue& queue, HWND window);
// True once the scripted user's bound has passed; the modal loop records
// its dialog's caption as abandoned and ends.
bool ModalAbandonedLocked(ThreadQueue& queue);
// DefWindowProcW for the input messages: WM_NCHITTEST (HTCLIENT),
// WM_SETCURSOR, WM_MOUSEACTIVATE, WM_CONTEXTMENU from WM_RBUTTONUP,
// Shift+F10 and the Apps key, WM_MOUSEWHEEL passed to the parent. 0 for
// other messages.
LRESULT DefWindowInputProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kqplatform::wm
