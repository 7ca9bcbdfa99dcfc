// The trackbar control: range, position and sizes, its buddies, and what a
// user's keys, channel presses and thumb drags send the parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/platform/controls/NumericControlTestSupport.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinTrackbar.h"

namespace trackbar_test {

using kqtest::ControlEvent;
using kqtest::g_parentSaw;
using kqtest::HScroll;
using kqtest::VScroll;

namespace {

constexpr DWORD kWait = 5000;
const DWORD kChild = WS_CHILD | WS_VISIBLE;

POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// The rectangle starts zeroed, so a message that fills in nothing gives an empty one and not stray
// values.
RECT RectOf(HWND bar, UINT message) {
    RECT rect{};
    SendMessageW(bar, message, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

// GetWindowRect answers in screen coordinates. Mapping the two corners as points gives the place
// in the parent's client area, the same terms in which the windows were created.
RECT PlacedIn(HWND parent, HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Gives each test a fresh parent that records what its children send. Bars and buddies are its
// child windows, so destroying it in TearDown removes them too.
class TrackbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside the helper would return from the helper alone; the wrapper ends
        // SetUp as well, and the test body is then not run without a parent.
        ASSERT_NO_FATAL_FAILURE(kqtest::MakeRecordingParent(400, 300, &m_parent));
    }
    void TearDown() override { DestroyWindow(m_parent); }
    HWND MakeBar(DWORD style, int x, int y, int width, int height) {
        return CreateWindowExW(0, TRACKBAR_CLASSW, u"", kChild | style, x, y, width, height, m_parent, nullptr,
                               nullptr, nullptr);
    }
    LRESULT Send(HWND bar, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(bar, message, wParam, lParam);
    }
    HWND m_parent = nullptr;
};

// The defaults are read first, then a table of messages runs on the same bar. Each row starts from
// the state the row before it left, so the order of the rows matters.
TEST_F(TrackbarTest, RangePositionAndSizesNotifyNothing) {
    HWND bar = MakeBar(TBS_AUTOTICKS, 10, 10, 216, 30);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Send(bar, TBM_GETRANGEMIN), 0);
    EXPECT_EQ(Send(bar, TBM_GETRANGEMAX), 100);
    EXPECT_EQ(Send(bar, TBM_GETPAGESIZE), 20);  // a fifth of the range
    EXPECT_EQ(Send(bar, TBM_GETLINESIZE), 1);
    EXPECT_EQ(Send(bar, WM_GETDLGCODE), DLGC_WANTARROWS);
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // What the message itself returns: the setters for page and line size give back the old
        // value, the others here give 0. The fields after it are read back with separate messages.
        LRESULT answer;
        int position, minimum, maximum, page;
    };
    // Narrowing the range pulls the position in: with the maximum at 50 the position 100 becomes
    // 50. Until a page is set it follows the range, 50 / 5 = 10, then (50 - -50) / 5 = 20, then 10
    // / 5 = 2. After TBM_SETPAGESIZE it stays 3 even when the range grows to 200.
    const Case cases[] = {
        {TBM_SETPOS, TRUE, 150, 0, 100, 0, 100, 20},  // held at the end
        {TBM_SETRANGEMAX, FALSE, 50, 0, 50, 0, 50, 10},
        {TBM_SETRANGEMIN, FALSE, -50, 0, 50, -50, 50, 20},
        {TBM_SETPOS, FALSE, -80, 0, -50, -50, 50, 20},
        {TBM_SETRANGE, TRUE, MAKELPARAM(0, 10), 0, 0, 0, 10, 2},
        {TBM_SETPAGESIZE, 0, 3, 2, 0, 0, 10, 3},
        {TBM_SETRANGEMAX, FALSE, 200, 0, 0, 0, 200, 3},  // a page set stays
        {TBM_SETLINESIZE, 0, 4, 1, 0, 0, 200, 3},
        {TBM_SETPOS, TRUE, 120, 0, 120, 0, 200, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " lParam " << c.lParam);
        EXPECT_EQ(Send(bar, c.message, c.wParam, c.lParam), c.answer);
        EXPECT_EQ(Send(bar, TBM_GETPOS), c.position);
        EXPECT_EQ(Send(bar, TBM_GETRANGEMIN), c.minimum);
        EXPECT_EQ(Send(bar, TBM_GETRANGEMAX), c.maximum);
        EXPECT_EQ(Send(bar, TBM_GETPAGESIZE), c.page);
    }
    EXPECT_EQ(Send(bar, TBM_GETLINESIZE), 4);
    // Checked after the whole table: the parent has heard of none of the changes made by message,
    // even those that moved the thumb.
    EXPECT_TRUE(g_parentSaw.empty());

