// The watermark editor's computations: offsets snapped and bounded to the
// page, typed decimals, the eight time-stamp layouts at a given time and
// zone, a picture file's title and the bounded font size.
#include "uicomponent/watermark/WatermarkEditingRules.h"

#include <gtest/gtest.h>
#include <string>
#include "platform/system/WinLocale.h"
#include "platform/system/WinTime.h"

namespace watermark_editing_rules_test {

namespace {

TEST(WatermarkEditingRulesTest, OffsetsSnapAndAreBoundedToHalfThePage) {
    // Sizes below 0.1 are not kept: from 0.05 up they grow to 0.1, and below 0.05 they drop to 0.
    // From 0.1 on the value stays as it is, and the sign makes no difference.
    struct Snap {
        double in, out;
    } snaps[] = {{0.05, 0.1}, {0.099, 0.1}, {-0.05, -0.1}, {-0.099, -0.1}, {0.049, 0}, {-0.049, 0}, {0.1, 0.1}, {-2.5, -2.5}};
    for (const Snap& s : snaps) EXPECT_DOUBLE_EQ(WatermarkEditingRules::snapTenth(s.in), s.out) << s.in;

    // A portrait letter page is 850 hundredths of an inch wide: half rounded down to a tenth is 4.2 inches.
    float offset = 6.0f;
    // False reports that the offset was out of bounds and has been replaced in place; true, as
    // further down, that it was left alone.
    EXPECT_FALSE(WatermarkEditingRules::clampOffset(offset, 850));
    EXPECT_FLOAT_EQ(offset, 4.2f);
    offset = -6.0f;
    EXPECT_FALSE(WatermarkEditingRules::clampOffset(offset, 850));
    EXPECT_FLOAT_EQ(offset, -4.2f);
    bool ok = false;
    // A typed 30 mm is about 1.18 inches, within the 4.2 inch bound. It is not rounded to a tenth
    // either.
    offset = static_cast<float>(WatermarkEditingRules::parseDecimal(CZString(u"30"), 2, ok) / 25.4);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(WatermarkEditingRules::clampOffset(offset, 850));
    EXPECT_FLOAT_EQ(offset, static_cast<float>(30 / 25.4));
}

TEST(WatermarkEditingRulesTest, TypedDecimalsKeepTheirLeadingNumber) {
    // Reading stops at the first character that does not fit, and digits beyond the second decimal
    // are cut: 1.239 gives 1.23. Only empty input clears ok; a text without a number, such as "x",
    // gives 0 with ok set.
    struct Case {
        const char16_t* text;
        double value;
        bool ok;
    } cases[] = {{u"", 0, false},     {u"1.239", 1.23, true}, {u"-0.5mm", -0.5, true}, {u"+7", 7, true},
                 {u"x", 0, true},     {u"12.", 12, true},     {u"-.25", -0.25, true}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that never sets ok fails the
        // check.
        bool ok = !c.ok;
        EXPECT_NEAR(WatermarkEditingRules::parseDecimal(CZString(c.text), 2, ok), c.value, 1e-9);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(WatermarkEditingRulesTest, TimeStampLayoutsFromAGivenTimeAndZone) {
    TIME_ZONE_INFORMATION zone{};
    // Bias is what must be added to local time to get UTC, in minutes. With -60 local time is an
    // hour ahead, so 12:34 UTC becomes 13:34.
    zone.Bias = -60;
    const std::u16string name = u"Test Standard Time";
    // Copies no terminator. The zeroed structure supplies it, as the name's 18 characters leave
    // room in the 32 of StandardName.
    std::copy(name.begin(), name.end(), zone.StandardName);
    PlatformSetTimeZoneInformation(&zone);
    // The third field is the day of the week, with Sunday as 0: 3 is Wednesday, matching the "Wed"
    // expected below.
    const SYSTEMTIME utc{2026, 7, 3, 1, 12, 34, 56, 0};
    SYSTEMTIME local{};
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
    EXPECT_EQ(local.wHour, 13);
    // A null format uses the user locale's own layout, so the expected strings follow the
    // machine's settings. The lambda refers to local and sees it change later.
    auto formatted = [&](bool date, const WCHAR* format) {
        WCHAR buffer[260] = {0};
        if (date) GetDateFormatW(LOCALE_USER_DEFAULT, 0, &local, format, buffer, 260);
        else GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &local, format, buffer, 260);
        return std::u16string(buffer);
    };
    const std::u16string date = formatted(true, nullptr), time = formatted(false, nullptr),
                         weekday = formatted(true, u"ddd");
    // Two empty strings would also compare equal, so a failed format call has to be caught here.
    ASSERT_FALSE(date.empty());
    ASSERT_FALSE(time.empty());
    EXPECT_EQ(weekday, u"Wed");
    // The position in this array is the layout number, so the order matters: 2 is the time alone
    // and 6 the time with the zone.
    const std::u16string expected[] = {date + u" " + time,
                                       date,
                                       time,
                                       weekday + u" " + date + u" " + time,
                                       weekday + u" " + date,
                                       date + u" " + time + u" " + name,
                                       time + u" " + name,
                                       weekday + u" " + date + u" " + time + u" " + name};
    for (int layout = 0; layout < 8; ++layout)
        EXPECT_EQ(std::u16string(WatermarkEditingRules::formatTimeStamp(layout, utc).c_str()), expected[layout])
            << layout;
    // A number outside 0 to 7 falls back to layout 0, date and time.
    EXPECT_EQ(std::u16string(WatermarkEditingRules::formatTimeStamp(9, utc).c_str()), expected[0]);

    // A zone without a name: the zone and its blank are left out.
    TIME_ZONE_INFORMATION unnamed{};
    PlatformSetTimeZoneInformation(&unnamed);
    // The zone now has a bias of 0, so local must be worked out again; the old value would still
    // be an hour ahead.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
    EXPECT_EQ(std::u16string(WatermarkEditingRules::formatTimeStamp(6, utc).c_str()), formatted(false, nullptr));
    PlatformSetTimeZoneInformation(nullptr);

    // The general time-stamp type counts as layout 0, and an unknown name gives -1, which is no
    // layout.
    EXPECT_EQ(WatermarkEditingRules::timeStampLayoutOf(CZString(u"zdrv-priv-ui-watermark-type-timestamp")), 0);
    EXPECT_EQ(WatermarkEditingRules::timeStampLayoutOf(CZString(u"zdrv-priv-ui-watermark-time-timezone")), 6);
    EXPECT_EQ(WatermarkEditingRules::timeStampLayoutOf(CZString(u"zdrv-priv-ui-watermark-other")), -1);
}

TEST(WatermarkEditingRulesTest, PictureTitlesAndFontSizes) {
    // Only the folder and the last extension are removed, so a dot inside the name stays.
    EXPECT_EQ(WatermarkEditingRules::fileTitle(CZString(u"C:\\pictures\\2026\\logo.final.bmp")), u"logo.final");
    EXPECT_EQ(WatermarkEditingRules::fileTitle(CZString(u"noextension")), u"noextension");
    // The argument is in tenths of a point: 725 gives 72 with the rest cut off, 4000 would be 400
    // and is held at 300, and a negative size becomes 0.
    EXPECT_EQ(WatermarkEditingRules::boundedPointSize(4000), 300);
    EXPECT_EQ(WatermarkEditingRules::boundedPointSize(725), 72);
    EXPECT_EQ(WatermarkEditingRules::boundedPointSize(-5), 0);
}

}  // namespace

}  // namespace watermark_editing_rules_test
