// The progress bar control's range, position and step, and its painting.
#include <gtest/gtest.h>

#include "platform/PlatformTesting.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinProgressBar.h"
#include "platform/gdi/WinUserDraw.h"

namespace progress_bar_test {

namespace {
class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bar = CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_POPUP, 0, 0, 100, 10, nullptr, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(m_bar, nullptr);
    }
    void TearDown() override { DestroyWindow(m_bar); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(m_bar, message, wParam, lParam);
    }
    HWND m_bar = nullptr;
};

TEST_F(ProgressBarTest, NewBarAndRange) {
    PBRANGE range{-1, -1};
    EXPECT_EQ(Send(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(Send(PBM_GETPOS), 0);

    EXPECT_EQ(Send(PBM_SETPOS, 80), 0);
    EXPECT_EQ(Send(PBM_SETRANGE, 0, MAKELPARAM(10, 50)), MAKELONG(0, 100));
    EXPECT_EQ(Send(PBM_GETPOS), 50);  // kept within the new range
    EXPECT_EQ(Send(PBM_SETRANGE32, 0, 70000), MAKELONG(10, 50));
    EXPECT_EQ(Send(PBM_GETRANGE, FALSE), 70000);
    EXPECT_EQ(Send(PBM_GETRANGE, TRUE), 0);
}

TEST_F(ProgressBarTest, PositionMovesWithinTheRange) {
    Send(PBM_SETRANGE32, 0, 10);
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT previous;
        LRESULT now;
    };
    const Case cases[] = {
        {PBM_DELTAPOS, 4, 0, 4},
        {PBM_DELTAPOS, 9, 4, 10},  // stops at the end
        {PBM_DELTAPOS, static_cast<WPARAM>(-20), 10, 0},
        {PBM_SETPOS, 7, 0, 7},
        {PBM_SETSTEP, 4, 10, 7},  // answers the old step
        {PBM_STEPIT, 0, 7, 1},    // past the end: wraps round
        {PBM_STEPIT, 0, 1, 5},
        {PBM_SETPOS, static_cast<WPARAM>(-3), 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.message, c.wParam), c.previous) << c.message;
        EXPECT_EQ(Send(PBM_GETPOS), c.now) << c.message;
    }
}

TEST(ProgressBarPaintTest, TheBorderFramesTheDoneAndTheRest) {
    HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(parent, nullptr);
    const struct {
        DWORD style;
        int inset;
    } cases[] = {{0, 0}, {WS_BORDER, 1}};
    for (const auto& c : cases) {
        HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 102, 12, parent,
                                   nullptr, nullptr, nullptr);
        ASSERT_NE(bar, nullptr);
        SendMessageW(bar, PBM_SETPOS, 50, 0);
        PlatformPumpMessagesUntilIdle(2000);
        HDC dc = GetDC(bar);
        const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), done = GetSysColor(COLOR_HIGHLIGHT),
                       rest = GetSysColor(COLOR_BTNFACE);
        if (c.inset == 1) {
            for (POINT p : {POINT{0, 0}, POINT{101, 11}, POINT{50, 0}, POINT{0, 6}}) {
                EXPECT_EQ(frame, GetPixel(dc, p.x, p.y)) << c.style << " at " << p.x << "," << p.y;
            }
        }
        EXPECT_EQ(done, GetPixel(dc, c.inset, 6)) << c.style;
        EXPECT_EQ(done, GetPixel(dc, c.inset + 49, 6)) << c.style;
        EXPECT_EQ(rest, GetPixel(dc, c.inset + 51, 6)) << c.style;
        EXPECT_EQ(rest, GetPixel(dc, 101 - c.inset, 6)) << c.style;
        ReleaseDC(bar, dc);
        DestroyWindow(bar);
    }
    DestroyWindow(parent);
}

}  // namespace

}  // namespace progress_bar_test
