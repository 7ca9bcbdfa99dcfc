// The paint cycle, window contexts on top-level rasters, mirrored layouts,
// captures and screenshots, and the painted "Static" control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>
#include "tests/platform/WindowPixels.h"
#include "tests/support/DialogTemplateWriter.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPaint.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"

namespace window_paint_test {

using kqtest::AsTemplate;
using kqtest::Item;
using kqtest::TemplateWriter;
using kqtest::W;

namespace {

// One message noted by PaintProc. For messages other than WM_PAINT the last two fields stay FALSE
// and zero.
struct Seen {
    HWND window;
    UINT message;
    BOOL erase;    // WM_PAINT: the PAINTSTRUCT's fErase
    RECT paint;    // WM_PAINT: rcPaint
};

// Filled by PaintProc in order of arrival and read by the tests, which clear it after the first
// painting so that later checks see just their own messages.
std::vector<Seen> g_seen;
// Extra drawing per window, run between BeginPaint and EndPaint. The functions capture brushes and
// rectangles of the test body by reference, so they must not run once those are gone; SetUp
// empties the map.
std::map<HWND, std::function<void(HDC)>> g_painters;
bool g_keepBackground = false;  // WM_ERASEBKGND answers 0

// Notes the messages the tests count, then lets DefWindowProcW do the usual work, such as filling
// the background with the class brush.
LRESULT PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        g_seen.push_back({window, message, FALSE, {}});
        // Answering 0 without filling tells BeginPaint that the background is still unerased,
        // which it reports in fErase.
        if (g_keepBackground) return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint sends WM_ERASEBKGND itself when an erase is due, so that entry lands in
        // g_seen ahead of the WM_PAINT entry pushed on the next line. It also validates the update
        // region, without which WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &paint);
        g_seen.push_back({window, message, paint.fErase, paint.rcPaint});
        auto painter = g_painters.find(window);
        if (painter != g_painters.end()) painter->second(dc);
        EndPaint(window, &paint);
        return 0;
    }
    // Noted for their place in the order, then passed on like other messages.
    if (message == WM_APP || message == WM_TIMER) g_seen.push_back({window, message, FALSE, {}});
    return DefWindowProcW(window, message, wParam, lParam);
}

const std::u16string kClass = W("KqPaintWindow");

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

using kqtest::Picture;

// Widens the path character by character, which is right for ASCII paths. A failed read is
// reported with the path and the picture is still returned, since ASSERT macros can't be used in a
// function that returns a value.
Picture Read(const std::string& path) {
    Picture picture;
    std::u16string wide(path.begin(), path.end());
    EXPECT_TRUE(PlatformGdiReadPng(wide.c_str(), &picture.width, &picture.height, &picture.pixels)) << path;
    return picture;
}

// Binary mode keeps the bytes as they are, so two captures can be compared exactly. A file that
// can't be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixels of one colour inside area, as a mask cut to their bounding box.
struct Mask {
    // In the coordinates of the area searched, with right and bottom one past the last matching
    // pixel.
    RECT box{0, 0, 0, 0};
    std::vector<bool> bits;
    // Compares shape and not place: equal widths and equal bits also mean equal heights. The same
    // word drawn at the left and at the right of a row therefore gives equal masks.
    bool operator==(const Mask& other) const {
        return box.right - box.left == other.box.right - other.box.left && bits == other.bits;
    }
};

// Goes over the area twice: once to find the bounding box and once to note which pixels in it
// match. If the colour doesn't occur, the box stays inverted, the second pass has no rows and bits
// is empty, which is how the tests ask whether anything was drawn.
Mask MaskOf(const std::function<COLORREF(int, int)>& pixel, const RECT& area, COLORREF colour) {
    // Starts inside out so that the first match sets all four edges. For the area {240,10,290,30}
    // the box begins as {290,30,240,10}, and a match at (270,15) turns it into {270,15,271,16}.
    Mask mask{{area.right, area.bottom, area.left, area.top}, {}};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (pixel(x, y) != colour) continue;
            mask.box = RECT{std::min<LONG>(mask.box.left, x), std::min<LONG>(mask.box.top, y),
                            std::max<LONG>(mask.box.right, x + 1), std::max<LONG>(mask.box.bottom, y + 1)};
        }
    // Stored row by row, so the bit at (x, y) of the box is bits[y * width + x].
    for (int y = mask.box.top; y < mask.box.bottom; ++y)
        for (int x = mask.box.left; x < mask.box.right; ++x) mask.bits.push_back(pixel(x, y) == colour);
    return mask;
}

class WindowPaintTest : public ::testing::Test {
protected:
    // Resets the shared state and registers the class anew for each test. Its white brush is why
    // untouched pixels are expected to be RGB(255, 255, 255).
    void SetUp() override {
        g_seen.clear();
        g_painters.clear();
        g_keepBackground = false;
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = PaintProc;
        windowClass.lpszClassName = kClass.c_str();
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
    }

    // Destroying a parent takes its children along, and some tests destroy windows themselves, so
    // handles already gone are skipped. The class goes last, because it can't be unregistered
    // while a window of it exists.
    void TearDown() override {
        for (HWND window : m_windows) {
            if (IsWindow(window)) DestroyWindow(window);
        }
        UnregisterClassW(kClass.c_str(), nullptr);
    }

