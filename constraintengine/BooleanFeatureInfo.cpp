#include "constraintengine/BooleanFeatureInfo.h"

#include "constraintengine/ConstraintMkII.h"
#include "constraintengine/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/OptionValue.h"

using namespace DataModelIds;

BooleanFeatureInfo::BooleanFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine)
    : ValueFeatureInfo(FIK_BOOLEAN, key, engine) {}

bool BooleanFeatureInfo::BooleanOf(const AttributeValue* value) {
    if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_BOOLEAN) return false;
    return static_cast<const BooleanValue&>(*value).GetValue();
}

bool BooleanFeatureInfo::CompareBooleans(bool a, tagComparisonEnum comparison, bool b) {
    if (comparison == EQUAL_TO) return a == b;
    if (comparison == NOT_EQUAL_TO) return a != b;
    return true;
}

bool BooleanFeatureInfo::GetCurrentBoolean() {
    if (!m_current) m_current = std::make_shared<bool>(BooleanOf(GetValue().get()));
    return *m_current;
}

void BooleanFeatureInfo::InvalidateValue() {
    m_current.reset();
    FeatureInfo::InvalidateValue();
}

bool BooleanFeatureInfo::IsValueSupported(const AttributeValueSharedPtr& value) {
    if (value && value->GetAttributeValueType() == AttributeValue::AVTE_BOOLEAN && value->IsSpecified())
        return BooleanOf(value.get()) ? m_trueRemoved.empty() : m_falseRemoved.empty();
    return ValueFeatureInfo::IsValueSupported(value);
}

bool BooleanFeatureInfo::RefreshCapabilities() {
    m_trueRemoved.clear();
    m_falseRemoved.clear();
    return ValueFeatureInfo::RefreshCapabilities();
}

FeatureInfo::ComparisonOutcomeEnum BooleanFeatureInfo::EvaluateComparison(tagComparisonEnum comparison,
                                                                          const AttributeValueSharedPtr& value,
                                                                          const ConditionOptions& options) {
    ComparisonOutcomeEnum r = EvaluateUnspecifiedComparison(comparison, value, options);
    if (r != CO_COMPARE_FURTHER) return r;
    if (comparison != EQUAL_TO && comparison != NOT_EQUAL_TO) return CO_TRUE;
    bool job = UsesJobLevelValue(options);
    bool current = job ? BooleanOf(GetJobLevelFeatureInfo()->GetValue().get()) : GetCurrentBoolean();
    if (!CompareBooleans(current, comparison, BooleanOf(value.get()))) return CO_FALSE;
    return HoldingOutcome(job, IsImmutable());
}

void BooleanFeatureInfo::ApplyCapabilityConstraint(tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                                   const ConditionOptions& options, const ConstraintMkII* constraint) {
    if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_BOOLEAN) {
        ValueFeatureInfo::ApplyCapabilityConstraint(comparison, value, options, constraint);
        return;
    }
    if (constraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
        ConstraintMkIIOptions::CRE_ALLOW_CAPABILITY_REMOVAL)
        return;
    bool b = BooleanOf(value.get());
    if ((comparison == EQUAL_TO && !b) || (comparison == NOT_EQUAL_TO && b))
        m_trueRemoved.insert(constraint);
    else
        m_falseRemoved.insert(constraint);
    if (comparison == EQUAL_TO &&
        options.GetInterpretedTreatmentOfUnspecified() == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED &&
        !IsRequired())
        GetHost().RemoveUnspecifiedFromCapabilities(GetKey());
}

bool BooleanFeatureInfo::CanComparisonBeSatisfied(tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                                  const ConditionOptions& options) {
    const bool option = IsOptionValue(value.get());
    const bool strict =
        options.GetInterpretedTreatmentOfUnspecified() == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED;
    const bool b = BooleanOf(value.get());
    if (comparison == EQUAL_TO) {
        if (option) return !IsRequired();
        if (!strict) return true;
        return b ? m_trueRemoved.empty() : m_falseRemoved.empty();
    }
    if (comparison == NOT_EQUAL_TO) {
        if (option) return m_trueRemoved.empty() || m_falseRemoved.empty();
        if (IsRequired() || strict) return b ? m_falseRemoved.empty() : m_trueRemoved.empty();
        return true;
    }
    return false;
}

bool BooleanFeatureInfo::IsOwnSyntax(const AttributeValue& value) const {
    return value.GetAttributeValueType() == AttributeValue::AVTE_BOOLEAN;
}

bool BooleanFeatureInfo::Compare(const AttributeValue& v, tagComparisonEnum comparison, const AttributeValue& w) {
    return CompareBooleans(BooleanOf(&v), comparison, BooleanOf(&w));
}

bool BooleanFeatureInfo::IsCurrentValuePreferred() {
    bool current = GetCurrentBoolean();
    for (const auto& item : GetPreferences()) {
        const AttributeValue* v = item.second.second.get();
        if (!v || !IsOwnSyntax(*v)) continue;
        if (item.second.first != EQUAL_TO && item.second.first != NOT_EQUAL_TO) continue;
        if (CompareBooleans(current, item.second.first, BooleanOf(v))) return true;
    }
    return false;
}

void BooleanFeatureInfo::AddExtraCandidates(const AttributeValueSharedPtr&, tagComparisonEnum,
                                            std::vector<Extra>& extras) {
    Extra t;
    t.value = std::make_shared<BooleanValue>(true);
    Extra f;
    f.value = std::make_shared<BooleanValue>(false);
    extras.push_back(t);
    extras.push_back(f);
}

AttributeValueSharedPtr BooleanFeatureInfo::NewUnspecifiedValue() const {
    auto value = std::make_shared<BooleanValue>();
    value->SetIsSpecified(false);
    return value;
}
