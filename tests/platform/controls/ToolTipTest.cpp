// The tool-tip control on a page, played by the scripted user: hover tips
// of watched tools, their delays and automatic hiding, wrapping, tracking
// tips, the record checks; and GetWindowInfo.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "tests/platform/TestScreenshots.h"
#include "tests/platform/WindowPixels.h"
#include "tests/support/DialogTemplateWriter.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinResource.h"
#include "platform/controls/WinToolTip.h"
#include "platform/gdi/WinUserDraw.h"

namespace tool_tip_test {

using kqtest::AsTemplate;
using kqtest::Item;
using kqtest::TemplateWriter;

namespace {

// The longest any single wait lasts, in milliseconds. A condition that never comes true costs five
// seconds and then fails its test instead of hanging the run.
constexpr DWORD kBound = 5000;
// Ids of the timers the tooltip window runs on itself, as they arrive in the wParam of WM_TIMER.
// WatchProc and KeepUpProc tell the timers apart by these numbers alone, so they must match the
// control's own.
constexpr UINT_PTR kShowTimerId = 1;
constexpr UINT_PTR kLeaveTimerId = 3;
constexpr UINT_PTR kAutoPopTimerId = 4;
// Control ids of the buttons in the dialog templates; GetDlgItem finds the windows by them.
enum : WORD { kPaper = 100, kFinishing = 101 };

// Pumps the calling thread until done() holds, at most kBound ms.
bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBound);
    for (;;) {
        // Messages are pumped before done() is asked, and the deadline is looked at only after
        // done() said no. So done() is asked at least once, and a condition that comes true in the
        // last round still counts.
        PlatformPumpMessagesUntilIdle(100);
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Pumps the calling thread for a short while (what must not happen has
// had its time then).
void PumpFor(int milliseconds) {
    // The condition given to PumpUntil is the elapsed time itself, so messages keep being handled
    // for the whole span. A span above kBound would be cut off there.
    const auto start = std::chrono::steady_clock::now();
    PumpUntil([start, milliseconds] {
        return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(milliseconds);
    });
}

// What the tooltip window's procedure went through, seen from a subclass
// of it as a caller's would be: the timer being dispatched when the tip
// appeared or went, and the automatic hiding swallowed on request.
struct TipWatch {
    // The procedure that Watch() replaced; WatchProc hands on to it whatever it does not swallow.
    WNDPROC previous = nullptr;
    // While set, the timer of the automatic hiding is counted and dropped before the tooltip's own
    // procedure sees it.
    bool swallowAutoPop = false;
    int autoPopsSwallowed = 0;
    // Id of the timer whose WM_TIMER is being handled right now, 0 outside of one.
    UINT_PTR inTimer = 0;
    // One entry for each time the tip appeared or went, holding the value of inTimer at that
    // moment. An entry of 0 means that a message did it directly, without a timer.
    std::vector<UINT_PTR> shownIn, hiddenIn;
    // How often the timer by which the tooltip looks for the pointer has fired;
    // WaitForLeaveCheck() waits for this to grow.
    int leaveChecks = 0;
};
// A window procedure has no fixture object to reach, so the record is global. SetUp() replaces it
// with a fresh one, which also forgets the previous procedure of the last test's tooltip.
TipWatch g_watch;

// Notes the timer, passes the message on, and catches the show or hide that happens inside that
// call. When the show timer fires, inTimer becomes 1, the tooltip shows its window, the nested
// WM_WINDOWPOSCHANGED appends 1 to shownIn, and inTimer goes back to 0.
LRESULT WatchProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        // Returning here keeps the message from the tooltip, which therefore never learns that its
        // time is up.
        if (wParam == kAutoPopTimerId && g_watch.swallowAutoPop) {
            ++g_watch.autoPopsSwallowed;
            return 0;
        }
        if (wParam == kLeaveTimerId) ++g_watch.leaveChecks;
        // The outer value is put back afterwards instead of 0, so a timer handled inside another
        // one leaves the outer id in place for the rest of that call.
        const UINT_PTR outer = g_watch.inTimer;
        g_watch.inTimer = wParam;
        LRESULT result = CallWindowProcW(g_watch.previous, tip, message, wParam, lParam);
        g_watch.inTimer = outer;
        return result;
    }
    // Showing and hiding both arrive as this message and differ only in the flags. A mere move or
    // resize has neither flag and leaves no entry.
    if (message == WM_WINDOWPOSCHANGED) {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (position->flags & SWP_SHOWWINDOW) g_watch.shownIn.push_back(g_watch.inTimer);
        if (position->flags & SWP_HIDEWINDOW) g_watch.hiddenIn.push_back(g_watch.inTimer);
    }
    return CallWindowProcW(g_watch.previous, tip, message, wParam, lParam);
}

// The moves the tool's own procedure got (it is subclassed before the tool
// is added, so its procedure is this one).
WNDPROC g_buttonProc = nullptr;
// Counted by ToolProc and set back in SetUp(), so a test sees only its own moves.
int g_toolMoves = 0;
// Counts first and then forwards everything to the button's own procedure, so the button behaves
// as if it were not subclassed.
LRESULT ToolProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) ++g_toolMoves;
    return CallWindowProcW(g_buttonProc, window, message, wParam, lParam);
}

// The page answers the text callback with this, when set.
std::function<void(NMTTDISPINFOW*)> g_answerText;
// The header of each request for a text, in order of arrival. Requests are recorded only while
// g_answerText is set.
std::vector<NMHDR> g_asked;