    // Takes edges, not a size: {10, 10, 60, 30} makes a window 50 wide and 20 high. For a child
    // they are in the parent's client coordinates. Without a class name the window belongs to
    // PaintProc; the window is remembered for TearDown.
    HWND Make(DWORD style, HWND parent, RECT r, const char* className = nullptr, DWORD exStyle = 0) {
        std::u16string name = className ? W(className) : kClass;
        HWND window = CreateWindowExW(exStyle, name.c_str(), u"", style, r.left, r.top, r.right - r.left,
                                      r.bottom - r.top, parent, nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        m_windows.push_back(window);
        return window;
    }

    static void Pump() { PlatformPumpMessagesUntilIdle(2000); }

    // The windows painted, in order and with repeats, so a comparison checks both the order and
    // the number of paintings.
    static std::vector<HWND> Painted() {
        std::vector<HWND> out;
        for (const Seen& seen : g_seen)
            if (seen.message == WM_PAINT) out.push_back(seen.window);
        return out;
    }

    std::vector<HWND> m_windows;
};

TEST_F(WindowPaintTest, OnePaintForManyInvalidationsAfterPostedMessagesAndBeforeTimers) {
    HWND window = Make(WS_VISIBLE, nullptr, {0, 0, 100, 80});
    Pump();
    ASSERT_EQ(Painted().size(), 1u);  // shown: painted once, erased
    g_seen.clear();

    // The two areas don't touch; the one WM_PAINT is to carry their bounding rectangle, {0, 0, 40,
    // 50}.
    RECT first{0, 0, 10, 10}, second{20, 30, 40, 50};
    InvalidateRect(window, &first, FALSE);
    InvalidateRect(window, &second, FALSE);
    // Posted after the invalidations and still expected first, because WM_PAINT is handed out when
    // no posted message is left.
    PostMessageW(window, WM_APP, 0, 0);
    SetTimer(window, 7, 10, nullptr);
    // Outlasts the 10 ms timer, so message, paint and timer are all due before the first
    // PeekMessageW; otherwise the order seen would prove nothing about priority.
    Sleep(30);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
        // Stops at the first tick, as the timer would go on firing and add entries.
        if (message.message == WM_TIMER) break;
    }
    KillTimer(window, 7);
    // Exactly three entries: the two invalidations share one WM_PAINT.
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_APP));
    EXPECT_EQ(g_seen[1].message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(g_seen[2].message, static_cast<UINT>(WM_TIMER));
    EXPECT_TRUE(Same(g_seen[1].paint, RECT{0, 0, 40, 50})) << Text(g_seen[1].paint);
    EXPECT_FALSE(g_seen[1].erase);  // nothing asked to erase: no WM_ERASEBKGND
}

TEST_F(WindowPaintTest, ParentsPaintFirstHiddenWindowsNeverAndOnlyAskedForAreasAreErased) {
    HWND parent = Make(WS_VISIBLE, nullptr, {0, 0, 200, 100});
    HWND child = Make(WS_CHILD | WS_VISIBLE, parent, {10, 10, 60, 30});
    HWND hidden = Make(WS_CHILD, parent, {70, 10, 90, 30});
    Pump();
    EXPECT_EQ(Painted(), (std::vector<HWND>{parent, child}));
    g_seen.clear();

    // The child is invalidated before its parent, so the parent's coming first below isn't just
    // the order of the calls.
    InvalidateRect(child, nullptr, TRUE);
    RECT corner{100, 50, 150, 90};
    InvalidateRect(parent, &corner, FALSE);
    // A window that isn't shown collects no update area, so there is nothing to paint later.
    InvalidateRect(hidden, nullptr, TRUE);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(hidden, &update, FALSE));
    Pump();
    EXPECT_EQ(Painted(), (std::vector<HWND>{parent, child}));
    std::vector<HWND> erased;
    for (const Seen& seen : g_seen)
        if (seen.message == WM_ERASEBKGND) erased.push_back(seen.window);
    // The parent's corner was invalidated with FALSE, so it was painted without a WM_ERASEBKGND.
    EXPECT_EQ(erased, std::vector<HWND>{child});

    // A background left unerased shows in fErase.
    g_seen.clear();
    g_keepBackground = true;
    InvalidateRect(child, nullptr, TRUE);
    Pump();
    ASSERT_EQ(Painted(), std::vector<HWND>{child});
    // The last entry is the WM_PAINT, since PaintProc notes it after the erase message that
    // BeginPaint sends.
    EXPECT_TRUE(g_seen.back().erase);
}

