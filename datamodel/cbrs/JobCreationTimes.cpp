/*
 * Reads the days and times at which a restriction applies, brings them in line with the computer's
 * clock, tests a local time against them and puts them into words. JobCreationTimes reads a list
 * of entries; each entry reads its weekdays and asks DayTimePeriods for its periods of seconds
 * within a day. A clock difference is applied once, straight after reading, and can push part of
 * an entry onto a neighbouring day, so the list is then merged into a normal form. Equality works
 * on normalised copies at the period and list levels. Entries are held through shared pointers, so
 * merging builds new entries instead of changing those of its operands.
 */
#include "datamodel/cbrs/JobCreationTimes.h"

#include <langinfo.h>
#include <locale.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/cbrs/CbrTexts.h"
#include "datamodel/attributes/ListOfValuesSettingsReference.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"

using namespace DataModelIds;

namespace {

// Offsets 0 and kDay both mean midnight, the first opening the day and the second closing it. It
// is also the amount added or taken away when a period moves to a neighbouring day.
constexpr int kDay = DayTimePeriods::kEndOfDay;

// Builds the path of a feature beneath base. The result may be null, and the callers here treat
// that as nothing being set.
std::unique_ptr<SettingIdWithContext> Below(const Settings& settings, const SettingIdWithContext& base, int feature) {
    return settings.MakeSettingIdWithContext(base, FeatureId(static_cast<tagFeatureEnum>(feature)), false);
}

// Orders by start, then by end. ElminateDuplicateRangesAndMergeOverlappingRanges depends on this
// order, since it compares neighbours only.
bool PeriodLess(const RangeOfInteger& a, const RangeOfInteger& b) {
    if (a.GetLowerBound() != b.GetLowerBound()) return a.GetLowerBound() < b.GetLowerBound();
    return a.GetUpperBound() < b.GetUpperBound();
}

// kDay itself is accepted, so a period can run up to the midnight that closes the day.
bool InDay(int seconds) { return seconds >= 0 && seconds <= kDay; }

CZString Join(const std::vector<CZString>& parts, const char16_t* separator) {
    CZString out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// The am/pm marker of the user's locale, read through a locale made for the
// call; "AM"/"PM" where the locale has none.
CZString AmPm(bool pm) {
    std::string marker;
    // A separate locale object leaves the process-wide locale untouched, so other threads and
    // later formatting are not affected. If the user's locale cannot be loaded, the "C" locale is
    // tried instead.
    locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) user = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (user != static_cast<locale_t>(0)) {
        const char* text = nl_langinfo_l(pm ? PM_STR : AM_STR, user);
        // The text belongs to the locale object, so it has to be copied before freelocale.
        if (text) marker = text;
        freelocale(user);
    }
    if (marker.empty()) marker = pm ? "PM" : "AM";
    return CZString(marker.c_str());
}

}  // namespace

// ---- DayTimePeriods

SharedPtr<DayTimePeriods> DayTimePeriods::CreateFromSettings(const SettingIdWithContext& item, const Settings& settings) {
    std::unique_ptr<DayTimePeriods> periods(new DayTimePeriods());
    if (!periods->PopulateFromSettings(item, settings)) return SharedPtr<DayTimePeriods>();
    return SharedPtr<DayTimePeriods>(periods.release());
}

SharedPtr<DayTimePeriods> DayTimePeriods::CreateDayTimePeriodsExplicitlyCoveringAllDay() {
    return SharedPtr<DayTimePeriods>(new DayTimePeriods(RangeOfInteger(0, kDay)));
}

