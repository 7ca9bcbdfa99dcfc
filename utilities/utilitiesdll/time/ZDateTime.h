#pragma once
// ZDateTime: a broken-down time record, in local time unless set by SetTime,
// with calendar helpers.
#include <ctime>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

enum ZLR_MONTH_ENUM {
    ZLR_JANUARY = 1,
    ZLR_FEBRUARY,
    ZLR_MARCH,
    ZLR_APRIL,
    ZLR_MAY,
    ZLR_JUNE,
    ZLR_JULY,
    ZLR_AUGUST,
    ZLR_SEPTEMBER,
    ZLR_OCTOBER,
    ZLR_NOVEMBER,
    ZLR_DECEMBER
};

class KQUTIL_API ZDateTime {
public:
    // Now, local.
    ZDateTime();
    // The local time of the seconds; now when they are 0 or have no date.
    explicit ZDateTime(const LONG& seconds);
    explicit ZDateTime(const tm& fields);
    virtual ~ZDateTime() = default;
    ZDateTime(const ZDateTime&) = default;
    ZDateTime& operator=(const ZDateTime&) = default;

    const tm& GetTimeStruct() const { return m_oTime; }
    // The stored fields read as local time, as seconds since 1970 (-1 when
    // they do not fit).
    LONG GetTimeInUTC() const;
    void SetCurrentTime();
    // UTC fields of the seconds; false for 0.
    bool SetTime(const LONG& seconds);
    // Local fields of the seconds; false for 0.
    bool SetTimeAsLocalTime(const LONG& seconds);

    // Gregorian: every fourth year, except centuries not divisible by 400.
    static int ZIsLeapYear(int year);
    // -1 for a month outside 1-12.
    static int ZDaysInMonth(int year, ZLR_MONTH_ENUM month);
    // The next calendar day; weekday and day of year are not updated.
    // Answers 1.
    int AddOneDay();

    // UtcTime::FormatTmStruct of the stored fields.
    CZString FormatTime(const WCHAR* pattern) const;

    // The current local time (not a tick count).
    static tm GetTickCount();

private:
    tm m_oTime;
};
