// The process clock: wall time since the library was loaded at process start,
// optionally sped up for tests.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/system/WinTime.h"

namespace {

using Steady = std::chrono::steady_clock;

struct ProcessClockState {
    std::mutex lock;
    Steady::time_point start = Steady::now();
    // Reading at the last rate change, and when it was taken.
    long long baseMilliseconds = 0;
    Steady::time_point baseTime = start;
    unsigned rate = 1;
};

ProcessClockState& State() {
    static ProcessClockState state;
    return state;
}

// Taken while the library loads, so the clock counts from process start.
[[maybe_unused]] const bool gStarted = (State(), true);

// Microseconds of wall time, so that a sped-up clock moves within a
// millisecond too.
long long ReadLocked(ProcessClockState& state, Steady::time_point now) {
    const auto passed = std::chrono::duration_cast<std::chrono::microseconds>(now - state.baseTime).count();
    return state.baseMilliseconds + passed * static_cast<long long>(state.rate) / 1000;
}

}  // namespace

LONG ProcessClock() {
    ProcessClockState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return static_cast<LONG>(ReadLocked(state, Steady::now()));
}

void PlatformSetProcessClockRate(unsigned factor) {
    ProcessClockState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto now = Steady::now();
    state.baseMilliseconds = ReadLocked(state, now);
    state.baseTime = now;
    state.rate = factor;
}

void ProcessClockSleep(LONG milliseconds) {
    if (milliseconds <= 0) return;
    const long long end = ProcessClock() + static_cast<long long>(milliseconds);
    for (;;) {
        long long now = 0;
        unsigned rate = 0;
        {
            ProcessClockState& state = State();
            std::lock_guard<std::mutex> guard(state.lock);
            now = ReadLocked(state, Steady::now());
            rate = state.rate;
        }
        if (now >= end) return;
        // The rest in wall time at the clock's rate; a stopped clock is
        // looked at again every millisecond.
        const long long micros = rate == 0 ? 1000 : std::max(1LL, (end - now) * 1000 / rate);
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }
}

void PlatformAdvanceProcessClock(LONG milliseconds) {
    ProcessClockState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (milliseconds > 0) state.baseMilliseconds += milliseconds;
}
