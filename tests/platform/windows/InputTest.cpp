// Input as the window manager queues it: routing to the window under the
// pointer, the capture and the focus; the key state; double clicks; mouse
// tracking; context menus; the wheel; and TranslateMessage.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"

namespace input_test {

using kqtest::W;

namespace {

// A message as the window procedure got it; the order in g_seen is the order of arrival.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A window procedure has no test object to write to, so the record is global. SetUp empties it,
// and tests clear it between steps to look at one step alone.
std::vector<Seen> g_seen;
// Answers a message itself when it sets *handled.
std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool*)> g_handler;

// Filters out painting, focus and activation messages, which would upset the exact sequences the
// tests compare. The range from WM_KEYDOWN to WM_SYSCHAR takes in the key and character messages,
// plain and system. A message missing from this list can't be found by MessagesOf or Find.
bool Recorded(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSEHOVER ||
           message == WM_MOUSELEAVE || (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
           message == WM_CONTEXTMENU || message == WM_SETCURSOR || message == WM_MOUSEACTIVATE ||
           message == WM_CAPTURECHANGED || message == WM_APP || message == WM_TIMER;
}

LRESULT RecordProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recording comes before the handler and the default handling, so answered messages are listed
    // too, and messages sent while handling one stand after it.
    if (Recorded(message)) g_seen.push_back({window, message, wParam, lParam});
    if (g_handler) {
        bool handled = false;
        // The handler's return value counts if it sets handled; otherwise it may act, for example
        // take the capture, and the default handling still follows.
        LRESULT answer = g_handler(window, message, wParam, lParam, &handled);
        if (handled) return answer;
    }
    // Several tests depend on the default handling: it asks the parent about the cursor and
    // activation, and passes context menus and wheel turns up to it.
    return DefWindowProcW(window, message, wParam, lParam);
}

// A frame at (100, 100), 300 x 200, with children a (10, 10) and b
// (150, 10), both 100 x 50.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        // A handler left from another test would refer to an object that no longer exists.
        g_handler = nullptr;
        PlatformResetMessageBoxes();
        // The two classes differ in CS_DBLCLKS alone, so a and b can show the effect of that
        // style.
        for (const auto& [name, style] : {std::pair{u"KqInputPlain", 0u}, std::pair{u"KqInputDouble", UINT{CS_DBLCLKS}}}) {
            WNDCLASSW windowClass{};
            windowClass.style = style;
            windowClass.lpfnWndProc = RecordProc;
            windowClass.lpszClassName = name;
            // The classes stay registered after a test ends, so later tests in the same process
            // find them there already, which is no failure.
            if (RegisterClassW(&windowClass) == 0) {
                ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
            }
        }
        // A popup without a border has its client area at its window corner, so client (x, y) is
        // screen (100 + x, 100 + y).
        frame = CreateWindowExW(0, u"KqInputPlain", u"Frame", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
        // On the screen a covers x 110 to 209 and b x 250 to 349, both y 110 to 159; the
        // coordinates expected in the tests follow from this.
        a = Child(u"KqInputDouble", 10, 1);
        b = Child(u"KqInputPlain", 150, 2);
        ASSERT_TRUE(frame && a && b);
    }
    void TearDown() override {
        // Handlers capture locals of the test body, which are gone by now. Destroying the frame
        // sends messages, so the handler has to go first.
        g_handler = nullptr;
        // The children are destroyed together with the frame.
        DestroyWindow(frame);
    }
    // For a child window the menu parameter carries its id; the cast through LONG_PTR widens the
    // int to pointer size.
    HWND Child(LPCWSTR className, int x, int id) {
        return CreateWindowExW(0, className, nullptr, WS_CHILD | WS_VISIBLE, x, 10, 100, 50, frame,
                               reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
    }
    // Played input waits in the queue until messages are taken, so a test pumps before it looks at
    // what posted input did.
    static void Pump() { PlatformPumpMessagesUntilIdle(2000); }
    // The messages of window, in order (all windows when null).
    static std::vector<UINT> MessagesOf(HWND window, std::initializer_list<UINT> only = {}) {
        std::vector<UINT> messages;
        for (const Seen& seen : g_seen) {
            // An empty list means no filter, so every recorded message of the window counts.
            bool wanted = only.size() == 0 || std::find(only.begin(), only.end(), seen.message) != only.end();
            if ((window == nullptr || seen.window == window) && wanted) messages.push_back(seen.message);
        }
        return messages;
    }
    // Finds the first match or null. The pointer leads into g_seen, so a further recorded message
    // or a clear may make it invalid.
    static const Seen* Find(HWND window, UINT message) {
        for (const Seen& seen : g_seen) {
            if (seen.window == window && seen.message == message) return &seen;
        }
        return nullptr;
    }
    HWND frame = nullptr, a = nullptr, b = nullptr;
};

// The casts to SHORT keep the sign: a low word of 0xFFFF is x = -1, a point left of the window.
POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

TEST_F(InputTest, ClickGoesToTheWindowUnderThePointerWithItsSendsInWindowsOrder) {
    // WindowFromPoint takes screen coordinates: (115, 115) is 5 pixels inside a, while (105, 250)
    // hits the frame beside its children.
    EXPECT_EQ(WindowFromPoint(POINT{115, 115}), a);
    EXPECT_EQ(WindowFromPoint(POINT{105, 250}), frame);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);
    // ChildWindowFromPoint takes the parent's client coordinates: x 160 is 10 pixels into b. A
    // point on no child gives the parent itself, one outside it null.
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{160, 20}), b);
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{5, 150}), frame);
    EXPECT_EQ(ChildWindowFromPoint(frame, POINT{500, 5}), nullptr);

    POINT at{5, 6};
    ASSERT_TRUE(PlatformClick(a, &at));
    POINT cursor{};
    // The pointer is already in place before the messages are pumped: 110 + 5 and 110 + 6.
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, 115);
    EXPECT_EQ(cursor.y, 116);
    Pump();

    // The click plays as a move, a press and a release. WM_SETCURSOR goes before each of the three
    // mouse messages, and the press asks about activation before anything else.
    EXPECT_EQ(MessagesOf(a), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_MOUSEACTIVATE, WM_SETCURSOR,
                                                WM_LBUTTONDOWN, WM_SETCURSOR, WM_LBUTTONUP}));
    // The child's default handling asks its parent first.
    EXPECT_EQ(MessagesOf(frame), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEACTIVATE, WM_SETCURSOR, WM_SETCURSOR}));
    const Seen* down = Find(a, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    // The button state counts the button just pressed; at the release, checked below, no button is
    // left.
    EXPECT_EQ(down->wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(PointOf(down->lParam).x, 5);
    EXPECT_EQ(PointOf(down->lParam).y, 6);
    const Seen* activate = Find(a, WM_MOUSEACTIVATE);
    // WM_MOUSEACTIVATE names the top-level window to be activated, not the child clicked, and
    // carries the hit-test code with the button message.
    EXPECT_EQ(activate->wParam, reinterpret_cast<WPARAM>(frame));
    EXPECT_EQ(activate->lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(Find(a, WM_LBUTTONUP)->wParam, 0u);
    EXPECT_EQ(GetActiveWindow(), frame);
}

// As on Windows: the window a program shows comes to the foreground, and so
// does a top-level window the user clicks; a child shown or a window shown
// without activation leaves the foreground where it is.
TEST_F(InputTest, AShownWindowAndAClickedOneComeToTheForeground) {
    // Both popups are created hidden, so what changes the foreground is ShowWindow and not their
    // creation.
    const HWND second = CreateWindowExW(0, u"KqInputPlain", u"Second", WS_POPUP, 500, 100, 100, 100, nullptr, nullptr,
                                        nullptr, nullptr);
    const HWND quiet = CreateWindowExW(0, u"KqInputPlain", u"Quiet", WS_POPUP, 700, 100, 50, 50, nullptr, nullptr,
                                       nullptr, nullptr);
    ASSERT_TRUE(second && quiet);
    const HWND child = CreateWindowExW(0, u"KqInputPlain", nullptr, WS_CHILD, 10, 100, 20, 20, frame, nullptr, nullptr,
                                       nullptr);
    ShowWindow(second, SW_SHOW);
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_EQ(GetActiveWindow(), second);
    ShowWindow(child, SW_SHOW);
    // SW_SHOWNA shows a window without activating it, so the second window keeps the foreground.
    ShowWindow(quiet, SW_SHOWNA);
    EXPECT_EQ(GetForegroundWindow(), second) << "a child or a window shown without activation";

    // A click on the frame's child: the frame comes forward first, then
    // the click is delivered.
    g_seen.clear();
    POINT at{5, 6};
    ASSERT_TRUE(PlatformClick(a, &at));
    Pump();
    EXPECT_EQ(GetForegroundWindow(), frame);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(MessagesOf(a, {WM_MOUSEACTIVATE, WM_LBUTTONDOWN}),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_LBUTTONDOWN}));
    // Active but behind another program's window: a click still brings it
    // forward.
    SetForegroundWindow(quiet);
    // This makes the frame active again while the test means the quiet window to be in front; the
    // click must not skip the raise because the frame is active already.
    SetActiveWindow(frame);
    ASSERT_TRUE(PlatformClick(a, &at));
    Pump();
    EXPECT_EQ(GetForegroundWindow(), frame);
    // These windows have no owner, so destroying the frame in TearDown would not remove them.
    DestroyWindow(second);
    DestroyWindow(quiet);
}

