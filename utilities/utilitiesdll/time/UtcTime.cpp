#include "utilities/utilitiesdll/time/UtcTime.h"

#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>
#include "utilities/utilitiesdll/time/ZDateTime.h"
#include "platform/system/WinString.h"

StaticLibCriticalResource UtcTime::m_StaticLibCriticalResource;

namespace {

tm ZeroTm() {
    tm fields;
    std::memset(&fields, 0, sizeof fields);
    return fields;
}

// Seconds of UTC fields (normalised as the runtime does); -1 on failure.
__int64 UtcFieldsToSeconds(const tm& fields) {
    tm copy = fields;
    copy.tm_isdst = 0;
    StaticLibCriticalResource::Guard guard(UtcTime::m_StaticLibCriticalResource);
    return static_cast<__int64>(timegm(&copy));
}

// Minutes east of UTC of the current zone at the given instant.
int ZoneMinutesAt(__int64 seconds) {
    tm local = ZeroTm();
    if (!UtcTime::ThreadSafe_localtime64(seconds, local)) return 0;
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

// ---- ISO 8601 reading ------------------------------------------------------------
class IsoReader {
public:
    explicit IsoReader(const WCHAR* text) : m_p(text) {}

    bool AtEnd() const { return *m_p == u'\0'; }
    bool Take(WCHAR c) {
        if (*m_p != c) return false;
        ++m_p;
        return true;
    }
    // Decimal digits after an optional '+' (or '-' when allowed); limited in
    // length so that no value overflows.
    bool Number(long low, long high, long& value, bool allowMinus = false, bool* negative = nullptr) {
        bool minus = false;
        if (*m_p == u'+') {
            ++m_p;
        } else if (allowMinus && *m_p == u'-') {
            minus = true;
            ++m_p;
        }
        if (*m_p < u'0' || *m_p > u'9') return false;
        long result = 0;
        for (int digits = 0; *m_p >= u'0' && *m_p <= u'9'; ++m_p) {
            if (++digits > 6) return false;
            result = result * 10 + (*m_p - u'0');
        }
        if (negative != nullptr) *negative = minus;
        value = minus ? -result : result;
        return value >= low && value <= high;
    }

private:
    const WCHAR* m_p;
};

struct ParsedIso {
    tm fields;           // wall clock in the parsed zone
    bool zoneGiven;      // "Z" or a numeric zone
    bool zoneKnown;
    int zoneMinutes;
};

bool ParseIso8601(const WCHAR* text, ParsedIso& out) {
    IsoReader in(text);
    long year, month, day, hour, minute, second = 0;
    if (!in.Number(1900, 9999, year) || !in.Take(u'-')) return false;
    if (!in.Number(1, 12, month) || !in.Take(u'-')) return false;
    if (!in.Number(1, ZDateTime::ZDaysInMonth(static_cast<int>(year), static_cast<ZLR_MONTH_ENUM>(month)), day))
        return false;
    if (!in.Take(u'T') && !in.Take(u' ')) return false;
    if (!in.Number(0, 24, hour) || !in.Take(u':') || !in.Number(0, 59, minute)) return false;
    if (in.Take(u':') && !in.Number(0, 59, second)) return false;

    out.zoneGiven = false;
    out.zoneKnown = false;
    out.zoneMinutes = 0;
    if (in.Take(u'Z')) {
        out.zoneGiven = true;
        out.zoneKnown = true;
    } else if (!in.AtEnd()) {
        long zoneHours, zoneMinutes = 0;
        bool negative = false;
        if (!in.Number(-23, 23, zoneHours, true, &negative)) return false;
        if (in.Take(u':') && !in.Number(0, 59, zoneMinutes)) return false;
        long magnitude = std::labs(zoneHours) * 60 + zoneMinutes;
        out.zoneGiven = true;
        out.zoneMinutes = static_cast<int>(negative ? -magnitude : magnitude);
        out.zoneKnown = magnitude != 0;
    }
    if (!in.AtEnd()) return false;

    // 24:00 is the end of the day, the first instant of the next one.
    if (hour == 24) {
        if (minute != 0 || second != 0) return false;
        hour = 0;
        ++day;
    }
    out.fields = ZeroTm();
    out.fields.tm_year = static_cast<int>(year - 1900);
    out.fields.tm_mon = static_cast<int>(month - 1);
    out.fields.tm_mday = static_cast<int>(day);
    out.fields.tm_hour = static_cast<int>(hour);
    out.fields.tm_min = static_cast<int>(minute);
    out.fields.tm_sec = static_cast<int>(second);
    return true;
}

// ---- Formatting ------------------------------------------------------------------
// The pattern as UTF-8 for strftime: "%#x" (no leading zeros) becomes "%-x"
// for the numeric fields; '#' is dropped elsewhere.
std::string StrftimePattern(const CZString& pattern) {
    std::u16string converted;
    const WCHAR* p = pattern.c_str();
    for (; *p != u'\0'; ++p) {
        converted.push_back(*p);
        if (*p != u'%' || p[1] == u'\0') continue;
        ++p;
        if (*p == u'#') {
            if (p[1] == u'\0') break;
            ++p;
            if (std::u16string(u"dHIjmMSUwWyY").find(*p) != std::u16string::npos) converted.push_back(u'-');
        }
        converted.push_back(*p);
    }
    if (converted.empty()) return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, converted.data(), static_cast<int>(converted.size()), nullptr, 0,
                                   nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, converted.data(), static_cast<int>(converted.size()), &narrow[0], size, nullptr,
                        nullptr);
    return narrow;
}

// The user's default locale for this call only; the process locale stays.
class CallLocale {
public:
    CallLocale() {
        m_locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
        if (m_locale == static_cast<locale_t>(0)) m_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    }
    ~CallLocale() {
        if (m_locale != static_cast<locale_t>(0)) freelocale(m_locale);
    }
    CallLocale(const CallLocale&) = delete;
    CallLocale& operator=(const CallLocale&) = delete;
    locale_t Get() const { return m_locale; }

private:
    locale_t m_locale;
};

}  // namespace