// With g_answerText set, the lParam of a WM_NOTIFY is taken as a text request, recorded, and
// handed to the function to be filled in place. Without it the notification is left unhandled.
// TRUE at WM_INITDIALOG lets the dialog manager give the focus to the first control.
INT_PTR PageProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_NOTIFY && g_answerText) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        g_asked.push_back(info->hdr);
        g_answerText(info);
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Builds the record that the tool messages take. The owner window and uId together name a tool,
// which is why records for tracking, updating or deleting carry flags of 0 and often no text. The
// control's handle goes into uId, and TTF_IDISHWND tells the tooltip to read it as a window.
TOOLINFOW ToolOf(HWND owner, HWND control, UINT flags, LPCWSTR text, HINSTANCE module = nullptr) {
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = flags;
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.hinst = module;
    // The field is not const because the same record also serves for reading texts back; the
    // literals passed here are only read.
    info.lpszText = const_cast<LPWSTR>(text);
    return info;
}

// Screen coordinates. The rectangle starts as zeros, so a window that is gone gives an empty one.
RECT RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

using kqtest::Picture;

// A page with two buttons, at (40, 40) on the screen, and its tooltip
// window made as the UI framework makes it.
class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals are set back before the page is made, because PageProc already reads
        // g_answerText while the dialog is being created.
        g_watch = TipWatch{};
        g_toolMoves = 0;
        g_answerText = nullptr;
        g_asked.clear();
        m_template = TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 100, "Paper/Quality",
                                            {{WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 60, 14, kPaper, 0x0080,
                                              nullptr, "Paper"},
                                             {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 100, 10, 60, 14, kFinishing,
                                              0x0080, nullptr, "Finishing"}},
                                            20, 20);
        page = CreateDialogIndirectParamW(nullptr, AsTemplate(m_template), nullptr, PageProc, 0);
        ASSERT_NE(page, nullptr);
        paper = GetDlgItem(page, kPaper);
        finishing = GetDlgItem(page, kFinishing);
        // The messages left from creating and first painting the page are handled before the
        // tooltip comes into play.
        PlatformPumpMessagesUntilIdle(kBound);
        tip = MakeTip(TTS_NOPREFIX | TTS_ALWAYSTIP);
        ASSERT_NE(tip, nullptr);
        // Far below the default of 500 ms, which keeps the hover tests quick. Waits that expect no
        // tip, such as the 100 ms for a tool that is not watched, are measured against these 20
        // ms.
        SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
    }
    void TearDown() override {
        // A test may have destroyed the tooltip itself, and after a failed SetUp() it may never
        // have been made; TearDown() runs in both cases.
        if (IsWindow(tip)) DestroyWindow(tip);
        DestroyWindow(page);
    }
    // For a WS_POPUP window the page given as parent becomes the owner. Position and size are left
    // open, since the tooltip works them out from the text when it shows.
    HWND MakeTip(DWORD styles) const {
        return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | styles, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, page, nullptr, nullptr, nullptr);
    }
    // The UI framework's subclass of its tooltip window.
    void Watch() {
        // Call it at most once for a tooltip: a second call would store WatchProc as its own
        // predecessor, and the first message would recurse without end. Shows and hides before the
        // call are not recorded.
        g_watch.previous =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchProc)));
    }
    // By default the tool is a window that the tooltip watches on its own. Tests of tracking tips
    // or relayed messages pass flags without TTF_SUBCLASS.
    BOOL Add(HWND control, LPCWSTR text, UINT flags = TTF_IDISHWND | TTF_SUBCLASS) {
        TOOLINFOW info = ToolOf(page, control, flags, text);
        return static_cast<BOOL>(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    }
    bool Shown() const { return IsWindowVisible(tip) != FALSE; }
    // Rests the pointer on control and waits for its tip.
    bool Hover(HWND control, POINT at = POINT{5, 4}) {
        // The point is in the control's client coordinates. The wait ends as soon as any tip is
        // visible, so a tip of an earlier tool must be gone first, or it is taken for the new one.
        return PlatformMoveMouse(control, at) && PumpUntil([this] { return Shown(); });
    }
    // Without a window the point is a screen position, here one away from the page and its tools.
    // The assertion ends only this helper; the test goes on and fails at its next wait.
    static void MoveAway() { ASSERT_TRUE(PlatformMoveMouse(nullptr, POINT{900, 700})); }
    // The tooltip notices a leave by its next look at the pointer or at once
    // from the tool's WM_MOUSELEAVE (buttons track the mouse): either has
    // happened after three looks' time.
    static void WaitForLeaveNoticed() { PumpFor(150); }
    // Waits until the tooltip has looked where the pointer is (Watch()).
    static bool WaitForLeaveCheck() {
        // The count is taken at the call, so only a look made after it ends the wait. Without
        // Watch() nothing counts, and the result is false after kBound.
        const int seen = g_watch.leaveChecks;
        return PumpUntil([seen] { return g_watch.leaveChecks > seen; });
    }
    // The page as seen, saved with the test's screenshots (a temporary
    // folder without KQ_SCREENSHOTS).
    Picture Capture(const std::string& name) {
        std::filesystem::path folder = kqtest::TestScreenshotFolder();
        if (folder.empty()) folder = m_scratch.Path();
        std::filesystem::create_directories(folder);
        const std::string path = (folder / name).string();
        const std::u16string wide = kqtest::WidePath(path);
        Picture picture;
        // The picture goes through the file and is read back, so the checks look at the very
        // pixels that were saved. These are expectations and not assertions because the function
        // must return a picture even on failure.
        EXPECT_TRUE(PlatformCaptureWindow(page, wide.c_str()));
        EXPECT_TRUE(PlatformGdiReadPng(wide.c_str(), &picture.width, &picture.height, &picture.pixels)) << path;
        return picture;
    }
    // The tip as the picture of the page shows it: its frame and box.
    void ExpectTipInPicture(const Picture& picture) const {
        const RECT pageRect = RectOf(page), tipRect = RectOf(tip);
        // Turns the tip's screen position into one within the picture, which has 20 more rows on
        // top than the window rectangle. With the page at (40, 40) and the tip at (60, 75), x is
        // 20 and y is 35 + 20 = 55.
        const int x = tipRect.left - pageRect.left, y = tipRect.top - pageRect.top + 20;  // the caption strip
        // Assertions, because the pixels are read right after. The margin of 2 covers the second
        // pixel, one to the right and one down.
        ASSERT_GE(x, 0);
        ASSERT_LT(x + 2, picture.width);
        ASSERT_LT(y + 2, picture.height);
        // The corner pixel belongs to the frame and the next one on the diagonal to the
        // background, which also holds the frame to a width of one pixel.
        EXPECT_EQ(picture.At(x, y), GetSysColor(COLOR_WINDOWFRAME));
        EXPECT_EQ(picture.At(x + 1, y + 1), GetSysColor(COLOR_INFOBK));
    }
    // The size of the whole window, so frame and margins are included. Tests compare two such
    // sizes or subtract that share first.
    SIZE TipSize() const {
        const RECT rect = RectOf(tip);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }

    // The handles start as null so that TearDown() can run after a SetUp() that stopped halfway.
    std::vector<WORD> m_template;
    kqtest::TempFolder m_scratch;
    HWND page = nullptr, paper = nullptr, finishing = nullptr, tip = nullptr;
};