TEST_F(InputTest, TransparentWindowsLetTheMouseThroughToWhatLiesBeneath) {
    // Over a: a plain label, a group box and a notifying label on top of it.
    struct Case {
        const char* className;
        DWORD style;
        bool aGetsTheClick;
    };
    // A label without SS_NOTIFY and a group box answer the hit test as transparent. SS_NOTIFY
    // makes a label want clicks, so it keeps the one meant for a.
    const Case cases[] = {
        {"Static", 0, true},
        {"Button", BS_GROUPBOX, true},
        {"Static", SS_NOTIFY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.className << " " << c.style);
        // The cover is as large as the frame, so wherever in a the click lands, the cover is above
        // it.
        HWND cover = CreateWindowExW(0, W(c.className).c_str(), u"cover", WS_CHILD | WS_VISIBLE | c.style, 0, 0, 300,
                                     200, frame, nullptr, nullptr, nullptr);
        ASSERT_TRUE(SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
        // The first child is the topmost one. Were the cover below a, the first two cases would
        // pass without testing transparency.
        ASSERT_EQ(GetWindow(frame, GW_CHILD), cover);
        g_seen.clear();
        ASSERT_TRUE(PlatformClick(a));
        Pump();
        EXPECT_EQ(Find(a, WM_LBUTTONDOWN) != nullptr, c.aGetsTheClick);
        DestroyWindow(cover);
    }
}

TEST_F(InputTest, InputComesAfterPostedMessagesAndBeforeTimers) {
    SetFocus(a);
    // Painting also comes before timers, so a pending WM_PAINT would turn up in the order checked
    // below.
    RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);  // nothing left to paint
    ASSERT_NE(SetTimer(a, 7, USER_TIMER_MINIMUM, nullptr), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the timer is due
    // The key is played before the message is posted, yet WM_APP has to come out first: the kind
    // of message decides, not its age.
    ASSERT_TRUE(PlatformPressKey(frame, VK_F2));
    ASSERT_TRUE(PostMessageW(a, WM_APP, 0, 0));
    MSG message;
    std::vector<UINT> order;
    // The messages are taken but not dispatched or translated, and the loop stops at four, as
    // GetMessageW would otherwise wait for more.
    while (order.size() < 4 && GetMessageW(&message, nullptr, 0, 0)) {
        order.push_back(message.message);
        // An unprocessed timer keeps coming due, so it is stopped at its first message.
        if (message.message == WM_TIMER) KillTimer(a, 7);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_KEYDOWN, WM_KEYUP, WM_TIMER}));
}

