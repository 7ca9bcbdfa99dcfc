#pragma once
// The window manager's shared state: the window table, the window classes
// and the per-thread queues, all guarded by one lock. Window procedures are
// never called with the lock held.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/windows/WinDialog.h"

namespace kqplatform::wm {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCWSTR menuName = nullptr;   // an ordinal, or points into menuText
    std::u16string menuText;
    bool system = false;
    int windows = 0;              // live windows of the class
};

struct DialogState {
    int baseX = 8;
    int baseY = 16;
    bool ended = false;
    INT_PTR result = 0;
    WORD defaultId = IDOK;
    HANDLE font = nullptr;     // WM_GETFONT's answer (an HFONT): the template's font or the last WM_SETFONT
    HANDLE ownFont = nullptr;  // the template's font, made by the dialog, deleted with it
};

struct ThreadQueue;
struct InputState;  // platform/src/windows/Input.h

// A platform control watching another window's messages (AddMessageObserver).
struct MessageObserver {
    void (*notify)(HWND observer, const MSG& message) = nullptr;
    HWND observer = nullptr;
    bool operator==(const MessageObserver& other) const {
        return notify == other.notify && observer == other.observer;
    }
};

struct Window {
    HWND handle = nullptr;
    DWORD threadId = 0;
    std::shared_ptr<ThreadQueue> queue;  // null for the two roots
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<unsigned char> extra;
    HWND parent = nullptr;   // a root for top-level and message-only windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // first = top of the order
    RECT rect{};                 // in the parent's client coordinates (screen for top-level)
    std::vector<std::pair<std::u16string, HANDLE>> props;  // folded names
    std::unique_ptr<DialogState> dialog;
    bool root = false;
    bool messageOnly = false;
    bool destroying = false;
    bool destroyed = false;
    // The paint cycle: the update rectangle (client coordinates), whether its
    // background is to be erased, WM_SETREDRAW FALSE holding painting, and
    // the first paint and screenshot of a dialog.
    bool invalid = false;
    RECT update{};
    bool erase = false;
    bool redrawHeld = false;
    bool painted = false;
    bool captured = false;
    unsigned validations = 0;  // counts BeginPaint and ValidateRect calls
    bool paintTaken = false;   // a WM_PAINT was removed from the queue at paintTakenAt validations
    unsigned paintTakenAt = 0;
    std::vector<MessageObserver> observers;  // told every message before proc runs
    HICON bigIcon = nullptr;    // WM_SETICON's
    HICON smallIcon = nullptr;
};

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    Clock::time_point due;
};

// A message sent across threads, waiting in the target's queue.
struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool started = false;
    bool done = false;
    std::shared_ptr<ThreadQueue> sender;  // woken when done
    COPYDATASTRUCT copy{};                // the receiver's copy of WM_COPYDATA
    std::vector<unsigned char> copyBytes;
};

struct ThreadQueue : std::enable_shared_from_this<ThreadQueue> {
    DWORD threadId = 0;
    bool alive = true;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    std::condition_variable wake;  // with State::lock
    HWND focus = nullptr;
    HWND active = nullptr;
    std::shared_ptr<InputState> input;  // made on first use (InputOfLocked)
};

struct State {
    State();
    std::mutex lock;
    std::unordered_map<ULONG_PTR, std::shared_ptr<Window>> windows;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    std::vector<std::shared_ptr<WindowClass>> classes;
    ULONG_PTR nextHandle = 0x10020;
    UINT_PTR nextThreadTimerId = 0x7FF0;
    HWND desktop = nullptr;
    HWND messageRoot = nullptr;
    HWND foreground = nullptr;
    int baseX = 8;
    int baseY = 16;
};

// Never destroyed: threads may still use it while statics are torn down.
State& GetState();

// ---- Lookups (Locked: the caller holds State::lock) ------------------------------
std::shared_ptr<Window> FindLocked(HWND window);
std::shared_ptr<Window> Find(HWND window);
// The top-level ancestor (the window itself when it is top-level).
std::shared_ptr<Window> TopLevelLocked(const std::shared_ptr<Window>& window);
bool IsDescendantLocked(HWND ancestor, HWND window);
// Position of the client origin on the screen.
POINT ScreenOriginLocked(const Window& window);
// The icon its caption shows (WM_GETICON ICON_SMALL2): the small icon of
// WM_SETICON, else the big one, else the class's small icon, else its icon.
HICON CaptionIconLocked(const Window& window);

// The calling thread's queue, made on first use. A thread that has ended
// (its detach ran) gets a queue that nothing can reach.
std::shared_ptr<ThreadQueue> CurrentQueue();

// Services sent messages, then takes a posted message, WM_QUIT or a due
// WM_TIMER that matches the filter. Returns 1 with a message, 0 without one
// (nothing ready and !wait, or stopLocked, checked under the lock, said
// stop), -1 for an invalid filter window.
int RetrieveMessage(MSG* out, HWND filter, UINT filterMin, UINT filterMax, UINT flags, bool wait,
                    const std::function<bool()>& stopLocked);
// Posts under the lock; sets the last error on failure.
bool PostLocked(ThreadQueue& queue, const MSG& message);
// Takes the next message sent to queue (the calling thread's) and runs it;
// returns with the lock held again.
void ServiceOneSentLocked(ThreadQueue& queue, std::unique_lock<std::mutex>& lock);
// Completes a waiting send with result and wakes its sender.
void CompleteLocked(SentMessage& message, LRESULT result);