TEST_F(ToolTipTest, RestingOnAWatchedToolShowsItsTipBelowRightOfThePointerUntilThePointerLeaves) {
    // The tool gets its own procedure before it is added, so the test can tell whether the
    // tooltip's watching replaces it or keeps messages from it.
    g_buttonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(paper, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ToolProc)));
    const LONG_PTR toolProc = GetWindowLongPtrW(paper, GWLP_WNDPROC);
    Watch();
    ASSERT_TRUE(Add(paper, u"Paper size, type & source"));
    EXPECT_EQ(GetWindowLongPtrW(paper, GWLP_WNDPROC), toolProc);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), page);
    // The focus sits on the other button beforehand, so a tip that took activation or focus when
    // showing would be noticed below.
    SetFocus(finishing);
    const HWND active = GetActiveWindow();

    ASSERT_TRUE(Hover(paper, POINT{5, 4}));
    EXPECT_EQ(g_watch.shownIn, (std::vector<UINT_PTR>{kShowTimerId}));  // after the initial delay
    EXPECT_GT(g_toolMoves, 0);  // the tool's own procedure still gets its messages
    // Hover() took client coordinates while the tip's rectangle is in screen coordinates, hence
    // the conversion before comparing.
    POINT pointer{5, 4};
    ClientToScreen(paper, &pointer);
    const RECT shown = RectOf(tip);
    EXPECT_EQ(shown.left, pointer.x);
    EXPECT_GT(shown.top, pointer.y);
    EXPECT_TRUE(GetWindowLongPtrW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_EQ(GetFocus(), finishing);
    // With a null lParam the message only answers whether a tool is current; with a record it also
    // fills that in, for which cbSize must be set beforehand.
    EXPECT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, 0));
    TOOLINFOW current{};
    current.cbSize = sizeof(current);
    ASSERT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_EQ(current.uId, reinterpret_cast<UINT_PTR>(paper));
    EXPECT_EQ(current.uFlags, TTF_IDISHWND | TTF_SUBCLASS);
    // The mouse passes through the tip to what lies beneath.
    EXPECT_EQ(SendMessageW(tip, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    // Lets the tip paint itself before the picture is taken.
    PlatformPumpMessagesUntilIdle(kBound);
    ExpectTipInPicture(Capture("tip-single-line.png"));

    // Moving within the tool keeps the tip where it is.
    ASSERT_TRUE(PlatformMoveMouse(paper, POINT{30, 8}));
    PlatformPumpMessagesUntilIdle(kBound);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(RectOf(tip).left, shown.left);

    MoveAway();
    ASSERT_TRUE(PumpUntil([this] { return !Shown(); }));
    EXPECT_FALSE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, 0));

    // Straight onto another tool; removing a tool ends its watch and its tip.
    ASSERT_TRUE(Add(finishing, u"Staples and holes"));
    ASSERT_TRUE(Hover(finishing));
    // Owner and uId are enough to name the tool to delete; flags and text play no part.
    TOOLINFOW gone = ToolOf(page, finishing, 0, nullptr);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&gone));
    EXPECT_FALSE(Shown());
    // The pointer now crosses the deleted tool on its way to the other one. Exactly one more show
    // means that only the remaining tool produced a tip.
    const size_t shows = g_watch.shownIn.size();
    MoveAway();
    ASSERT_TRUE(PlatformMoveMouse(finishing, POINT{6, 6}));
    ASSERT_TRUE(Hover(paper));  // the other tool still shows its tip
    EXPECT_EQ(g_watch.shownIn.size(), shows + 1);
    // The button gets its own procedure back before the fixture destroys the page.
    SetWindowLongPtrW(paper, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_buttonProc));
}

TEST_F(ToolTipTest, ATipHidesByItsOwnTimerFourUnlessASubclassSwallowsIt) {
    Watch();
    // Long enough for Hover(), which looks every few milliseconds, to see the tip, and short
    // enough to wait for its end.
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 200);
    ASSERT_TRUE(Add(paper, u"Paper"));
    ASSERT_TRUE(Hover(paper));
    ASSERT_TRUE(PumpUntil([this] { return !Shown(); }));
    EXPECT_EQ(g_watch.hiddenIn, (std::vector<UINT_PTR>{kAutoPopTimerId}));
    // Hidden by time, it does not come back while the pointer stays.
    ASSERT_TRUE(PlatformMoveMouse(paper, POINT{9, 9}));
    // Two looks at the pointer after the move give the tooltip full opportunity to show the tip
    // again, so its absence means something.
    ASSERT_TRUE(WaitForLeaveCheck());
    ASSERT_TRUE(WaitForLeaveCheck());
    EXPECT_FALSE(Shown());

    // As the UI framework keeps tips up: its subclass swallows WM_TIMER 4.
    g_watch.swallowAutoPop = true;
    MoveAway();
    // The tip is already hidden here, so nothing visible tells when the leave has been noticed.
    // Without this pause the pointer could be back before that, and the tool would still count as
    // the one whose time had run out.
    WaitForLeaveNoticed();
    ASSERT_TRUE(Hover(paper));
    // Three dropped timers mean that the tip has outlived its time more than once, not just that
    // the first one came late.
    ASSERT_TRUE(PumpUntil([] { return g_watch.autoPopsSwallowed >= 3; }));
    EXPECT_TRUE(Shown());
    // Leaving still hides it.
    MoveAway();
    ASSERT_TRUE(PumpUntil([this] { return !Shown(); }));
}

