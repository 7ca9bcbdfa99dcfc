#include "constraintengine/DateTimeFeatureInfo.h"

#include "datamodel/attributes/DateTimeValue.h"

using namespace DataModelIds;

DateTimeFeatureInfo::DateTimeFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine)
    : ValueFeatureInfo(FIK_DATETIME, key, engine) {}

UtcTime DateTimeFeatureInfo::TimeOf(const AttributeValue* value) {
    if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_DATETIME) return UtcTime();
    return static_cast<const DateTimeValue&>(*value).GetValue();
}

bool DateTimeFeatureInfo::CompareTimes(const UtcTime& a, tagComparisonEnum comparison, const UtcTime& b) {
    if (comparison == EQUAL_TO) return a == b;
    if (comparison == NOT_EQUAL_TO) return !(a == b);
    return true;
}

UtcTime DateTimeFeatureInfo::GetCurrentTime() {
    if (!m_current) m_current = std::make_shared<UtcTime>(TimeOf(GetValue().get()));
    return *m_current;
}

void DateTimeFeatureInfo::InvalidateValue() {
    m_current.reset();
    FeatureInfo::InvalidateValue();
}

FeatureInfo::ComparisonOutcomeEnum DateTimeFeatureInfo::EvaluateComparison(tagComparisonEnum comparison,
                                                                           const AttributeValueSharedPtr& value,
                                                                           const ConditionOptions& options) {
    ComparisonOutcomeEnum r = EvaluateUnspecifiedComparison(comparison, value, options);
    if (r != CO_COMPARE_FURTHER) return r;
    if (comparison != EQUAL_TO && comparison != NOT_EQUAL_TO) return CO_TRUE;
    const bool job = UsesJobLevelValue(options);
    const UtcTime current = job ? TimeOf(GetJobLevelFeatureInfo()->GetValue().get()) : GetCurrentTime();
    if (!CompareTimes(current, comparison, TimeOf(value.get()))) return CO_FALSE;
    return HoldingOutcome(job, IsImmutable());
}

bool DateTimeFeatureInfo::IsOwnSyntax(const AttributeValue& value) const {
    return value.GetAttributeValueType() == AttributeValue::AVTE_DATETIME;
}

bool DateTimeFeatureInfo::Compare(const AttributeValue& v, tagComparisonEnum comparison, const AttributeValue& w) {
    return CompareTimes(TimeOf(&v), comparison, TimeOf(&w));
}

bool DateTimeFeatureInfo::IsCurrentValuePreferred() {
    const UtcTime current = GetCurrentTime();
    for (const auto& item : GetPreferences()) {
        const AttributeValue* v = item.second.second.get();
        if (!v || !IsOwnSyntax(*v)) continue;
        if (item.second.first != EQUAL_TO && item.second.first != NOT_EQUAL_TO) continue;
        if (CompareTimes(current, item.second.first, TimeOf(v))) return true;
    }
    return false;
}

AttributeValueSharedPtr DateTimeFeatureInfo::NewUnspecifiedValue() const {
    auto value = std::make_shared<DateTimeValue>();
    value->SetIsSpecified(false);
    return value;
}