bool DayTimePeriods::PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings) {
    std::unique_ptr<SettingIdWithContext> path = Below(settings, item, 616);
    if (!path) return false;
    std::vector<RangeOfInteger> read;
    if (settings.GetListOfRangesOfIntegerValue(*path, read) != 1 || read.empty()) return false;
    // A period with either bound outside the day is dropped whole, not clipped. Later steps rely
    // on this: the clock adjustment moves a period by one day at most and expects bounds from 0 to
    // kDay.
    read.erase(std::remove_if(read.begin(), read.end(),
                              [](const RangeOfInteger& r) {
                                  return !InDay(r.GetLowerBound()) || !InDay(r.GetUpperBound());
                              }),
               read.end());
    std::sort(read.begin(), read.end(), PeriodLess);
    m_periods = read;
    // False when every period was dropped, so a successful read leaves at least one period.
    return !m_periods.empty();
}

// An index at or past the end throws ExceptionIndexOutOfBounds.
const RangeOfInteger& DayTimePeriods::GetTimePeriod(unsigned index) const {
    if (index >= m_periods.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return m_periods[index];
}

// Looks for a single stored period only; two periods that together fill the day do not count until
// they have been merged.
bool DayTimePeriods::IsOneTimePeriodRepresentingAllDay() const {
    return m_periods.size() == 1 && m_periods[0].GetLowerBound() == 0 && m_periods[0].GetUpperBound() == kDay;
}

// Both bounds are inclusive. For example 08:30:00 becomes 8 * 3600 + 30 * 60 = 30600, which lies
// in a period 28800 to 30600 but not in one starting at 30601.
bool DayTimePeriods::IsTimeInRange(const tm& time) const {
    const int seconds = time.tm_hour * 3600 + time.tm_min * 60 + time.tm_sec;
    for (const RangeOfInteger& p : m_periods)
        if (seconds >= p.GetLowerBound() && seconds <= p.GetUpperBound()) return true;
    return false;
}

// Needs periods sorted by PeriodLess. Bounds are whole inclusive seconds, so periods that merely
// touch are joined as well: 10-20 and 21-30 become 10-30, while 10-20 and 22-30 stay apart.
void DayTimePeriods::ElminateDuplicateRangesAndMergeOverlappingRanges(std::vector<RangeOfInteger>& periods) {
    for (size_t i = 0; i + 1 < periods.size();) {
        RangeOfInteger& current = periods[i];
        const RangeOfInteger& next = periods[i + 1];
        // The sum is widened so that adding 1 cannot overflow an int.
        if (static_cast<long long>(current.GetUpperBound()) + 1 >= next.GetLowerBound()) {
            // The larger end is kept because the next period may lie inside the current one: 10-50
            // followed by 20-30 stays 10-50. The index does not advance after a join, as the grown
            // period may now reach the one after it.
            current.SetValue(current.GetLowerBound(), std::max(current.GetUpperBound(), next.GetUpperBound()));
            periods.erase(periods.begin() + static_cast<long>(i) + 1);
        } else {
            ++i;
        }
    }
}

// Forms the union of both period lists. With an empty or equal operand it returns early and the
// periods keep the order and splitting they had; otherwise the result is sorted and without
// overlaps.
void DayTimePeriods::Merge(const DayTimePeriods& other) {
    if (&other == this || other.m_periods.empty()) return;
    if (m_periods.empty()) {
        m_periods = other.m_periods;
        return;
    }
    if (*this == other) return;
    m_periods.insert(m_periods.end(), other.m_periods.begin(), other.m_periods.end());
    std::sort(m_periods.begin(), m_periods.end(), PeriodLess);
    ElminateDuplicateRangesAndMergeOverlappingRanges(m_periods);
}

// Compares the seconds covered, not the way they are split, so 0-10 with 11-20 equals 0-20.
// Sorting and joining are done on copies, leaving both operands unchanged.
bool DayTimePeriods::operator==(const DayTimePeriods& other) const {
    std::vector<RangeOfInteger> a = m_periods, b = other.m_periods;
    std::sort(a.begin(), a.end(), PeriodLess);
    std::sort(b.begin(), b.end(), PeriodLess);
    ElminateDuplicateRangesAndMergeOverlappingRanges(a);
    ElminateDuplicateRangesAndMergeOverlappingRanges(b);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].GetLowerBound() != b[i].GetLowerBound() || a[i].GetUpperBound() != b[i].GetUpperBound())
            return false;
    return true;
}