TEST_F(ToolTipTest, AClickHidesTheTipUntilThePointerHasLeftTheTool) {
    Watch();
    ASSERT_TRUE(Add(paper, u"Paper"));
    ASSERT_TRUE(Hover(paper));
    // The click lands on the tool itself, so the pointer has not left when the tip goes, and a
    // further move within the tool must not bring it back.
    ASSERT_TRUE(PlatformClick(paper));
    ASSERT_TRUE(PumpUntil([this] { return !Shown(); }));
    ASSERT_TRUE(PlatformMoveMouse(paper, POINT{7, 7}));
    ASSERT_TRUE(WaitForLeaveCheck());
    ASSERT_TRUE(WaitForLeaveCheck());
    EXPECT_FALSE(Shown());
    MoveAway();
    WaitForLeaveNoticed();
    ASSERT_TRUE(Hover(paper));
}

TEST_F(ToolTipTest, LongTipsWrapAtTheMaximumWidthAndLineBreaksCountOnlyThen) {
    // No maximum is set at first, which the message answers with -1.
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), -1);
    // The text's own metrics, in the tip's font.
    HDC dc = GetDC(tip);
    // A device context starts out with the system font; without this selection the measured sizes
    // would not fit the tip's text.
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE word{};
    GetTextExtentPoint32W(dc, u"Tray", 4, &word);
    ReleaseDC(tip, dc);

    // A tracking tip shows as soon as it is told to, so the sizes can be read without pointer or
    // timers.
    ASSERT_TRUE(Add(paper, u"Tray", TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE));
    TOOLINFOW info = ToolOf(page, paper, 0, nullptr);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(60, 200));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    ASSERT_TRUE(Shown());
    const SIZE one = TipSize();
    // What the window is wider than its text; taken off again below to compare a wrapped text with
    // its maximum.
    const LONG chromeWidth = one.cx - word.cx;  // the frame and the margins

    struct Case {
        int maxWidth;
        LPCWSTR text;
        // An exact count where only line breaks decide. Where the text wraps, the count depends on
        // the font, so 0 asks merely for more than one.
        int lines;  // 0: more than one
    };
    // The pairs show that the maximum decides about line breaks: the same text with a break is one
    // line at -1 and two at 800. A bare line feed counts like a carriage return with line feed.
    const Case cases[] = {
        {-1, u"Paper size and source for every job of the queue", 1},
        {120, u"Paper size and source for every job of the queue", 0},
        {-1, u"Paper\r\nTray 2", 1},
        {800, u"Paper\r\nTray 2", 2},
        {800, u"Paper\nTray 2\nStaple", 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "max " << test.maxWidth << " lines " << test.lines);
        SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, test.maxWidth);
        info.lpszText = const_cast<LPWSTR>(test.text);
        SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
        const SIZE size = TipSize();
        // Every further line adds one text height to the one-line window, so frame and margins
        // cancel out. The same height gives 0 + 1 = 1 line, two text heights more give 2 + 1 = 3.
        const LONG lines = (size.cy - one.cy) / metrics.tmHeight + 1;
        if (test.lines > 0) {
            EXPECT_EQ(lines, test.lines);
        }
        if (test.lines == 0) {
            EXPECT_GT(lines, 1);
            EXPECT_LE(size.cx - chromeWidth, test.maxWidth);
        }
    }
    // Setting answers the maximum in force until then, which is the 800 of the last case.
    EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, -1), 800);
    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, AWrappedHoverTipShowsOverThePage) {
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 160);
    // The text has a line break and a first part too long for 160 pixels, so breaking and wrapping
    // both take part.
    ASSERT_TRUE(Add(finishing, u"Staples, holes and folds for every copy.\r\nChoose the finisher's options below."));
    ASSERT_TRUE(Hover(finishing));
    // The maximum limits the text, not the window, so ten pixels are allowed on top for frame and
    // margins.
    EXPECT_LE(TipSize().cx, 160 + 10);
    EXPECT_GT(TipSize().cy, 3 * 11);
    PlatformPumpMessagesUntilIdle(kBound);
    ExpectTipInPicture(Capture("tip-wrapped.png"));
}