// Removes a window from every structure without messages: its children,
// posted and sent messages, timers, focus, ownership.
void UnlinkLocked(const std::shared_ptr<Window>& window);

// ---- Classes ------------------------------------------------------------------------
// By name or atom: (name, instance), then global classes, then system ones.
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name, HINSTANCE instance);
// Adds or replaces a system class (the standard controls use it to take
// over the minimal built-in classes). Takes the lock.
void RegisterSystemClass(const WNDCLASSEXW& windowClass);
std::shared_ptr<WindowClass> MakeSystemClass(const WNDCLASSEXW& windowClass);

// ---- Creation -------------------------------------------------------------------------
struct CreateParams {
    DWORD exStyle = 0;
    LPCWSTR className = nullptr;
    LPCWSTR windowName = nullptr;
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LPVOID parameter = nullptr;
    std::unique_ptr<DialogState> dialog;  // makes the window a dialog
    int minimumExtra = 0;                 // window bytes beyond the class's
};
HWND CreateWindowInternal(CreateParams params);

// ---- Observers (WindowObservers.cpp) ------------------------------------------------
// Lets a platform control see every message sent or dispatched to another
// window, on that window's thread, just before the window's procedure runs;
// the procedure (GWLP_WNDPROC) stays what it was and still gets the message.
// An observer is added once; it goes with the window.
bool AddMessageObserver(HWND window, const MessageObserver& observer);
void RemoveMessageObserver(HWND window, const MessageObserver& observer);
// Runs proc for the message as sending and dispatching do: the observers
// (copied from the window under the lock) first.
LRESULT CallObservedProc(const std::vector<MessageObserver>& observers, WNDPROC proc, HWND window, UINT message,
                         WPARAM wParam, LPARAM lParam);

// ---- Timers ---------------------------------------------------------------------------
// A WM_TIMER of a due timer that matches the filter; remove restarts its period.
bool TakeTimerLocked(ThreadQueue& queue, HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* out);
std::optional<Clock::time_point> NextTimerDueLocked(const ThreadQueue& queue, HWND filter);
bool HasTimerLocked(const ThreadQueue& queue, HWND window, UINT_PTR id, TIMERPROC proc);
// Whether filter (a GetMessage window filter) takes messages for window.
bool FilterMatchesLocked(HWND filter, HWND window);

// ---- Text and atoms ---------------------------------------------------------------------
std::u16string Fold(std::u16string_view text);  // ASCII upper case
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
std::u16string_view View(LPCWSTR text);  // empty for null
// The window-manager atom table (class names and registered messages).
ATOM AddUserAtom(std::u16string_view name);
// The name of a global atom ("#n" for integer atoms), empty when unknown.
std::u16string GlobalAtomName(ATOM atom);

// Adds the built-in dialog and control classes to a state being made.
void AddBuiltinClasses(State& state);

// ---- Painting (WindowPaint.cpp) ----------------------------------------------------------
// Adds rect (client coordinates; null: the whole client area) to the window's
// update rectangle, when the window is visible; children are included as
// RedrawWindow includes them (RDW_ALLCHILDREN, or the parent lacks
// WS_CLIPCHILDREN).
void InvalidateLocked(Window& window, const RECT* rect, bool erase, bool allChildren, bool noChildren);
// The first window of the queue due for WM_PAINT, parents before children
// (null: none). filter as for GetMessageW.
HWND NextPaintLocked(const ThreadQueue& queue, HWND filter);
// A WM_PAINT removed from the queue: when it is not dispatched (nothing
// validates the window before the next look), the window is validated then.
void MarkPaintTakenLocked(HWND window);
// DefWindowProcW's WM_PAINT, WM_ERASEBKGND (the class brush; a dialog's
// from WM_CTLCOLORDLG), WM_SETREDRAW and WM_CTLCOLOR* (standard colours).
LRESULT DefPaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// After a WM_PAINT dispatch: a window whose procedure did not validate it is
// validated, so the queue can go idle.
void AfterPaintDispatch(HWND window, unsigned validationsBefore);
// The window's validation count (0 for an unknown window).
unsigned ValidationsOf(HWND window);
// The dialogs of the queue that have settled (shown, painted once, nothing
// left to paint) and were not captured yet; they are marked captured.
std::vector<HWND> TakeSettledDialogsLocked(const ThreadQueue& queue);
// Writes the screenshot of a settled dialog when KQ_SCREENSHOTS names a folder.
void CaptureDialog(HWND dialog);
// A shown dialog about to be destroyed before it settled: painted now and
// captured (when KQ_SCREENSHOTS names a folder).
void CaptureBeforeDestroy(HWND window);
// The real placement of a window: its rectangle in its top-level window's
// client coordinates, WS_EX_LAYOUTRTL parents mirrored (the top-level
// window itself: (0, 0, width, height)), and that rectangle cut by every
// ancestor's.
struct Placement {
    HWND top = nullptr;
    RECT rect{};     // in the top-level window
    RECT visible{};  // rect cut by the ancestors
    SIZE topSize{};
    bool mirrored = false;  // the window has WS_EX_LAYOUTRTL
};
bool PlacementLocked(const Window& window, Placement& out);

}  // namespace kqplatform::wm
