#include "registration/channels/Timer.h"

#include "platform/system/WinTime.h"

Timer::Timer() : m_start(ProcessClock()) {}

// The difference is taken in 64 bits so a long run cannot overflow.
long long Timer::Elapsed() const { return static_cast<long long>(ProcessClock()) - m_start; }

LONG Timer::ElapsedSeconds() const { return static_cast<LONG>(Elapsed() / 1000); }

LONG Timer::ElapsedMinutes() const { return static_cast<LONG>(Elapsed() / 60000); }

LONG Timer::ElapsedHundredths() const { return static_cast<LONG>(Elapsed() * 100 / 1000); }

LONG Timer::Restart() {
    m_start = ProcessClock();
    return m_start;
}
