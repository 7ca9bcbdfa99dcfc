// JobTypeHandler: the offered job types, the two hold-time rows, hold times
// kept within the next day and computed from the older private features,
// under several time zones and both clocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/handlers/JobTypeHandler.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "platform/system/WinLocale.h"
#include "tests/kqcore/HandlerTestModel.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

namespace job_type_handler_test {

using namespace DataModelIds;
using namespace MediaPaths;
using kqcoretest::HandlerTestModel;

namespace {

// POSIX zone strings, in which the sign counts westward: "<+0530>-5:30" is five and a half hours
// ahead of UTC. The set holds UTC, a zone with daylight saving, one with a half-hour offset, and
// two far-off ones at 14 hours ahead and 11 behind, where the local date often differs from the
// UTC date.
const char* const kZones[] = {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "<+0530>-5:30", "<+14>-14", "<-11>11"};

void UseZone(const char* zone) {
    // Changing the variable is not enough by itself; tzset makes the C library read it again. The
    // zone then applies to the whole process until the next call, so tests that depend on one set
    // it themselves.
    setenv("TZ", zone, 1);
    tzset();
}

tm Local(const UtcTime& time) { return time.GetTimeInCurrentTimeZone(); }

// Within [now, now + one day].
bool WithinNextDay(const UtcTime& time) {
    // A default-constructed UtcTime is the current time. It is read at the moment of the call, so
    // the time under test must still lie ahead by then.
    UtcTime now;
    UtcTime limit(now);
    limit.ModifyTimeInDays(1);
    // Written with less-than alone; both ends of the day count as inside.
    return !(time < now) && !(limit < time);
}

class JobTypeHandlerTest : public ::testing::Test, public HandlerTestModel {
protected:
    FeatureIdWithContext HoldTime() { return P({u"job-hold-until-time"}); }
    // Gives the stored time without saying whether the feature is specified; a test that cares has
    // to ask for that separately.
    UtcTime HoldTimeValue() {
        UtcTime time;
        M().GetDateTimeFeature(HoldTime()).GetValue(time);
        return time;
    }
};

// ---- Job types

TEST_F(JobTypeHandlerTest, ABarePrinterOffersOnlyNormalPrintAsTheDefault) {
    // No callback is installed, so the printer declares no features and normal-print is all that
    // remains.
    Populate();
    EXPECT_EQ(OfferedKeywords(P({u"zdrv-job-type"})), std::vector<std::string>({"normal-print"}));
    EXPECT_TRUE(Caps().IsFeatureSupportedInContext(FeatureIdWithContext(), F(u"zdrv-job-type"), false, true));
    EXPECT_EQ(Option(P({u"zdrv-job-type"})), V(u"zdrv-job-type", u"normal-print"));
    EXPECT_FALSE(Caps().IsFeatureSupportedInContext(FeatureIdWithContext(), F(u"zdrv-secure-saved-job"), false, true));
}

TEST_F(JobTypeHandlerTest, TheTypesFollowTheSupportedFeaturesInTheirOrder) {
    // One printer per row: the job features it supports, the members of save-info, the
    // job-hold-until values, and the job types expected in exactly this order. With
    // job-save-disposition, the mailbox number gives "save", save-location gives "saved-print",
    // and neither gives "personal-saved-print". The value indefinite brings "hold-job" in the
    // second row, but not in the first, where personal-release is offered too and "personal-print"
    // appears.
    struct Case {
        std::vector<const char16_t*> job;
        std::vector<const char16_t*> saveInfo;
        std::vector<const char16_t*> holds;
        std::vector<std::string> types;
    } cases[] = {
        {{u"job-password", u"proof-print", u"job-hold-until-time", u"fax-out-col", u"job-save-disposition",
          u"job-hold-until", u"job-print-with-saved-jobs", u"form-save"},
         {u"save-location-mailbox-number"},
         {u"personal-release", u"indefinite"},
         {"normal-print", "secure-print", "proof-print", "delayed-print", "fax", "save", "personal-print",
          "print-with", "create-background-form"}},
        {{u"job-save-disposition", u"job-hold-until"}, {u"save-location"}, {u"indefinite"},
         {"normal-print", "saved-print", "hold-job"}},
        {{u"job-save-disposition", u"job-hold-until"}, {}, {u"no-hold"}, {"normal-print", "personal-saved-print"}},
    };
    for (const Case& c : cases) {
        // The row is captured by reference, which holds because Populate runs within the same pass
        // and the next pass installs a new callback.
        printer.onIntegrate = [&c](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            for (const char16_t* feature : c.job) Supports(caps, FeatureIdWithContext(), {feature});
            Supports(caps, P({u"job-save-disposition"}), {u"save-info"});
            for (const char16_t* feature : c.saveInfo) Supports(caps, P({u"job-save-disposition", u"save-info"}), {feature});
            std::vector<ValueId> holds;
            for (const char16_t* hold : c.holds) holds.push_back(V(u"job-hold-until", hold));
            caps.SetSupportedValues(P({u"job-hold-until"}), holds, false);
        };
        Populate();
        EXPECT_EQ(OfferedKeywords(P({u"zdrv-job-type"})), c.types);
        // The emptiness check must come first, as the third row has no element 0. The conversion
        // to a string makes the comparison one of text; two char16_t pointers would compare by
        // address.
        const bool mailbox = !c.saveInfo.empty() && std::u16string(c.saveInfo[0]) == u"save-location-mailbox-number";
        EXPECT_EQ(Caps().IsFeatureSupportedInContext(FeatureIdWithContext(), F(u"zdrv-secure-saved-job"), false, true),
                  mailbox);
        if (mailbox) {
            // Starts as false, so the true expected below can only come from the model.
            bool secure = false;
            EXPECT_TRUE(M().GetBooleanFeature(P({u"zdrv-secure-saved-job"})).GetValue(secure));
            EXPECT_TRUE(secure);
        }
    }
}

TEST_F(JobTypeHandlerTest, AHoldTimeSelectsDelayedPrintAndClearingItLeavesIt) {
    printer.onIntegrate = [](SourceDataIntegratorInterfaces& integrators) {
        Supports(integrators.GetCapabilitiesIntegrator(), FeatureIdWithContext(), {u"job-hold-until-time"});
    };
    Populate();
    UtcTime soon;
    // Two hours ahead lies within the next day, so the handler has no reason to move the time and
    // only the job type changes.
    soon.ModifyTimeInHours(2);
    M().GetDateTimeFeature(HoldTime()).SetValue(soon);
    EXPECT_EQ(Option(P({u"zdrv-job-type"})), V(u"zdrv-job-type", u"delayed-print"));
    // The link works in both directions. The check only demands that delayed-print is gone, not
    // which type takes its place.
    M().GetFeature(HoldTime())->SetIsSpecified(false);
    EXPECT_NE(Option(P({u"zdrv-job-type"})), V(u"zdrv-job-type", u"delayed-print"));
}

// ---- Hold times

TEST_F(JobTypeHandlerTest, PrivateTimesGiveTheHourOfTheClockInEveryZone) {
    // Hour and minute are text, as the private features store them. On the 12-hour clock 3 PM is
    // 15, 12 PM stays 12, and 12:30 AM becomes 0:30. On the 24-hour clock the PM flag is ignored,
    // so 3 with PM stays 3. Fractions are rounded: "2.6" and "4.4" give 3:04. An hour of 25, -1
    // or, on the 24-hour clock, 24 is refused, and so is minute 60.
    struct Case {
        bool twentyFour;
        const char* hour;
        const char* minute;
        bool pm;
        int wantHour;  // -1: refused
        int wantMinute;
    } cases[] = {
        {false, "3", "0", true, 15, 0},   {false, "12", "0", true, 12, 0}, {false, "12", "30", false, 0, 30},
        {false, "11", "59", false, 11, 59}, {false, "2.6", "4.4", false, 3, 4}, {true, "15", "45", false, 15, 45},
        {true, "12", "0", false, 12, 0},  {true, "3", "0", true, 3, 0},    {false, "25", "0", false, -1, 0},
        {true, "24", "0", false, -1, 0},  {false, "9", "60", false, -1, 0}, {false, "-1", "0", false, -1, 0},
    };
    for (const char* zone : kZones) {
        UseZone(zone);
        for (const Case& c : cases) {
            // The clock format is a setting of the platform layer and not an argument, so it has
            // to be set before each conversion.
            PlatformSetUserTwentyFourHourClock(c.twentyFour);
            UtcTime time;
            // Starts three days back, outside the accepted day, so a result that was never written
            // cannot pass the check at the end.
            time.ModifyTimeInDays(-3);
            const UtcTime before = time;
            // The wide strings are temporaries that live until the end of this statement, long
            // enough for the call that reads them.
            const bool ok = JobTypeHandler::HoldTimeFromPrivateValues(CZString(kqtest::W(c.hour).c_str()), CZString(kqtest::W(c.minute).c_str()),
                                                                      c.pm, time);
            // Names the zone and the time in any failure below, which would otherwise be hard to
            // place among all the combinations.
            SCOPED_TRACE(std::string(zone) + " " + c.hour + ":" + c.minute);
            if (c.wantHour < 0) {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(time == before) << "left unchanged";
                // A refused row has no result to examine, so the checks on the fields are skipped.
                continue;
            }
            ASSERT_TRUE(ok);
            EXPECT_EQ(Local(time).tm_hour, c.wantHour);
            EXPECT_EQ(Local(time).tm_min, c.wantMinute);
            EXPECT_EQ(Local(time).tm_sec, 0);
            // The hour alone does not fix the date. At 16:00, a wish for 15:00 has to mean
            // tomorrow, while one for 17:00 still means today.
            EXPECT_TRUE(WithinNextDay(time));
        }
    }
}

TEST_F(JobTypeHandlerTest, AHoldTimeOutsideTheNextDayMovesIntoItAtItsTimeOfDay) {
    printer.onIntegrate = [](SourceDataIntegratorInterfaces& integrators) {
        Supports(integrators.GetCapabilitiesIntegrator(), FeatureIdWithContext(), {u"job-hold-until-time"});
    };
    for (const char* zone : kZones) {
        UseZone(zone);
        // Repeated for every zone, after the zone is set, so the hold time moved in the previous
        // pass does not carry over.
        Populate();
        SCOPED_TRACE(zone);
        // Builds 10:00 local time on yesterday's date, which has passed whatever the hour is now.
        // The handler must keep the time of day and change only the date: today if 10:00 is still
        // to come, otherwise tomorrow.
        UtcTime yesterday;
        yesterday.ModifyTimeInDays(-1);
        tm fields = Local(yesterday);
        fields.tm_hour = 10;
        fields.tm_min = 0;
        fields.tm_sec = 0;
        // Converts the edited local fields back to UTC; a failure ends the test, since the rest
        // would work on the wrong time.
        ASSERT_TRUE(yesterday.SetWithTmStructInCurrentTimeZone(fields));
        M().GetDateTimeFeature(HoldTime()).SetValue(yesterday);
        const UtcTime moved = HoldTimeValue();
        EXPECT_TRUE(WithinNextDay(moved));
        EXPECT_EQ(Local(moved).tm_hour, 10);
        EXPECT_EQ(Local(moved).tm_min, 0);

        UtcTime soon;
        soon.ModifyTimeInHours(3);
        M().GetDateTimeFeature(HoldTime()).SetValue(soon);
        // Compares the exact time, so rounding or rebuilding it from hour and minute would fail as
        // well.
        EXPECT_TRUE(HoldTimeValue() == soon) << "a time within the next day is left alone";
    }
}

// Imported old settings carry the private hour, minute and AM/PM; their
// upgrade computes the hold time, and a job kind other than delayed print
// leaves it unspecified.
TEST_F(JobTypeHandlerTest, UpgradedPrivateFeaturesSetTheHoldTime) {
    // With a half-hour offset, 15:30 local is 10:00 UTC, so a missing conversion would upset the
    // minutes as well as the hour.
    UseZone("<+0530>-5:30");
    // On the 12-hour clock the AM/PM feature counts, which turns the 3 set below into 15.
    PlatformSetUserTwentyFourHourClock(false);
    printer.onIntegrate = [](SourceDataIntegratorInterfaces& integrators) {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        Supports(caps, FeatureIdWithContext(),
                 {u"job-hold-until-time", u"zdrv-delay-print-hour", u"zdrv-delay-print-minute", u"zdrv-delay-print-am-pm"});
    };
    // Both passes store the same private values; only the job type differs, so it alone decides
    // whether the hold time becomes specified.
    for (const char16_t* kind : {u"delayed-print", u"normal-print"}) {
        Populate();
        // The four private settings and the job type belong together and are written as one mass
        // set, which is closed before the upgrade is announced.
        M().BeginMassSet();
        M().GetStringFeature(P({u"zdrv-delay-print-hour"})).SetValue(CZString(u"3"));
        M().GetStringFeature(P({u"zdrv-delay-print-minute"})).SetValue(CZString(u"30"));
        Set(P({u"zdrv-delay-print-am-pm"}), V(u"zdrv-delay-print-am-pm", u"PM"));
        Set(P({u"zdrv-job-type"}), V(u"zdrv-job-type", kind));
        M().EndMassSet();
        // Only the hour is listed as imported. The minute and PM still show in the result, so the
        // upgrade takes them from the settings and not from this list.
        std::vector<TranslatorUpgradeServices::SettingPtr> imported = {
            TranslatorUpgradeServices::SettingPtr(new FeatureIdWithContext(P({u"zdrv-delay-print-hour"})))};
        M().GetUpgradeServicesRef().AddUpgradeNotification(SettingsInstanceId(SETTINGS_CURRENT), imported);
        // Adding the notification above only queues it; the hold time is computed when the
        // observers are called here.
        M().GetUpgradeServicesRef().NotifyUpgradeObservers();
        const UtcTime time = HoldTimeValue();
        if (std::u16string(kind) == u"delayed-print") {
            EXPECT_TRUE(Specified(HoldTime()));
            EXPECT_EQ(Local(time).tm_hour, 15);
            EXPECT_EQ(Local(time).tm_min, 30);
            EXPECT_TRUE(WithinNextDay(time));
        } else {
            EXPECT_FALSE(Specified(HoldTime())) << "not a delayed job";
        }
    }
}

}  // namespace

}  // namespace job_type_handler_test