// ---- Thread-safe runtime conversions ---------------------------------------------------
bool UtcTime::ThreadSafe_gmtime(const LONG& seconds, tm& out) { return ThreadSafe_gmtime64(seconds, out); }

bool UtcTime::ThreadSafe_gmtime64(const __int64& seconds, tm& out) {
    time_t at = static_cast<time_t>(seconds);
    StaticLibCriticalResource::Guard guard(m_StaticLibCriticalResource);
    return gmtime_r(&at, &out) != nullptr;
}

bool UtcTime::ThreadSafe_localtime(const LONG& seconds, tm& out) { return ThreadSafe_localtime64(seconds, out); }

bool UtcTime::ThreadSafe_localtime64(const __int64& seconds, tm& out) {
    time_t at = static_cast<time_t>(seconds);
    StaticLibCriticalResource::Guard guard(m_StaticLibCriticalResource);
    return localtime_r(&at, &out) != nullptr;
}

LONG UtcTime::ThreadSafe_mktime(tm& fields) {
    tm copy = fields;
    __int64 seconds = ThreadSafe_mktime64(copy);
    if (seconds < -2147483648LL || seconds > 2147483647LL) return -1;
    fields = copy;
    return static_cast<LONG>(seconds);
}

__int64 UtcTime::ThreadSafe_mktime64(tm& fields) {
    StaticLibCriticalResource::Guard guard(m_StaticLibCriticalResource);
    return static_cast<__int64>(mktime(&fields));
}

extern "C" {
int C_ThreadSafe_gmtime(const LONG* seconds, tm* out) {
    return seconds != nullptr && out != nullptr && UtcTime::ThreadSafe_gmtime(*seconds, *out) ? 1 : 0;
}
int C_ThreadSafe_gmtime64(const __int64* seconds, tm* out) {
    return seconds != nullptr && out != nullptr && UtcTime::ThreadSafe_gmtime64(*seconds, *out) ? 1 : 0;
}
int C_ThreadSafe_localtime(const LONG* seconds, tm* out) {
    return seconds != nullptr && out != nullptr && UtcTime::ThreadSafe_localtime(*seconds, *out) ? 1 : 0;
}
int C_ThreadSafe_localtime64(const __int64* seconds, tm* out) {
    return seconds != nullptr && out != nullptr && UtcTime::ThreadSafe_localtime64(*seconds, *out) ? 1 : 0;
}
LONG C_ThreadSafe_mktime(tm* fields) { return fields != nullptr ? UtcTime::ThreadSafe_mktime(*fields) : 0; }
__int64 C_ThreadSafe_mktime64(tm* fields) { return fields != nullptr ? UtcTime::ThreadSafe_mktime64(*fields) : 0; }
}

// ---- UtcTime -------------------------------------------------------------------------------
UtcTime::UtcTime() : m_oTime(ZeroTm()) { SetToCurrentTime(); }

UtcTime::UtcTime(const CZString& iso8601) : m_oTime(ZeroTm()) {
    if (!SetWithIso8601String(iso8601)) SetToCurrentTime();
}

