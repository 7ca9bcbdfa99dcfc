// The processor clock through the time-stamp counter or timed BSF instructions.
#include "registration/probes/CpuSpeed.h"

#include <initializer_list>

#include "platform/process/WinThread.h"
#include "registration/probes/CpuInfo.h"

const uint32_t ProcessorCycles[12] = {0, 0, 0, 115, 47, 43, 38, 38, 38, 38, 38, 38};

namespace {

uint64_t Counter() { return CpuReaders().readCounter(); }

int64_t Absolute(int64_t value) { return value < 0 ? -value : value; }

// Restores the thread's affinity however the measurement ends.
class PinnedToFirstProcessor {
public:
    PinnedToFirstProcessor() : m_previous(SetThreadAffinityMask(GetCurrentThread(), 1)) {}
    PinnedToFirstProcessor(const PinnedToFirstProcessor&) = delete;
    PinnedToFirstProcessor& operator=(const PinnedToFirstProcessor&) = delete;
    ~PinnedToFirstProcessor() {
        if (m_previous != 0) SetThreadAffinityMask(GetCurrentThread(), m_previous);
    }

private:
    DWORD_PTR m_previous;
};

}  // namespace

uint64_t ReadTimeStamp() { return CpuReaders().readTimeStamp(); }

bool RdtscPassesDone(unsigned passes, uint32_t last, uint32_t previous, uint32_t secondPrevious) {
    if (passes < 3) return false;
    if (passes >= 20) return true;
    const int64_t sum = static_cast<int64_t>(last) + previous + secondPrevious;
    for (uint32_t r : {last, previous, secondPrevious})
        if (Absolute(3 * static_cast<int64_t>(r) - sum) > 3) return false;
    return true;
}

FreqInfo RdtscResult(uint64_t totalCycles, uint64_t totalMicroseconds) {
    FreqInfo info{};
    if (totalMicroseconds == 0) return info;
    uint64_t tenths = totalCycles * 10 / totalMicroseconds;
    const uint64_t hundredths = totalCycles * 100 / totalMicroseconds;
    if (hundredths - tenths * 10 >= 6) ++tenths;
    const uint64_t raw = totalCycles / totalMicroseconds;
    uint64_t normalised = raw;
    if (tenths - raw * 10 >= 6) ++normalised;
    info.cycles = static_cast<uint32_t>(totalCycles);
    info.microseconds = static_cast<uint32_t>(totalMicroseconds);
    info.rawMhz = static_cast<uint32_t>(raw);
    info.normalisedMhz = static_cast<uint32_t>(normalised);
    return info;
}

FreqInfo MeasureSpeedRdtsc() {
    PinnedToFirstProcessor pinned;
    LARGE_INTEGER frequency{};
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart < 10) return FreqInfo{};
    const uint64_t ticks = static_cast<uint64_t>(frequency.QuadPart);
    uint64_t totalCycles = 0, totalMicroseconds = 0;
    uint32_t last = 0, previous = 0, secondPrevious = 0;
    for (unsigned passes = 1;; ++passes) {
        secondPrevious = previous;
        previous = last;
        uint64_t t0 = Counter();
        const int priority = GetThreadPriority(GetCurrentThread());
        const bool raised = priority != THREAD_PRIORITY_ERROR_RETURN;
        if (raised) SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
        uint64_t t1 = t0;
        uint32_t stamp0 = 0, stamp1 = 0;
        while (t1 - t0 < 50) {
            t1 = Counter();
            stamp0 = static_cast<uint32_t>(ReadTimeStamp());
        }
        t0 = t1;
        while (t1 - t0 < 2000) {
            t1 = Counter();
            stamp1 = static_cast<uint32_t>(ReadTimeStamp());
        }
        if (raised) SetThreadPriority(GetCurrentThread(), priority);
        const uint32_t cycles = stamp1 - stamp0;
        uint64_t microseconds = (t1 - t0) * 100000 / (ticks / 10);
        if (microseconds == 0) return FreqInfo{};
        totalCycles += cycles;
        totalMicroseconds += microseconds;
        if (microseconds % ticks > ticks / 2) ++microseconds;
        last = static_cast<uint32_t>(cycles / microseconds);
        if (cycles % microseconds > microseconds / 2) ++last;
        if (RdtscPassesDone(passes, last, previous, secondPrevious)) break;
    }
    return RdtscResult(totalCycles, totalMicroseconds);
}

FreqInfo MeasureSpeedBsf(uint32_t cycles) {
    LARGE_INTEGER frequency{};
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart < 10) return FreqInfo{};
    const uint32_t ticks = static_cast<uint32_t>(frequency.QuadPart);
    uint64_t smallest = ~0ull;
    for (int i = 0; i < 10; ++i) {
        const uint64_t start = Counter();
        CpuReaders().bitScans(4000);
        const uint64_t took = Counter() - start;
        if (took < smallest) smallest = took;
    }
    uint32_t microseconds = static_cast<uint32_t>(smallest) * 100000u / (ticks / 10);
    if (microseconds % ticks > ticks / 2) ++microseconds;
    FreqInfo info{};
    if (microseconds == 0) return info;
    info.cycles = cycles;
    info.microseconds = microseconds;
    info.rawMhz = cycles / microseconds;
    info.normalisedMhz = info.rawMhz + (cycles % microseconds > microseconds / 2 ? 1 : 0);
    return info;
}

FreqInfo CpuSpeed() {
    const uint16_t level = GetCpuLevel();
    const uint32_t features = GetCpuFeatures();
    if (features & 0x10) return MeasureSpeedRdtsc();
    if (level >= 3 && level <= 11) return MeasureSpeedBsf(ProcessorCycles[level] * 4000);
    return FreqInfo{};
}

uint32_t GetCpuSpeedMHz() { return CpuSpeed().normalisedMhz; }