TEST_F(InputTest, DisabledOrHiddenWindowsTakeNoClickAndNoKey) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool frameGetsTheClick;
    };
    const Case cases[] = {
        {"disabled child", [this] { EnableWindow(a, FALSE); }, true},
        {"hidden child", [this] { ShowWindow(a, SW_HIDE); }, true},
        {"disabled top-level window", [this] { EnableWindow(frame, FALSE); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case's change; the pump and the clear that follow keep its
        // after-effects out of this case.
        EnableWindow(frame, TRUE);
        EnableWindow(a, TRUE);
        ShowWindow(a, SW_SHOW);
        Pump();
        g_seen.clear();
        PlatformResetMessageBoxes();
        c.change();
        // A point of the frame's client area that lies in a, at a's own (5, 5).
        const POINT overA{15, 15};
        ASSERT_TRUE(PlatformClick(frame, &overA));
        Pump();
        EXPECT_TRUE(MessagesOf(a).empty());
        // A disabled or hidden child lets the click fall to its parent, while a disabled top-level
        // window has nothing above it to take the click.
        EXPECT_EQ(Find(frame, WM_LBUTTONDOWN) != nullptr, c.frameGetsTheClick);
        // A click on a disabled top-level window is refused with a beep.
        EXPECT_EQ(PlatformMessageBeeps().size(), c.frameGetsTheClick ? 0u : 1u);
    }
    EnableWindow(frame, TRUE);
    EnableWindow(a, TRUE);

    // Keys: the hidden focus gets none; disabling the focus takes it away.
    SetFocus(a);
    ShowWindow(a, SW_HIDE);
    g_seen.clear();
    // The hidden window still has the focus, so the key is not passed on to the frame either.
    ASSERT_TRUE(PlatformPressKey(frame, 'Q'));
    Pump();
    EXPECT_TRUE(MessagesOf(nullptr).empty());
    ShowWindow(a, SW_SHOW);
    EnableWindow(a, FALSE);
    // Disabling the focused window clears the focus, whereas hiding it above did not stop keys
    // from being aimed at it.
    EXPECT_EQ(GetFocus(), nullptr);
    SetActiveWindow(frame);
    ASSERT_TRUE(PlatformPressKey(frame, 'Q'));
    Pump();
    EXPECT_TRUE(MessagesOf(a).empty());
    // With nothing focused the active window gets the keys as system keys.
    EXPECT_EQ(MessagesOf(frame), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
}

TEST_F(InputTest, DoubleClicksAreMadeOnlyForClassesThatAskForThem) {
    // Used as a filter that leaves out the moves, cursor and activation messages of the clicks.
    const UINT kButtons[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    ASSERT_TRUE(PlatformDoubleClick(a));
    ASSERT_TRUE(PlatformDoubleClick(b));
    Pump();
    // The class of a has CS_DBLCLKS, so the second press arrives as WM_LBUTTONDBLCLK instead of
    // WM_LBUTTONDOWN; b gets two plain presses.
    EXPECT_EQ(MessagesOf(a, {kButtons[0], kButtons[1], kButtons[2]}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    EXPECT_EQ(MessagesOf(b, {kButtons[0], kButtons[1], kButtons[2]}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // Two separate clicks stay two clicks.
    g_seen.clear();
    // Both clicks hit the same point of a double-click class within a moment, but separately
    // played clicks must not be joined.
    ASSERT_TRUE(PlatformClick(a));
    ASSERT_TRUE(PlatformClick(a));
    Pump();
    EXPECT_EQ(MessagesOf(a, {kButtons[0], kButtons[1], kButtons[2]}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(InputTest, CaptureKeepsMouseMessagesOnTheCapturingWindow) {
    g_handler = [this](HWND window, UINT message, WPARAM, LPARAM, bool*) {
        // The capture is taken while the press is handled, before the queued moves are; they are
        // therefore routed to a when their turn comes.
        if (window == a && message == WM_LBUTTONDOWN) SetCapture(a);
        return LRESULT{0};
    };
    ASSERT_TRUE(PlatformClick(a));
    ASSERT_TRUE(PlatformMoveMouse(b, POINT{20, 30}));
    ASSERT_TRUE(PlatformMoveMouse(nullptr, POINT{900, 700}));  // off the frame
    Pump();
    EXPECT_EQ(GetCapture(), a);
    EXPECT_TRUE(MessagesOf(b).empty());
    std::vector<POINT> moves;
    for (const Seen& seen : g_seen) {
        if (seen.window == a && seen.message == WM_MOUSEMOVE) moves.push_back(PointOf(seen.lParam));
    }
    // One move belongs to the click, the other two are the ones played after it.
    ASSERT_EQ(moves.size(), 3u);
    // b's (20, 30) is (270, 140) on the screen; less a's corner at (110, 110) that is (160, 30).
    EXPECT_EQ(moves[1].x, 160);  // b's (20, 30) in a's client coordinates
    EXPECT_EQ(moves[1].y, 30);
    // 900 - 110 = 790: a captured move may lie far outside the window and even off the frame.
    EXPECT_EQ(moves[2].x, 790);
    // No WM_SETCURSOR while the capture is held.
    EXPECT_EQ(MessagesOf(a, {WM_SETCURSOR}).size(), 2u);  // with the first move and the press

    g_seen.clear();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_TRUE(PlatformMoveMouse(b, POINT{20, 30}));
    Pump();
    // Giving up the capture tells a once, and the next move, over b, no longer reaches it.
    EXPECT_EQ(MessagesOf(a), (std::vector<UINT>{WM_CAPTURECHANGED}));
    EXPECT_EQ(MessagesOf(b, {WM_MOUSEMOVE}).size(), 1u);
}

// A press and release through a window above that lets the mouse through
// (as a sheet's tab control over its page): the window pressed holds the
// capture meanwhile, and the pointer never left it.
TEST_F(InputTest, APressThroughATransparentWindowAboveKeepsTheLeaveTrackingOfTheWindowPressed) {
    HWND cover = CreateWindowExW(0, u"KqInputPlain", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, frame,
                                 reinterpret_cast<HMENU>(static_cast<LONG_PTR>(3)), nullptr, nullptr);
    ASSERT_NE(cover, nullptr);
    // The cover has the same rectangle as a and must be on top, or the transparent hit test would
    // not come into play.
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    g_handler = [this, cover](HWND window, UINT message, WPARAM, LPARAM, bool* handled) -> LRESULT {
        if (window == cover && message == WM_NCHITTEST) {
            *handled = true;
            // HTTRANSPARENT sends the hit test on to the next window of the same thread beneath,
            // which is a.
            return HTTRANSPARENT;
        }
        if (window != a) return 0;
        if (message == WM_MOUSEMOVE) {
            // Asking for the leave on each move is harmless repetition while tracking lasts and
            // renews it after a leave.
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, a, HOVER_DEFAULT};
            EXPECT_TRUE(TrackMouseEvent(&track));
        } else if (message == WM_LBUTTONDOWN) {
            // Holds the capture from press to release, as a button does. With a capture the mouse
            // goes to a without a hit test on the cover, and neither change may look like the
            // pointer leaving.
            SetCapture(a);
        } else if (message == WM_LBUTTONUP) {
            ReleaseCapture();
        }
        return 0;
    };
    const POINT middle{50, 25};
    ASSERT_TRUE(PlatformMoveMouse(a, middle));
    Pump();
    // This move has to be handled before the press, since it is what starts the tracking.
    ASSERT_EQ(MessagesOf(a, {WM_MOUSEMOVE}).size(), 1u);
    ASSERT_TRUE(PlatformMouseDown(a, &middle));
    ASSERT_TRUE(PlatformMouseUp(a, &middle));
    ASSERT_TRUE(PlatformMoveMouse(a, POINT{51, 25}));
    Pump();
    EXPECT_EQ(MessagesOf(a, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_TRUE(MessagesOf(a, {WM_MOUSELEAVE}).empty());
    // WM_NCHITTEST is not recorded, so the cover's list stays empty although it is asked.
    EXPECT_TRUE(MessagesOf(cover).empty());
    TRACKMOUSEEVENT query{sizeof(query), TME_QUERY, nullptr, 0};
    // TME_QUERY fills the structure with the current tracking. A leave would have cancelled it, so
    // a in hwndTrack shows that it outlasted the press and release.
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.hwndTrack, a);
    // The point lies in a as well, for this thread's windows.
    EXPECT_EQ(WindowFromPoint(POINT{160, 135}), a);
    // Leaving for b ends it as before.
    ASSERT_TRUE(PlatformMoveMouse(b, POINT{5, 5}));
    Pump();
    EXPECT_EQ(MessagesOf(a, {WM_MOUSELEAVE}).size(), 1u);
}

TEST_F(InputTest, TrackMouseEventGivesOneLeaveAndOneHover) {
    // As controls do: ask for the leave on every move.
    g_handler = [this](HWND window, UINT message, WPARAM, LPARAM, bool*) {
        if (window == a && message == WM_MOUSEMOVE) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, a, HOVER_DEFAULT};
            EXPECT_TRUE(TrackMouseEvent(&track));
        }
        return LRESULT{0};
    };
    ASSERT_TRUE(PlatformMoveMouse(a, POINT{5, 5}));
    ASSERT_TRUE(PlatformMoveMouse(a, POINT{50, 5}));
    Pump();
    TRACKMOUSEEVENT query{sizeof(query), TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.hwndTrack, a);
    EXPECT_EQ(query.dwFlags, static_cast<DWORD>(TME_LEAVE));
    // Moving about inside a renews the request but is no leave.
    EXPECT_TRUE(MessagesOf(a, {WM_MOUSELEAVE}).empty());
    // The first move onto b ends the tracking with one leave; the later moves, over b and off the
    // frame, must not add another.
    ASSERT_TRUE(PlatformMoveMouse(b, POINT{5, 5}));
    ASSERT_TRUE(PlatformMoveMouse(b, POINT{6, 5}));
    ASSERT_TRUE(PlatformMoveMouse(nullptr, POINT{900, 700}));
    Pump();
    EXPECT_EQ(MessagesOf(a, {WM_MOUSELEAVE}).size(), 1u);

    // A window the pointer is not over gets its leave at once.
    g_handler = nullptr;
    g_seen.clear();
    // The pointer is at (900, 700) since the last move, so b can't wait for it to leave.
    TRACKMOUSEEVENT away{sizeof(away), TME_LEAVE, b, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&away));
    Pump();
    EXPECT_EQ(MessagesOf(b, {WM_MOUSELEAVE}).size(), 1u);

    // Hover: once, where the pointer rests.
    ASSERT_TRUE(PlatformMoveMouse(b, POINT{30, 20}));
    Pump();
    TRACKMOUSEEVENT hover{sizeof(hover), TME_HOVER, b, 20};
    ASSERT_TRUE(TrackMouseEvent(&hover));
    // The hover comes after real time has passed, so the test polls up to a deadline; a slow
    // machine takes longer instead of failing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Find(b, WM_MOUSEHOVER) == nullptr && std::chrono::steady_clock::now() < deadline) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const Seen* hovered = Find(b, WM_MOUSEHOVER);
    ASSERT_NE(hovered, nullptr);
    EXPECT_EQ(PointOf(hovered->lParam).x, 30);
    EXPECT_EQ(PointOf(hovered->lParam).y, 20);
    // More than twice the hover time of 20 passes with the pointer at rest; a hover request is
    // used up by its one message.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Pump();
    EXPECT_EQ(MessagesOf(b, {WM_MOUSEHOVER}).size(), 1u);

    TRACKMOUSEEVENT bad{sizeof(bad), TME_LEAVE | TME_NONCLIENT, b, 0};
    // This combination of flags is refused, so the call reports failure.
    EXPECT_FALSE(TrackMouseEvent(&bad));
}

TEST_F(InputTest, RightClickAndShiftF10GiveContextMenusToTheWindowAndItsParent) {
    const POINT at{5, 6};
    // The release of the right button makes the context menu message. The default handling of a
    // hands it to the frame with wParam still naming a.
    ASSERT_TRUE(PlatformRightClick(a, &at));
    Pump();
    std::vector<const Seen*> menus;
    for (const Seen& seen : g_seen) {
        // Pointers into g_seen are fine here because nothing is pumped while they are in use.
        if (seen.message == WM_CONTEXTMENU) menus.push_back(&seen);
    }
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->window, a);
    EXPECT_EQ(menus[1]->window, frame);
    for (const Seen* menu : menus) {
        EXPECT_EQ(menu->wParam, reinterpret_cast<WPARAM>(a));
        EXPECT_EQ(PointOf(menu->lParam).x, 115);  // screen coordinates
        EXPECT_EQ(PointOf(menu->lParam).y, 116);
    }
    EXPECT_EQ(MessagesOf(a, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}),
              (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}));

    g_seen.clear();
    // From the keyboard the menu goes to the focus, b, though the pointer still rests over a.
    SetFocus(b);
    ASSERT_TRUE(PlatformPressKey(frame, VK_F10, MOD_SHIFT));
    Pump();
    const Seen* keyboard = Find(b, WM_CONTEXTMENU);
    ASSERT_NE(keyboard, nullptr);
    // An lParam of -1 tells the window that the menu came from the keyboard and has no pointer
    // position.
    EXPECT_EQ(keyboard->lParam, -1);

    // The Apps key asks once it is released, as Shift+F10 does.
    g_seen.clear();
    ASSERT_TRUE(PlatformPressKey(frame, VK_APPS));
    Pump();
    EXPECT_EQ(MessagesOf(b, {WM_KEYDOWN, WM_KEYUP, WM_CONTEXTMENU}),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_CONTEXTMENU}));
    // The frame gets the same message from b's default handling, again with the window it started
    // from in wParam.
    for (HWND window : {b, frame}) {
        const Seen* apps = Find(window, WM_CONTEXTMENU);
        ASSERT_NE(apps, nullptr);
        EXPECT_EQ(apps->wParam, reinterpret_cast<WPARAM>(b));
        EXPECT_EQ(apps->lParam, -1);
    }
}

TEST_F(InputTest, TheWheelTurnsForTheFocusAndClimbsToTheParent) {
    const POINT at{5, 6};
    ASSERT_TRUE(PlatformMoveMouse(a, at));  // the pointer over a, the focus on b
    SetFocus(b);
    Pump();
    g_seen.clear();
    // One notch is 120, so two notches towards the user arrive as -240, a sign the 16-bit delta
    // has to keep.
    ASSERT_TRUE(PlatformScrollWheel(frame, -2 * WHEEL_DELTA));
    Pump();
    // b does not handle the wheel, so the default handling passes it unchanged to the frame.
    for (HWND window : {b, frame}) {
        SCOPED_TRACE(window == b ? "the focus" : "its parent");
        const Seen* wheel = Find(window, WM_MOUSEWHEEL);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wParam), -240);
        EXPECT_EQ(GET_KEYSTATE_WPARAM(wheel->wParam), 0);
        EXPECT_EQ(PointOf(wheel->lParam).x, 115);  // where the pointer is, on the screen
        EXPECT_EQ(PointOf(wheel->lParam).y, 116);
    }
    EXPECT_EQ(MessagesOf(a), std::vector<UINT>{}) << "the window under the pointer hears nothing";
    EXPECT_EQ(MessagesOf(b), std::vector<UINT>{WM_MOUSEWHEEL}) << "no WM_SETCURSOR: the pointer did not move";
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, 115);
    // The delta travels in a signed 16-bit half of wParam, which ends at 32767; 40000 is refused
    // and not wrapped to a negative turn.
    EXPECT_FALSE(PlatformScrollWheel(frame, 40000));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(InputTest, KeysGoToTheFocusAndTheKeyStateFollowsWhatWasTaken) {
    SetFocus(b);
    std::vector<SHORT> shiftAtKey;
    g_handler = [&](HWND, UINT message, WPARAM wParam, LPARAM, bool*) {
        // Reads Shift while the key is being handled, the moment a program would look at it.
        if (message == WM_KEYDOWN && wParam == 'A') shiftAtKey.push_back(GetKeyState(VK_SHIFT));
        return LRESULT{0};
    };
    ASSERT_TRUE(PlatformPressKey(frame, 'A', MOD_SHIFT));
    // GetKeyState follows the messages taken from the queue, GetAsyncKeyState the input played, so
    // the two may differ until the pump.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);       // nothing taken yet
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);  // played: pressed and released
    Pump();
    ASSERT_EQ(shiftAtKey.size(), 1u);
    // A negative value is the high bit, which means held down: Shift counted as pressed when A
    // arrived, though it had long been released in the played input.
    EXPECT_LT(shiftAtKey[0], 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // Shift down, A down, the character, A up, Shift up: the character made by translation comes
    // before the release already waiting.
    EXPECT_EQ(MessagesOf(b), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
    const Seen* up = Find(b, WM_KEYUP);
    EXPECT_EQ(static_cast<DWORD>(up->lParam) >> 30, 3u);  // was down, going up

    g_seen.clear();
    ASSERT_TRUE(PlatformPressKey(frame, 'F', MOD_ALT));
    Pump();
    // With Alt held, Alt's own press and release are system keys too, and F gives WM_SYSCHAR in
    // place of WM_CHAR.
    EXPECT_EQ(MessagesOf(b), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}));
    EXPECT_NE(static_cast<DWORD>(Find(b, WM_SYSCHAR)->lParam) & (1u << 29), 0u);  // Alt held

    // Each press toggles the low bit.
    const SHORT capsBefore = GetKeyState(VK_CAPITAL);
    ASSERT_TRUE(PlatformPressKey(frame, VK_CAPITAL));
    Pump();
    // The low bit is the toggle, so the exclusive or with 1 expects just that to change; the
    // second press below puts the lock back for later tests.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), capsBefore ^ 1);
    ASSERT_TRUE(PlatformPressKey(frame, VK_CAPITAL));
    Pump();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), capsBefore);
}

