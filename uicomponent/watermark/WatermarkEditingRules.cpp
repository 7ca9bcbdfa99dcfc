/*
 * Holds the editor's calculations on offsets, typed numbers, time stamps, file names and font
 * sizes. The functions keep no state between calls and work on their arguments alone, except that
 * time stamps also use the user's locale and time zone.
 */
#include "uicomponent/watermark/WatermarkEditingRules.h"

#include <algorithm>
#include <vector>

#include "uicomponent/watermark/WatermarkDefinition.h"
#include "platform/system/WinLocale.h"

// Values nearer to zero than 0.1 go to 0 or to a full tenth, with 0.05 going outwards: 0.07 gives
// 0.1, 0.03 gives 0, and 0.25 stays.
double WatermarkEditingRules::snapTenth(double x) {
    if (x >= 0.05 && x < 0.1) return 0.1;
    if (x > -0.1 && x <= -0.05) return -0.1;
    if (x > -0.05 && x < 0.05) return 0;
    return x;
}

bool WatermarkEditingRules::clampOffset(float& offset, int page100) {
    // Half the page in hundredths of an inch, rounded down to a whole tenth: 827 gives 413, then
    // 410, so offsets end at 4.1 inches either way. The result is true when the offset was left
    // alone.
    const int half = page100 / 2 - (page100 / 2) % 10;
    if (offset * 100 > half) {
        offset = static_cast<float>(half) / 100;
        return false;
    }
    if (offset * 100 < -half) {
        offset = static_cast<float>(-half) / 100;
        return false;
    }
    return true;
}

double WatermarkEditingRules::parseDecimal(const CZString& text, int maxFraction, bool& ok) {
    ok = false;
    if (text.IsEmpty()) return 0;
    const WCHAR* at = text.c_str();
    bool negative = false;
    if (*at == u'-') {
        negative = true;
        ++at;
    } else if (*at == u'+') {
        ++at;
    }
    double whole = 0;
    for (; *at >= u'0' && *at <= u'9'; ++at) whole = whole * 10 + (*at - u'0');
    if (*at == u'.') {
        ++at;
        double scale = 1;
        // Digits beyond maxFraction are ignored, not rounded: "-1.259" with 2 gives -1.25. The
        // separator is a point in every locale.
        for (int digits = 0; digits < maxFraction && *at >= u'0' && *at <= u'9'; ++digits, ++at) {
            scale /= 10;
            whole += (*at - u'0') * scale;
        }
    }
    ok = true;
    return negative ? -whole : whole;
}

namespace {

CZString WmTimeText(bool date, const SYSTEMTIME& local, const WCHAR* format) {
    WCHAR buffer[260] = {0};
    // A null format selects the user's own short date or time format.
    const int n = date ? GetDateFormatW(LOCALE_USER_DEFAULT, 0, &local, format, buffer, 260)
                       : GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &local, format, buffer, 260);
    return n > 0 ? CZString(buffer) : CZString();
}

}  // namespace

CZString WatermarkEditingRules::formatTimeStamp(int layout, const SYSTEMTIME& universalTime) {
    TIME_ZONE_INFORMATION zone{};
    const DWORD state = GetTimeZoneInformation(&zone);
    SYSTEMTIME local{};
    // If the conversion fails, the universal time is shown as it is.
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &universalTime, &local)) local = universalTime;
    const CZString date = WmTimeText(true, local, nullptr);
    const CZString time = WmTimeText(false, local, nullptr);
    const CZString weekday = WmTimeText(true, local, u"ddd");
    const CZString zoneName(state == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightName : zone.StandardName);
    std::vector<CZString> parts;
    switch (layout) {
    case 1: parts = {date}; break;
    case 2: parts = {time}; break;
    case 3: parts = {weekday, date, time}; break;
    case 4: parts = {weekday, date}; break;
    case 5: parts = {date, time, zoneName}; break;
    case 6: parts = {time, zoneName}; break;
    case 7: parts = {weekday, date, time, zoneName}; break;
    default: parts = {date, time}; break;
    }
    CZString text;
    for (const CZString& part : parts) {
        // A part that couldn't be formatted is left out together with its blank.
        if (part.IsEmpty()) continue;
        if (!text.IsEmpty()) text += u" ";
        text += part;
    }
    return text;
}

int WatermarkEditingRules::timeStampLayoutOf(const CZString& value) {
    // The plain time-stamp type counts as layout 0, date and time; an unknown keyword gives -1.
    if (value == u"zdrv-priv-ui-watermark-type-timestamp") return 0;
    for (int i = 0; i < 8; ++i)
        if (value == kWatermarkTimeStampLayouts[i]) return i;
    return -1;
}

CZString WatermarkEditingRules::fileTitle(const CZString& path) {
    const int slash = path.ReverseFind(u'\\');
    // Without a backslash, slash is -1 and the whole path is the name. Cutting the folder first
    // keeps its dots out of the search: "a.b\logo.v2.bmp" gives "logo.v2".
    const CZString name(path.c_str() + slash + 1);
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : CZString(name.c_str(), dot);
}

// Takes tenths of a point and gives whole points from 0 to 300: 725 gives 72, 3500 gives 300.
int WatermarkEditingRules::boundedPointSize(int tenths) { return std::max(0, std::min(3000, tenths)) / 10; }
