// The process clock: wall time in milliseconds, and its faster test rate.
#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include "platform/system/WinTime.h"

namespace process_clock_test {

namespace {

TEST(ProcessClockTest, CountsWallTimeWhileTheProcessSleeps) {
    const LONG before = ProcessClock();
    const clock_t cpuBefore = clock();
    usleep(300 * 1000);
    const LONG passed = ProcessClock() - before;
    EXPECT_GE(passed, 300);
    EXPECT_LT(passed, 3000);
    // Processor time hardly moved: the process clock is not glibc's clock().
    EXPECT_LT((clock() - cpuBefore) * 1000 / CLOCKS_PER_SEC, 150);
    EXPECT_EQ(PROCESS_CLOCKS_PER_SEC, 1000);
}

TEST(ProcessClockTest, TestRateRunsFasterAndNeverGoesBack) {
    PlatformSetProcessClockRate(1000);
    const LONG fast = ProcessClock();
    usleep(20 * 1000);
    EXPECT_GE(ProcessClock() - fast, 20 * 1000);
    const LONG beforeSlowing = ProcessClock();
    PlatformSetProcessClockRate(1);
    EXPECT_GE(ProcessClock(), beforeSlowing);
    const LONG slow = ProcessClock();
    usleep(20 * 1000);
    EXPECT_LT(ProcessClock() - slow, 2000);
    PlatformSetProcessClockRate(0);
    const LONG stopped = ProcessClock();
    usleep(20 * 1000);
    EXPECT_EQ(ProcessClock(), stopped);
    PlatformAdvanceProcessClock(1234);
    EXPECT_EQ(ProcessClock(), stopped + 1234);
}

}  // namespace

}  // namespace process_clock_test