bool UtcTime::operator==(const UtcTime& other) const {
    const tm& a = m_oTime;
    const tm& b = other.m_oTime;
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
           a.tm_mon == b.tm_mon && a.tm_year == b.tm_year && a.tm_isdst == b.tm_isdst;
}

__int64 UtcTime::GetAsTime64() const { return GetTime64FromUtcTmStruct(m_oTime, 0, 0, false); }

__int64 UtcTime::GetTime64FromUtcTmStruct(const tm& fields, long hours, long minutes, bool) {
    __int64 offset = static_cast<__int64>(hours) * 3600 + static_cast<__int64>(minutes) * 60 * (hours < 0 ? -1 : 1);
    return UtcFieldsToSeconds(fields) - offset;
}

void UtcTime::GetCurrentTimeZoneInformation(long& hours, long& minutes, bool& daylight) {
    tm local = ZeroTm();
    if (!ThreadSafe_localtime64(static_cast<__int64>(time(nullptr)), local)) local = ZeroTm();
    long offset = static_cast<long>(local.tm_gmtoff / 60);
    hours = offset / 60;
    minutes = std::labs(offset % 60);
    daylight = local.tm_isdst > 0;
}

void UtcTime::SetWithTime64(const __int64& seconds) {
    tm fields = ZeroTm();
    if (!ThreadSafe_gmtime64(seconds, fields)) return;
    fields.tm_isdst = 0;
    m_oTime = fields;
    m_iOriginalTimeZoneMinutes = 0;
    m_bOriginalTimeZoneKnown = false;
}

void UtcTime::SetToCurrentTime() {
    m_oTime = ZeroTm();
    __int64 now = static_cast<__int64>(time(nullptr));
    SetWithTime64(now);
    m_iOriginalTimeZoneMinutes = ZoneMinutesAt(now);
    m_bOriginalTimeZoneKnown = true;
}

bool UtcTime::SetWithTmStructInCurrentTimeZone(const tm& localFields) {
    tm fields = localFields;
    fields.tm_isdst = -1;
    __int64 seconds = ThreadSafe_mktime64(fields);
    if (seconds == -1) return false;
    tm utc = ZeroTm();
    if (!ThreadSafe_gmtime64(seconds, utc)) return false;
    utc.tm_isdst = 0;
    m_oTime = utc;
    m_iOriginalTimeZoneMinutes = static_cast<int>(fields.tm_gmtoff / 60);
    m_bOriginalTimeZoneKnown = true;
    return true;
}

bool UtcTime::SetWithIso8601String(const CZString& text) {
    ParsedIso parsed;
    if (!ParseIso8601(text.c_str(), parsed)) return false;
    __int64 seconds;
    int zoneMinutes = parsed.zoneMinutes;
    if (parsed.zoneGiven) {
        seconds = UtcFieldsToSeconds(parsed.fields) - 60LL * parsed.zoneMinutes;
    } else {
        // Local wall clock: the zone's offset at that very instant applies.
        tm local = parsed.fields;
        local.tm_isdst = -1;
        seconds = ThreadSafe_mktime64(local);
        if (seconds == -1) return false;
        zoneMinutes = static_cast<int>(local.tm_gmtoff / 60);
    }
    tm utc = ZeroTm();
    if (!ThreadSafe_gmtime64(seconds, utc)) return false;
    utc.tm_isdst = 0;
    m_oTime = utc;
    m_iOriginalTimeZoneMinutes = zoneMinutes;
    m_bOriginalTimeZoneKnown = parsed.zoneKnown;
    return true;
}

void UtcTime::MoveBySeconds(__int64 seconds) {
    if (seconds == 0) return;
    tm fields = ZeroTm();
    if (!ThreadSafe_gmtime64(GetAsTime64() + seconds, fields)) return;
    fields.tm_isdst = 0;
    m_oTime = fields;
}

void UtcTime::ModifyTimeInSeconds(int seconds) { MoveBySeconds(seconds); }
void UtcTime::ModifyTimeInMinutes(int minutes) { MoveBySeconds(60LL * minutes); }
void UtcTime::ModifyTimeInHours(int hours) { MoveBySeconds(3600LL * hours); }
void UtcTime::ModifyTimeInDays(int days) { MoveBySeconds(86400LL * days); }

bool UtcTime::SetOriginalTimeZoneOffset(int minutes) {
    if (minutes == m_iOriginalTimeZoneMinutes) {
        bool wasUnknown = !m_bOriginalTimeZoneKnown;
        m_bOriginalTimeZoneKnown = true;
        return wasUnknown;
    }
    MoveBySeconds(60LL * (m_iOriginalTimeZoneMinutes - minutes));
    m_iOriginalTimeZoneMinutes = minutes;
    m_bOriginalTimeZoneKnown = true;
    return true;
}

