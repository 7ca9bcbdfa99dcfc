#pragma once
// The processor's clock, measured with the time-stamp counter against the
// performance counter, or by timing BSF instructions on processors without
// a time-stamp counter.
#include <cstdint>

struct FreqInfo {
    uint32_t cycles;
    uint32_t microseconds;
    uint32_t rawMhz;
    uint32_t normalisedMhz;
};

// The cycles one BSF takes, by processor generation 0 to 11.
extern const uint32_t ProcessorCycles[12];

FreqInfo CpuSpeed();
// The normalised clock of CpuSpeed; 0 when it cannot be measured.
uint32_t GetCpuSpeedMHz();
uint64_t ReadTimeStamp();

// The steps of the measurements, apart for their tables.
FreqInfo MeasureSpeedRdtsc();
FreqInfo MeasureSpeedBsf(uint32_t cycles);
// Whether the time-stamp passes stop after the pass: at least 3 made, and 20
// reached or the last three results (missing ones count 0) agree within 3.
bool RdtscPassesDone(unsigned passes, uint32_t last, uint32_t previous, uint32_t secondPrevious);
// The result of the totals of the time-stamp passes.
FreqInfo RdtscResult(uint64_t totalCycles, uint64_t totalMicroseconds);
