#pragma once
// UtcTime: an instant held as broken-down UTC fields, with the time-zone
// offset (minutes east of UTC) in which it was originally given, and the
// thread-safe wrappers around the C runtime's time conversions.
//
// Conversions between the UTC fields and seconds are direct (no local-time
// round trip), and every zone move uses the zone's offset at the instant in
// question, so results stay right across daylight-saving changes.
#include <ctime>
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API UtcTime {
public:
    // The current time, in the current zone.
    UtcTime();
    // The ISO 8601 text; the current time when it cannot be read.
    explicit UtcTime(const CZString& iso8601);
    UtcTime(const UtcTime&) = default;
    UtcTime& operator=(const UtcTime&) = default;

    // Equal fields (the zone offset takes no part).
    bool operator==(const UtcTime& other) const;
    bool operator!=(const UtcTime& other) const { return !(*this == other); }
    bool operator<(const UtcTime& other) const { return GetAsTime64() < other.GetAsTime64(); }

    const tm& GetTimeInUtc() const { return m_oTime; }
    // Seconds since 1970-01-01 UTC.
    __int64 GetAsTime64() const;
    // Offset 0, zone unknown; unchanged when the seconds have no calendar date.
    void SetWithTime64(const __int64& seconds);
    // Now; the offset is the current zone's, known.
    void SetToCurrentTime();
    // Local wall-clock fields (daylight flag ignored); the offset becomes the
    // current zone's at that instant, known. False (unchanged) when the
    // fields name no representable time.
    bool SetWithTmStructInCurrentTimeZone(const tm& localFields);
    // "YYYY-MM-DD(T| )hh:mm[:ss][Z|(+|-)hh[:mm]]"; false (unchanged) when
    // the text is not such a time. "24:00" is the end of the day. Without a
    // zone the time is local and the zone unknown; "+00:00" also leaves the
    // zone unknown, "Z" makes it known.
    bool SetWithIso8601String(const CZString& text);

    // Move the instant; the offset stays.
    void ModifyTimeInSeconds(int seconds);
    void ModifyTimeInMinutes(int minutes);
    void ModifyTimeInHours(int hours);
    void ModifyTimeInDays(int days);

    // Keeps the wall-clock time and gives it the zone of the given offset;
    // answers whether anything changed.
    bool SetOriginalTimeZoneOffset(int minutes);
    int GetOriginalTimeZoneOffset() const { return m_iOriginalTimeZoneMinutes; }
    bool IsOriginalTimeZoneKnown() const { return m_bOriginalTimeZoneKnown; }

    tm GetTimeInCurrentTimeZone() const;
    tm GetTimeInOriginalTimeZone(bool& known, int& minutes) const;

    // "2010-05-03T14:30:00+02:00" in the current zone.
    CZString GetAsIso8601String() const;
    // "2010-05-03T12:30:00Z".
    CZString GetAsIso8601StringInUTC() const;
    CZString GetAsIso8601StringInOriginalTimeZone(bool& known, int& minutes) const;

    // "2010-5-3 2:30:00 PM"; the pattern argument is not used.
    CZString FormatTimeInUtc(const CZString& unusedPattern) const;
    CZString FormatTimeInCurrentTimeZone(const CZString& unusedPattern) const;
    CZString FormatTimeInOriginalTimeZone(const CZString& pattern) const;
    // The runtime's strftime conventions with the '#' flag dropping leading
    // zeros; names come from the user's default locale, set for this call
    // only. At most 259 characters.
    static CZString FormatTmStruct(const tm& fields, const CZString& pattern);

    // Seconds of UTC fields given in the zone (hours, minutes): hours carry
    // the sign, minutes are a magnitude. The bool is not used.
    static __int64 GetTime64FromUtcTmStruct(const tm& fields, long hours, long minutes, bool unused);
    // The current zone's offset now, as (hours, minutes), and whether
    // daylight-saving time is in force.
    static void GetCurrentTimeZoneInformation(long& hours, long& minutes, bool& daylight);

    // When this time is not within the next 24 hours, moves it to its time
    // of day (seconds 0) within them; answers whether it changed.
    bool EnsureTimeIsWithinOneDayAfterCurrentTime();

    // The time in the current zone, then the stored offset and whether it is known.
    CZString GetDumpDisplayString(bool verbose = false) const;

    // Thread-safe runtime conversions: false (or -1) on failure.
    static bool ThreadSafe_gmtime(const LONG& seconds, tm& out);
    static bool ThreadSafe_gmtime64(const __int64& seconds, tm& out);
    static bool ThreadSafe_localtime(const LONG& seconds, tm& out);
    static bool ThreadSafe_localtime64(const __int64& seconds, tm& out);
    // Reads the fields as local time and normalises them.
    static LONG ThreadSafe_mktime(tm& fields);
    static __int64 ThreadSafe_mktime64(tm& fields);

    // Serialises every call into the runtime's time conversions.
    static StaticLibCriticalResource m_StaticLibCriticalResource;

private:
    // The fields of the instant in the zone of the given offset.
    bool FieldsInZone(int zoneMinutes, tm& out) const;
    void MoveBySeconds(__int64 seconds);

    tm m_oTime;
    int m_iOriginalTimeZoneMinutes = 0;
    bool m_bOriginalTimeZoneKnown = false;
};

// The same conversions for callers not written against the class: 1 on
// success, 0 on failure or a null pointer; the mktime forms answer 0 for a
// null pointer.
extern "C" {
KQUTIL_API int C_ThreadSafe_gmtime(const LONG* seconds, tm* out);
KQUTIL_API int C_ThreadSafe_gmtime64(const __int64* seconds, tm* out);
KQUTIL_API int C_ThreadSafe_localtime(const LONG* seconds, tm* out);
KQUTIL_API int C_ThreadSafe_localtime64(const __int64* seconds, tm* out);
KQUTIL_API LONG C_ThreadSafe_mktime(tm* fields);
KQUTIL_API __int64 C_ThreadSafe_mktime64(tm* fields);
}
