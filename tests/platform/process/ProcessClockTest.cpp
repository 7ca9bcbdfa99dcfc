// The process clock: wall time in milliseconds, and its faster test rate.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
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

// A sleep on the process clock lasts until the clock has moved on by the
// time asked, whatever its rate; a stopped clock ends it when advanced.
TEST(ProcessClockTest, ASleepLastsItsTimeOnTheProcessClock) {
    for (unsigned rate : {1000u, 100000u}) {
        PlatformSetProcessClockRate(rate);
        for (LONG asked : {1L, 100L, 2000L}) {
            const LONG before = ProcessClock();
            ProcessClockSleep(asked);
            EXPECT_GE(ProcessClock() - before, asked) << rate << " " << asked;
        }
    }
    PlatformSetProcessClockRate(0);
    const LONG stopped = ProcessClock();
    std::atomic<bool> woken{false};
    std::thread advancer([&woken] {
        while (!woken) {
            PlatformAdvanceProcessClock(100);
            usleep(1000);
        }
    });
    ProcessClockSleep(5000);
    woken = true;
    advancer.join();
    EXPECT_GE(ProcessClock() - stopped, 5000);
    PlatformSetProcessClockRate(1);
}

}  // namespace

}  // namespace process_clock_test