// Moves each period by delta seconds and separates what leaves the day. Periods that still lie in
// the day stay here; the rest is wrapped into the neighbouring day and handed out in spill. If
// nothing stays, the wrapped periods are kept here instead and movedWhole tells the caller to
// shift the weekdays. With a delta of 0 the two output arguments are not touched, so the caller
// must initialise them.
void DayTimePeriods::AdjustForDeviceClock(const int& deltaIn, SharedPtr<DayTimePeriods>& spill, bool& movedWhole) {
    if (deltaIn == 0) return;
    int delta = deltaIn;
    // The remainder keeps the sign of delta, so the caller's choice of next or previous day still
    // agrees with the direction of the move.
    if (delta > kDay || delta < -kDay) delta %= kDay;
    std::vector<RangeOfInteger> spilled, kept;
    for (const RangeOfInteger& p : m_periods) {
        const int s = p.GetLowerBound() + delta, e = p.GetUpperBound() + delta;
        // Wholly before the day: 600-1200 moved by -3600 gives -3000 to -2400, which is kDay -
        // 3000 to kDay - 2400 on the day before.
        if (s < 0 && e < 0) {
            spilled.emplace_back(s + kDay, e + kDay);
        } else if (s > kDay && e > kDay) {
            spilled.emplace_back(s - kDay, e - kDay);
        } else if (s < 0) {
            // The period straddles the opening midnight and is cut there. For example 3600-7200
            // moved by -5400 gives -1800 to 1800: kDay - 1800 to kDay goes to the previous day and
            // 0-1800 stays.
            spilled.emplace_back(s + kDay, kDay);
            kept.emplace_back(0, e);
        } else if (e > kDay) {
            // The same cut at the closing midnight: what passes kDay starts at 0 on the next day,
            // and the part before it stays.
            spilled.emplace_back(0, e - kDay);
            kept.emplace_back(s, kDay);
        } else {
            kept.emplace_back(s, e);
        }
    }
    m_periods = kept;
    if (spilled.empty()) {
        movedWhole = false;
    } else if (m_periods.empty()) {
        m_periods = spilled;
        movedWhole = true;
    } else {
        // Some time stayed on the original day, so the weekdays of this entry must not change; the
        // caller makes a second entry for the spilled part.
        spill = SharedPtr<DayTimePeriods>(new DayTimePeriods(spilled));
        movedWhole = false;
    }
}

void DayTimePeriods::GetTimeComponentsFromSeconds(const int& seconds, int& hours, int& minutes, int& secs) {
    hours = seconds / 3600;
    minutes = (seconds % 3600) / 60;
    secs = seconds % 60;
}

// Gives a twelve-hour time without seconds, and without minutes when they are 0. For example 48600
// is 13:30 and gives 1:30 with the pm marker; 0 and kDay both give 12 with the am marker.
CZString DayTimePeriods::GetDescriptionForTime(int seconds) {
    int hours = 0, minutes = 0, secs = 0;
    GetTimeComponentsFromSeconds(seconds == kDay ? 0 : seconds, hours, minutes, secs);
    const int twelve = hours % 12 == 0 ? 12 : hours % 12;
    char text[32];
    if (minutes != 0)
        std::snprintf(text, sizeof text, "%d:%02d", twelve, minutes);
    else
        std::snprintf(text, sizeof text, "%d", twelve);
    CZString out(text);
    out += AmPm(hours >= 12);
    return out;
}

CZString DayTimePeriods::GetDescription(ProductStringLoader& strings) const {
    std::vector<CZString> parts;
    for (const RangeOfInteger& p : m_periods) {
        const int s = p.GetLowerBound(), e = p.GetUpperBound();
        // A period with equal bounds is left out of the text, though IsTimeInRange still matches
        // its single second.
        if (s == e) continue;
        const bool edges = (s == 0 || s == kDay) && (e == 0 || e == kDay);
        if (edges) {
            parts.push_back(strings.LoadStringW(CbrTexts::kWholeDay));
        } else {
            CZString text = GetDescriptionForTime(s);
            text += u"-";
            text += GetDescriptionForTime(e);
            parts.push_back(text);
        }
    }
    return Join(parts, u", ");
}

