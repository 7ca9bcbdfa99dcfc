// The system clock as a FILETIME and the calendar, DOS and zone conversions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/system/WinError.h"
#include "platform/system/WinTime.h"

namespace time_conversion_test {

namespace {

// Converts times between FILETIME ticks, calendar fields, DOS words and local time, and compares
// each result with tabled values. FromTicks and TicksOf move between a plain 64-bit count and the
// two halves of a FILETIME, while Fields and ExpectFields build and compare calendar times. Ticks
// are 100 ns long and count from 1601, so Unix times are scaled by kTicksPerSecond and shifted by
// kUnixEpoch. The zone tests change the process's TZ setting, so UseZone must come before the
// conversion that depends on it.
constexpr ULONGLONG kTicksPerSecond = 10000000ull;
// Ticks from 1601 to 1970: 134774 days of 86400 seconds are 11644473600 seconds, times 10000000.
constexpr ULONGLONG kUnixEpoch = 116444736000000000ull;

// The first cast keeps the low 32 bits and the shift brings down the high ones.
FILETIME FromTicks(ULONGLONG ticks) { return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}; }
// The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
ULONGLONG TicksOf(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
// Checks nothing, so the tests can build impossible dates with it. The day of the week stays 0.
SYSTEMTIME Fields(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = ms;
    return time;
}
// Leaves out wDayOfWeek, which Fields does not fill in. A test that cares about it compares it
// separately.
void ExpectFields(const SYSTEMTIME& got, const SYSTEMTIME& want) {
    EXPECT_EQ(got.wYear, want.wYear);
    EXPECT_EQ(got.wMonth, want.wMonth);
    EXPECT_EQ(got.wDay, want.wDay);
    EXPECT_EQ(got.wHour, want.wHour);
    EXPECT_EQ(got.wMinute, want.wMinute);
    EXPECT_EQ(got.wSecond, want.wSecond);
    EXPECT_EQ(got.wMilliseconds, want.wMilliseconds);
}

// The C library picks up a changed TZ through tzset. In this notation a positive offset lies west
// of UTC, so "EST5" is UTC-5 and "XYZ-3" is UTC+3.
void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

TEST(TimeConversionTest, FileTimeAndSystemTimeConvertBothWays) {
    struct Case {
        const char* label;
        ULONGLONG ticks;
        SYSTEMTIME fields;
        WORD dayOfWeek;
    } cases[] = {
        {"first instant", 0, Fields(1601, 1, 1, 0, 0, 0), 1},
        {"unix epoch", kUnixEpoch, Fields(1970, 1, 1, 0, 0, 0), 4},
        {"leap day", kUnixEpoch + (951827696ull * kTicksPerSecond) + 7890000, Fields(2000, 2, 29, 12, 34, 56, 789), 2},
        {"product stamp", kUnixEpoch + 1735732800ull * kTicksPerSecond, Fields(2025, 1, 1, 12, 0, 0), 3},
        {"last day of SYSTEMTIME", 0x7FFF35F4F06C58F0ull, Fields(30827, 12, 31, 23, 59, 59, 999), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FILETIME in = FromTicks(c.ticks);
        SYSTEMTIME out{};
        ASSERT_TRUE(FileTimeToSystemTime(&in, &out));
        ExpectFields(out, c.fields);
        EXPECT_EQ(out.wDayOfWeek, c.dayOfWeek);
        FILETIME back{};
        // The fields passed in carry weekday 0 whatever the date, so this also shows that the
        // weekday is ignored. The ticks are whole milliseconds, the finest a SYSTEMTIME holds, so
        // they come back exactly.
        ASSERT_TRUE(SystemTimeToFileTime(&c.fields, &back));
        EXPECT_EQ(TicksOf(back), c.ticks);
    }
}

TEST(TimeConversionTest, RefusesValuesOutOfRange) {
    // The smallest count with the top bit set, which would be negative as a signed 64-bit number.
    const FILETIME tooLate = FromTicks(0x8000000000000000ull);
    SYSTEMTIME out{};
    SetLastError(NO_ERROR);
    EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // Each entry breaks one limit, such as 29 February in a common year or hour 24. The last is a
    // real date, but one day before FILETIME begins.
    const SYSTEMTIME bad[] = {Fields(2023, 2, 29, 0, 0, 0),      Fields(2024, 13, 1, 0, 0, 0),
                              Fields(2024, 4, 31, 0, 0, 0),      Fields(2024, 1, 1, 24, 0, 0),
                              Fields(2024, 1, 1, 0, 60, 0),      Fields(2024, 1, 1, 0, 0, 60),
                              Fields(2024, 1, 1, 0, 0, 0, 1000), Fields(1600, 12, 31, 0, 0, 0)};
    for (const SYSTEMTIME& fields : bad) {
        FILETIME time{};
        // Clears the error left by the entry before, which would otherwise satisfy the check
        // below.
        SetLastError(NO_ERROR);
        EXPECT_FALSE(SystemTimeToFileTime(&fields, &time))
            << fields.wYear << "-" << fields.wMonth << "-" << fields.wDay;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST(TimeConversionTest, DosDateAndTimeGiveTheirCalendarFields) {
    // The date word holds the day in bits 0-4, the month in 5-8 and the years since 1980 above.
    // 0x5A21 gives 45, 1 and 1, so 1 January 2025. The time word holds half the seconds in bits
    // 0-4, the minute in 5-10 and the hour above: 0x59BA gives 11, 13 and 26, so 11:13:52.
    struct Case {
        WORD date, time;
        bool valid;
        SYSTEMTIME fields;
    } cases[] = {
        {0x5A21, 0x6000, true, Fields(2025, 1, 1, 12, 0, 0)},
        {0x226C, 0x59BA, true, Fields(1997, 3, 12, 11, 13, 52)},
        {0x0021, 0xBF7D, true, Fields(1980, 1, 1, 23, 59, 58)},  // seconds field 29
        {0x0001, 0x0000, false, {}},                             // month 0
        {0x01A1, 0x0000, false, {}},                             // month 13
        {0x0020, 0x0000, false, {}},                             // day 0
        {0x005E, 0x0000, false, {}},                             // 30 February
        {0x0021, 0xC000, false, {}},                             // hour 24
        {0x0021, 0x0780, false, {}},                             // minute 60
        {0x0021, 0x001E, false, {}},                             // second 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.date << " " << c.time);
        FILETIME time{};
        ASSERT_EQ(DosDateTimeToFileTime(c.date, c.time, &time), c.valid ? TRUE : FALSE);
        if (!c.valid) continue;
        SYSTEMTIME out{};
        ASSERT_TRUE(FileTimeToSystemTime(&time, &out));
        ExpectFields(out, c.fields);
    }
}

TEST(TimeConversionTest, LocalTimeFollowsTheZone) {
    // Eastern time: UTC-5 in winter, UTC-4 in summer.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    struct Case {
        SYSTEMTIME local, utc;
    } cases[] = {
        {Fields(2025, 1, 15, 12, 0, 0, 250), Fields(2025, 1, 15, 17, 0, 0, 250)},
        {Fields(2025, 7, 15, 12, 0, 0), Fields(2025, 7, 15, 16, 0, 0)},
        {Fields(2024, 12, 31, 22, 30, 0), Fields(2025, 1, 1, 3, 30, 0)},
    };
    // The offset belongs to the date converted, not to today: noon becomes 17:00 in January and
    // 16:00 in July. 22:30 on 31 December plus five hours carries into the next year.
    for (const Case& c : cases) {
        SYSTEMTIME utc{};
        ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &c.local, &utc));
        ExpectFields(utc, c.utc);
    }
    SYSTEMTIME utc{};
    const SYSTEMTIME invalid = Fields(2025, 2, 30, 0, 0, 0);
    EXPECT_FALSE(TzSpecificLocalTimeToSystemTime(nullptr, &invalid, &utc));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Any zone passed explicitly is refused, here a block of zeros. The local time beside it is a
    // valid one, so the zone alone causes the error.
    alignas(8) unsigned char zone[256] = {};
    EXPECT_FALSE(
        TzSpecificLocalTimeToSystemTime(reinterpret_cast<const TIME_ZONE_INFORMATION*>(zone), &cases[0].local, &utc));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

    // A zone without daylight saving time, three hours east of UTC: the
    // offset in force now applies to every date.
    UseZone("XYZ-3");
    // 15 January 2025, 12:00 UTC.
    const FILETIME winter = FromTicks(kUnixEpoch + 1736942400ull * kTicksPerSecond);
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&winter, &local));
    EXPECT_EQ(TicksOf(local), TicksOf(winter) + 3 * 3600 * kTicksPerSecond);
    const FILETIME first = FromTicks(0);
    // Three hours west of UTC would take tick 0 below zero, which an unsigned count cannot
    // express.
    UseZone("XYZ+3");
    EXPECT_FALSE(FileTimeToLocalFileTime(&first, &local));  // before 1601
}

TEST(TimeConversionTest, SystemClockReadsAsUtcFileTime) {
    // The system clock itself, in 100 ns ticks since 1601 (std::time may read
    // a coarse clock that lags it by milliseconds).
    const auto ticksNow = [] {
        using namespace std::chrono;
        return kUnixEpoch + static_cast<ULONGLONG>(duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100);
    };
    // The clock is read on both sides of the call, so the result must lie between the two however
    // slowly the test runs.
    const ULONGLONG before = ticksNow();
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG after = ticksNow();
    EXPECT_GE(TicksOf(now), before);
    EXPECT_LE(TicksOf(now), after);
}

}  // namespace

}  // namespace time_conversion_test