TEST_F(InputTest, TranslateMessageMakesTheCharactersOfTheUsLayout) {
    struct Case {
        UINT key;
        UINT modifiers;
        bool capsLock;
        UINT message;  // 0: no character
        WCHAR character;
    };
    // Caps Lock affects letters alone, and Shift reverses it. Ctrl with a letter gives its place
    // in the alphabet, 24 for X, with or without Shift, while Ctrl+5, F1 and the arrow give no
    // character.
    const Case cases[] = {
        {'A', 0, false, WM_CHAR, u'a'},
        {'A', MOD_SHIFT, false, WM_CHAR, u'A'},
        {'A', 0, true, WM_CHAR, u'A'},
        {'A', MOD_SHIFT, true, WM_CHAR, u'a'},
        {'7', 0, true, WM_CHAR, u'7'},
        {'1', MOD_SHIFT, false, WM_CHAR, u'!'},
        {'9', MOD_SHIFT, false, WM_CHAR, u'('},
        {VK_OEM_MINUS, MOD_SHIFT, false, WM_CHAR, u'_'},
        {VK_OEM_1, 0, false, WM_CHAR, u';'},
        {VK_OEM_7, MOD_SHIFT, false, WM_CHAR, u'"'},
        {'X', MOD_CONTROL, false, WM_CHAR, 24},
        {'X', MOD_CONTROL | MOD_SHIFT, false, WM_CHAR, 24},
        {'A', MOD_ALT, false, WM_SYSCHAR, u'a'},
        {VK_RETURN, 0, false, WM_CHAR, u'\r'},
        {VK_SPACE, 0, false, WM_CHAR, u' '},
        {'5', MOD_CONTROL, false, 0, 0},
        {VK_F1, 0, false, 0, 0},
        {VK_LEFT, MOD_SHIFT, false, 0, 0},
    };
    SetFocus(a);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << c.modifiers << " caps " << c.capsLock);
        g_seen.clear();
        // Caps Lock is pressed before and after the key, so the lock is off again when the next
        // case starts; the pump then takes the whole sequence in order.
        if (c.capsLock) PlatformPressKey(frame, VK_CAPITAL);
        ASSERT_TRUE(PlatformPressKey(frame, c.key, c.modifiers));
        if (c.capsLock) PlatformPressKey(frame, VK_CAPITAL);
        Pump();
        std::vector<Seen> characters;
        for (const Seen& seen : g_seen) {
            if (seen.message == WM_CHAR || seen.message == WM_SYSCHAR) characters.push_back(seen);
        }
        if (c.message == 0) {
            EXPECT_TRUE(characters.empty());
            continue;
        }
        // The Caps Lock presses make no character, so exactly one is left, the key's own.
        ASSERT_EQ(characters.size(), 1u);
        EXPECT_EQ(characters[0].message, c.message);
        EXPECT_EQ(characters[0].wParam, static_cast<WPARAM>(c.character));
    }

    g_seen.clear();
    ASSERT_TRUE(PlatformType(frame, u"Hi, 5$?\n"));
    Pump();
    std::u16string typed;
    for (const Seen& seen : g_seen) {
        if (seen.message == WM_CHAR) typed += static_cast<char16_t>(seen.wParam);
    }
    // The line feed is typed as the Enter key, whose character is a carriage return; the rest
    // comes back unchanged.
    EXPECT_EQ(typed, u"Hi, 5$?\r");
    g_seen.clear();
    EXPECT_FALSE(PlatformType(frame, u"ab\u00e9"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    Pump();
    // The US layout has no key for the last character. The whole text is refused before anything
    // is played, so not even "ab" arrives.
    EXPECT_TRUE(g_seen.empty());
}

}  // namespace

}  // namespace input_test
