#pragma once
// Job creation times of a restriction context: periods within one day
// (DayTimePeriods, seconds after local midnight, 0 to 86400, ends included),
// a set of weekdays with its periods (JobCreationTimeEntry) and all entries
// of one context (JobCreationTimes). They read the restriction settings,
// test a local time, move by the printer's clock offset, merge and describe
// themselves.
#include <ctime>
#include <vector>
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SharedPtr.h"

class ProductStringLoader;
class Settings;

class DayTimePeriods {
public:
    static constexpr int kEndOfDay = 86400;

    DayTimePeriods() = default;
    explicit DayTimePeriods(const RangeOfInteger& period) : m_periods{period} {}
    DayTimePeriods(const DayTimePeriods& other) = default;
    DayTimePeriods& operator=(const DayTimePeriods& other) = default;

    static SharedPtr<DayTimePeriods> CreateFromSettings(const SettingIdWithContext& item, const Settings& settings);
    static SharedPtr<DayTimePeriods> CreateDayTimePeriodsExplicitlyCoveringAllDay();

    unsigned GetNumberOfTimePeriods() const { return static_cast<unsigned>(m_periods.size()); }
    const RangeOfInteger& GetTimePeriod(unsigned index) const;
    bool IsEmpty() const { return m_periods.empty(); }
    bool IsOneTimePeriodRepresentingAllDay() const;
    bool IsTimeInRange(const tm& time) const;
    void Merge(const DayTimePeriods& other);
    bool operator==(const DayTimePeriods& other) const;
    // spill receives the periods moved to the neighbouring day while some
    // stay; movedWhole tells that all of them moved (they are then this
    // object's periods).
    void AdjustForDeviceClock(const int& delta, SharedPtr<DayTimePeriods>& spill, bool& movedWhole);
    CZString GetDescription(ProductStringLoader& strings) const;
    static void GetTimeComponentsFromSeconds(const int& seconds, int& hours, int& minutes, int& secs);
    // "9AM", "5:30PM": the hour without leading zero, the locale's am/pm.
    static CZString GetDescriptionForTime(int seconds);
    CZString GetDumpDisplayString() const;
    static CZString GetDumpDisplayStringForTime(int seconds);

private:
    explicit DayTimePeriods(const std::vector<RangeOfInteger>& periods) : m_periods(periods) {}
    bool PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings);
    static void ElminateDuplicateRangesAndMergeOverlappingRanges(std::vector<RangeOfInteger>& periods);

    std::vector<RangeOfInteger> m_periods;
};

class JobCreationTimeEntry {
public:
    JobCreationTimeEntry() = default;
    JobCreationTimeEntry(const JobCreationTimeEntry& other);
    JobCreationTimeEntry& operator=(const JobCreationTimeEntry& other);

    static SharedPtr<JobCreationTimeEntry> CreateFromSettings(const SettingIdWithContext& item,
                                                              const Settings& settings);

    bool IsDayAndTimeRestricted(const tm& time) const;
    bool ContainsExplicitWeekdayValue(const ValueId& day) const;
    void SetDayOfWeek(const ValueId& day);
    void MergeTimes(const JobCreationTimeEntry& other);
    void MergeDays(const JobCreationTimeEntry& other, bool prepend);
    bool AdjacentWeekDaysAndSameTimes(const JobCreationTimeEntry& other, bool& prepend) const;
    void AdjustForDeviceClock(const int& delta, std::vector<SharedPtr<JobCreationTimeEntry>>& added);
    bool operator==(const JobCreationTimeEntry& other) const;
    CZString GetDescription(ProductStringLoader& strings) const;
    CZString GetDumpDisplayString() const;

    bool IsAllDays() const { return m_allDays; }
    bool HasPeriods() const { return m_hasPeriods; }
    const std::vector<ValueId>& GetDays() const { return m_days; }
    const DayTimePeriods& GetPeriods() const { return m_periods; }

    // 0 "sunday" to 6 "saturday"; 9 for any other value.
    static int GetDayOfWeekOrderIndex(const ValueId& day);
    // "unspecified" outside 0 to 6.
    static ValueId GetDayOfWeekValueFromOrderIndex(int index);
    static bool AreAllDaysRepresented(const std::vector<ValueId>& days);

    // Named days (all days when empty or all seven) with the given periods.
    JobCreationTimeEntry(const std::vector<ValueId>& days, const DayTimePeriods& periods);

private:
    bool PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings);
    static void AdjustDaysOfWeek(std::vector<ValueId>& days, int shift);
    std::vector<int> GetSortedOrderIndexForWeekdays() const;

    bool m_allDays = true;
    std::vector<ValueId> m_days;
    bool m_hasPeriods = false;
    DayTimePeriods m_periods;
};

class JobCreationTimes {
public:
    JobCreationTimes() = default;
    JobCreationTimes(const JobCreationTimes& other) = default;
    JobCreationTimes& operator=(const JobCreationTimes& other) = default;

    static SharedPtr<JobCreationTimes> CreateFromSettings(const SettingIdWithContext& context,
                                                          const Settings& settings, const int& delta);

    bool IsDayAndTimeRestricted(const tm& time) const;
    unsigned GetNumberOfEntries() const { return static_cast<unsigned>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const JobCreationTimeEntry& GetJobCreationTimeEntry(unsigned index) const;
    JobCreationTimes& Merge(const JobCreationTimes& other);
    bool operator==(const JobCreationTimes& other) const;
    CZString GetDescription(ProductStringLoader& strings) const;
    CZString GetDumpDisplayString() const;
    void AddEntry(const SharedPtr<JobCreationTimeEntry>& entry) { m_entries.push_back(entry); }
    void AdjustForDeviceClock(const int& delta);

private:
    bool PopulateFromSettings(const SettingIdWithContext& context, const Settings& settings, const int& delta);

    std::vector<SharedPtr<JobCreationTimeEntry>> m_entries;
};
