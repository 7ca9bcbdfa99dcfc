// ZDateTime: calendar rules and the local/UTC fields of seconds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/time/ZDateTime.h"

namespace z_date_time_test {

namespace {

class ZDateTimeInCentralEurope : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

tm Date(int year, int month, int day) {
    tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    return fields;
}

TEST(ZDateTimeTest, LeapYearsFollowTheGregorianRule) {
    struct Case {
        int year;
        int leap;
    } cases[] = {{1900, 0}, {2000, 1}, {2004, 1}, {2010, 0}, {2100, 0}, {2400, 1}};
    for (const Case& c : cases) EXPECT_EQ(ZDateTime::ZIsLeapYear(c.year), c.leap) << c.year;
}

TEST(ZDateTimeTest, DaysInMonth) {
    struct Case {
        int year;
        int month;
        int days;
    } cases[] = {{2100, 2, 28}, {2000, 2, 29}, {2012, 2, 29}, {2010, 4, 30}, {2010, 11, 30},
                 {2010, 1, 31}, {2010, 12, 31}, {2010, 13, -1}, {2010, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ZDateTime::ZDaysInMonth(c.year, static_cast<ZLR_MONTH_ENUM>(c.month)), c.days)
            << c.year << "-" << c.month;
}

TEST(ZDateTimeTest, AddOneDayWrapsMonthsAndYears) {
    struct Case {
        tm from;
        tm to;
    } cases[] = {
        {Date(2010, 5, 3), Date(2010, 5, 4)},    {Date(2010, 1, 31), Date(2010, 2, 1)},
        {Date(2100, 2, 28), Date(2100, 3, 1)},   {Date(2000, 2, 28), Date(2000, 2, 29)},
        {Date(2010, 12, 31), Date(2011, 1, 1)},  {Date(2010, 4, 30), Date(2010, 5, 1)},
    };
    for (const Case& c : cases) {
        ZDateTime date(c.from);
        EXPECT_EQ(date.AddOneDay(), 1);
        const tm& got = date.GetTimeStruct();
        EXPECT_EQ(got.tm_year, c.to.tm_year);
        EXPECT_EQ(got.tm_mon, c.to.tm_mon);
        EXPECT_EQ(got.tm_mday, c.to.tm_mday);
    }
}

TEST_F(ZDateTimeInCentralEurope, SecondsAsUtcAndLocalFields) {
    const LONG summer = 1272889800;  // 2010-05-03T12:30:00Z
    ZDateTime date(summer);
    EXPECT_EQ(date.GetTimeStruct().tm_hour, 14);
    EXPECT_EQ(date.GetTimeInUTC(), summer);

    EXPECT_TRUE(date.SetTime(summer));
    EXPECT_EQ(date.GetTimeStruct().tm_hour, 12);
    EXPECT_TRUE(date.SetTimeAsLocalTime(summer - 120 * 86400));  // January: standard time
    EXPECT_EQ(date.GetTimeStruct().tm_hour, 13);
    EXPECT_EQ(date.GetTimeInUTC(), summer - 120 * 86400);

    EXPECT_FALSE(date.SetTime(0));
    EXPECT_FALSE(date.SetTimeAsLocalTime(0));
    EXPECT_EQ(date.GetTimeStruct().tm_hour, 13);

    LONG now = static_cast<LONG>(time(nullptr));
    EXPECT_LE(std::labs(ZDateTime(0).GetTimeInUTC() - now), 5);
    EXPECT_LE(std::labs(ZDateTime(ZDateTime::GetTickCount()).GetTimeInUTC() - now), 5);
}

TEST(ZDateTimeTest, FormatsTheFields) {
    setenv("LC_ALL", "C", 1);
    tm fields = Date(2010, 5, 3);
    fields.tm_hour = 7;
    EXPECT_EQ(kqtest::N(ZDateTime(fields).FormatTime(u"%#d/%#m/%Y %H:%M").c_str()), "3/5/2010 07:00");
    unsetenv("LC_ALL");
}

}  // namespace

}  // namespace z_date_time_test
