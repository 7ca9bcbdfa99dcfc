#include "constraintengine/rules/features/BooleanFeatureInfo.h"

#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

bool BooleanFeatureTraits::Of(const AttributeValue& value) {
    return static_cast<const BooleanValue&>(value).GetValue();
}

BooleanFeatureInfo::BooleanFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : ScalarFeatureInfo(FIK_BOOLEAN, key, engine) {}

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

void BooleanFeatureInfo::ApplyCapabilityConstraint(tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                                   const ConditionOptions& options, const IConstraintMkII* constraint) {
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

void BooleanFeatureInfo::AddExtraCandidates(const AttributeValueSharedPtr&, tagComparisonEnum,
                                            std::vector<Extra>& extras) {
    Extra t;
    t.value = MakeSmallShared<BooleanValue>(true);
    Extra f;
    f.value = MakeSmallShared<BooleanValue>(false);
    extras.push_back(t);
    extras.push_back(f);
}

AttributeValueSharedPtr BooleanFeatureTraits::NewUnspecified() {
    auto value = MakeSmallShared<BooleanValue>();
    value->SetIsSpecified(false);
    return value;
}
