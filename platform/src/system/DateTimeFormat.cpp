// Dates and times as text, and the process's time zone.
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include "platform/src/files/PathText.h"
#include "platform/system/WinError.h"
#include "platform/system/WinLocale.h"
#include "platform/system/WinTime.h"

namespace {

const char16_t* const kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kMonths[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                   u"July",    u"August",   u"September", u"October", u"November", u"December"};

std::mutex g_zoneLock;
std::optional<TIME_ZONE_INFORMATION> g_zone;

std::u16string Number(int value, int width) {
    std::u16string s;
    std::string digits = std::to_string(value);
    for (size_t i = digits.size(); static_cast<int>(i) < width; ++i) s += u'0';
    for (char c : digits) s += static_cast<char16_t>(c);
    return s;
}

bool ValidTime(const SYSTEMTIME& t) {
    FILETIME f;
    return SystemTimeToFileTime(&t, &f) != FALSE;
}

SYSTEMTIME LocalNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SYSTEMTIME utc{}, local{};
    FileTimeToSystemTime(&now, &utc);
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    return local;
}

// Expands a picture; letters of the other kind are copied as they stand.
std::u16string Expand(const std::u16string& picture, const SYSTEMTIME& t, bool date, DWORD flags) {
    std::u16string out;
    for (size_t i = 0; i < picture.size();) {
        char16_t c = picture[i];
        if (c == u'\'') {
            size_t end = picture.find(u'\'', i + 1);
            if (end == i + 1) {
                out += u'\'';
                i += 2;
                continue;
            }
            out += picture.substr(i + 1, (end == std::u16string::npos ? picture.size() : end) - i - 1);
            i = end == std::u16string::npos ? picture.size() : end + 1;
            continue;
        }
        size_t n = 1;
        while (i + n < picture.size() && picture[i + n] == c) ++n;
        bool used = true;
        if (date && c == u'd') {
            if (n == 1 || n == 2)
                out += Number(t.wDay, static_cast<int>(n));
            else
                out += std::u16string(kDays[t.wDayOfWeek % 7]).substr(0, n == 3 ? 3 : std::u16string::npos);
        } else if (date && c == u'M') {
            if (n <= 2)
                out += Number(t.wMonth, static_cast<int>(n));
            else
                out += std::u16string(kMonths[(t.wMonth + 11) % 12]).substr(0, n == 3 ? 3 : std::u16string::npos);
        } else if (date && c == u'y') {
            out += n <= 2 ? Number(t.wYear % 100, n == 1 ? 1 : 2) : Number(t.wYear, 4);
        } else if (!date && (c == u'h' || c == u'H')) {
            int hour = t.wHour;
            if (c == u'h' && !(flags & TIME_FORCE24HOURFORMAT)) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += Number(hour, n >= 2 ? 2 : 1);
        } else if (!date && c == u'm') {
            out += Number(t.wMinute, n >= 2 ? 2 : 1);
        } else if (!date && c == u's') {
            out += Number(t.wSecond, n >= 2 ? 2 : 1);
        } else if (!date && c == u't') {
            std::u16string mark = t.wHour < 12 ? u"AM" : u"PM";
            out += n == 1 ? mark.substr(0, 1) : mark;
        } else {
            used = false;
        }
        if (!used) out += picture.substr(i, n);
        i += n;
    }
    return out;
}

int CopyOut(const std::u16string& text, LPWSTR buffer, int size) {
    int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) return needed;
    if (buffer == nullptr || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return needed;
}

// The day of month of a rule date (year 0) in the given year.
int RuleDay(const SYSTEMTIME& rule, int year) {
    SYSTEMTIME first{static_cast<WORD>(year), rule.wMonth, 0, 1, 0, 0, 0, 0};
    FILETIME f;
    SystemTimeToFileTime(&first, &f);
    FileTimeToSystemTime(&f, &first);
    static const int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int length = kLength[rule.wMonth - 1];
    if (rule.wMonth == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) length = 29;
    int day = 1 + (rule.wDayOfWeek - first.wDayOfWeek + 7) % 7 + 7 * (rule.wDay - 1);
    while (day > length) day -= 7;
    return day;
}