// Uses fixed English words and markers, unlike GetDescriptionForTime, so a dump does not vary with
// the user's locale.
CZString DayTimePeriods::GetDumpDisplayStringForTime(int seconds) {
    if (seconds == 0 || seconds == kDay) return CZString(u"midnight");
    if (seconds == 43200) return CZString(u"noon");
    int h = 0, m = 0, s = 0;
    GetTimeComponentsFromSeconds(seconds, h, m, s);
    char text[48];
    std::snprintf(text, sizeof text, "%d:%02d:%02d%s", h % 12, m, s, h < 12 ? "am" : "pm");
    return CZString(text);
}

CZString DayTimePeriods::GetDumpDisplayString() const {
    std::vector<CZString> parts;
    for (const RangeOfInteger& p : m_periods) {
        if (p.GetLowerBound() == 0 && p.GetUpperBound() == kDay) {
            parts.push_back(CZString(u"<All Day>"));
            continue;
        }
        CZString text(u"(");
        text += GetDumpDisplayStringForTime(p.GetLowerBound());
        text += u" - ";
        text += GetDumpDisplayStringForTime(p.GetUpperBound());
        text += u")";
        parts.push_back(text);
    }
    return Join(parts, u", ");
}

// ---- JobCreationTimeEntry

JobCreationTimeEntry::JobCreationTimeEntry(const JobCreationTimeEntry& other) = default;
JobCreationTimeEntry& JobCreationTimeEntry::operator=(const JobCreationTimeEntry& other) = default;

// An empty day list means every day. This is what lets the spill of an every-day entry remain an
// every-day entry.
JobCreationTimeEntry::JobCreationTimeEntry(const std::vector<ValueId>& days, const DayTimePeriods& periods)
    : m_allDays(days.empty() || AreAllDaysRepresented(days)), m_days(days), m_hasPeriods(true), m_periods(periods) {}

// Turns a weekday value into 0 for Sunday up to 6 for Saturday, the numbering of tm_wday. Any
// other value gives 9, which sorts behind the real days and is not next to any of them.
int JobCreationTimeEntry::GetDayOfWeekOrderIndex(const ValueId& day) {
    const int n = day.GetValueEnum();
    return n >= 8775 && n <= 8781 ? n - 8775 : 9;
}

ValueId JobCreationTimeEntry::GetDayOfWeekValueFromOrderIndex(int index) {
    if (index < 0 || index > 6) return ValueId(VALUE_ANY);
    return ValueId(static_cast<tagValueEnum>(8775 + index));
}

// Counts distinct weekdays, so seven values with a repeated day do not pass. The index check keeps
// values that are not weekdays from writing outside the array.
bool JobCreationTimeEntry::AreAllDaysRepresented(const std::vector<ValueId>& days) {
    if (days.size() < 7) return false;
    bool seen[7] = {};
    for (const ValueId& d : days) {
        const int i = GetDayOfWeekOrderIndex(d);
        if (i < 7) seen[i] = true;
    }
    return std::all_of(std::begin(seen), std::end(seen), [](bool b) { return b; });
}

SharedPtr<JobCreationTimeEntry> JobCreationTimeEntry::CreateFromSettings(const SettingIdWithContext& item,
                                                                         const Settings& settings) {
    std::unique_ptr<JobCreationTimeEntry> entry(new JobCreationTimeEntry());
    if (!entry->PopulateFromSettings(item, settings)) return SharedPtr<JobCreationTimeEntry>();
    return SharedPtr<JobCreationTimeEntry>(entry.release());
}

