#pragma once
// DateTimeFeatureInfo: the record kind of date-time features. Values compare
// as instants in UTC, for equality only.
#include "constraintengine/rules/features/ScalarFeatureInfo.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

struct DateTimeFeatureTraits {
    typedef UtcTime Type;
    static constexpr AttributeValue::AttributeValueEnum kSyntax = AttributeValue::AVTE_DATETIME;
    static Type Of(const AttributeValue& value);
    static bool Equal(const Type& a, const Type& b) { return a == b; }
    static bool PreferenceEqual(const Type& a, const Type& b) { return a == b; }
    static AttributeValueSharedPtr NewUnspecified();
};

class DateTimeFeatureInfo : public ScalarFeatureInfo<DateTimeFeatureTraits> {
public:
    DateTimeFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

    UtcTime GetCurrentTime() { return GetCurrentValue(); }
    static bool CompareTimes(const UtcTime& a, DataModelIds::tagComparisonEnum comparison, const UtcTime& b) {
        return CompareValues(a, comparison, b);
    }
    // The instant of a value; a default UtcTime for another syntax.
    static UtcTime TimeOf(const AttributeValue* value) { return ValueOf(value); }
};