TEST_F(WindowPaintTest, UpdateWindowPaintsAtOnceAndSetRedrawHoldsPainting) {
    // WS_CLIPCHILDREN matters for the next step: without it, invalidating the parent would also
    // mark the child beneath the area.
    HWND parent = Make(WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 200, 100});
    HWND child = Make(WS_CHILD | WS_VISIBLE, parent, {10, 10, 60, 30});
    Pump();
    g_seen.clear();

    InvalidateRect(parent, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT straight to the window procedure, so there is no pump between
    // the call and the check.
    EXPECT_TRUE(UpdateWindow(parent));
    EXPECT_EQ(Painted(), std::vector<HWND>{parent});  // WS_CLIPCHILDREN: the child was left alone
    RECT painted{};
    EXPECT_FALSE(GetUpdateRect(parent, &painted, FALSE));
    // With an empty update area UpdateWindow still succeeds but sends nothing, so the count stays
    // at one.
    EXPECT_TRUE(UpdateWindow(parent));
    EXPECT_EQ(Painted().size(), 1u);

    g_seen.clear();
    // Sent to the parent alone, yet the child's painting is held as well.
    SendMessageW(parent, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(parent, nullptr, FALSE);
    InvalidateRect(child, nullptr, FALSE);
    Pump();
    EXPECT_TRUE(Painted().empty());
    // What was invalidated while drawing was off isn't lost: both windows paint once it is on
    // again.
    SendMessageW(parent, WM_SETREDRAW, TRUE, 0);
    Pump();
    EXPECT_EQ(Painted(), (std::vector<HWND>{parent, child}));

    g_seen.clear();
    // RDW_ALLCHILDREN reaches the child in spite of WS_CLIPCHILDREN, and RDW_UPDATENOW paints both
    // before the call returns.
    EXPECT_TRUE(RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW));
    EXPECT_EQ(Painted(), (std::vector<HWND>{parent, child}));
    // Two windows with one erase and one paint each.
    EXPECT_EQ(g_seen.size(), 4u);  // each erased first
    // The value 1 stands where a region handle would go; the call is expected to refuse it.
    EXPECT_FALSE(RedrawWindow(parent, nullptr, reinterpret_cast<HRGN>(1), RDW_INVALIDATE));

    // Validating a band shrinks the update rectangle; a hole leaves it whole.
    InvalidateRect(parent, nullptr, FALSE);
    // Starting from {0, 0, 200, 100}, the band takes the top 40 rows and leaves {0, 40, 200, 100}.
    // The hole lies inside that rectangle and touches no edge, so the bounding rectangle doesn't
    // change.
    RECT band{0, 0, 200, 40}, hole{50, 50, 60, 60}, update{};
    ValidateRect(parent, &band);
    ValidateRect(parent, &hole);
    EXPECT_TRUE(GetUpdateRect(parent, &update, FALSE));
    EXPECT_TRUE(Same(update, RECT{0, 40, 200, 100})) << Text(update);
    ValidateRect(parent, nullptr);
    EXPECT_FALSE(GetUpdateRect(parent, &update, FALSE));
}

TEST_F(WindowPaintTest, WindowChangesInvalidateAsWindowsDoes) {
    // childAll is in the child's own coordinates and wasChild, the same 50 x 20 area, in the
    // parent's. Each expected rectangle is in the coordinates of the window it belongs to.
    const RECT none{0, 0, 0, 0}, childAll{0, 0, 50, 20}, wasChild{10, 10, 60, 30};
    struct Case {
        const char* change;
        bool childShown;
        std::function<void(HWND parent, HWND child)> act;
        RECT parentUpdate;
        RECT childUpdate;
    };
    // A moved or resized child uncovers its old place in the parent and is itself redrawn whole.
    // Widening the parent from 200 to 250 marks just the new strip, and moving it marks nothing,
    // since its picture moves along.
    const Case cases[] = {
        {"show a hidden child", false, [](HWND, HWND child) { ShowWindow(child, SW_SHOW); }, none, childAll},
        {"hide the child", true, [](HWND, HWND child) { ShowWindow(child, SW_HIDE); }, wasChild, none},
        {"destroy the child", true, [](HWND, HWND child) { DestroyWindow(child); }, wasChild, none},
        {"move the child", true, [](HWND, HWND child) { MoveWindow(child, 20, 25, 50, 20, TRUE); }, wasChild,
         childAll},
        {"size the child", true, [](HWND, HWND child) { MoveWindow(child, 10, 10, 30, 20, TRUE); }, wasChild,
         RECT{0, 0, 30, 20}},
        {"move the child without redrawing", true,
         [](HWND, HWND child) { SetWindowPos(child, nullptr, 20, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW); },
         none, none},
        {"widen the top-level window", true,
         [](HWND parent, HWND) { SetWindowPos(parent, nullptr, 0, 0, 250, 100, SWP_NOMOVE | SWP_NOZORDER); },
         RECT{200, 0, 250, 100}, none},
        {"move the top-level window", true, [](HWND parent, HWND) { MoveWindow(parent, 30, 40, 200, 100, TRUE); },
         none, none},
        {"disable the static", true, [](HWND, HWND child) { EnableWindow(child, FALSE); }, none, childAll},
        {"retitle the static", true, [](HWND, HWND child) { SetWindowTextW(child, u"New"); }, none, childAll},
        {"retitle the top-level window", true, [](HWND parent, HWND) { SetWindowTextW(parent, u"New"); }, none,
         none},
        {"disable the top-level window", true, [](HWND parent, HWND) { EnableWindow(parent, FALSE); }, none, none},
    };
    for (const Case& c : cases) {
        HWND parent = Make(WS_VISIBLE, nullptr, {0, 0, 200, 100});
        // A "Static" rather than the plain class, because disabling or retitling this control
        // changes what it shows and so has to invalidate it.
        HWND child = Make(WS_CHILD | (c.childShown ? WS_VISIBLE : 0), parent, wasChild, "Static");
        Pump();
        c.act(parent, child);
        // Zeroed first because one case destroys the child: the query about a window that is gone
        // then leaves the empty rectangle the case expects.
        RECT parentUpdate{}, childUpdate{};
        GetUpdateRect(parent, &parentUpdate, FALSE);
        GetUpdateRect(child, &childUpdate, FALSE);
        EXPECT_TRUE(Same(parentUpdate, c.parentUpdate)) << c.change << ": parent " << Text(parentUpdate);
        EXPECT_TRUE(Same(childUpdate, c.childUpdate)) << c.change << ": child " << Text(childUpdate);
        // Each case gets fresh windows, so no update area carries over to the next; the child goes
        // with its parent.
        DestroyWindow(parent);
    }
}