TEST_F(ToolTipTest, ATrackingTipShowsAtItsPositionAtOnceKeptOnTheScreen) {
    Watch();
    ASSERT_TRUE(Add(paper, u"Restricted by the administrator", TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE));
    // As the info button shows it: 16 pixels below the control's top edge.
    WINDOWINFO window{};
    window.cbSize = sizeof(window);
    ASSERT_TRUE(GetWindowInfo(paper, &window));
    TOOLINFOW info = ToolOf(page, paper, 0, nullptr);
    // Activated first and positioned second. The tip must end up at the later position, and the
    // two messages together may cause only one show.
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(window.rcWindow.left, window.rcWindow.top + 16));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(g_watch.shownIn, (std::vector<UINT_PTR>{0}));  // at once, not by a timer
    EXPECT_EQ(RectOf(tip).left, window.rcWindow.left);
    EXPECT_EQ(RectOf(tip).top, window.rcWindow.top + 16);
    EXPECT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, 0));
    // Its window text is the text it shows, cut to the buffer.
    WCHAR text[64] = {};
    // The text has 31 characters. With a buffer of 11 the last place goes to the terminator, which
    // leaves the 10 characters of the first word.
    EXPECT_EQ(GetWindowTextW(tip, text, 64), 31);
    EXPECT_EQ(std::u16string(text), u"Restricted by the administrator");
    EXPECT_EQ(GetWindowTextW(tip, text, 11), 10);
    EXPECT_EQ(std::u16string(text), u"Restricted");
    // Hovering another tool does not replace it; it does not hide by itself.
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30);
    ASSERT_TRUE(Add(finishing, u"Finishing"));
    ASSERT_TRUE(PlatformMoveMouse(finishing, POINT{5, 5}));
    PumpFor(150);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(RectOf(tip).left, window.rcWindow.left);
    ExpectTipInPicture(Capture("tip-tracking.png"));

    // Placed here, the tip would run past the right and bottom edges of the 1024 by 768 screen; it
    // is moved back until it ends exactly at both.
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(1020, 760));
    const RECT edge = RectOf(tip);
    EXPECT_EQ(edge.right, 1024);
    EXPECT_EQ(edge.bottom, 768);
    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, 0));
}

// A tracking tip placed on the page near its right edge ends at that edge
// instead of running past it; its top stays where it was placed.
TEST_F(ToolTipTest, ATrackingTipNearItsPagesRightEdgeEndsAtThatEdge) {
    ASSERT_TRUE(Add(finishing, u"Booklets are always printed on both sides", TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE));
    const RECT area = RectOf(page);
    TOOLINFOW info = ToolOf(page, finishing, 0, nullptr);
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    // Only 20 pixels remain to the page's right edge, less than the text needs, so the tip has to
    // start further left while its top stays.
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(area.right - 20, area.top + 30));
    ASSERT_TRUE(Shown());
    const RECT shown = RectOf(tip);
    EXPECT_EQ(shown.right, area.right);
    EXPECT_GE(shown.left, area.left);
    EXPECT_EQ(shown.top, area.top + 30);
    PlatformPumpMessagesUntilIdle(kBound);
    ExpectTipInPicture(Capture("tip-at-the-edge.png"));
    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
}

TEST_F(ToolTipTest, RecordsOfAnotherSizeAndTextsOfAStringTableAreTold) {
    // Sizes that match neither version of the record: empty, too small, just below the first
    // version and just above the full one. Adding and tracking must both refuse them.
    for (UINT size : {0u, 44u, static_cast<UINT>(TTTOOLINFOW_V1_SIZE) - 8, static_cast<UINT>(sizeof(TOOLINFOW)) + 8}) {
        SCOPED_TRACE(size);
        TOOLINFOW info = ToolOf(page, paper, TTF_IDISHWND | TTF_TRACK, u"Paper");
        info.cbSize = size;
        // Cleared so that the error read below must come from this call and not from an earlier
        // one.
        SetLastError(0);
        EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_FALSE(SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info)));
        EXPECT_FALSE(Shown());
    }
    // The handle names no window, so there is nothing to watch, although the record itself has a
    // valid size.
    TOOLINFOW nowhere = ToolOf(page, reinterpret_cast<HWND>(0x4321), TTF_IDISHWND | TTF_SUBCLASS, u"Paper");
    EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&nowhere)));

    // The first version's size; a text of a module's string table is the
    // same tip as the text itself.
    auto module = reinterpret_cast<HINSTANCE>(0x7A0000);
    PlatformRegisterStringResource(module, 4100, u"Tray 2 holds A4 paper");
    // The string's number travels in the text pointer itself, and hinst says whose table it
    // belongs to.
    TOOLINFOW byId = ToolOf(page, paper, TTF_IDISHWND | TTF_TRACK, MAKEINTRESOURCEW(4100), module);
    byId.cbSize = TTTOOLINFOW_V1_SIZE;
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&byId)));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&byId));
    ASSERT_TRUE(Shown());
    // The width stands in for the text: the same words written out must give the same width, and a
    // shorter text a smaller one.
    const SIZE loaded = TipSize();
    TOOLINFOW byText = ToolOf(page, paper, 0, u"Tray 2 holds A4 paper");
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&byText));
    EXPECT_EQ(TipSize().cx, loaded.cx);
    byText.lpszText = const_cast<LPWSTR>(u"Tray 2");
    // The same record is sent twice, first with a wrong size and then with the right one. Only the
    // second narrows the tip, so the size alone made the first one fail.
    byText.cbSize = 44;  // ignored
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&byText));
    EXPECT_EQ(TipSize().cx, loaded.cx);
    byText.cbSize = sizeof(byText);
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&byText));
    EXPECT_LT(TipSize().cx, loaded.cx);
    // A wrong size does not remove the tool either.
    byText.cbSize = 44;
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&byText));
    // Deleting the tool whose tip is showing would hide it, so a visible tip means that the tool
    // is still there.
    EXPECT_TRUE(Shown());
    PlatformUnregisterStringResources(module);
}

