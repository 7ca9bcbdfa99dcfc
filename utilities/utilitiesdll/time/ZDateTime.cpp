/*
 * Keeps one broken-down time record and fills it from the clock, from seconds or from ready-made
 * fields, leaving the runtime conversions and the formatting to UtcTime. The setters convert into
 * a scratch tm and copy it to m_oTime only on success, so a failed conversion leaves the earlier
 * record standing. Nothing in the record tells local fields from UTC ones; callers have to
 * remember which setter they used.
 */
#include "utilities/utilitiesdll/time/ZDateTime.h"

#include <cstring>
#include "utilities/utilitiesdll/time/UtcTime.h"

namespace {

tm ZeroTm() {
    tm fields;
    std::memset(&fields, 0, sizeof fields);
    return fields;
}

}  // namespace

ZDateTime::ZDateTime() : m_oTime(ZeroTm()) { SetCurrentTime(); }

ZDateTime::ZDateTime(const LONG& seconds) : m_oTime(ZeroTm()) {
    if (!SetTimeAsLocalTime(seconds)) SetCurrentTime();
}

ZDateTime::ZDateTime(const tm& fields) : m_oTime(fields) {}

LONG ZDateTime::GetTimeInUTC() const {
    tm copy = m_oTime;
    // With -1 mktime works out for itself whether daylight saving applies on that date. It also
    // normalises the fields it is given, hence the copy.
    copy.tm_isdst = -1;
    return UtcTime::ThreadSafe_mktime(copy);
}

void ZDateTime::SetCurrentTime() {
    tm fields = ZeroTm();
    if (UtcTime::ThreadSafe_localtime64(static_cast<__int64>(time(nullptr)), fields)) m_oTime = fields;
}

bool ZDateTime::SetTime(const LONG& seconds) {
    if (seconds == 0) return false;
    tm fields = ZeroTm();
    if (!UtcTime::ThreadSafe_gmtime(seconds, fields)) return false;
    m_oTime = fields;
    return true;
}

bool ZDateTime::SetTimeAsLocalTime(const LONG& seconds) {
    if (seconds == 0) return false;
    tm fields = ZeroTm();
    if (!UtcTime::ThreadSafe_localtime(seconds, fields)) return false;
    m_oTime = fields;
    return true;
}

int ZDateTime::ZIsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

int ZDateTime::ZDaysInMonth(int year, ZLR_MONTH_ENUM month) {
    switch (month) {
    case ZLR_FEBRUARY:
        return 28 + ZIsLeapYear(year);
    case ZLR_APRIL:
    case ZLR_JUNE:
    case ZLR_SEPTEMBER:
    case ZLR_NOVEMBER:
        return 30;
    default:
        return month >= ZLR_JANUARY && month <= ZLR_DECEMBER ? 31 : -1;
    }
}

int ZDateTime::AddOneDay() {
    ++m_oTime.tm_mday;
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted for ZDaysInMonth. 28
    // February 2023 becomes day 29, which exceeds 28, and rolls to 1 March.
    if (m_oTime.tm_mday > ZDaysInMonth(m_oTime.tm_year + 1900, static_cast<ZLR_MONTH_ENUM>(m_oTime.tm_mon + 1))) {
        m_oTime.tm_mday = 1;
        if (++m_oTime.tm_mon > 11) {
            m_oTime.tm_mon = 0;
            ++m_oTime.tm_year;
        }
    }
    return 1;
}

CZString ZDateTime::FormatTime(const WCHAR* pattern) const {
    return UtcTime::FormatTmStruct(m_oTime, CZString(pattern != nullptr ? pattern : u""));
}

tm ZDateTime::GetTickCount() { return ZDateTime().GetTimeStruct(); }