TEST_F(WindowPaintTest, AChildDrawsOnlyInsideItselfAndItsAncestors) {
    HWND parent = Make(WS_VISIBLE, nullptr, {0, 0, 200, 100});
    HWND left = Make(WS_CHILD | WS_VISIBLE, parent, {10, 10, 50, 30});
    HWND right = Make(WS_CHILD | WS_VISIBLE, parent, {60, 10, 100, 30});
    // Placed in left's coordinates: columns 40 to 69 of the parent. Left ends at column 50, so
    // only 40 to 49 can show.
    HWND inner = Make(WS_CHILD | WS_VISIBLE, left, {30, 0, 60, 20});  // reaches beyond its parent
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    // Far larger than any of the windows, so just the clipping decides which pixels are painted.
    RECT huge{-100, -100, 500, 500};
    g_painters[left] = [&](HDC dc) { FillRect(dc, &huge, red); };
    g_painters[inner] = [&](HDC dc) { FillRect(dc, &huge, blue); };
    Pump();

    HDC dc = GetDC(parent);
    // Read through the parent's context, where left covers columns 10 to 49 and rows 10 to 29; the
    // points tried lie just inside and just outside those edges.
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 45, 15), RGB(0, 0, 255));   // the inner child, inside its parent
    EXPECT_EQ(GetPixel(dc, 55, 15), RGB(255, 255, 255));  // beyond its parent
    EXPECT_EQ(GetPixel(dc, 9, 15), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 65, 15), RGB(255, 255, 255));  // the sibling
    EXPECT_EQ(GetPixel(dc, 15, 35), RGB(255, 255, 255));
    ReleaseDC(parent, dc);
    HDC child = GetDC(left);
    EXPECT_EQ(GetPixel(child, 0, 0), RGB(255, 0, 0));
    // Left is 40 pixels wide, so column 45 lies outside its context even though the parent has a
    // pixel there.
    EXPECT_EQ(GetPixel(child, 45, 5), CLR_INVALID);  // outside the child
    EXPECT_EQ(SetPixel(child, -1, 0, RGB(0, 0, 0)), CLR_INVALID);
    RECT clip{};
    EXPECT_EQ(GetClipBox(child, &clip), SIMPLEREGION);
    EXPECT_TRUE(Same(clip, RECT{0, 0, 40, 20})) << Text(clip);
    // Device points are the child's own, whatever its place in the raster.
    POINT points[2] = {{0, 0}, {7, 3}};
    // With the origin at (5, 6), the point (0, 0) becomes (5, 6) and (7, 3) becomes (12, 9). The
    // child's own offset of 10 in the parent must not appear in these numbers.
    SetViewportOrgEx(child, 5, 6, nullptr);
    EXPECT_TRUE(LPtoDP(child, points, 2));
    EXPECT_EQ(points[0].x, 5);
    EXPECT_EQ(points[0].y, 6);
    EXPECT_EQ(points[1].x, 12);
    EXPECT_TRUE(DPtoLP(child, points, 2));
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[1].y, 3);
    SetViewportOrgEx(child, 0, 0, nullptr);
    ReleaseDC(left, child);
    HDC sibling = GetDC(right);
    EXPECT_EQ(GetPixel(sibling, 0, 0), RGB(255, 255, 255));
    // A one-pixel line stays inside the child it is drawn on.
    HGDIOBJ oldPen = SelectObject(sibling, GetStockObject(BLACK_PEN));
    // Row 5 of the child is row 15 of the parent, and the child spans columns 60 to 99, so 59 and
    // 100 have to stay white below.
    MoveToEx(sibling, -100, 5, nullptr);
    LineTo(sibling, 300, 5);
    SelectObject(sibling, oldPen);
    ReleaseDC(right, sibling);
    dc = GetDC(parent);
    EXPECT_EQ(GetPixel(dc, 59, 15), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 60, 15), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 99, 15), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 100, 15), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 45, 15), RGB(0, 0, 255));  // the inner child, untouched
    ReleaseDC(parent, dc);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 768);
    ReleaseDC(nullptr, screen);
    // Deleted after the last painting, since the painters still refer to both brushes.
    DeleteObject(red);
    DeleteObject(blue);
}

