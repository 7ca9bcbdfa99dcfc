#include <gtest/gtest.h>

#include <string>
#include "datamodel/cbrs/CbrTexts.h"
#include "datamodel/cbrs/JobCreationTimes.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "utilities/ground/ZelorException.h"
#include "datamodel/ground/ValueIds.h"

namespace job_creation_times_test {

using namespace kqcoretest;

namespace {

enum : int { kSun = ValueIds::kDaysOfWeek_Sunday,
             kMon = ValueIds::kDaysOfWeek_Monday,
             kTue = ValueIds::kDaysOfWeek_Tuesday,
             kFri = ValueIds::kDaysOfWeek_Friday,
             kSat = ValueIds::kDaysOfWeek_Saturday };

ValueId Day(int n) { return ValueId(static_cast<DataModelIds::tagValueEnum>(n)); }

std::string Periods(const DayTimePeriods& p) {
    std::string out;
    for (unsigned i = 0; i < p.GetNumberOfTimePeriods(); ++i)
        out += "[" + std::to_string(p.GetTimePeriod(i).GetLowerBound()) + "," +
               std::to_string(p.GetTimePeriod(i).GetUpperBound()) + "]";
    return out;
}

std::string Days(const JobCreationTimeEntry& e) {
    std::string out;
    for (const ValueId& d : e.GetDays()) out += std::to_string(JobCreationTimeEntry::GetDayOfWeekOrderIndex(d));
    return out;
}

// "days:periods" per entry, "*" for all days, "-" for no periods.
std::string Describe(const JobCreationTimes& t) {
    std::string out;
    for (unsigned i = 0; i < t.GetNumberOfEntries(); ++i) {
        const JobCreationTimeEntry& e = t.GetJobCreationTimeEntry(i);
        if (!out.empty()) out += " ";
        out += (e.IsAllDays() ? std::string("*") : Days(e)) + ":" + (e.HasPeriods() ? Periods(e.GetPeriods()) : "-");
    }
    return out;
}

JobCreationTimes Times(std::initializer_list<JobCreationTimeEntry> entries) {
    JobCreationTimes t;
    for (const JobCreationTimeEntry& e : entries) t.AddEntry(SharedPtr<JobCreationTimeEntry>(new JobCreationTimeEntry(e)));
    return t;
}

JobCreationTimeEntry Entry(std::vector<int> days, std::vector<std::pair<int, int>> periods) {
    std::vector<ValueId> ids;
    for (int d : days) ids.push_back(Day(d));
    DayTimePeriods p;
    for (auto& r : periods) {
        DayTimePeriods one(RangeOfInteger(r.first, r.second));
        p.Merge(one);
    }
    return JobCreationTimeEntry(ids, p);
}

tm At(int wday, int h, int m, int s) {
    tm t{};
    t.tm_wday = wday;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

struct CbrSettings {
    CbrSettings()
        : settings(SettingsContext(DataModelIds::SETTINGS_CBRS, &changes, &events, nullptr, nullptr, nullptr, true,
                                   DataModelIds::IOECONTEXT_INCLUSIVE, true, false, 0)) {}
    FeatureChangeObserverManager changes{CZString(u"cbr test settings")};
    EventObserverManager events{CZString(u"cbr test events")};
    Settings settings;
};

}  // namespace

TEST(JobCreationTimesTest, ReadingDropsPeriodsOutsideTheDayAndSkipsEmptyItems) {
    CbrSettings s;
    const FeatureIdWithContext context = Path({Feat(609), Item(0), Feat(610)});
    s.settings.SetListOfRangesOfInteger(Path({Feat(609), Item(0), Feat(610), Feat(614), Item(0), Feat(616)}),
                                        {RangeOfInteger(-5, 100), RangeOfInteger(0, 90000), RangeOfInteger(0, 86400)});
    s.settings.SetListOfRangesOfInteger(Path({Feat(609), Item(0), Feat(610), Feat(614), Item(1), Feat(616)}),
                                        {RangeOfInteger(-5, 100)});
    SharedPtr<JobCreationTimes> times = JobCreationTimes::CreateFromSettings(context, s.settings, 0);
    ASSERT_TRUE(times.Get());
    EXPECT_EQ("*:[0,86400]", Describe(*times)) << "the second item has no usable period and no days";

    CbrSettings empty;
    EXPECT_FALSE(JobCreationTimes::CreateFromSettings(context, empty.settings, 0).Get());
}

TEST(JobCreationTimesTest, ClockAdjustmentMovesSplitsAndShiftsDays) {
    struct Case {
        const char* name;
        JobCreationTimeEntry entry;
        int delta;
        const char* expected;
    } cases[] = {
        {"moved by an hour", Entry({kMon}, {{32400, 61200}}), 3600, "1:[36000,64800]"},
        {"split at -7200", Entry({kMon}, {{3600, 7200}}), -7200, "0:[82800,86400] 1:[0,0]"},
        {"moved whole at -7201", Entry({kMon}, {{3600, 7200}}), -7201, "0:[82799,86399]"},
        {"22:00 to midnight plus an hour", Entry({kMon}, {{79200, 86400}}), 3600, "1:[82800,86400] 2:[0,3600]"},
        {"friday without periods", Entry({kFri}, {}), 1800, "6:[0,1800] 5:[1800,86400]"},
        {"no delta", Entry({kMon}, {{100, 200}}), 0, "1:[100,200]"},
    };
    for (Case& c : cases) {
        JobCreationTimeEntry entry = c.entry;
        if (std::string(c.name) == "friday without periods") {
            entry = JobCreationTimeEntry();
            entry.SetDayOfWeek(Day(kFri));
        }
        JobCreationTimes t = Times({entry});
        t.AdjustForDeviceClock(c.delta);
        EXPECT_EQ(c.expected, Describe(t)) << c.name;
    }
}

TEST(JobCreationTimesTest, MergesFoldPeriodsAndJoinAdjacentWeekdays) {
    struct Case {
        std::pair<int, int> a, b;
        const char* expected;
    } folds[] = {
        {{0, 100}, {50, 60}, "[0,100]"},
        {{0, 100}, {101, 200}, "[0,200]"},
        {{0, 100}, {102, 200}, "[0,100][102,200]"},
    };
    for (const Case& c : folds) {
        DayTimePeriods p(RangeOfInteger(c.a.first, c.a.second));
        p.Merge(DayTimePeriods(RangeOfInteger(c.b.first, c.b.second)));
        EXPECT_EQ(c.expected, Periods(p));
    }

    JobCreationTimes monTue = Times({Entry({kMon}, {{32400, 61200}})});
    monTue.Merge(Times({Entry({kTue}, {{32400, 61200}})}));
    EXPECT_EQ("12:[32400,61200]", Describe(monTue));

    JobCreationTimes satSun = Times({Entry({kSat}, {{32400, 61200}})});
    satSun.Merge(Times({Entry({kSun}, {{32400, 61200}})}));
    EXPECT_EQ("6:[32400,61200] 0:[32400,61200]", Describe(satSun)) << "no wrap from Saturday to Sunday";

    EXPECT_TRUE(Times({Entry({kMon, kTue}, {{0, 10}})}) == Times({Entry({kTue}, {{0, 10}}), Entry({kMon}, {{0, 10}})}));
    EXPECT_FALSE(Times({Entry({kMon}, {{0, 10}})}) == Times({Entry({kMon}, {{0, 11}})}));
}

TEST(JobCreationTimesTest, TimeTestIncludesTheEndSecondAndHonoursDays) {
    const JobCreationTimeEntry e = Entry({kMon}, {{32400, 61200}});
    EXPECT_TRUE(e.IsDayAndTimeRestricted(At(1, 17, 0, 0))) << "end second";
    EXPECT_TRUE(e.IsDayAndTimeRestricted(At(1, 9, 0, 0)));
    EXPECT_FALSE(e.IsDayAndTimeRestricted(At(1, 17, 0, 1)));
    EXPECT_FALSE(e.IsDayAndTimeRestricted(At(2, 12, 0, 0))) << "another day";
    EXPECT_FALSE(e.IsDayAndTimeRestricted(At(9, 12, 0, 0))) << "no day at all";
    JobCreationTimeEntry allDay;
    EXPECT_TRUE(allDay.IsDayAndTimeRestricted(At(3, 3, 3, 3)));
}

TEST(JobCreationTimesTest, DescriptionsUseTheHourWithoutLeadingZero) {
    PlainProductFacts facts;
    ProductStringLoader strings(facts);
    const CZString lead = strings.LoadStringW(CbrTexts::kTimesLead);
    EXPECT_TRUE(JobCreationTimeEntry().GetDescription(strings).IsEmpty());
    EXPECT_TRUE(Times({JobCreationTimeEntry()}).GetDescription(strings).IsEmpty());

    EXPECT_EQ(CZString(u"9AM"), DayTimePeriods::GetDescriptionForTime(32400));
    EXPECT_EQ(CZString(u"5:30PM"), DayTimePeriods::GetDescriptionForTime(63000));
    EXPECT_EQ(CZString(u"12AM"), DayTimePeriods::GetDescriptionForTime(86400));

    JobCreationTimes t = Times({Entry({kMon, kTue}, {{32400, 61200}})});
    CZString expected = lead;
    expected += u" ";
    expected += strings.GetStringForValue(kMon);
    expected += u"-";
    expected += strings.GetStringForValue(kTue);
    expected += u"/9AM-5PM";
    EXPECT_EQ(expected, t.GetDescription(strings));
    EXPECT_THROW(t.GetJobCreationTimeEntry(1), ZelorException);
}

}  // namespace job_creation_times_test
