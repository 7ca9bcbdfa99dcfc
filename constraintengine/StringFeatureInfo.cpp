#include "constraintengine/StringFeatureInfo.h"

using namespace DataModelIds;

StringFeatureInfo::StringFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine)
    : ValueFeatureInfo(FIK_STRING, key, engine) {}

CZString StringFeatureInfo::StringOf(const AttributeValue* value) {
    if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_STRING) return CZString();
    return static_cast<const StringValue&>(*value).GetValue();
}

bool StringFeatureInfo::CompareStrings(const CZString& a, tagComparisonEnum comparison, const CZString& b) {
    if (comparison == EQUAL_TO) return a.Compare(b.c_str()) == 0;
    if (comparison == NOT_EQUAL_TO) return a.Compare(b.c_str()) != 0;
    return true;
}

CZString StringFeatureInfo::GetCurrentString() {
    if (!m_current) m_current = std::make_shared<CZString>(StringOf(GetValue().get()));
    return *m_current;
}

void StringFeatureInfo::InvalidateValue() {
    m_current.reset();
    FeatureInfo::InvalidateValue();
}

FeatureInfo::ComparisonOutcomeEnum StringFeatureInfo::EvaluateComparison(tagComparisonEnum comparison,
                                                                         const AttributeValueSharedPtr& value,
                                                                         const ConditionOptions& options) {
    ComparisonOutcomeEnum r = EvaluateUnspecifiedComparison(comparison, value, options);
    if (r != CO_COMPARE_FURTHER) return r;
    if (comparison != EQUAL_TO && comparison != NOT_EQUAL_TO) return CO_TRUE;
    bool job = UsesJobLevelValue(options);
    CZString current = job ? StringOf(GetJobLevelFeatureInfo()->GetValue().get()) : GetCurrentString();
    if (!CompareStrings(current, comparison, StringOf(value.get()))) return CO_FALSE;
    return HoldingOutcome(job, IsImmutable());
}

bool StringFeatureInfo::IsOwnSyntax(const AttributeValue& value) const {
    return value.GetAttributeValueType() == AttributeValue::AVTE_STRING;
}

bool StringFeatureInfo::Compare(const AttributeValue& v, tagComparisonEnum comparison, const AttributeValue& w) {
    return CompareStrings(StringOf(&v), comparison, StringOf(&w));
}

bool StringFeatureInfo::IsCurrentValuePreferred() {
    CZString current = GetCurrentString();
    for (const auto& item : GetPreferences()) {
        const AttributeValue* v = item.second.second.get();
        if (!v || !IsOwnSyntax(*v)) continue;
        bool equal = current.CompareNoCase(StringOf(v).c_str()) == 0;
        if ((item.second.first == EQUAL_TO && equal) || (item.second.first == NOT_EQUAL_TO && !equal)) return true;
    }
    return false;
}

AttributeValueSharedPtr StringFeatureInfo::NewUnspecifiedValue() const {
    auto value = std::make_shared<StringValue>();
    value->SetIsSpecified(false);
    return value;
}