// Each drawing on a fresh window of 200 x 100 with a child at (10, 10, 110,
// 60), every pixel of the window's raster read back against the picture the
// case expects: fills and figures reach the edges of their window, its
// clip and the raster, and nothing beyond them.
TEST_F(WindowPaintTest, FillsAndFiguresPaintEveryPixelInsideTheirWindowAndClipAndNoneOutside) {
    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0), black = RGB(0, 0, 0);
    const COLORREF blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0);
    HBRUSH redBrush = CreateSolidBrush(red);
    // CreateBitmap takes rows padded to 16 bits, so each 8-pixel row needs a WORD of its own.
    const WORD rows[8] = {0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(bits);
    HPEN thick = CreatePen(PS_SOLID, 5, black);
    // Left and top belong to the rectangle, right and bottom don't, as with the rectangles GDI
    // fills.
    auto within = [](int x, int y, RECT r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    struct Case {
        const char* what;
        bool onChild;
        std::function<void(HDC)> draw;
        // Given in the parent's coordinates while draw works in those of the chosen window, so a
        // shape drawn on the child is expected 10 further right and down.
        std::function<COLORREF(int, int)> expected;  // the parent's pixel
    };
    const Case cases[] = {
        {"a reversed rectangle", true,
         [&](HDC dc) {
             // Right is less than left and bottom less than top. Put in order this is {20, 5, 90,
             // 40} on the child, or {30, 15, 100, 50} on the parent.
             RECT r{90, 40, 20, 5};
             FillRect(dc, &r, redBrush);
         },
         [&](int x, int y) { return within(x, y, {30, 15, 100, 50}) ? red : white; }},
        {"a rectangle beyond the child, cut to a clip", true,
         [&](HDC dc) {
             // The clip is in the child's coordinates: {5, 5, 15, 15} is {15, 15, 25, 25} on the
             // parent, and the oversized fill must stop there.
             IntersectClipRect(dc, 5, 5, 15, 15);
             RECT r{-100, -100, 500, 500};
             FillRect(dc, &r, redBrush);
         },
         [&](int x, int y) { return within(x, y, {15, 15, 25, 25}) ? red : white; }},
        {"an empty rectangle", true,
         [&](HDC dc) {
             // Left equals right, so the rectangle has no width and nothing may be painted.
             RECT r{20, 20, 20, 40};
             FillRect(dc, &r, redBrush);
         },
         [&](int, int) { return white; }},
        {"a pattern brush, its bits from the raster's corner", true,
         [&](HDC dc) {
             // A monochrome pattern takes the text colour for its 0 bits and the background colour
             // for its 1 bits: blue and yellow here.
             SetTextColor(dc, blue);
             SetBkColor(dc, yellow);
             RECT r{-10, -10, 20, 6};
             FillRect(dc, &r, pattern);
         },
         [&](int x, int y) {
             if (!within(x, y, {10, 10, 30, 16})) return white;
             // Indexed by the parent's coordinates, not the child's. At the child's corner (10,
             // 10) this tests rows[2] & 0x20, which is 0x55 & 0x20 = 0, so blue; counting from the
             // child's corner would test 0xAA & 0x80 and give yellow.
             return (rows[y & 7] & (0x80 >> (x & 7))) ? yellow : blue;
         }},
        {"a polygon over the raster's corner", false,
         [&](HDC dc) {
             // Without a pen the figure has no outline, so its edge is that of the fill alone:
             // column and row 30 stay white.
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, redBrush);
             const POINT corners[4] = {{-50, -50}, {30, -50}, {30, 30}, {-50, 30}};
             Polygon(dc, corners, 4);
         },
         [&](int x, int y) { return x < 30 && y < 30 ? red : white; }},
        {"a polygon over the whole child", true,
         [&](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, redBrush);
             // The corners lie outside the child on every side, so the child's own edges are what
             // cuts the fill.
             const POINT corners[4] = {{-20, -20}, {200, -20}, {200, 200}, {-20, 200}};
             Polygon(dc, corners, 4);
         },
         [&](int x, int y) { return within(x, y, {10, 10, 110, 60}) ? red : white; }},
        {"a thick line off the raster's bottom and right", false,
         [&](HDC dc) {
             SelectObject(dc, thick);
             // A pen 5 wide centred on row 97 covers rows 95 to 99, the last of the raster; the
             // end at 260 lies beyond its 200 columns.
             MoveToEx(dc, 150, 97, nullptr);
             LineTo(dc, 260, 97);
             SelectObject(dc, GetStockObject(BLACK_PEN));
         },
         [&](int x, int y) { return x >= 150 && y >= 95 ? black : white; }},
        {"a one-pixel diagonal across the raster", false,
         [&](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_PEN));
             // Both ends lie outside the raster, so cutting the line off must not shift it from
             // the diagonal.
             MoveToEx(dc, -20, -20, nullptr);
             LineTo(dc, 250, 250);
         },
         [&](int x, int y) { return x == y ? black : white; }},
    };
    for (const Case& c : cases) {
        HWND parent = Make(WS_VISIBLE, nullptr, {0, 0, 200, 100});
        HWND child = Make(WS_CHILD | WS_VISIBLE, parent, {10, 10, 110, 60});
        Pump();
        HDC dc = GetDC(c.onChild ? child : parent);
        // Restoring takes the brushes and pens out of the context and lifts the clip. An object
        // still selected into a context couldn't be deleted at the end.
        const int saved = SaveDC(dc);
        c.draw(dc);
        RestoreDC(dc, saved);
        ReleaseDC(c.onChild ? child : parent, dc);
        HDC whole = GetDC(parent);
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const COLORREF seen = GetPixel(whole, x, y), wanted = c.expected(x, y);
                // wrong++ runs just for a mismatch, so all of them are counted but only the first
                // is described, instead of up to 20000 messages.
                if (seen != wanted && wrong++ == 0)
                    ADD_FAILURE() << c.what << ": the first wrong pixel (" << x << "," << y << ") is " << std::hex
                                  << seen << ", not " << wanted;
            }
        EXPECT_EQ(wrong, 0) << c.what;
        ReleaseDC(parent, whole);
        DestroyWindow(parent);
    }
    // The deletions are checked because a failure would mean a context still holds the object.
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(redBrush), static_cast<HGDIOBJ>(pattern),
                           static_cast<HGDIOBJ>(bits), static_cast<HGDIOBJ>(thick)})
        EXPECT_TRUE(DeleteObject(object));
}