TEST_F(ToolTipTest, ToolsNotWatchedShowFromTheMessagesTheCallerRelays) {
    // Without TTF_SUBCLASS the tooltip does not see the tool's messages and depends on
    // TTM_RELAYEVENT.
    ASSERT_TRUE(Add(paper, u"Paper", TTF_IDISHWND));
    ASSERT_TRUE(PlatformMoveMouse(paper, POINT{5, 4}));
    PumpFor(100);  // five times the initial delay: nothing relayed, nothing shown
    EXPECT_FALSE(Shown());
    // Passes on a mouse move as a message loop would, with the point in the window's client
    // coordinates. The pointer is really moved as well, because the tooltip also looks for itself
    // where the pointer is.
    auto relay = [this](HWND window, POINT at) {
        MSG message{window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y), 0, {}};
        SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
    };
    relay(paper, POINT{5, 4});
    ASSERT_TRUE(PumpUntil([this] { return Shown(); }));
    MoveAway();
    ASSERT_TRUE(PumpUntil([this] { return !Shown(); }));

    // A tool that is an area of the page, not a window.
    TOOLINFOW area = ToolOf(page, nullptr, 0, u"The page's margin");
    // Without TTF_IDISHWND the id is a plain number, and the rectangle, in the page's client
    // coordinates, marks the tool. The point (300, 120) lies within 250 to 350 and 100 to 150;
    // (200, 120) lies to the left of it.
    area.uId = 7;
    area.rect = RECT{250, 100, 350, 150};
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&area)));
    ASSERT_TRUE(PlatformMoveMouse(page, POINT{300, 120}));
    relay(page, POINT{300, 120});
    ASSERT_TRUE(PumpUntil([this] { return Shown(); }));
    ASSERT_TRUE(PlatformMoveMouse(page, POINT{200, 120}));
    relay(page, POINT{200, 120});  // off the area
    // Checked without pumping: the relayed move itself has to hide the tip.
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, AHoverTipNearTheScreensCornerStaysOnItAboveThePointer) {
    // The button ends exactly in the corner of the screen: 944 + 80 = 1024 and 728 + 40 = 768.
    HWND corner = CreateWindowExW(0, u"Button", u"Corner", WS_POPUP | WS_VISIBLE, 944, 728, 80, 40, page, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(Add(corner, u"A tip that would leave the screen"));
    ASSERT_TRUE(Hover(corner, POINT{66, 32}));  // the pointer at (1010, 760)
    const RECT rect = RectOf(tip);
    // Below the pointer only 8 pixels are left, so the tip goes above it, and it is moved left
    // until it ends at the screen's edge.
    EXPECT_EQ(rect.right, 1024);
    EXPECT_LE(rect.bottom, 760);
    EXPECT_GE(rect.top, 0);
    DestroyWindow(corner);
}

TEST_F(ToolTipTest, ACentredTipSitsBelowTheMiddleOfItsTool) {
    ASSERT_TRUE(Add(finishing, u"Staples", TTF_IDISHWND | TTF_SUBCLASS | TTF_CENTERTIP));
    ASSERT_TRUE(Hover(finishing, POINT{3, 3}));
    const RECT tool = RectOf(finishing), shown = RectOf(tip);
    // Left plus right is twice the middle, which avoids halves. A difference of 1 is half a pixel,
    // as when one width is odd and the other even: 100 to 201 gives 301, 120 to 180 gives 300.
    EXPECT_LE(std::abs((shown.left + shown.right) - (tool.left + tool.right)), 1);
    EXPECT_GE(shown.top, tool.bottom);
    EXPECT_LT(shown.top, tool.bottom + 8);
}

TEST_F(ToolTipTest, WithoutNoPrefixATextEndsAtItsTabAndLosesItsMarks) {
    HWND marked = MakeTip(TTS_ALWAYSTIP);
    ASSERT_NE(marked, nullptr);
    // Adds, shows, measures and hides in one go, so each call starts with no tip showing. The
    // calls share one owner and id, so the comparisons count on a repeated add taking the new
    // text.
    auto widthOf = [this](HWND which, LPCWSTR text) {
        TOOLINFOW info = ToolOf(page, paper, TTF_IDISHWND | TTF_TRACK, text);
        SendMessageW(which, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        SendMessageW(which, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
        EXPECT_TRUE(IsWindowVisible(which));
        const RECT rect = RectOf(which);
        SendMessageW(which, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
        return rect.right - rect.left;
    };
    // The mark is dropped and the text ends at the tab, which leaves the width of the first word.
    // A doubled mark stands for one visible character. With TTS_NOPREFIX, in the last comparison,
    // both are kept and the text is wider.
    EXPECT_EQ(widthOf(marked, u"&Paper\tsize and source"), widthOf(tip, u"Paper"));
    EXPECT_EQ(widthOf(marked, u"Paper && Quality"), widthOf(tip, u"Paper & Quality"));
    EXPECT_GT(widthOf(tip, u"&Paper\tsize"), widthOf(tip, u"Paper"));
    DestroyWindow(marked);
}

TEST_F(ToolTipTest, ACallbackToolAsksItsOwnerForTheTextEachTimeUnlessTheAnswerIsKept) {
    auto module = reinterpret_cast<HINSTANCE>(0x7B0000);
    PlatformRegisterStringResource(module, 4101, u"Tray 2 holds A4 paper");
    // Answers with a string table entry: the module in hinst and the number in the text pointer.
    g_answerText = [module](NMTTDISPINFOW* info) {
        info->hinst = module;
        info->lpszText = MAKEINTRESOURCEW(4101);
    };
    ASSERT_TRUE(Add(paper, LPSTR_TEXTCALLBACKW, TTF_IDISHWND | TTF_TRACK));
    ASSERT_TRUE(Add(finishing, u"Tray 2 holds A4 paper", TTF_IDISHWND | TTF_TRACK));
    TOOLINFOW asked = ToolOf(page, paper, 0, nullptr), literal = ToolOf(page, finishing, 0, nullptr);
    // Shows the tip once and hides it again, so each call is a showing of its own, for which a
    // callback tool may ask anew.
    auto show = [this](TOOLINFOW& info) {
        SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
        EXPECT_TRUE(Shown());
        const SIZE size = TipSize();
        SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
        return size;
    };
    const SIZE loaded = show(asked);
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0].code, TTN_GETDISPINFOW);
    EXPECT_EQ(g_asked[0].hwndFrom, tip);
    EXPECT_EQ(g_asked[0].idFrom, reinterpret_cast<UINT_PTR>(paper));
    EXPECT_EQ(show(literal).cx, loaded.cx);
    // The tool with a text of its own has the same width and must not have asked, so the count
    // stays at 1.
    EXPECT_EQ(g_asked.size(), 1u);

    // Its own buffer, kept as the tool's text from then on.
    g_answerText = [](NMTTDISPINFOW* info) {
        std::u16string text = u"Tray 2";
        text.copy(info->szText, text.size());
        // This flag tells the tooltip to store the answer as the tool's text. The tool is shown
        // three times in all but asks only twice: once for the answer that was not kept and once
        // for this one.
        info->uFlags |= TTF_DI_SETITEM;
    };
    const SIZE kept = show(asked);
    EXPECT_LT(kept.cx, loaded.cx);
    EXPECT_EQ(show(asked).cx, kept.cx);
    EXPECT_EQ(g_asked.size(), 2u);
    PlatformUnregisterStringResources(module);
}

TEST_F(ToolTipTest, TipsShowOnlyWhileActivatedAndWithoutAlwaysTipOnlyForTheActiveWindow) {
    // A second tooltip of the page without TTS_ALWAYSTIP and a shorter delay:
    // by the time the first shows, the second would have.
    HWND quiet = MakeTip(TTS_NOPREFIX);
    ASSERT_NE(quiet, nullptr);
    // With 10 ms against 80 ms the visible tip of the slower tooltip serves as the clock, and no
    // fixed pause is needed to show that the quicker one stayed hidden.
    SendMessageW(quiet, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 80);
    TOOLINFOW info = ToolOf(page, paper, TTF_IDISHWND | TTF_SUBCLASS, u"Paper");
    ASSERT_TRUE(SendMessageW(quiet, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    ASSERT_TRUE(Add(paper, u"Paper"));
    // With no window active, only the tooltip with TTS_ALWAYSTIP may show; once the page is
    // active, the other one does too.
    SetActiveWindow(nullptr);
    ASSERT_TRUE(Hover(paper));
    EXPECT_FALSE(IsWindowVisible(quiet));
    MoveAway();
    ASSERT_TRUE(PumpUntil([this] { return !Shown(); }));

    SetActiveWindow(page);
    ASSERT_TRUE(PlatformMoveMouse(paper, POINT{5, 5}));
    ASSERT_TRUE(PumpUntil([quiet] { return IsWindowVisible(quiet) != FALSE; }));
    MoveAway();
    ASSERT_TRUE(PumpUntil([quiet] { return !IsWindowVisible(quiet); }));

    // Deactivated, a tooltip shows nothing; it hides what it showed.
    SendMessageW(quiet, TTM_ACTIVATE, FALSE, 0);
    ASSERT_TRUE(Hover(paper));
    EXPECT_FALSE(IsWindowVisible(quiet));
    // Deactivating hides the showing tip within the message itself, so no pumping comes before the
    // check.
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    EXPECT_FALSE(Shown());
    DestroyWindow(quiet);
}

TEST_F(ToolTipTest, DelaysWidthAndFontAnswerWhatWasSet) {
    struct Step {
        WPARAM which;
        int time;
        int initial, autoPop, reshow;  // afterwards
    };
    // Each step starts from the state the one before left, so the order matters. The automatic
    // kind derives all three from one time: 200 gives 200, ten times that for the hiding and a
    // fifth of it for the next tip. A time of -1 restores the default of the chosen kind.
    const Step steps[] = {
        {TTDT_INITIAL, -1, 500, 5000, 100},  // the defaults
        {TTDT_AUTOMATIC, 200, 200, 2000, 40},
        {TTDT_AUTOPOP, 30000, 200, 30000, 40},
        {TTDT_RESHOW, 7, 200, 30000, 7},
        {TTDT_INITIAL, 10, 10, 30000, 7},
        {TTDT_AUTOPOP, -1, 10, 5000, 7},
        {TTDT_AUTOMATIC, -1, 500, 5000, 100},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "kind " << step.which << " time " << step.time);
        // The time travels in the low word, so -1 arrives as 0xFFFF and has to be read as a signed
        // 16-bit number. The largest time used, 30000, still fits that range.
        SendMessageW(tip, TTM_SETDELAYTIME, step.which, MAKELPARAM(static_cast<WORD>(step.time), 0));
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), step.initial);
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), step.autoPop);
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), step.reshow);
    }
    EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 800), -1);
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 800);
    EXPECT_EQ(SendMessageW(tip, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
    LOGFONTW description{};
    description.lfHeight = -14;
    description.lfWeight = 700;
    HFONT bold = CreateFontIndirectW(&description);
    SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE);
    EXPECT_EQ(SendMessageW(tip, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(bold));
    // The tooltip goes before the font it was told to use, because it does not own that font.
    // TearDown() then finds no window and skips it.
    DestroyWindow(tip);
    DeleteObject(bold);
}

// The UI framework's tooltip object on a modal page: made at WM_INITDIALOG,
// wrapping at 800 pixels, its subclass keeping tips up (WM_TIMER 4), tips
// shown at once as the info button asks.
std::atomic<HWND> g_modalTip{nullptr};
// Atomic, like the handle, because the page's thread writes it while the scripted user's thread
// reads it. The previous procedure needs no such care: it is set and used on the page's thread
// only.
std::atomic<int> g_modalSwallowed{0};
WNDPROC g_modalTipProc = nullptr;

// Drops and counts the timer of the automatic hiding and forwards the rest. The count tells the
// user's thread how often the tip would have been hidden.
LRESULT KeepUpProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kAutoPopTimerId) {
        ++g_modalSwallowed;
        return 0;
    }
    return CallWindowProcW(g_modalTipProc, tip, message, wParam, lParam);
}

