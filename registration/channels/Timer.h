#pragma once
// Elapsed time on the process clock, for time-outs and dump stamps.
#include "platform/system/WinTypes.h"

class Timer {
public:
    Timer();
    virtual ~Timer() = default;
    virtual LONG ElapsedSeconds() const;
    virtual LONG ElapsedMinutes() const;
    virtual LONG ElapsedHundredths() const;
    // Starts again now; the new start.
    virtual LONG Restart();

private:
    long long Elapsed() const;
    LONG m_start;
};