TEST_F(WindowPaintTest, MirroredDialogPlacesChildrenFromTheRightAndTextStillReadsLeftToRight) {
    TemplateWriter writer;
    std::vector<Item> items = {{WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 5, 25, 10, 100, 0x0082, nullptr, "Lp"}};
    // 150 x 30 dialog units come out 300 pixels wide, two pixels to a unit, which puts the label
    // 10 from the starting edge and makes it 50 wide.
    std::vector<WORD> words = writer.Build(false, WS_POPUP | WS_VISIBLE | DS_ABSALIGN, 150, 30, "Mirrored", items,
                                           10, 10, WS_EX_LAYOUTRTL);
    HWND dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    m_windows.push_back(dialog);
    HWND label = GetDlgItem(dialog, 100);
    RECT dialogRect{}, labelRect{};
    GetWindowRect(dialog, &dialogRect);
    GetWindowRect(label, &labelRect);
    // The starting edge of a mirrored dialog is the right one: 300 - 10 - 50 = 240 from the left
    // on the screen.
    EXPECT_EQ(labelRect.left - dialogRect.left, 300 - 10 - 50);
    EXPECT_EQ(labelRect.right - labelRect.left, 50);
    POINT origin{0, 0};
    MapWindowPoints(label, dialog, &origin, 1);
    EXPECT_EQ(origin.x, 10);  // the label's client origin, at its right edge
    HDC dc = GetDC(label);
    EXPECT_EQ(GetLayout(dc), LAYOUT_RTL);
    ReleaseDC(label, dc);
    // Paints the dialog before it is captured.
    Pump();

    kqtest::TempFolder folder;
    const std::string path = folder.Path() + "/mirrored.png";
    std::u16string wide(path.begin(), path.end());
    ASSERT_TRUE(PlatformCaptureWindow(dialog, wide.c_str()));
    Picture picture = Read(path);
    ASSERT_EQ(picture.width, 300);
    // The label's place in the picture: columns 240 to 289, rows 10 to 29. Without a caption, rows
    // match those of the dialog.
    Mask shown = MaskOf([&](int x, int y) { return picture.At(x, y); }, RECT{240, 10, 290, 30}, RGB(0, 0, 0));
    ASSERT_FALSE(shown.bits.empty());
    // 265 is the middle of the label, so the left-aligned text has to lie wholly in its right
    // half.
    EXPECT_GT(shown.box.left, 265);  // begun at the right edge

    // "Lp" in that order, the L not turned: its stem is the leftmost column,
    // the descender of the p in the right half.
    const int width = shown.box.right - shown.box.left, height = shown.box.bottom - shown.box.top;
    auto bit = [&](int x, int y) { return shown.bits[static_cast<size_t>(y) * width + x]; };
    // Counts the marked pixels in the leftmost column. The upright of the L fills most of it;
    // reversed letters or order would put other strokes there.
    int stem = 0;
    for (int y = 0; y < height; ++y) stem += bit(0, y);
    EXPECT_GT(stem, height / 2);
    // The last row of the box belongs to the descender of the p, so its left half must be empty.
    for (int x = 0; x < width / 2; ++x) EXPECT_FALSE(bit(x, height - 1)) << x;

    // The same text on an unmirrored context is as wide.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(50, 20, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, 50, 20};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Uses the label's font so that the widths can be compared; if the label reports none, the
    // context keeps its own.
    if (HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0))) SelectObject(memory, font);
    std::u16string text = u"Lp";
    DrawTextW(memory, text.data(), 2, &all, DT_LEFT | DT_WORDBREAK);
    Mask plain = MaskOf([&](int x, int y) { return GetPixel(memory, x, y); }, all, RGB(0, 0, 0));
    // One pixel of difference is allowed; mirroring must not stretch or squeeze the text.
    EXPECT_NEAR(plain.box.right - plain.box.left, width, 1);
    // The bitmap has to leave the context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(WindowPaintTest, MirroredContextsMirrorFillsPixelsAndPicturesUnlessPreserved) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(20, 5, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 20, 5};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // SetLayout returns the layout it replaces, which is 0 for a new context.
    EXPECT_EQ(SetLayout(dc, LAYOUT_RTL), 0u);
    EXPECT_EQ(GetLayout(dc), LAYOUT_RTL);
    // In a mirrored context 20 wide, pixel x lands on 19 - x, so columns 0 to 4 become 19 to 15.
    RECT five{0, 0, 5, 1};
    FillRect(dc, &five, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 0, 4, nullptr);
    LineTo(dc, 5, 4);  // five pixels, its end left out
    SelectObject(dc, oldPen);
    SetPixel(dc, 0, 1, RGB(255, 0, 0));
    // Bitmap pixels of 32 bits keep red in the high byte of the three, the reverse of a COLORREF,
    // so they can't be written with RGB.
    const uint32_t pair[2] = {0x00FF0000, 0x000000FF};  // red, blue
    HBITMAP picture = CreateBitmap(2, 1, 1, 32, pair);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = SelectObject(source, picture);
    // Columns 0 and 1 land on 19 and 18, and the picture is turned with them: red at 19, blue at
    // 18.
    BitBlt(dc, 0, 2, 2, 1, source, 0, 0, SRCCOPY);
    SetLayout(dc, LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
    // The preserving flag keeps the picture's own order in the same two places: red at 18, blue at
    // 19.
    BitBlt(dc, 0, 3, 2, 1, source, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
    // Back to left-to-right, so the checks that follow name real columns of the bitmap.
    SetLayout(dc, 0);
    EXPECT_EQ(GetPixel(dc, 15, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 14, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 19, 4), RGB(0, 0, 0));  // the line, mirrored like the fill
    EXPECT_EQ(GetPixel(dc, 15, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 14, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 19, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 19, 2), RGB(255, 0, 0));  // turned: the first column at the right
    EXPECT_EQ(GetPixel(dc, 18, 2), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 18, 3), RGB(255, 0, 0));  // preserved
    EXPECT_EQ(GetPixel(dc, 19, 3), RGB(0, 0, 255));
    EXPECT_EQ(SetLayout(nullptr, 0), GDI_ERROR);
    SelectObject(source, oldSource);
    DeleteDC(source);
    DeleteObject(picture);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(WindowPaintTest, CaptureComposesVisibleWindowsUnderACaptionAndRepeatsByteForByte) {
    // 120 x 60 pixels. The popup below starts 50 right and 20 down from this corner, so it covers
    // part of the window.
    HWND window = Make(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, nullptr, {100, 100, 220, 160});
    SetWindowTextW(window, u"Capture me");
    HWND tip = Make(WS_POPUP | WS_VISIBLE, nullptr, {150, 120, 190, 140});
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT square{10, 10, 30, 30}, all{0, 0, 40, 20};
    // Set before the first pump, so the first painting already includes them.
    g_painters[window] = [&](HDC dc) { FillRect(dc, &square, green); };
    g_painters[tip] = [&](HDC dc) { FillRect(dc, &all, blue); };
    Pump();

    kqtest::TempFolder folder;
    const std::string first = folder.Path() + "/first.png", second = folder.Path() + "/second.png";
    std::u16string firstWide(first.begin(), first.end()), secondWide(second.begin(), second.end());
    ASSERT_TRUE(PlatformCaptureWindow(window, firstWide.c_str()));
    // Captured twice without a change in between, to show that the file holds nothing that varies
    // from one run to the next.
    ASSERT_TRUE(PlatformCaptureWindow(window, secondWide.c_str()));
    EXPECT_EQ(Bytes(first), Bytes(second));
    Picture picture = Read(first);
    ASSERT_EQ(picture.width, 120);
    // A strip of 20 rows with the caption is put above the window's 60, so every window row is
    // offset by 20 in the checks.
    ASSERT_EQ(picture.height, 60 + 20);
    EXPECT_EQ(picture.At(0, 0), GetSysColor(COLOR_ACTIVECAPTION));
    Mask title = MaskOf([&](int x, int y) { return picture.At(x, y); }, RECT{0, 0, 120, 20}, RGB(0, 0, 0));
    EXPECT_FALSE(title.bits.empty());
    EXPECT_EQ(picture.At(15, 20 + 15), RGB(0, 160, 0));
    // The popup covers (50, 20) to (90, 40) of the window, so the point (55, 25) falls inside it.
    EXPECT_EQ(picture.At(55, 20 + 25), RGB(0, 0, 255));  // the popup above it
    EXPECT_EQ(picture.At(5, 20 + 5), RGB(255, 255, 255));

    ShowWindow(tip, SW_HIDE);
    ASSERT_TRUE(PlatformCaptureWindow(window, secondWide.c_str()));
    // With the popup hidden, the same point shows the window's white background.
    EXPECT_EQ(Read(second).At(55, 20 + 25), RGB(255, 255, 255));
    EXPECT_FALSE(PlatformCaptureWindow(reinterpret_cast<HWND>(0x4321), secondWide.c_str()));
    DeleteObject(green);
    DeleteObject(blue);
}

TEST_F(WindowPaintTest, EveryDialogLeavesItsScreenshotOnceWhenItSettles) {
    kqtest::TempFolder folder;
    setenv("KQ_SCREENSHOTS", folder.Path().c_str(), 1);
    // The slash can't be part of a folder's name and becomes an underscore: "Paint.Screens_1".
    PlatformSetRunningTestName("Paint.Screens/1");
    const std::filesystem::path shots = std::filesystem::path(folder.Path()) / "Paint.Screens_1";
    std::filesystem::create_directories(shots);
    // Put there to be cleared away: the list of names checked below has no "stale.png".
    std::ofstream(shots / "stale.png") << "left by an earlier run";

    TemplateWriter writer;
    // The caption has characters that don't go into the file's name: "Paper & Quality/Tray" is
    // saved as "Paper Quality_Tray".
    std::vector<WORD> shown = writer.Build(false, WS_POPUP | WS_CAPTION | WS_VISIBLE, 80, 40, "Paper & Quality/Tray",
                                           {{WS_CHILD | WS_VISIBLE, 5, 5, 60, 10, 100, 0x0082, nullptr, "Tray 1"}});
    HWND first = CreateDialogIndirectParamW(nullptr, AsTemplate(shown), nullptr, nullptr, 0);
    ASSERT_NE(first, nullptr);
    Pump();
    Pump();  // settled already: no second picture
    std::vector<WORD> quick = writer.Build(false, WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 30, "Never pumped", {});
    HWND second = CreateDialogIndirectParamW(nullptr, AsTemplate(quick), nullptr, nullptr, 0);
    ASSERT_NE(second, nullptr);
    DestroyWindow(second);  // destroyed before it settled: painted and captured now
    // Without WS_VISIBLE the dialog leaves no picture and takes no number, so the next one is 003.
    std::vector<WORD> unseen = writer.Build(false, WS_POPUP | WS_CAPTION, 60, 30, "Hidden", {});
    HWND third = CreateDialogIndirectParamW(nullptr, AsTemplate(unseen), nullptr, nullptr, 0);
    Pump();
    DestroyWindow(third);
    DestroyWindow(first);
    // The same dialog again: the same bytes.
    HWND again = CreateDialogIndirectParamW(nullptr, AsTemplate(shown), nullptr, nullptr, 0);
    Pump();
    DestroyWindow(again);
    // Taken back because the tests of one process share the environment, and later dialogs would
    // leave pictures too.
    unsetenv("KQ_SCREENSHOTS");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) names.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"001-Paper Quality_Tray.png", "002-Never pumped.png",
                                               "003-Paper Quality_Tray.png"}));
    EXPECT_EQ(Bytes((shots / "001-Paper Quality_Tray.png").string()),
              Bytes((shots / "003-Paper Quality_Tray.png").string()));
    Picture picture = Read((shots / "001-Paper Quality_Tray.png").string());
    EXPECT_EQ(picture.width, 160);
    EXPECT_EQ(picture.height, 80 + 20);
    // Row 90 is row 70 of the dialog, below the label, where just the background shows.
    EXPECT_EQ(picture.At(100, 90), GetSysColor(COLOR_BTNFACE));  // the dialog's background
    // The label at (5, 5), 60 x 10 units, is {10, 10, 130, 30} in pixels, moved down by the 20
    // rows of the caption.
    Mask label = MaskOf([&](int x, int y) { return picture.At(x, y); }, RECT{10, 30, 130, 50}, RGB(0, 0, 0));
    EXPECT_FALSE(label.bits.empty());
}

