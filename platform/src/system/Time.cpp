// Tick counts and the performance counter, from the monotonic clock.
#include <time.h>
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace {

// Derives the millisecond tick count and the 100 ns performance counter from the same
// CLOCK_MONOTONIC reading, so both share an origin and setting the system clock does not move
// them.
ULONGLONG MonotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000000000ull + static_cast<ULONGLONG>(now.tv_nsec);
}

}  // namespace

// Keeps the low 32 bits, so the count wraps to 0 after 4294967296 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

ULONGLONG GetTickCount64() { return MonotonicNanoseconds() / 1000000ull; }

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
    if (counter == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    counter->QuadPart = static_cast<LONGLONG>(MonotonicNanoseconds() / 100u);
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Must match the division by 100 in QueryPerformanceCounter.
    frequency->QuadPart = 10000000;
    return TRUE;
}
