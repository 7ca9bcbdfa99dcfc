#include "constraintengine/rules/conditions/MultiValueCondition.h"

#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "constraintengine/rules/features/MultiOptionFeatureInfo.h"
#include "constraintengine/rules/features/OptionFeatureInfo.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

bool IsPositive(tagComparisonEnum comparison) { return comparison == EQUAL_TO || comparison == CONTAINS; }

OptionFeatureInfo* AsOption(const FeatureInfoSharedPtr& record) {
    return record && record->GetKind() == FeatureInfo::FIK_OPTION ? static_cast<OptionFeatureInfo*>(record.get())
                                                                   : nullptr;
}

MultiOptionFeatureInfo* AsMultiOption(const FeatureInfoSharedPtr& record) {
    return record && record->GetKind() == FeatureInfo::FIK_MULTI_OPTION
               ? static_cast<MultiOptionFeatureInfo*>(record.get())
               : nullptr;
}

// The capability step of a list of options: only for the set {5001} and
// with capability removal allowed.
void ApplyCapabilityConstraintToList(MultiOptionFeatureInfo& record, tagComparisonEnum comparison,
                                     const ValSet& values, const IConstraintMkII* constraint) {
    if (constraint->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum() !=
            ConstraintMkIIOptions::CRE_ALLOW_CAPABILITY_REMOVAL ||
        values.GetSize() != 1 || !values.Contains(VALUE_ANY))
        return;
    if (IsPositive(comparison)) {
        if (!record.IsSupported()) return;
        record.GetHost().UnspecifyAndRemoveFeature(record.GetKey());
        record.ResetCapabilityState();
    } else if (comparison == NOT_EQUAL_TO || comparison == DOES_NOT_CONTAIN) {
        record.GetHost().RemoveUnspecifiedFromCapabilities(record.GetKey());
    }
}


// What a set condition asks of an option or multi-option record.
struct SetRectification {
    ConditionStateEnum wanted;
    tagComparisonEnum comparison;
    tagComparisonEnum inverse;
    bool capability;
    const ValSet& values;
    const ConditionOptions& options;
    const IConstraintMkII* constraint;
    bool valueHolds;
    bool acceptConflicts;
};

// A capability constraint first removes from the capabilities what the
// comparison it wants excludes, then chooses with conflicts accepted;
// otherwise the record chooses as asked.
template <class Record, class CapabilityStep>
IConditionMkII::RectifyConditionResultEnum Rectify(
    Record& record,
    bool (Record::*choose)(ConditionStateEnum, tagComparisonEnum, const ValSet&, const ConditionOptions&,
                           const IConstraintMkII*, bool, bool, bool, FeaturePriority&),
    const SetRectification& how, FeaturePriority& blockingPriority, CapabilityStep capabilityStep) {
    if (how.capability) {
        const bool wantTrue = how.wanted == CONDITION_TRUE_FIXED;
        capabilityStep(wantTrue ? how.comparison : how.inverse);
        if (record.IsSupported())
            (record.*choose)(wantTrue ? CONDITION_TRUE : CONDITION_FALSE, how.comparison, how.values, how.options,
                             how.constraint, how.valueHolds, true, false, blockingPriority);
        return IConditionMkII::RCR_RECTIFIED;
    }
    return (record.*choose)(how.wanted, how.comparison, how.values, how.options, how.constraint, how.valueHolds,
                            how.acceptConflicts, false, blockingPriority)
               ? IConditionMkII::RCR_RECTIFIED
               : IConditionMkII::RCR_NOT_RECTIFIED;
}

}  // namespace

MultiValueCondition::MultiValueCondition() : m_values(MakeSmallShared<ValSet>()) {}

MultiValueCondition::MultiValueCondition(const ConstrainableFeature& feature, tagComparisonEnum comparison,
                                         const ValSet& values, const ConditionOptions& options,
                                         DerivedClassEnum derivedClass)
    : SimpleCondition(feature, comparison, options, derivedClass), m_values(MakeSmallShared<ValSet>(values)) {
    auto treatment = GetConditionOptions()->GetTreatmentOfUnspecified();
    if (feature.GetFeatureId().GetUniqueSyntax() != AttributeValue::AVTE_OPTION || !treatment) return;
    if ((comparison == NOT_EQUAL_TO && *treatment == ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED) ||
        (comparison == EQUAL_TO && *treatment == ConditionOptions::OR_VALUE_IS_UNSPECIFIED))
        m_values->Add(ValueId(VALUE_ANY));
}

MultiValueCondition::MultiValueCondition(const MultiValueCondition& other)
    : SimpleCondition(other), m_values(other.m_values) {}

MultiValueCondition& MultiValueCondition::operator=(const MultiValueCondition& other) {
    SimpleCondition::operator=(other);
    m_values = other.m_values;
    return *this;
}

MultiValueCondition::~MultiValueCondition() = default;

bool MultiValueCondition::IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() {
    SetConditionEvaluationOverrideEnum(CEO_NONE);
    OptionFeatureInfo* option = AsOption(GetFeatureInfo());
    MultiOptionFeatureInfo* list = AsMultiOption(GetFeatureInfo());
    bool onlyUnsupported;
    if (list)
        onlyUnsupported = GetComparisonEnum() == CONTAINS   ? !list->AreAnySupported(*m_values)
                          : GetComparisonEnum() == EQUAL_TO ? !list->AreAllSupported(*m_values)
                                                            : list->CoversSupportedAndCurrent(*m_values);
    else if (IsPositive(GetComparisonEnum()))
        onlyUnsupported = option == nullptr || !option->AreAnySupported(*m_values);
    else
        onlyUnsupported = option != nullptr && option->CoversAllOptions(*m_values);
    if (!onlyUnsupported) return false;
    return ApplyUnsupportedTreatment(GetConditionOptions()->GetInterpretedTreatmentIfOnlyInvolvesUnsupportedValues());
}