    // The thumb's centre sits at the position's share of the channel.
    struct Place {
        DWORD style;
        int position;
        bool horizontal;
    };
    // A bar 216 long has a channel from 8 to 208, so the default range of 100 gets two pixels a
    // step. Position 0 is at 8, position 100 at 208, and 25 on the vertical bar at 8 + 50 = 58.
    for (const Place& place : {Place{0, 0, true}, Place{0, 100, true}, Place{TBS_VERT, 25, false}}) {
        SCOPED_TRACE(testing::Message() << "position " << place.position);
        HWND other = MakeBar(place.style, 10, 50, place.horizontal ? 216 : 30, place.horizontal ? 30 : 216);
        Send(other, TBM_SETPOS, FALSE, place.position);
        const RECT channel = RectOf(other, TBM_GETCHANNELRECT);
        const RECT thumb = RectOf(other, TBM_GETTHUMBRECT);
        const int start = place.horizontal ? channel.left : channel.top;
        const int end = place.horizontal ? channel.right : channel.bottom;
        EXPECT_EQ(start, 8);
        EXPECT_EQ(end, 208);
        const POINT centre = Centre(thumb);
        EXPECT_EQ(place.horizontal ? centre.x : centre.y, start + place.position * 2);
        DestroyWindow(other);
    }
}

TEST_F(TrackbarTest, BuddiesSitAtTheEndsAndFollowTheBar) {
    HWND bar = MakeBar(0, 100, 50, 200, 30);
    HWND left = CreateWindowExW(0, u"Static", u"", kChild, 0, 0, 40, 10, m_parent, nullptr, nullptr, nullptr);
    HWND right = CreateWindowExW(0, u"Static", u"", kChild, 0, 0, 30, 20, m_parent, nullptr, nullptr, nullptr);
    // TRUE names the left or upper buddy, FALSE the right or lower one. The answer is the buddy
    // held before, so it is null the first time.
    EXPECT_EQ(Send(bar, TBM_SETBUDDY, TRUE, reinterpret_cast<LPARAM>(left)), 0);
    EXPECT_EQ(Send(bar, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(right)), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(Send(bar, TBM_GETBUDDY, TRUE)), left);
    EXPECT_EQ(reinterpret_cast<HWND>(Send(bar, TBM_GETBUDDY, FALSE)), right);
    struct Expect {
        HWND window;
        RECT rect;
    };
    auto check = [&](const std::vector<Expect>& expected) {
        for (const Expect& e : expected) {
            const RECT rect = PlacedIn(m_parent, e.window);
            EXPECT_EQ(rect.left, e.rect.left);
            EXPECT_EQ(rect.top, e.rect.top);
            EXPECT_EQ(rect.right, e.rect.right);
            EXPECT_EQ(rect.bottom, e.rect.bottom);
        }
    };
    // A buddy touches the bar's end and is centred across it. The bar covers x 100 to 300 with its
    // middle at y 65, so the 40 x 10 window lies at 60 to 100 and 60 to 70, and the 30 x 20 one at
    // 300 to 330 and 55 to 75.
    check({{left, {60, 60, 100, 70}}, {right, {300, 55, 330, 75}}});
    // No trackbar message is sent here: moving and resizing the bar must be enough to bring the
    // buddies along to its new ends and its new middle at y 120.
    SetWindowPos(bar, nullptr, 120, 100, 100, 40, SWP_NOZORDER);
    check({{left, {80, 115, 120, 125}}, {right, {220, 110, 250, 130}}});
    // A vertical bar has them above and below.
    HWND column = MakeBar(TBS_VERT, 300, 100, 30, 100);
    Send(column, TBM_SETBUDDY, TRUE, reinterpret_cast<LPARAM>(left));
    Send(column, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(right));
    // Now the bar's middle is x 315, so the 40 wide window spans 295 to 335 and ends at the bar's
    // top, 100. The other begins at its bottom, 200.
    check({{left, {295, 90, 335, 100}}, {right, {300, 200, 330, 220}}});
    // Setting a null buddy hands back the old one and leaves that side empty.
    EXPECT_EQ(reinterpret_cast<HWND>(Send(column, TBM_SETBUDDY, TRUE, 0)), left);
    EXPECT_EQ(Send(column, TBM_GETBUDDY, TRUE), 0);
}

// ---- The user against a modal dialog --------------------------------------------------
enum : WORD { kBar = 201, kColumn, kOff };

// Three bars that differ in direction or in being disabled, and an OK button that the scripts
// press to end the dialog. The positions are in dialog units, so the tests ask the bars for pixel
// places instead of computing them from these numbers.
std::vector<kqtest::Item> BarDialog() {
    const DWORD bar = kChild | WS_TABSTOP | TBS_AUTOTICKS;
    return {
        {bar, 10, 10, 100, 20, kBar, 0, "msctls_trackbar32", ""},
        {bar | TBS_VERT, 130, 10, 20, 60, kColumn, 0, "msctls_trackbar32", ""},
        {bar | WS_DISABLED, 10, 40, 100, 20, kOff, 0, "msctls_trackbar32", ""},
        {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 110, 80, 40, 14, IDOK, 0x0080, nullptr, "OK"},
    };
}

// A colour set apart from the usual dialog colours, so finding it in a picture shows that the
// parent's brush was used.
const COLORREF kBackground = RGB(255, 250, 220);

// Runs a modal dialog on the test's thread while a scripted user acts on it. The log, the brush
// and the template words are members, so they outlive the dialog that uses them.
class TrackbarUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        kqtest::g_controlEventLog = &m_log;
        m_brush = CreateSolidBrush(kBackground);
        // The log just carries the brush; the fixture owns it and deletes it in TearDown, after
        // the dialog has closed.
        m_log.staticBrush = m_brush;
        m_log.initialFocusSet = true;
        // Gives all three bars the same start: range 0 to 10, page 3, position 5. The page is set
        // explicitly because the default, a fifth of the range, would be 2.
        m_log.initialize = [](HWND dialog) {
            for (int id : {kBar, kColumn, kOff}) {
                SendDlgItemMessageW(dialog, id, TBM_SETRANGEMIN, FALSE, 0);
                SendDlgItemMessageW(dialog, id, TBM_SETRANGEMAX, FALSE, 10);
                SendDlgItemMessageW(dialog, id, TBM_SETPAGESIZE, 0, 3);
                SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, 5);
            }
            // The key steps start on this bar without clicking it first, so it must have the focus
            // from the beginning.
            SetFocus(GetDlgItem(dialog, kBar));
        };
        m_words = kqtest::TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 160, 100, "Slider",
                                                 BarDialog(), 20, 20);
    }
    void TearDown() override {
        // Cleared before m_log goes away with the fixture, so the global is not left pointing at a
        // dead log.
        kqtest::g_controlEventLog = nullptr;
        DeleteObject(m_brush);
    }
    // Blocks until the dialog ends, so a test has to create its scripted user before calling this.
    // The result is the id the dialog was ended with.
    INT_PTR Run() {
        return DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(m_words), nullptr, kqtest::ControlEventDialogProc,
                                       0);
    }
    // Finds the dialog by the system's dialog class and its caption, because the script starts
    // before Run has created the window and has no handle to it.
    static HWND WaitForDialog() { return PlatformWaitForWindow(nullptr, u"#32770", u"Slider", -1, kWait); }
    kqtest::ControlEventLog m_log;
    HBRUSH m_brush = nullptr;
    std::vector<WORD> m_words;
};

