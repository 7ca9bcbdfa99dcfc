#pragma once
// The system clock as a FILETIME and the conversions between FILETIME,
// SYSTEMTIME, DOS date and time and local time. A FILETIME counts 100 ns
// since 1601-01-01; SYSTEMTIME covers the years 1601 to 30827.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

// The current UTC time.
KQPLATFORM_API void GetSystemTimeAsFileTime(LPFILETIME systemTimeAsFileTime);

// The calendar fields of a FILETIME, with the day of the week (0 Sunday).
// ERROR_INVALID_PARAMETER for a time beyond 0x7FFFFFFFFFFFFFFF.
KQPLATFORM_API BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// wDayOfWeek is not read. ERROR_INVALID_PARAMETER for a field out of its
// range (a day the month does not have included).
KQPLATFORM_API BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);

// DOS date: bits 0-4 day, 5-8 month, 9-15 years since 1980. DOS time: bits
// 0-4 seconds / 2, 5-10 minute, 11-15 hour. The result is in the same time
// base as the DOS fields (no zone is applied). ERROR_INVALID_PARAMETER for a
// field out of its range.
KQPLATFORM_API BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, LPFILETIME fileTime);

// UTC to local time with the zone's offset as it is now (daylight saving
// time included when it is in force now), whatever the date converted.
KQPLATFORM_API BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);

// Bias and the standard and daylight biases in minutes (UTC = local + bias);
// a DaylightDate with month 0 means the zone has no daylight saving time.
// Dates with year 0 name the wDay-th (5 = last) wDayOfWeek of the month.
struct TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
};
typedef TIME_ZONE_INFORMATION* LPTIME_ZONE_INFORMATION;
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu
#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u
// The process's zone: the one a test set, else the C library's zone as it
// is now (its offset as the bias, its names, no daylight rules).
KQPLATFORM_API DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION timeZone);
// UTC to local time by the zone's rules (null: the process's zone).
KQPLATFORM_API BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* timeZone,
                                                    const SYSTEMTIME* universalTime, LPSYSTEMTIME localTime);
// ---- Tests ----------------------------------------------------------------------------
// A fixed zone for the process; null goes back to the C library's zone.
KQPLATFORM_API void PlatformSetTimeZoneInformation(const TIME_ZONE_INFORMATION* timeZone);
// Local calendar time to UTC with the offset in force at that date. Only the
// current zone is offered: timeZone must be null (ERROR_NOT_SUPPORTED
// otherwise). A local time that a daylight-saving change skips or repeats
// is resolved as the C library resolves it.
KQPLATFORM_API BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* timeZone,
                                                    const SYSTEMTIME* localTime, LPSYSTEMTIME universalTime);

// ---- The process clock ----------------------------------------------------------------
// Milliseconds of wall time since the process started, PROCESS_CLOCKS_PER_SEC
// a second, as the Windows C run time's clock() counts (glibc's clock()
// counts processor time and is not this). Steady: it ignores changes of the
// system time.
#define PROCESS_CLOCKS_PER_SEC 1000
KQPLATFORM_API LONG ProcessClock();
// Sleeps until the process clock has moved on by milliseconds: at a test
// rate the wall time is that much shorter; a stopped clock is waited on
// until it is advanced.
KQPLATFORM_API void ProcessClockSleep(LONG milliseconds);
// Tests: from now on the process clock runs factor times as fast as wall
// time (1 is real time, 0 stops it). Readings never go back.
KQPLATFORM_API void PlatformSetProcessClockRate(unsigned factor);
// Tests: moves the process clock on by milliseconds.
KQPLATFORM_API void PlatformAdvanceProcessClock(LONG milliseconds);
