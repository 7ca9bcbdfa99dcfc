// UtcTime: ISO 8601 text, zone moves across daylight-saving changes, the
// thread-safe runtime wrappers and formatting.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

namespace utc_time_test {

namespace {

const char* const kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
const char* const kUsEastern = "EST5EDT,M3.2.0,M11.1.0";
const char* const kIndia = "<+0530>-5:30";

// Sets an environment variable (and the runtime's zone) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (m_had) m_old = old;
        setenv(name, value, 1);
        tzset();
    }
    ~ScopedEnv() {
        if (m_had) {
            setenv(m_name.c_str(), m_old.c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
        tzset();
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

UtcTime Parsed(const char* text) {
    UtcTime time;
    EXPECT_TRUE(time.SetWithIso8601String(CZString(kqtest::W(text).c_str()))) << text;
    return time;
}

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

TEST(UtcTimeTest, ReadsIso8601TextWithItsZone) {
    struct Case {
        const char* text;
        const char* utc;
        int offset;
        bool known;
    } cases[] = {
        {"2010-05-03T14:30:00+02:00", "2010-05-03T12:30:00Z", 120, true},
        {"2010-05-03 14:30Z", "2010-05-03T14:30:00Z", 0, true},
        {"2010-05-03T14:30:00Z", "2010-05-03T14:30:00Z", 0, true},
        {"2010-05-03T14:30:00+00:00", "2010-05-03T14:30:00Z", 0, false},
        {"2010-05-03T14:30-03:30", "2010-05-03T18:00:00Z", -210, true},
        {"2010-05-03T14:30:00+05:30", "2010-05-03T09:00:00Z", 330, true},
        {"2010-05-03T14:30:00-00:30", "2010-05-03T15:00:00Z", -30, true},
        {"2010-05-03T14:30:15+02", "2010-05-03T12:30:15Z", 120, true},
        {"+2010-+05-+03T+14:+30Z", "2010-05-03T14:30:00Z", 0, true},
        {"2010-05-03T24:00:00Z", "2010-05-04T00:00:00Z", 0, true},
        {"2010-12-31T24:00+01:00", "2010-12-31T23:00:00Z", 60, true},
        {"2000-02-29T12:00Z", "2000-02-29T12:00:00Z", 0, true},
    };
    ScopedEnv zone("TZ", kCentralEurope);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UtcTime time = Parsed(c.text);
        EXPECT_EQ(N(time.GetAsIso8601StringInUTC()), c.utc);
        EXPECT_EQ(time.GetOriginalTimeZoneOffset(), c.offset);
        EXPECT_EQ(time.IsOriginalTimeZoneKnown(), c.known);
    }
}

TEST(UtcTimeTest, RejectsMalformedTextAndKeepsTheValue) {
    const char* rejected[] = {
        "2010-05-03T14:30:00+24:00", "1899-12-31T00:00:00Z", "2010-13-01T00:00Z",  "2010-00-01T00:00Z",
        "2010-02-29T00:00Z",         "2100-02-29T00:00Z",    "2010-04-31T00:00Z",  "2010-05-00T00:00Z",
        "2010-05-03T24:30Z",         "2010-05-03T24:00:01Z", "2010-05-03T14:60Z",  "2010-05-03T14:30:60Z",
        "2010-05-03T14:30:00Zx",     "2010-05-03T14:30+02:00 ", "2010-05-03T14:30+02:60", "2010-05-03T14:30 02:00",
        "2010-05-03X14:30Z",         "2010-05-03T14",        "2010-05-03",         "2010",
        "2010-05-03T14:30:-1Z",      "",                     "20100503T1430Z",     "2010-05-03T14:30:00+-2",
    };
    UtcTime time = Parsed("2010-05-03T14:30:00+02:00");
    for (const char* text : rejected) {
        EXPECT_FALSE(time.SetWithIso8601String(CZString(kqtest::W(text).c_str()))) << text;
        EXPECT_EQ(N(time.GetAsIso8601StringInUTC()), "2010-05-03T12:30:00Z") << text;
        EXPECT_EQ(time.GetOriginalTimeZoneOffset(), 120) << text;
    }
    UtcTime fallback(CZString(u"not a time"));
    EXPECT_LE(std::llabs(fallback.GetAsTime64() - static_cast<__int64>(::time(nullptr))), 5);
}

// A text without a zone is a local wall clock: the offset in force at that
// instant applies, whatever the offset is today.
TEST(UtcTimeTest, LocalTextUsesTheOffsetOfItsOwnDate) {
    struct Case {
        const char* tz;
        const char* text;
        const char* utc;
        int offset;
    } cases[] = {
        {"UTC0", "2010-05-03T14:30:00", "2010-05-03T14:30:00Z", 0},
        {kCentralEurope, "2010-01-15T12:00", "2010-01-15T11:00:00Z", 60},
        {kCentralEurope, "2010-07-15T12:00", "2010-07-15T10:00:00Z", 120},
        {kUsEastern, "2010-01-15T12:00", "2010-01-15T17:00:00Z", -300},
        {kUsEastern, "2010-07-15T12:00", "2010-07-15T16:00:00Z", -240},
        {kIndia, "2010-05-03T14:30", "2010-05-03T09:00:00Z", 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.text);
        ScopedEnv zone("TZ", c.tz);
        UtcTime time = Parsed(c.text);
        EXPECT_EQ(N(time.GetAsIso8601StringInUTC()), c.utc);
        EXPECT_EQ(time.GetOriginalTimeZoneOffset(), c.offset);
        EXPECT_FALSE(time.IsOriginalTimeZoneKnown());
    }
}

TEST(UtcTimeTest, CurrentZoneViewsFollowDaylightSavingChanges) {
    struct Case {
        const char* tz;
        const char* utc;
        const char* local;
    } cases[] = {
        {kCentralEurope, "2010-01-15T11:00:00Z", "2010-01-15T12:00:00+01:00"},
        {kCentralEurope, "2010-07-15T10:00:00Z", "2010-07-15T12:00:00+02:00"},
        {kCentralEurope, "2010-03-28T00:59:59Z", "2010-03-28T01:59:59+01:00"},
        {kCentralEurope, "2010-03-28T01:00:00Z", "2010-03-28T03:00:00+02:00"},
        {kUsEastern, "2010-03-14T06:59:59Z", "2010-03-14T01:59:59-05:00"},
        {kUsEastern, "2010-03-14T07:00:00Z", "2010-03-14T03:00:00-04:00"},
        {kUsEastern, "2010-11-07T05:30:00Z", "2010-11-07T01:30:00-04:00"},
        {kUsEastern, "2010-11-07T06:30:00Z", "2010-11-07T01:30:00-05:00"},
        {"UTC0", "2010-05-03T12:30:00Z", "2010-05-03T12:30:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + c.utc);
        ScopedEnv zone("TZ", c.tz);
        UtcTime time = Parsed(c.utc);
        EXPECT_EQ(N(time.GetAsIso8601String()), c.local);
        // Reading the local text back gives the same instant.
        EXPECT_EQ(Parsed(c.local).GetAsTime64(), time.GetAsTime64());

        tm local = time.GetTimeInCurrentTimeZone();
        UtcTime fromLocal;
        ASSERT_TRUE(fromLocal.SetWithTmStructInCurrentTimeZone(local));
        EXPECT_TRUE(fromLocal.IsOriginalTimeZoneKnown());
        if (std::string(c.utc).rfind("2010-11-07", 0) != 0) {  // 01:30 happens twice that night
            EXPECT_EQ(fromLocal.GetAsTime64(), time.GetAsTime64());
        }
    }
}

TEST(UtcTimeTest, SecondsDoNotDependOnTheZone) {
    for (const char* tz : {"UTC0", kCentralEurope, kUsEastern, kIndia}) {
        SCOPED_TRACE(tz);
        ScopedEnv zone("TZ", tz);
        EXPECT_EQ(Parsed("1970-01-01T00:00:00Z").GetAsTime64(), 0);
        EXPECT_EQ(Parsed("2010-05-03T12:30:00Z").GetAsTime64(), 1272889800);
        EXPECT_EQ(Parsed("2010-07-15T12:00:00+02:00").GetAsTime64(), 1279188000);

        UtcTime time = Parsed("2010-05-03T14:30:00+02:00");
        time.SetWithTime64(1272889800 + 86400);
        EXPECT_EQ(N(time.GetAsIso8601StringInUTC()), "2010-05-04T12:30:00Z");
        EXPECT_EQ(time.GetOriginalTimeZoneOffset(), 0);
        EXPECT_FALSE(time.IsOriginalTimeZoneKnown());
    }
}

TEST(UtcTimeTest, EqualityIgnoresTheZoneAndOrderFollowsTheInstant) {
    UtcTime a = Parsed("2010-05-03T14:30:00+02:00");
    UtcTime b = Parsed("2010-05-03T12:30:00Z");
    UtcTime c = Parsed("2010-05-03T12:30:01Z");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b || b < a);
    EXPECT_TRUE(b < c);
    EXPECT_TRUE(b != c);
}

TEST(UtcTimeTest, ModifyMovesTheInstantAndKeepsTheZone) {
    ScopedEnv zone("TZ", kCentralEurope);
    UtcTime time = Parsed("2010-03-27T12:00:00+01:00");
    time.ModifyTimeInDays(1);  // across the change to summer time
    EXPECT_EQ(N(time.GetAsIso8601StringInUTC()), "2010-03-28T11:00:00Z");
    time.ModifyTimeInHours(-2);
    time.ModifyTimeInMinutes(90);
    time.ModifyTimeInSeconds(-30);
    EXPECT_EQ(N(time.GetAsIso8601StringInUTC()), "2010-03-28T10:29:30Z");
    EXPECT_EQ(time.GetOriginalTimeZoneOffset(), 60);
    EXPECT_TRUE(time.IsOriginalTimeZoneKnown());
}

TEST(UtcTimeTest, OriginalZoneKeepsTheWallClock) {
    UtcTime time = Parsed("2010-05-03T14:30:00+02:00");
    EXPECT_TRUE(time.SetOriginalTimeZoneOffset(60));
    EXPECT_EQ(N(time.GetAsIso8601StringInUTC()), "2010-05-03T13:30:00Z");
    bool known = false;
    int minutes = 0;
    EXPECT_EQ(N(time.GetAsIso8601StringInOriginalTimeZone(known, minutes)), "2010-05-03T14:30:00+01:00");
    EXPECT_TRUE(known);
    EXPECT_EQ(minutes, 60);
    tm fields = time.GetTimeInOriginalTimeZone(known, minutes);
    EXPECT_EQ(fields.tm_hour, 14);
    EXPECT_FALSE(time.SetOriginalTimeZoneOffset(60));

    UtcTime unknown = Parsed("2010-05-03T14:30:00+00:00");
    EXPECT_TRUE(unknown.SetOriginalTimeZoneOffset(0));  // becomes known, instant unchanged
    EXPECT_TRUE(unknown.IsOriginalTimeZoneKnown());
    EXPECT_EQ(N(unknown.GetAsIso8601StringInUTC()), "2010-05-03T14:30:00Z");
}

TEST(UtcTimeTest, EnsureWithinOneDayKeepsTheTimeOfDay) {
    for (const char* tz : {"UTC0", kCentralEurope, kUsEastern}) {
        SCOPED_TRACE(tz);
        ScopedEnv zone("TZ", tz);
        UtcTime soon;
        soon.ModifyTimeInHours(1);
        UtcTime unchanged(soon);
        EXPECT_FALSE(soon.EnsureTimeIsWithinOneDayAfterCurrentTime());
        EXPECT_EQ(soon.GetAsTime64(), unchanged.GetAsTime64());

        for (int days : {2, -3}) {
            UtcTime time;
            time.ModifyTimeInDays(days);
            time.ModifyTimeInMinutes(17);
            tm before = time.GetTimeInCurrentTimeZone();
            EXPECT_TRUE(time.EnsureTimeIsWithinOneDayAfterCurrentTime());
            __int64 now = static_cast<__int64>(::time(nullptr));
            EXPECT_GE(time.GetAsTime64(), now - 60);
            EXPECT_LE(time.GetAsTime64(), now + 86400 + 3600);
            tm after = time.GetTimeInCurrentTimeZone();
            EXPECT_EQ(after.tm_hour, before.tm_hour);
            EXPECT_EQ(after.tm_min, before.tm_min);
            EXPECT_EQ(after.tm_sec, 0);
        }
    }
}

TEST(UtcTimeTest, FormatsWithoutTouchingTheProcessLocale) {
    ScopedEnv lang("LC_ALL", "C");
    ScopedEnv zone("TZ", kCentralEurope);
    std::string processLocale = std::setlocale(LC_ALL, nullptr);
    UtcTime time = Parsed("2010-05-03T14:05:09Z");
    EXPECT_EQ(N(time.FormatTimeInUtc(CZString(u"ignored"))), "2010-5-3 2:05:09 PM");
    EXPECT_EQ(N(time.FormatTimeInCurrentTimeZone(CZString())), "2010-5-3 4:05:09 PM");
    ASSERT_TRUE(time.SetOriginalTimeZoneOffset(-300));
    EXPECT_EQ(N(time.FormatTimeInOriginalTimeZone(CZString(u"%d.%m.%Y %H:%M %A %%"))), "03.05.2010 14:05 Monday %");
    EXPECT_EQ(N(UtcTime::FormatTmStruct(time.GetTimeInUtc(), CZString(u"%#H:%#M:%#S %#j"))), "19:5:9 123");
    EXPECT_EQ(N(UtcTime::FormatTmStruct(time.GetTimeInUtc(), CZString())), "");
    EXPECT_EQ(processLocale, std::setlocale(LC_ALL, nullptr));
}

TEST(UtcTimeTest, DumpTextShowsTheCurrentZoneAndTheOriginalOffset) {
    ScopedEnv zone("TZ", "UTC0");
    EXPECT_EQ(N(Parsed("2010-05-03T14:30:00+02:00").GetDumpDisplayString()),
              "2010-05-03T12:30:00Z [time zone minutes: 120 (known)]");
    EXPECT_EQ(N(Parsed("2010-05-03T12:30:00+00:00").GetDumpDisplayString(true)),
              "2010-05-03T12:30:00Z [time zone minutes: 0 (unknown)]");
}

TEST(UtcTimeTest, ThreadSafeWrappers) {
    ScopedEnv zone("TZ", kCentralEurope);
    tm fields = {};
    LONG seconds32 = 1272889800;
    __int64 seconds64 = 4102444800LL;  // 2100-01-01T00:00:00Z
    EXPECT_EQ(C_ThreadSafe_gmtime(nullptr, &fields), 0);
    EXPECT_EQ(C_ThreadSafe_gmtime(&seconds32, nullptr), 0);
    EXPECT_EQ(C_ThreadSafe_localtime64(nullptr, &fields), 0);
    EXPECT_EQ(C_ThreadSafe_mktime(nullptr), 0);
    EXPECT_EQ(C_ThreadSafe_mktime64(nullptr), 0);

    ASSERT_EQ(C_ThreadSafe_gmtime(&seconds32, &fields), 1);
    EXPECT_EQ(fields.tm_hour, 12);
    ASSERT_EQ(C_ThreadSafe_localtime(&seconds32, &fields), 1);
    EXPECT_EQ(fields.tm_hour, 14);
    EXPECT_EQ(C_ThreadSafe_mktime(&fields), seconds32);

    ASSERT_EQ(C_ThreadSafe_gmtime64(&seconds64, &fields), 1);
    EXPECT_EQ(fields.tm_year, 200);
    ASSERT_TRUE(UtcTime::ThreadSafe_localtime64(seconds64, fields));
    EXPECT_EQ(fields.tm_hour, 1);
    EXPECT_EQ(C_ThreadSafe_mktime64(&fields), seconds64);
    EXPECT_EQ(UtcTime::ThreadSafe_mktime(fields), -1);  // beyond 32 bits

    long hours = 0, minutes = 0;
    bool daylight = false;
    UtcTime::GetCurrentTimeZoneInformation(hours, minutes, daylight);
    EXPECT_EQ(hours, daylight ? 2 : 1);
    EXPECT_EQ(minutes, 0);
}

}  // namespace

}  // namespace utc_time_test
