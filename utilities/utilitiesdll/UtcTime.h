#pragma once
// UtcTime: an instant held as broken-down UTC fields, with the time-zone
// offset in which it was originally given.
//
// This holds only what stored data needs so far: the seconds form, the
// comparisons and the debugging text. The ISO 8601 reading, the zone moves
// and the thread-safe runtime wrappers come with the rest of the times and
// dates work.
#include <ctime>
#include "CZString.h"
#include "KqUtilApi.h"
#include "platform/WinTypes.h"

class KQUTIL_API UtcTime {
public:
    // The current time, in the current zone.
    UtcTime();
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
    void SetToCurrentTime();

    int GetOriginalTimeZoneOffset() const { return m_iOriginalTimeZoneMinutes; }
    bool IsOriginalTimeZoneKnown() const { return m_bOriginalTimeZoneKnown; }

    // "2010-05-03T12:30:00Z".
    CZString GetAsIso8601StringInUTC() const;
    // The time in the current zone, then the stored offset and whether it is known.
    CZString GetDumpDisplayString(bool verbose = false) const;

private:
    tm m_oTime;
    int m_iOriginalTimeZoneMinutes = 0;
    bool m_bOriginalTimeZoneKnown = false;
};
