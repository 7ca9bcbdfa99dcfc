// The system clock as a FILETIME and the calendar, DOS and zone conversions,
// on a proleptic Gregorian day count (no C library calendar limits) and the
// C library's zone rules.
#include <cerrno>
#include <ctime>
#include "platform/system/WinError.h"
#include "platform/system/WinTime.h"

namespace {

// Converts between FILETIME tick counts (100 ns units since 1601), calendar fields, packed DOS
// dates and local time. Ticks and SetTicks join and split the two 32-bit halves, while
// DaysFromCivil and CivilFromDays carry dates to and from a day number counted from 1970, with
// kDaysFrom1601To1970 bridging the two epochs. SystemTimeToFileTime validates its fields, and the
// DOS conversion leans on that check. Failures pass through Fail, which sets the last error.
constexpr LONGLONG kTicksPerSecond = 10000000;
constexpr LONGLONG kTicksPerDay = 86400 * kTicksPerSecond;
constexpr LONGLONG kDaysFrom1601To1970 = 134774;
// The largest signed 64-bit value; refusing larger counts keeps the casts to LONGLONG in
// FileTimeToSystemTime non-negative.
constexpr ULONGLONG kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;

ULONGLONG Ticks(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void SetTicks(ULONGLONG ticks, FILETIME& time) {
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Days since 1970-01-01 of a Gregorian date (month 1-12).
LONGLONG DaysFromCivil(LONGLONG year, unsigned month, unsigned day) {
    // Years run from March here, so the leap day comes last: 2000-02-29 is day 365 of year 1999.
    year -= month <= 2;
    const LONGLONG era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // (153 * m + 2) / 5 is the number of days before month m, counted from March as 0: 0, 31, 61,
    // 92.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years or 146097 days. For 1970-01-01 the era is 4 and dayOfEra 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<LONGLONG>(dayOfEra) - 719468;
}

void CivilFromDays(LONGLONG days, LONGLONG& year, unsigned& month, unsigned& day) {
    days += 719468;
    // Subtracting 146096 makes the division round down for negative counts instead of towards
    // zero.
    const LONGLONG era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing: the era's last day, 146096, becomes 145999 and
    // gives year 399, not 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of DaysFromCivil: day 31 gives shifted 1, which is April, and then
    // day 1.
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = static_cast<LONGLONG>(yearOfEra) + era * 400 + (month <= 2);
}

// The month indexes the table, so it must be 1 to 12; IsValid tests that before it calls.
unsigned DaysInMonth(unsigned year, unsigned month) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The day of the week is not looked at. The upper year keeps the tick count within signed 64 bits.
bool IsValid(const SYSTEMTIME& time) {
    return time.wYear >= 1601 && time.wYear <= 30827 && time.wMonth >= 1 && time.wMonth <= 12 && time.wDay >= 1 &&
           time.wDay <= DaysInMonth(time.wYear, time.wMonth) && time.wHour < 24 && time.wMinute < 60 &&
           time.wSecond < 60 && time.wMilliseconds < 1000;
}

// Seconds since 1970 of the calendar fields, read as UTC.
LONGLONG SecondsOf(const SYSTEMTIME& time) {
    return DaysFromCivil(time.wYear, time.wMonth, time.wDay) * 86400 + time.wHour * 3600 + time.wMinute * 60 +
           time.wSecond;
}

}  // namespace

void GetSystemTimeAsFileTime(LPFILETIME systemTimeAsFileTime) {
    if (systemTimeAsFileTime == nullptr) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const ULONGLONG ticks = static_cast<ULONGLONG>(now.tv_sec + kDaysFrom1601To1970 * 86400) * kTicksPerSecond +
                            static_cast<ULONGLONG>(now.tv_nsec) / 100;
    SetTicks(ticks, *systemTimeAsFileTime);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
    if (fileTime == nullptr || systemTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const ULONGLONG ticks = Ticks(*fileTime);
    if (ticks > kLargestFileTime) return Fail(ERROR_INVALID_PARAMETER);
    const LONGLONG days = static_cast<LONGLONG>(ticks / kTicksPerDay);
    // Ticks since midnight, from which the time fields are divided out.
    const LONGLONG rest = static_cast<LONGLONG>(ticks % kTicksPerDay);
    LONGLONG year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days - kDaysFrom1601To1970, year, month, day);
    systemTime->wYear = static_cast<WORD>(year);
    systemTime->wMonth = static_cast<WORD>(month);
    systemTime->wDay = static_cast<WORD>(day);
    systemTime->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    systemTime->wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
    systemTime->wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond) % 60);
    systemTime->wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    // A millisecond is 10,000 ticks; what is left below that is dropped, so a round trip can lose
    // up to 9,999 ticks.
    systemTime->wMilliseconds = static_cast<WORD>(rest / 10000 % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
    if (systemTime == nullptr || fileTime == nullptr || !IsValid(*systemTime)) return Fail(ERROR_INVALID_PARAMETER);
    const LONGLONG seconds = SecondsOf(*systemTime) + kDaysFrom1601To1970 * 86400;
    SetTicks(static_cast<ULONGLONG>(seconds) * kTicksPerSecond + systemTime->wMilliseconds * 10000ull, *fileTime);
    return TRUE;
}

// Unpacks 7 bits of year, 4 of month and 5 of day: 0x5821 is 2024-01-01. Time 0xBF7D is 23:59:58,
// as seconds are stored halved. Month 0, day 0 or a stored second of 30 fails in
// SystemTimeToFileTime.
BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, LPFILETIME fileTime) {
    SYSTEMTIME fields{};
    fields.wYear = static_cast<WORD>(1980 + (fatDate >> 9));
    fields.wMonth = static_cast<WORD>((fatDate >> 5) & 0x0F);
    fields.wDay = static_cast<WORD>(fatDate & 0x1F);
    fields.wHour = static_cast<WORD>(fatTime >> 11);
    fields.wMinute = static_cast<WORD>((fatTime >> 5) & 0x3F);
    fields.wSecond = static_cast<WORD>((fatTime & 0x1F) * 2);
    return SystemTimeToFileTime(&fields, fileTime);
}