INT_PTR ModalPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                                   nullptr, nullptr);
        SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 800);
        g_modalTipProc =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeepUpProc)));
        TOOLINFOW info = ToolOf(dialog, GetDlgItem(dialog, kPaper), TTF_IDISHWND | TTF_SUBCLASS,
                                u"Paper size and source.\r\nThe tray is chosen by the printer when set to Automatic.");
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
        SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 40);
        // Published last: the user's thread waits for this handle, and by then the tool is added
        // and the delays and the maximum width are set.
        g_modalTip = tip;
        return TRUE;
    }
    // Escape and the Cancel button both arrive as this command. Its id becomes the result of the
    // modal call.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        DestroyWindow(g_modalTip);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// Polls from the user's thread, at most kBound ms.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBound);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(ToolTipModalTest, TheUserRestsOnAControlOfAModalPageAndReadsItsTipUntilLeavingIt) {
    // Set back before the user's thread starts, so it cannot take up a handle or count from an
    // earlier run.
    g_modalTip = nullptr;
    g_modalSwallowed = 0;
    std::vector<WORD> words = TemplateWriter().Build(
        false, WS_POPUP | WS_CAPTION | WS_VISIBLE, 240, 100, "Paper Source",
        {{WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 60, 14, kPaper, 0x0080, nullptr, "Paper"},
         {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 170, 80, 60, 14, IDCANCEL, 0x0080, nullptr, "Cancel"}},
        20, 20);
    // The page with its tip, beside the page's own screenshot.
    std::u16string picture;
    // Without a screenshot folder the path stays empty, and the user skips the picture.
    if (const std::filesystem::path folder = kqtest::TestScreenshotFolder(); !folder.empty()) {
        std::filesystem::create_directories(folder);
        picture = kqtest::WidePath(folder / "tip-modal-page.png");
    }
    // Started before the modal call, which blocks this thread until the page closes. The user
    // therefore first waits for the window to appear by its title.
    PlatformScriptedUser user([&picture] {
        HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Paper Source", -1, kBound);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitFor([] { return g_modalTip.load() != nullptr; }));
        const HWND tip = g_modalTip;
        ASSERT_TRUE(PlatformMoveMouse(GetDlgItem(dialog, kPaper), POINT{8, 6}));
        ASSERT_TRUE(WaitFor([tip] { return IsWindowVisible(tip) != FALSE; }));
        // Kept up past the automatic hiding, which the subclass swallows.
        ASSERT_TRUE(WaitFor([] { return g_modalSwallowed >= 3; }));
        EXPECT_TRUE(IsWindowVisible(tip));
        RECT rect{};
        GetWindowRect(tip, &rect);
        EXPECT_GT(rect.bottom - rect.top, 2 * 11);  // two lines: the line break counts with a maximum width
        // The picture is taken only after the page's thread has finished its pending work,
        // painting included.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kBound));
        if (!picture.empty()) {
            EXPECT_TRUE(PlatformCaptureWindow(dialog, picture.c_str()));
        }
        ASSERT_TRUE(PlatformMoveMouse(nullptr, POINT{900, 700}));
        // The tip must go because the pointer left, so this is awaited before Escape closes the
        // page and destroys the tooltip anyway.
        ASSERT_TRUE(WaitFor([tip] { return !IsWindowVisible(tip); }));
        ASSERT_TRUE(PlatformPressKey(dialog, VK_ESCAPE));
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, AsTemplate(words), nullptr, ModalPageProc, 0), IDCANCEL);
    EXPECT_EQ(user.Finish(), "");
}

