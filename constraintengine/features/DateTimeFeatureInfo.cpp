#include "constraintengine/features/DateTimeFeatureInfo.h"

#include "datamodel/attributes/DateTimeValue.h"

UtcTime DateTimeFeatureTraits::Of(const AttributeValue& value) {
    return static_cast<const DateTimeValue&>(value).GetValue();
}

AttributeValueSharedPtr DateTimeFeatureTraits::NewUnspecified() {
    auto value = std::make_shared<DateTimeValue>();
    value->SetIsSpecified(false);
    return value;
}

DateTimeFeatureInfo::DateTimeFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine)
    : ScalarFeatureInfo(FIK_DATETIME, key, engine) {}
