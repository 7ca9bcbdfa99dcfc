// The progress bar control's range, position and step.
#include <gtest/gtest.h>

#include "platform/WinProgressBar.h"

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
}  // namespace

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