// Days and periods are each optional, and a missing part sets no limit: no days means every day,
// no usable periods means the whole day. An entry with neither is refused, and the list then
// leaves it out.
bool JobCreationTimeEntry::PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings) {
    std::unique_ptr<SettingIdWithContext> daysPath = Below(settings, item, 615);
    if (!daysPath) return false;
    bool daysGiven = false;
    int status = 3;
    ListOfValuesSettingsReference list = settings.GetListOfValuesValue(*daysPath, status);
    std::vector<ValueId> days;
    if (status == 1) list.GetVectorOfValues(days);
    if (status != 1 || days.empty()) {
        m_allDays = true;
    } else {
        m_days = days;
        daysGiven = true;
        m_allDays = AreAllDaysRepresented(m_days);
    }
    SharedPtr<DayTimePeriods> periods = DayTimePeriods::CreateFromSettings(item, settings);
    if (periods.Get()) {
        m_periods = *periods;
        m_hasPeriods = true;
    }
    return daysGiven || m_hasPeriods;
}

// Day and time must both match. The weekday test is skipped for an every-day entry because its day
// list may be empty.
bool JobCreationTimeEntry::IsDayAndTimeRestricted(const tm& time) const {
    if (!m_allDays && !ContainsExplicitWeekdayValue(GetDayOfWeekValueFromOrderIndex(time.tm_wday))) return false;
    return !m_hasPeriods || m_periods.IsTimeInRange(time);
}

bool JobCreationTimeEntry::ContainsExplicitWeekdayValue(const ValueId& day) const {
    return std::find(m_days.begin(), m_days.end(), day) != m_days.end();
}

void JobCreationTimeEntry::SetDayOfWeek(const ValueId& day) {
    m_allDays = false;
    m_days.assign(1, day);
}

void JobCreationTimeEntry::MergeTimes(const JobCreationTimeEntry& other) {
    if (&other == this || !other.m_hasPeriods) return;
    if (m_hasPeriods) {
        m_periods.Merge(other.m_periods);
    } else {
        m_periods = other.m_periods;
        m_hasPeriods = true;
    }
}

// Adds only days not yet present. The position matters because GetDescription joins days only when
// they follow each other in the stored order: putting Monday in front of Tuesday and Wednesday
// lets all three read as one run.
void JobCreationTimeEntry::MergeDays(const JobCreationTimeEntry& other, bool prepend) {
    std::vector<ValueId> added;
    for (const ValueId& d : other.m_days)
        if (!ContainsExplicitWeekdayValue(d) && std::find(added.begin(), added.end(), d) == added.end())
            added.push_back(d);
    m_days.insert(prepend ? m_days.begin() : m_days.end(), added.begin(), added.end());
    m_allDays = AreAllDaysRepresented(m_days);
}

std::vector<int> JobCreationTimeEntry::GetSortedOrderIndexForWeekdays() const {
    std::vector<int> out;
    for (const ValueId& d : m_days) out.push_back(GetDayOfWeekOrderIndex(d));
    std::sort(out.begin(), out.end());
    return out;
}

// True when the days of one entry directly follow those of the other and the times are the same.
// Days 1, 2 against 3 set prepend to false; 3 against 1, 2 set it to true. Entries for every day
// are never joined this way. prepend is left alone when the days are not adjacent.
bool JobCreationTimeEntry::AdjacentWeekDaysAndSameTimes(const JobCreationTimeEntry& other, bool& prepend) const {
    if (m_allDays || other.m_allDays || m_days.empty() || other.m_days.empty()) return false;
    const std::vector<int> a = GetSortedOrderIndexForWeekdays(), b = other.GetSortedOrderIndexForWeekdays();
    if (b.back() + 1 == a.front())
        prepend = true;
    else if (a.back() + 1 == b.front())
        prepend = false;
    else
        return false;
    if (!m_hasPeriods && !other.m_hasPeriods) return true;
    return m_hasPeriods && other.m_hasPeriods && m_periods == other.m_periods;
}

