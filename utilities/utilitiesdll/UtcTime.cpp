#include "UtcTime.h"

#include <cstdlib>
#include <cstring>

namespace {

// Minutes east of UTC of the process's current zone at the given instant.
int CurrentZoneMinutes(time_t at) {
    tm local;
    std::memset(&local, 0, sizeof local);
    if (localtime_r(&at, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

CZString FormatIso8601(const tm& fields, int zoneMinutes) {
    CZString suffix(u"Z");
    if (zoneMinutes != 0)
        suffix.Format(u"%s%02d:%02d", zoneMinutes < 0 ? u"-" : u"+", std::abs(zoneMinutes) / 60,
                      std::abs(zoneMinutes) % 60);
    CZString text;
    text.Format(u"%4d-%02d-%02dT%02d:%02d:%02d%s", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                fields.tm_hour, fields.tm_min, fields.tm_sec, suffix.c_str());
    return text;
}

}  // namespace

UtcTime::UtcTime() {
    std::memset(&m_oTime, 0, sizeof m_oTime);
    SetToCurrentTime();
}

bool UtcTime::operator==(const UtcTime& other) const {
    const tm& a = m_oTime;
    const tm& b = other.m_oTime;
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
           a.tm_mon == b.tm_mon && a.tm_year == b.tm_year && a.tm_isdst == b.tm_isdst;
}

__int64 UtcTime::GetAsTime64() const {
    tm fields = m_oTime;
    return static_cast<__int64>(timegm(&fields));
}

void UtcTime::SetWithTime64(const __int64& seconds) {
    time_t at = static_cast<time_t>(seconds);
    tm fields;
    std::memset(&fields, 0, sizeof fields);
    if (gmtime_r(&at, &fields) == nullptr) return;
    fields.tm_isdst = 0;
    m_oTime = fields;
    m_iOriginalTimeZoneMinutes = 0;
    m_bOriginalTimeZoneKnown = false;
}

void UtcTime::SetToCurrentTime() {
    time_t now = time(nullptr);
    SetWithTime64(static_cast<__int64>(now));
    m_iOriginalTimeZoneMinutes = CurrentZoneMinutes(now);
    m_bOriginalTimeZoneKnown = true;
}

CZString UtcTime::GetAsIso8601StringInUTC() const { return FormatIso8601(m_oTime, 0); }

CZString UtcTime::GetDumpDisplayString(bool) const {
    __int64 seconds = GetAsTime64();
    int zoneMinutes = CurrentZoneMinutes(static_cast<time_t>(seconds));
    time_t shifted = static_cast<time_t>(seconds + 60LL * zoneMinutes);
    tm local;
    std::memset(&local, 0, sizeof local);
    CZString iso = gmtime_r(&shifted, &local) != nullptr ? FormatIso8601(local, zoneMinutes) : GetAsIso8601StringInUTC();
    CZString text;
    text.Format(u"%s [time zone minutes: %ld (%s)]", iso.c_str(), static_cast<LONG>(m_iOriginalTimeZoneMinutes),
                m_bOriginalTimeZoneKnown ? u"known" : u"unknown");
    return text;
}