TEST(WindowInfoTest, GivesScreenRectanglesStylesAndTheActiveCaption) {
    HWND frame = CreateWindowExW(WS_EX_TOPMOST, u"Static", u"Frame", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, u"Button", u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 20, 80, 24, frame,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame && child);
    WINDOWINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetWindowInfo(child, &info));
    // The child's position is relative to the frame, which has no border: 100 + 10 and 50 + 20
    // give the corner, and 80 by 24 more the end. The button has no border either, so window and
    // client rectangle are the same.
    const RECT expected{110, 70, 190, 94};
    for (const RECT& rect : {info.rcWindow, info.rcClient}) {
        EXPECT_EQ(rect.left, expected.left);
        EXPECT_EQ(rect.top, expected.top);
        EXPECT_EQ(rect.right, expected.right);
        EXPECT_EQ(rect.bottom, expected.bottom);
    }
    EXPECT_EQ(info.dwStyle, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON));
    EXPECT_EQ(info.cxWindowBorders, 0u);
    EXPECT_EQ(info.dwWindowStatus, 0u);

    // The status follows activation: the frame reports an active caption now, while its child,
    // asked again, still reports 0.
    SetActiveWindow(frame);
    ASSERT_TRUE(GetWindowInfo(frame, &info));
    EXPECT_EQ(info.dwWindowStatus, static_cast<DWORD>(WS_ACTIVECAPTION));
    EXPECT_TRUE(info.dwExStyle & WS_EX_TOPMOST);
    EXPECT_EQ(info.rcWindow.left, 100);
    ASSERT_TRUE(GetWindowInfo(child, &info));
    EXPECT_EQ(info.dwWindowStatus, 0u);

    // The size must match exactly; nothing at all and four bytes too few are both refused with the
    // same error.
    for (DWORD size : {DWORD{0}, DWORD{sizeof(WINDOWINFO) - 4}}) {
        WINDOWINFO wrong{};
        wrong.cbSize = size;
        EXPECT_FALSE(GetWindowInfo(frame, &wrong));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    DestroyWindow(frame);
    // The record has the right size here, so the refusal comes from the destroyed window, and the
    // error code says so.
    EXPECT_FALSE(GetWindowInfo(frame, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace

}  // namespace tool_tip_test