// Wraps around the week: Saturday, 6, moved by 1 gives 7 and then 0, Sunday; Sunday moved by -1
// gives -1 and then 6. One correction is enough for the shifts of 1 and -1 used here.
void JobCreationTimeEntry::AdjustDaysOfWeek(std::vector<ValueId>& days, int shift) {
    if (shift == 0 || shift == 7 || shift == -7) return;
    for (ValueId& d : days) {
        int i = GetDayOfWeekOrderIndex(d) + shift;
        if (i > 6) i -= 7;
        if (i < 0) i += 7;
        d = GetDayOfWeekValueFromOrderIndex(i);
    }
}

// Moves the entry by the clock difference. Time that crosses midnight comes back in added as a new
// entry on the neighbouring weekdays, so the caller has to put those into its list.
void JobCreationTimeEntry::AdjustForDeviceClock(const int& delta, std::vector<SharedPtr<JobCreationTimeEntry>>& added) {
    if (delta == 0) return;
    // Named days without periods need an explicit whole day, or there would be nothing to move.
    // Monday moved by 3600 becomes Monday 3600 to kDay plus Tuesday 0 to 3600. An entry for every
    // day and the whole day stays the same under any shift and is left alone below.
    if (!m_allDays && !m_hasPeriods) {
        m_periods = *DayTimePeriods::CreateDayTimePeriodsExplicitlyCoveringAllDay();
        m_hasPeriods = true;
    }
    if (!m_hasPeriods) return;
    const int shift = delta > 0 ? 1 : -1;
    SharedPtr<DayTimePeriods> spill;
    bool movedWhole = false;
    m_periods.AdjustForDeviceClock(delta, spill, movedWhole);
    if (movedWhole) {
        // Moving every day by one day still gives every day, so only named days are shifted.
        if (!m_allDays) AdjustDaysOfWeek(m_days, shift);
    } else if (spill.Get()) {
        std::vector<ValueId> days = m_days;
        AdjustDaysOfWeek(days, shift);
        added.push_back(SharedPtr<JobCreationTimeEntry>(new JobCreationTimeEntry(days, *spill)));
    }
}

bool JobCreationTimeEntry::operator==(const JobCreationTimeEntry& other) const {
    if (m_allDays != other.m_allDays || m_hasPeriods != other.m_hasPeriods) return false;
    std::vector<int> a = GetSortedOrderIndexForWeekdays(), b = other.GetSortedOrderIndexForWeekdays();
    // A day listed twice counts once, and the order of the days does not matter.
    a.erase(std::unique(a.begin(), a.end()), a.end());
    b.erase(std::unique(b.begin(), b.end()), b.end());
    if (a != b) return false;
    return !m_hasPeriods || m_periods == other.m_periods;
}

CZString JobCreationTimeEntry::GetDescription(ProductStringLoader& strings) const {
    CZString days;
    const bool everyDay = m_allDays || m_days.empty();
    if (everyDay) {
        days = strings.LoadStringW(CbrTexts::kEveryDay);
    } else {
        std::vector<CZString> runs;
        // Collapses days that follow each other in the list into a run, so Monday, Tuesday,
        // Wednesday, Friday reads as Monday-Wednesday, Friday. The list is not sorted first.
        for (size_t i = 0; i < m_days.size();) {
            size_t j = i;
            while (j + 1 < m_days.size() &&
                   GetDayOfWeekOrderIndex(m_days[j + 1]) == GetDayOfWeekOrderIndex(m_days[j]) + 1)
                ++j;
            CZString run = strings.GetStringForValue(m_days[i].GetValueEnum());
            if (j > i) {
                run += u"-";
                run += strings.GetStringForValue(m_days[j].GetValueEnum());
            }
            runs.push_back(run);
            i = j + 1;
        }
        days = Join(runs, u", ");
    }
    const bool wholeDay = !m_hasPeriods;
    // A restriction without any day or time limit has no times worth telling, so the text is
    // empty.
    if (everyDay && wholeDay) return CZString();
    CZString out = days;
    out += u"/";
    out += wholeDay ? strings.LoadStringW(CbrTexts::kWholeDay) : m_periods.GetDescription(strings);
    return out;
}