bool UtcTime::FieldsInZone(int zoneMinutes, tm& out) const {
    out = ZeroTm();
    if (!ThreadSafe_gmtime64(GetAsTime64() + 60LL * zoneMinutes, out)) return false;
    out.tm_isdst = 0;
    return true;
}

tm UtcTime::GetTimeInCurrentTimeZone() const {
    tm local = ZeroTm();
    if (!ThreadSafe_localtime64(GetAsTime64(), local)) return m_oTime;
    return local;
}

tm UtcTime::GetTimeInOriginalTimeZone(bool& known, int& minutes) const {
    known = m_bOriginalTimeZoneKnown;
    minutes = m_iOriginalTimeZoneMinutes;
    tm fields;
    if (!FieldsInZone(m_iOriginalTimeZoneMinutes, fields)) return m_oTime;
    return fields;
}

CZString UtcTime::GetAsIso8601String() const {
    tm local = ZeroTm();
    if (!ThreadSafe_localtime64(GetAsTime64(), local)) return GetAsIso8601StringInUTC();
    return FormatIso8601(local, static_cast<int>(local.tm_gmtoff / 60));
}

CZString UtcTime::GetAsIso8601StringInUTC() const { return FormatIso8601(m_oTime, 0); }

CZString UtcTime::GetAsIso8601StringInOriginalTimeZone(bool& known, int& minutes) const {
    tm fields = GetTimeInOriginalTimeZone(known, minutes);
    return FormatIso8601(fields, m_iOriginalTimeZoneMinutes);
}

CZString UtcTime::FormatTimeInUtc(const CZString&) const {
    return FormatTmStruct(m_oTime, CZString(u"%#Y-%#m-%#d %#I:%M:%S %p"));
}

CZString UtcTime::FormatTimeInCurrentTimeZone(const CZString&) const {
    return FormatTmStruct(GetTimeInCurrentTimeZone(), CZString(u"%#Y-%#m-%#d %#I:%M:%S %p"));
}

CZString UtcTime::FormatTimeInOriginalTimeZone(const CZString& pattern) const {
    bool known;
    int minutes;
    return FormatTmStruct(GetTimeInOriginalTimeZone(known, minutes), pattern);
}

CZString UtcTime::FormatTmStruct(const tm& fields, const CZString& pattern) {
    const int kMaxCharacters = 259;
    std::string narrowPattern = StrftimePattern(pattern);
    if (narrowPattern.empty()) return CZString();
    CallLocale locale;
    if (locale.Get() == static_cast<locale_t>(0)) return CZString();
    // Room for 259 characters in any UTF-8 form.
    std::vector<char> buffer(4 * (kMaxCharacters + 1));
    size_t length = strftime_l(buffer.data(), buffer.size(), narrowPattern.c_str(), &fields, locale.Get());
    if (length == 0) return CZString();
    std::vector<WCHAR> wide(length + 1);
    int count = MultiByteToWideChar(CP_UTF8, 0, buffer.data(), static_cast<int>(length), wide.data(),
                                    static_cast<int>(wide.size()));
    if (count <= 0) return CZString();
    if (count > kMaxCharacters) count = kMaxCharacters;
    return CZString(wide.data(), count);
}

bool UtcTime::EnsureTimeIsWithinOneDayAfterCurrentTime() {
    UtcTime now;
    UtcTime limit(now);
    limit.ModifyTimeInDays(1);
    if (!(*this < now) && !(limit < *this)) return false;
    tm wanted = now.GetTimeInCurrentTimeZone();
    tm mine = GetTimeInCurrentTimeZone();
    wanted.tm_hour = mine.tm_hour;
    wanted.tm_min = mine.tm_min;
    wanted.tm_sec = 0;
    SetWithTmStructInCurrentTimeZone(wanted);
    if (*this < now) {
        // The next calendar day at the same wall-clock time, even across a
        // daylight-saving change.
        ++wanted.tm_mday;
        SetWithTmStructInCurrentTimeZone(wanted);
    }
    return true;
}

CZString UtcTime::GetDumpDisplayString(bool) const {
    CZString text;
    text.Format(u"%s [time zone minutes: %ld (%s)]", GetAsIso8601String().c_str(),
                static_cast<LONG>(m_iOriginalTimeZoneMinutes), m_bOriginalTimeZoneKnown ? u"known" : u"unknown");
    return text;
}