// Applies the zone offset in force now, not the one at the given time, so a summer time converted
// in winter gets the winter offset.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    if (fileTime == nullptr || localFileTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    const LONGLONG shifted = static_cast<LONGLONG>(Ticks(*fileTime)) + local.tm_gmtoff * kTicksPerSecond;
    if (Ticks(*fileTime) > kLargestFileTime || shifted < 0) return Fail(ERROR_INVALID_PARAMETER);
    SetTicks(static_cast<ULONGLONG>(shifted), *localFileTime);
    return TRUE;
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* timeZone, const SYSTEMTIME* localTime,
                                     LPSYSTEMTIME universalTime) {
    // Only a null zone is supported; it means the process's own zone, as mktime applies it.
    if (timeZone != nullptr) return Fail(ERROR_NOT_SUPPORTED);
    if (localTime == nullptr || universalTime == nullptr || !IsValid(*localTime))
        return Fail(ERROR_INVALID_PARAMETER);
    std::tm fields{};
    fields.tm_year = localTime->wYear - 1900;
    fields.tm_mon = localTime->wMonth - 1;
    fields.tm_mday = localTime->wDay;
    fields.tm_hour = localTime->wHour;
    fields.tm_min = localTime->wMinute;
    fields.tm_sec = localTime->wSecond;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    fields.tm_isdst = -1;
    errno = 0;
    const std::time_t seconds = std::mktime(&fields);
    // -1 is also the valid result for the second before 1970, so errno, cleared beforehand, tells
    // a failure apart.
    if (seconds == static_cast<std::time_t>(-1) && errno != 0) return Fail(ERROR_INVALID_PARAMETER);
    const LONGLONG ticks = (static_cast<LONGLONG>(seconds) + kDaysFrom1601To1970 * 86400) * kTicksPerSecond +
                           localTime->wMilliseconds * 10000ll;
    // Negative when a local time at the start of 1601 lies east of UTC and so falls in 1600.
    if (ticks < 0) return Fail(ERROR_INVALID_PARAMETER);
    // The input has been read in full by now, so localTime and universalTime may point to the same
    // structure.
    FILETIME utc;
    SetTicks(static_cast<ULONGLONG>(ticks), utc);
    return FileTimeToSystemTime(&utc, universalTime);
}