CZString JobCreationTimeEntry::GetDumpDisplayString() const {
    std::vector<CZString> parts;
    if (!m_allDays) parts.push_back(ValueId::GetVectorOfValuesDumpDisplayString(m_days));
    if (m_hasPeriods && !m_periods.IsOneTimePeriodRepresentingAllDay()) parts.push_back(m_periods.GetDumpDisplayString());
    if (parts.empty()) return CZString(u"<all day, every day>");
    return Join(parts, u"; ");
}

// ---- JobCreationTimes

SharedPtr<JobCreationTimes> JobCreationTimes::CreateFromSettings(const SettingIdWithContext& context,
                                                                 const Settings& settings, const int& delta) {
    std::unique_ptr<JobCreationTimes> times(new JobCreationTimes());
    if (!times->PopulateFromSettings(context, settings, delta)) return SharedPtr<JobCreationTimes>();
    return SharedPtr<JobCreationTimes>(times.release());
}

// Entries that cannot be read are skipped without failing the rest; the result is false only when
// none remains. The clock difference is applied here, so later time tests need no correction.
bool JobCreationTimes::PopulateFromSettings(const SettingIdWithContext& context, const Settings& settings,
                                            const int& delta) {
    std::unique_ptr<SettingIdWithContext> list = Below(settings, context, 614);
    if (!list) return false;
    const unsigned count = settings.GetNumberOfListOfValuesItems(*list);
    for (unsigned i = 0; i < count; ++i) {
        std::unique_ptr<SettingIdWithContext> item = list->Clone();
        item->PushListOfValuesItemId(ListOfValuesItemId(i));
        SharedPtr<JobCreationTimeEntry> entry = JobCreationTimeEntry::CreateFromSettings(*item, settings);
        if (entry.Get()) m_entries.push_back(entry);
    }
    if (count > 0) AdjustForDeviceClock(delta);
    return !m_entries.empty();
}

void JobCreationTimes::AdjustForDeviceClock(const int& delta) {
    if (delta == 0 || m_entries.empty()) return;
    // New entries are collected apart: growing m_entries inside the loop would invalidate its
    // iterators, and the new entries would be moved a second time.
    std::vector<SharedPtr<JobCreationTimeEntry>> added;
    for (SharedPtr<JobCreationTimeEntry>& e : m_entries) e->AdjustForDeviceClock(delta, added);
    m_entries.insert(m_entries.end(), added.begin(), added.end());
    // Copying the object shares its entries, so they are cloned one by one. Merge ignores an
    // operand that is the object itself, hence the second object self; merging the two equal lists
    // joins days and periods that the move split up.
    JobCreationTimes copy = *this;
    copy.m_entries.clear();
    for (const SharedPtr<JobCreationTimeEntry>& e : m_entries)
        copy.m_entries.push_back(SharedPtr<JobCreationTimeEntry>(new JobCreationTimeEntry(*e)));
    JobCreationTimes self = copy;
    copy.Merge(self);
    m_entries = copy.m_entries;
}

// One matching entry is enough; an empty list matches no time.
bool JobCreationTimes::IsDayAndTimeRestricted(const tm& time) const {
    for (const SharedPtr<JobCreationTimeEntry>& e : m_entries)
        if (e->IsDayAndTimeRestricted(time)) return true;
    return false;
}