// Colours the statics with ids 1 to 3 and the dialog itself. FALSE for ids 4 to 6 leaves them
// their standard colours.
INT_PTR StaticColours(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    // Made once and kept, since a brush given as the answer is still needed after the procedure
    // has returned.
    static HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200)), green = CreateSolidBrush(RGB(0, 200, 0));
    if (message == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(green);
    if (message != WM_CTLCOLORSTATIC || GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) > 3) return FALSE;
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
    // Keeps the text's background from being painted over the blue brush around the letters.
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    return reinterpret_cast<INT_PTR>(blue);
}

TEST_F(WindowPaintTest, StaticsPaintAlignedTextInTheColoursTheirParentAnswers) {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Each row is 50 x 10 units, 100 x 20 pixels, so the row at unit y starts at pixel 2y; the
    // areas searched below follow from that.
    std::vector<Item> items = {
        {child | SS_LEFT, 0, 0, 50, 10, 1, 0x0082, nullptr, "ab"},
        {child | SS_CENTER, 0, 10, 50, 10, 2, 0x0082, nullptr, "ab"},
        {child | SS_RIGHT, 0, 20, 50, 10, 3, 0x0082, nullptr, "ab"},
        {child | WS_DISABLED, 0, 30, 50, 10, 4, 0x0082, nullptr, "ab"},
        {child | SS_NOPREFIX, 0, 40, 50, 10, 5, 0x0082, nullptr, "a&&b"},
        {child, 0, 50, 50, 10, 6, 0x0082, nullptr, "a&&b"},
    };
    TemplateWriter writer;
    std::vector<WORD> words = writer.Build(false, WS_POPUP | WS_VISIBLE, 60, 60, "Statics", items);
    HWND dialog = CreateDialogIndirectParamW(nullptr, AsTemplate(words), nullptr, StaticColours, 0);
    ASSERT_NE(dialog, nullptr);
    m_windows.push_back(dialog);
    Pump();

    // The dialog's context shows its children too, so one context serves for reading all six rows.
    HDC dc = GetDC(dialog);
    auto pixel = [&](int x, int y) { return GetPixel(dc, x, y); };
    const COLORREF red = RGB(255, 0, 0), grey = GetSysColor(COLOR_GRAYTEXT), black = RGB(0, 0, 0);
    EXPECT_EQ(GetPixel(dc, 99, 0), RGB(0, 0, 200));   // the parent's brush
    EXPECT_EQ(GetPixel(dc, 110, 0), RGB(0, 200, 0));  // the dialog's own, from WM_CTLCOLORDLG
    Mask left = MaskOf(pixel, RECT{0, 0, 100, 20}, red), centre = MaskOf(pixel, RECT{0, 20, 100, 40}, red),
         right = MaskOf(pixel, RECT{0, 40, 100, 60}, red);
    ASSERT_FALSE(left.bits.empty());
    EXPECT_LT(left.box.left, 3);
    EXPECT_NEAR((centre.box.left + centre.box.right) / 2, 50, 2);
    EXPECT_GT(right.box.right, 97);
    // Mask equality ignores the place, so this checks that alignment moves the same letters
    // without changing them.
    EXPECT_TRUE(left == centre && centre == right);
    EXPECT_FALSE(MaskOf(pixel, RECT{0, 60, 100, 80}, grey).bits.empty());  // disabled
    EXPECT_EQ(GetPixel(dc, 99, 60), GetSysColor(COLOR_BTNFACE));            // standard colours
    // SS_NOPREFIX shows both ampersands, while without it "&&" stands for a single one, so the
    // first text has to be wider.
    Mask literal = MaskOf(pixel, RECT{0, 80, 100, 100}, black), prefixed = MaskOf(pixel, RECT{0, 100, 100, 120}, black);
    EXPECT_GT(literal.box.right - literal.box.left, prefixed.box.right - prefixed.box.left);  // "a&&b" vs "a&b"
    ReleaseDC(dialog, dc);

    // The font is the one every control keeps; the redraw flag repaints.
    HWND label = GetDlgItem(dialog, 1);
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    // WM_SETFONT with FALSE as its last argument stores the font without asking for a repaint.
    EXPECT_FALSE(GetUpdateRect(label, nullptr, FALSE));
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_TRUE(GetUpdateRect(label, nullptr, FALSE));
    Pump();
    EXPECT_FALSE(GetUpdateRect(label, nullptr, FALSE));
}

}  // namespace

}  // namespace window_paint_test