ConditionStateEnum MultiValueCondition::EvaluateCondition() const {
    if (GetConditionEvaluationOverrideEnum() == CEO_CONDITION_TRUE) return CONDITION_TRUE_FIXED;
    if (GetConditionEvaluationOverrideEnum() == CEO_CONDITION_FALSE) return CONDITION_FALSE_FIXED;
    const FeatureInfoSharedPtr& record = GetFeatureInfo();
    if (MultiOptionFeatureInfo* list = AsMultiOption(record)) {
        switch (list->CompareSets(GetComparisonEnum(), *m_values, *GetConditionOptions())) {
        case FeatureInfo::CO_TRUE:
            return CONDITION_TRUE;
        case FeatureInfo::CO_TRUE_FIXED:
            return CONDITION_TRUE_FIXED;
        case FeatureInfo::CO_TRUE_BY_JOB_LEVEL_VALUE:
            return CONDITION_TRUE_BY_JOB_LEVEL_VALUE;
        default:
            return CONDITION_FALSE;
        }
    }
    if (!record || record->GetKind() != FeatureInfo::FIK_OPTION) return CONDITION_TRUE;
    const tagComparisonEnum comparison = GetComparisonEnum();
    ConditionStateEnum state = CONDITION_FALSE_FIXED;
    for (ValSetIterator it = m_values->GetIterator(); it.MoreValues();) {
        AttributeValueSharedPtr value = MakeSmallShared<OptionValue>(it.GetItemThenIncrement());
        state = MapOutcome(record->EvaluateComparison(comparison, value, *GetConditionOptions()));
        if (comparison == EQUAL_TO && state != CONDITION_FALSE && state != CONDITION_FALSE_FIXED) break;
        if (comparison == NOT_EQUAL_TO && state == CONDITION_FALSE) break;
    }
    if (m_values->GetSize() == 0 && (comparison == NOT_EQUAL_TO || comparison == DOES_NOT_CONTAIN))
        state = CONDITION_TRUE_FIXED;
    return state;
}

IConditionMkII::RectifyConditionResultEnum MultiValueCondition::AttemptToRectifyCondition(
    ConditionStateEnum wanted, const IConstraintMkII* constraint, bool valueHolds, RectifyConditionEnum mode,
    FeaturePriority& blockingPriority, IConditionMkIISharedPtr& /*unchangedCondition*/) {
    const tagComparisonEnum comparison = GetComparisonEnum();
    const SetRectification how{wanted,
                               comparison,
                               GetInverseComparisonEnum(comparison),
                               IsCapabilityConstraint(wanted, constraint),
                               *m_values,
                               *GetConditionOptions(),
                               constraint,
                               valueHolds,
                               mode == RCE_ACCEPT_CONFLICTS};
    if (MultiOptionFeatureInfo* list = AsMultiOption(GetFeatureInfo()))
        return Rectify(*list, &MultiOptionFeatureInfo::ChooseValueSet, how, blockingPriority,
                       [&](tagComparisonEnum c) { ApplyCapabilityConstraintToList(*list, c, *m_values, constraint); });
    if (OptionFeatureInfo* option = AsOption(GetFeatureInfo()))
        return Rectify(*option, &OptionFeatureInfo::ChooseOption, how, blockingPriority,
                       [&](tagComparisonEnum c) { option->ApplyCapabilityConstraintToSet(c, *m_values, constraint); });
    return RCR_RECTIFIED;
}

FeaturePriority MultiValueCondition::GetLowestPriority() const {
    return GetFeatureInfo() ? GetFeatureInfo()->GetPriority() : FeaturePriority();
}

void MultiValueCondition::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                                     bool isTrigger) {
    SimpleCondition::Specialize(constraint, records, index, isTrigger);
    if (GetConditionOptions()->HasTreatmentOfUnspecified()) return;
    const bool positive = IsPositive(GetComparisonEnum());
    const bool withUnspecified = m_values->Contains(VALUE_ANY);
    SetTreatmentOfUnspecified(positive != withUnspecified ? ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED
                                                          : ConditionOptions::OR_VALUE_IS_UNSPECIFIED);
}

IConditionMkIISharedPtr MultiValueCondition::Clone() const {
    return IConditionMkIISharedPtr(new MultiValueCondition(*this));
}

IConditionMkIISharedPtr MultiValueCondition::CloneToPreSpecializeState() const {
    return IConditionMkIISharedPtr::MakeAs<MultiValueCondition>(*GetConstrainableFeature(), GetComparisonEnum(),
                                                                *m_values, *GetConditionOptions(),
                                                                DCE_MULTI_VALUE_CONDITION);
}

bool MultiValueCondition::IsEqual(const IConditionMkII& other) const {
    if (this == &other) return true;
    if (GetDerivedClassEnum() != other.GetDerivedClassEnum()) return false;
    const MultiValueCondition* o = dynamic_cast<const MultiValueCondition*>(&other);
    return o != nullptr && SimpleCondition::IsEqual(other) && *m_values == *o->m_values;
}

void MultiValueCondition::SetValSet(std::shared_ptr<ValSet>& values) { m_values = values; }

CZString MultiValueCondition::GetValueToCompareDumpDisplayString(bool /*verbose*/) const {
    return m_values->GetDumpDisplayString(false);
}