const JobCreationTimeEntry& JobCreationTimes::GetJobCreationTimeEntry(unsigned index) const {
    if (index >= m_entries.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    return *m_entries[index];
}

// Sorts the entries of both lists into one bucket per weekday plus one for every day, unites the
// times in each bucket, then joins neighbouring days with equal times again. When this list is
// empty it only takes clones of the other's entries, without normalising them.
JobCreationTimes& JobCreationTimes::Merge(const JobCreationTimes& other) {
    if (&other == this || other.m_entries.empty()) return *this;
    if (m_entries.empty()) {
        for (const SharedPtr<JobCreationTimeEntry>& e : other.m_entries)
            m_entries.push_back(SharedPtr<JobCreationTimeEntry>(new JobCreationTimeEntry(*e)));
        return *this;
    }
    // Bucket 0: all days; 1 to 7: Saturday, Sunday, Monday ... Friday.
    static const int kBucketDay[8] = {-1, 6, 0, 1, 2, 3, 4, 5};
    std::unique_ptr<JobCreationTimeEntry> buckets[8];
    auto mergeFrom = [&](const std::vector<SharedPtr<JobCreationTimeEntry>>& entries) {
        for (const SharedPtr<JobCreationTimeEntry>& e : entries) {
            if (e->IsAllDays()) {
                if (!buckets[0]) buckets[0].reset(new JobCreationTimeEntry());
                buckets[0]->MergeTimes(*e);
                continue;
            }
            // An entry naming several days adds its times to each of their buckets, so days that
            // shared an entry can end up with different times.
            for (int b = 1; b < 8; ++b) {
                const ValueId day = JobCreationTimeEntry::GetDayOfWeekValueFromOrderIndex(kBucketDay[b]);
                if (!e->ContainsExplicitWeekdayValue(day)) continue;
                if (!buckets[b]) {
                    buckets[b].reset(new JobCreationTimeEntry());
                    buckets[b]->SetDayOfWeek(day);
                }
                buckets[b]->MergeTimes(*e);
            }
        }
    };
    const std::vector<SharedPtr<JobCreationTimeEntry>> mine = m_entries;
    mergeFrom(mine);
    mergeFrom(other.m_entries);
    m_entries.clear();
    for (auto& b : buckets)
        if (b) m_entries.push_back(SharedPtr<JobCreationTimeEntry>(b.release()));
    // Monday to Friday with equal times shrink to one entry step by step. The index stays put
    // after a join so that the grown entry is compared with the next one.
    for (size_t i = 0; i + 1 < m_entries.size();) {
        bool prepend = false;
        if (m_entries[i]->AdjacentWeekDaysAndSameTimes(*m_entries[i + 1], prepend)) {
            m_entries[i]->MergeDays(*m_entries[i + 1], prepend);
            m_entries.erase(m_entries.begin() + static_cast<long>(i) + 1);
        } else {
            ++i;
        }
    }
    return *this;
}

bool JobCreationTimes::operator==(const JobCreationTimes& other) const {
    JobCreationTimes a = *this, b = other;
    a.m_entries.clear();
    b.m_entries.clear();
    // The first merge into the empty list only clones the entries; the second finds a filled list
    // and normalises it. Both sides thus have the same bucket order, and lists that split the same
    // days and times differently can be compared entry by entry.
    a.Merge(*this);
    a.Merge(*this);
    b.Merge(other);
    b.Merge(other);
    if (a.m_entries.size() != b.m_entries.size()) return false;
    for (size_t i = 0; i < a.m_entries.size(); ++i)
        if (!(*a.m_entries[i] == *b.m_entries[i])) return false;
    return true;
}

CZString JobCreationTimes::GetDescription(ProductStringLoader& strings) const {
    CZString joined;
    for (const SharedPtr<JobCreationTimeEntry>& e : m_entries) {
        const CZString text = e->GetDescription(strings);
        if (!joined.IsEmpty()) joined += u", ";
        joined += text;
    }
    // When no entry gave any text, the leading phrase is left out too.
    if (joined.IsEmpty()) return joined;
    CZString out = strings.LoadStringW(CbrTexts::kTimesLead);
    out += u" ";
    out += joined;
    return out;
}

CZString JobCreationTimes::GetDumpDisplayString() const {
    std::vector<CZString> parts;
    for (const SharedPtr<JobCreationTimeEntry>& e : m_entries) parts.push_back(e->GetDumpDisplayString());
    return Join(parts, u"; ");
}
