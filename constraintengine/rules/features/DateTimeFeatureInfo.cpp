/*
 * Supplies the date-time reading and the unspecified value that the scalar record template works
 * with.
 */
#include "constraintengine/rules/features/DateTimeFeatureInfo.h"

#include "datamodel/attributes/DateTimeValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

UtcTime DateTimeFeatureTraits::Of(const AttributeValue& value) {
    // The cast is unchecked, so the value's syntax must already be known to be AVTE_DATETIME.
    return static_cast<const DateTimeValue&>(value).GetValue();
}

AttributeValueSharedPtr DateTimeFeatureTraits::NewUnspecified() {
    auto value = MakeSmallShared<DateTimeValue>();
    value->SetIsSpecified(false);
    return value;
}

DateTimeFeatureInfo::DateTimeFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : ScalarFeatureInfo(FIK_DATETIME, key, engine) {}