// A point in the channel at a share (0..1) of its length.
POINT ChannelPoint(HWND bar, double share) {
    const RECT channel = RectOf(bar, TBM_GETCHANNELRECT);
    const POINT centre = Centre(channel);
    // The style decides which axis the share runs along; the other coordinate is the channel's
    // middle. On a channel 200 pixels long, a share of 0.95 is 190 pixels from its start.
    if (GetWindowLongPtrW(bar, GWL_STYLE) & TBS_VERT) {
        return POINT{centre.x, channel.top + static_cast<int>((channel.bottom - channel.top) * share)};
    }
    return POINT{channel.left + static_cast<int>((channel.right - channel.left) * share), centre.y};
}

// One dialog plays all steps in order, so each bar's position carries over from its previous step.
// The horizontal bar goes from 5 through the keys to 0, is paged to 3 and back, and is then set to
// 7.
TEST_F(TrackbarUserTest, KeysAndChannelPressesSendWindowsSequences) {
    kqtest::ControlEventLog* log = &m_log;
    PlatformScriptedUser user([log] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        enum Action { kKey, kClick, kSetPos };
        struct Step {
            // Which of the next fields matter depends on the action: a key uses key, a click uses
            // share, and kSetPos takes position both as the value to set and as the value
            // expected.
            Action action;
            WORD bar;
            UINT key;      // kKey
            double share;  // kClick: where in the channel
            std::vector<ControlEvent> events;
            int position;
        };
        const int h = kBar;
        const int v = kColumn;
        // One click pages once, so a press at 0.95 takes a bar at 0 to 3 and not to the pointer.
        // The vertical bar still has its initial 5, so the same press gives 8. A key that cannot
        // move the thumb still sends its code and TB_ENDTRACK.
        const Step steps[] = {
            {kKey, kBar, VK_RIGHT, 0, {HScroll(h, TB_LINEDOWN), HScroll(h, TB_ENDTRACK)}, 6},
            {kKey, kBar, VK_LEFT, 0, {HScroll(h, TB_LINEUP), HScroll(h, TB_ENDTRACK)}, 5},
            {kKey, kBar, VK_DOWN, 0, {HScroll(h, TB_LINEDOWN), HScroll(h, TB_ENDTRACK)}, 6},
            {kKey, kBar, VK_UP, 0, {HScroll(h, TB_LINEUP), HScroll(h, TB_ENDTRACK)}, 5},
            {kKey, kBar, VK_NEXT, 0, {HScroll(h, TB_PAGEDOWN), HScroll(h, TB_ENDTRACK)}, 8},
            {kKey, kBar, VK_PRIOR, 0, {HScroll(h, TB_PAGEUP), HScroll(h, TB_ENDTRACK)}, 5},
            {kKey, kBar, VK_END, 0, {HScroll(h, TB_BOTTOM), HScroll(h, TB_ENDTRACK)}, 10},
            {kKey, kBar, VK_HOME, 0, {HScroll(h, TB_TOP), HScroll(h, TB_ENDTRACK)}, 0},
            {kKey, kBar, VK_LEFT, 0, {HScroll(h, TB_LINEUP), HScroll(h, TB_ENDTRACK)}, 0},  // at the end: still told
            {kClick, kBar, 0, 0.95, {HScroll(h, TB_PAGEDOWN), HScroll(h, TB_ENDTRACK)}, 3},
            {kClick, kBar, 0, 0.0, {HScroll(h, TB_PAGEUP), HScroll(h, TB_ENDTRACK)}, 0},
            {kSetPos, kBar, 0, 0, {}, 7},  // TBM_SETPOS tells the parent nothing
            // A press on the vertical bar takes the focus; it speaks WM_VSCROLL.
            {kClick, kColumn, 0, 0.95, {VScroll(v, TB_PAGEDOWN), VScroll(v, TB_ENDTRACK)}, 8},
            {kKey, kColumn, VK_DOWN, 0, {VScroll(v, TB_LINEDOWN), VScroll(v, TB_ENDTRACK)}, 9},
            {kClick, kOff, 0, 0.95, {}, 5},  // a disabled bar takes nothing
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "action " << step.action << " bar " << step.bar << " key " << step.key);
            HWND bar = GetDlgItem(dialog, step.bar);
            switch (step.action) {
            case kKey:
                // Keys are sent to the dialog and go to the bar with the focus. That is why the
                // click on kColumn has to come before its VK_DOWN step; step.bar just tells which
                // position to read afterwards.
                ASSERT_TRUE(PlatformPressKey(dialog, step.key));
                break;
            case kClick: {
                const POINT at = ChannelPoint(bar, step.share);
                ASSERT_TRUE(PlatformClick(bar, &at));
                break;
            }
            case kSetPos:
                SendMessageW(bar, TBM_SETPOS, TRUE, step.position);
                break;
            }
            // The dialog handles input on another thread, so the log and the position are read
            // once it is idle again.
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            // Taking the events also empties the log, so the next step is compared with its own
            // events alone.
            EXPECT_EQ(log->Take(), step.events);
            EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), step.position);
        }
        // Ends the modal loop. Without it Run would not return to the test.
        PlatformClickButton(GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// Moves the thumb through three places with the button down. Each new position gives one
// TB_THUMBTRACK with its value, and the release adds one TB_THUMBPOSITION and TB_ENDTRACK.
TEST_F(TrackbarUserTest, DragSendsThumbTrackThenOnePositionAndEndTrack) {
    kqtest::ControlEventLog* log = &m_log;
    PlatformScriptedUser user([log] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        HWND bar = GetDlgItem(dialog, kBar);
        // Pressing the thumb's exact centre starts a drag and not a page step, and leaves no
        // offset between pointer and thumb: 0.7 of the channel means position 7 of 10.
        const POINT grip = Centre(RectOf(bar, TBM_GETTHUMBRECT));
        ASSERT_TRUE(PlatformMouseDown(bar, &grip));
        ASSERT_TRUE(PlatformMoveMouse(bar, ChannelPoint(bar, 0.7)));
        // Lets the move be handled and painted first, so that a picture taken here shows the thumb
        // at 7.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const std::u16string path = kqtest::ScreenshotPath("dragged-thumb.png");
        if (!path.empty()) {
            EXPECT_TRUE(PlatformCaptureWindow(dialog, path.c_str()));
        }
        // Beyond the end the thumb stays at the maximum.
        POINT beyond = ChannelPoint(bar, 1.0);
        // 40 pixels past the channel's end. The bar must go on following the pointer there and
        // report its maximum, 10.
        beyond.x += 40;
        ASSERT_TRUE(PlatformMoveMouse(bar, beyond));
        const POINT end = ChannelPoint(bar, 0.2);
        ASSERT_TRUE(PlatformMoveMouse(bar, end));
        ASSERT_TRUE(PlatformMouseUp(bar, &end));  // released where it was: no further track
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const int h = kBar;
        EXPECT_EQ(log->Take(), (std::vector<ControlEvent>{HScroll(h, TB_THUMBTRACK, 7), HScroll(h, TB_THUMBTRACK, 10),
                                                           HScroll(h, TB_THUMBTRACK, 2), HScroll(h, TB_THUMBPOSITION, 2),
                                                           HScroll(h, TB_ENDTRACK)}));
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 2);
        EXPECT_EQ(GetCapture(), nullptr);
        PlatformClickButton(GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// Holds the button down in the channel without moving. The first press pages 5 to 8, and a repeat
// pages to 10, since 8 + 3 is cut off at the maximum. The thumb then lies under the pointer at
// 0.95, so paging stops.
TEST_F(TrackbarUserTest, HeldChannelPressPagesUntilTheThumbReachesThePointer) {
    kqtest::ControlEventLog* log = &m_log;
    PlatformScriptedUser user([log] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        HWND bar = GetDlgItem(dialog, kBar);
        const POINT at = ChannelPoint(bar, 0.95);
        ASSERT_TRUE(PlatformMouseDown(bar, &at));
        // Waits for the second notification instead of a fixed time, as the repeat comes by itself
        // while the button is held. TB_ENDTRACK follows on release, so it is not among these two.
        EXPECT_TRUE(log->WaitFor(WM_HSCROLL, 2, kWait));  // 5 to 8, then 8 to 10 under the pointer
        ASSERT_TRUE(PlatformMouseUp(bar, &at));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const int h = kBar;
        EXPECT_EQ(log->Take(), (std::vector<ControlEvent>{HScroll(h, TB_PAGEDOWN), HScroll(h, TB_PAGEDOWN),
                                                           HScroll(h, TB_ENDTRACK)}));
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 10);
        PlatformClickButton(GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

// Captures the dialog to a PNG and reads one pixel back, so this test needs a screenshot path
// while the drag test can do without one.
TEST_F(TrackbarUserTest, BackgroundIsTheParentsStaticBrush) {
    PlatformScriptedUser user([] {
        HWND dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        const std::u16string path = kqtest::ScreenshotPath("states.png");
        ASSERT_FALSE(path.empty());
        {
            ASSERT_TRUE(PlatformCaptureWindow(dialog, path.c_str()));
            int width = 0;
            int height = 0;
            std::vector<COLORREF> pixels;
            ASSERT_TRUE(PlatformGdiReadPng(path.c_str(), &width, &height, &pixels));
            // The disabled bar's corner, below the caption strip.
            RECT off{};
            GetWindowRect(GetDlgItem(dialog, kOff), &off);
            RECT frame{};
            GetWindowRect(dialog, &frame);
            // The picture begins at the dialog's outer corner, so the bar's screen place is taken
            // relative to the frame. Two pixels inward keep clear of the bar's edge, and the
            // vertical offset adds 20 for the caption strip.
            const int x = off.left - frame.left + 2;
            const int y = off.top - frame.top + 2 + 20;
            // Pixels are stored row by row, so the index is y * width + x. It is checked before
            // use.
            ASSERT_LT(y * width + x, static_cast<int>(pixels.size()));
            EXPECT_EQ(pixels[static_cast<size_t>(y * width + x)], kBackground);
        }
        PlatformClickButton(GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace trackbar_test