LONGLONG Minutes(const SYSTEMTIME& t) {
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    return static_cast<LONGLONG>((static_cast<ULONGLONG>(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 600000000ULL);
}

LONGLONG RuleMinutes(const SYSTEMTIME& rule, int year) {
    SYSTEMTIME at{static_cast<WORD>(year), rule.wMonth, 0, static_cast<WORD>(RuleDay(rule, year)), rule.wHour,
                  rule.wMinute, 0, 0};
    return Minutes(at);
}

}  // namespace

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR text, int size) {
    SYSTEMTIME t = date ? *date : LocalNow();
    if (!ValidTime(t) || (format != nullptr && (flags & (DATE_SHORTDATE | DATE_LONGDATE)))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The day of the week follows from the date.
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    FileTimeToSystemTime(&f, &t);
    std::u16string picture = format ? kqplatform::WideFrom(format)
                                    : (flags & DATE_LONGDATE) ? u"dddd, MMMM d, yyyy" : u"M/d/yyyy";
    return CopyOut(Expand(picture, t, true, flags), text, size);
}

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR text, int size) {
    SYSTEMTIME t = time ? *time : LocalNow();
    if (t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string picture = format ? kqplatform::WideFrom(format)
                                    : (flags & TIME_NOSECONDS) ? u"h:mm tt" : u"h:mm:ss tt";
    return CopyOut(Expand(picture, t, false, flags), text, size);
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION zone) {
    if (zone == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    {
        std::lock_guard<std::mutex> guard(g_zoneLock);
        if (g_zone) {
            *zone = *g_zone;
            if (zone->DaylightDate.wMonth == 0) return TIME_ZONE_ID_UNKNOWN;
            SYSTEMTIME utc{}, local{};
            FILETIME now;
            GetSystemTimeAsFileTime(&now);
            FileTimeToSystemTime(&now, &utc);
            SystemTimeToTzSpecificLocalTime(zone, &utc, &local);
            return Minutes(utc) - Minutes(local) == zone->Bias + zone->DaylightBias ? TIME_ZONE_ID_DAYLIGHT
                                                                                       : TIME_ZONE_ID_STANDARD;
        }
    }
    *zone = TIME_ZONE_INFORMATION{};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    zone->Bias = static_cast<LONG>(-local.tm_gmtoff / 60);
    std::u16string name = kqplatform::WidePath(local.tm_zone ? local.tm_zone : "");
    name = name.substr(0, 31);
    std::copy(name.begin(), name.end(), local.tm_isdst > 0 ? zone->DaylightName : zone->StandardName);
    return TIME_ZONE_ID_UNKNOWN;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal,
                                     LPSYSTEMTIME local) {
    if (universal == nullptr || local == nullptr || !ValidTime(*universal)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TIME_ZONE_INFORMATION z;
    if (zone == nullptr) {
        GetTimeZoneInformation(&z);
        zone = &z;
    }
    LONGLONG utc = Minutes(*universal);
    LONG bias = zone->Bias + zone->StandardBias;
    if (zone->DaylightDate.wMonth >= 1 && zone->DaylightDate.wMonth <= 12 && zone->StandardDate.wMonth >= 1 &&
        zone->StandardDate.wMonth <= 12 && zone->DaylightDate.wYear == 0) {
        int year = universal->wYear;
        // The rules' times are local: daylight starts in standard time and ends in daylight time.
        LONGLONG start = RuleMinutes(zone->DaylightDate, year) + zone->Bias + zone->StandardBias;
        LONGLONG end = RuleMinutes(zone->StandardDate, year) + zone->Bias + zone->DaylightBias;
        bool daylight = start < end ? (utc >= start && utc < end) : (utc >= start || utc < end);
        if (daylight) bias = zone->Bias + zone->DaylightBias;
    }
    ULONGLONG ticks = static_cast<ULONGLONG>(utc - bias) * 600000000ULL +
                      (universal->wSecond * 1000ULL + universal->wMilliseconds) * 10000ULL;
    FILETIME f{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return FileTimeToSystemTime(&f, local);
}

void PlatformSetTimeZoneInformation(const TIME_ZONE_INFORMATION* zone) {
    std::lock_guard<std::mutex> guard(g_zoneLock);
    if (zone)
        g_zone = *zone;
    else
        g_zone.reset();
}
