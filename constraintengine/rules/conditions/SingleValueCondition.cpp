#include "constraintengine/rules/conditions/SingleValueCondition.h"

#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/OptionFeatureInfo.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/StringValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

bool IsPositive(tagComparisonEnum comparison) { return comparison == EQUAL_TO || comparison == CONTAINS; }

// The option value, when the value is one.
bool OptionOf(const AttributeValue& value, ValueId& out) {
    if (value.GetAttributeValueType() != AttributeValue::AVTE_OPTION) return false;
    out = static_cast<const OptionValue&>(value).GetValueIdValueIncludeUnspecified();
    return true;
}

}  // namespace


SingleValueCondition::SingleValueCondition(const ConstrainableFeature& f, Cmp c, tagValueEnum v,
                                           const ConditionOptions& o, DerivedClassEnum k)
    : SimpleCondition(f, c, o, k), m_value(MakeSmallShared<OptionValue>(ValueId(v))) {}
SingleValueCondition::SingleValueCondition(const ConstrainableFeature& f, Cmp c, const ValueId& v,
                                           const ConditionOptions& o, DerivedClassEnum k)
    : SimpleCondition(f, c, o, k), m_value(MakeSmallShared<OptionValue>(v)) {}
SingleValueCondition::SingleValueCondition(const ConstrainableFeature& f, Cmp c, int v, const ConditionOptions& o,
                                           DerivedClassEnum k)
    : SimpleCondition(f, c, o, k), m_value(MakeSmallShared<IntegerValue>(v)) {}
SingleValueCondition::SingleValueCondition(const ConstrainableFeature& f, Cmp c, const RangeOfInteger& v,
                                           const ConditionOptions& o, DerivedClassEnum k)
    : SimpleCondition(f, c, o, k),
      m_value(MakeSmallShared<RangeOfIntegerValue>(v.GetLowerBound(), v.GetUpperBound())) {}
SingleValueCondition::SingleValueCondition(const ConstrainableFeature& f, Cmp c, const Dimension& v,
                                           const ConditionOptions& o, DerivedClassEnum k)
    : SimpleCondition(f, c, o, k), m_value(MakeSmallShared<DimensionValue>(v)) {}
SingleValueCondition::SingleValueCondition(const ConstrainableFeature& f, Cmp c, const RangeOfDimension& v,
                                           const ConditionOptions& o, DerivedClassEnum k)
    : SimpleCondition(f, c, o, k),
      m_value(MakeSmallShared<RangeOfDimensionValue>(v.GetLowerBound(), v.GetUpperBound())) {}
SingleValueCondition::SingleValueCondition(const ConstrainableFeature& f, Cmp c, const CZString& v,
                                           const ConditionOptions& o, DerivedClassEnum k)
    : SimpleCondition(f, c, o, k), m_value(MakeSmallShared<StringValue>(v)) {}
SingleValueCondition::SingleValueCondition(const ConstrainableFeature& f, Cmp c, bool v, const ConditionOptions& o,
                                           DerivedClassEnum k)
    : SimpleCondition(f, c, o, k), m_value(MakeSmallShared<BooleanValue>(v)) {}
SingleValueCondition::SingleValueCondition(const ConstrainableFeature& f, Cmp c, const AttributeValue& v,
                                           const ConditionOptions& o, DerivedClassEnum k)
    : SimpleCondition(f, c, o, k), m_value(ShareSmall<AttributeValue>(v.Clone())) {}

SingleValueCondition::SingleValueCondition(const SingleValueCondition& other)
    : SimpleCondition(other), m_value(other.m_value) {}

SingleValueCondition::SingleValueCondition(const SingleValueCondition& other, DerivedClassEnum derivedClass)
    : SimpleCondition(other, derivedClass), m_value(other.m_value) {}

SingleValueCondition::~SingleValueCondition() = default;

bool SingleValueCondition::IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() {
    SetConditionEvaluationOverrideEnum(CEO_NONE);
    const FeatureInfoSharedPtr& record = GetFeatureInfo();
    if (!record) return false;
    bool onlyUnsupported = false;
    if (IsPositive(GetComparisonEnum())) {
        if (record->IsValueSupported(m_value)) return false;
        onlyUnsupported = GetConditionOptions()->GetInterpretedTreatmentOfUnspecified() ==
                              ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED ||
                          record->IsRequired();
    } else if (record->GetKind() == FeatureInfo::FIK_OPTION) {
        ValueId option;
        if (OptionOf(*m_value, option))
            onlyUnsupported = static_cast<OptionFeatureInfo&>(*record).CoversAllOptions(ValSet(std::vector<ValueId>{option}));
    }
    if (!onlyUnsupported) return false;
    return ApplyUnsupportedTreatment(GetConditionOptions()->GetInterpretedTreatmentIfOnlyInvolvesUnsupportedValues());
}

ConditionStateEnum SingleValueCondition::EvaluateCondition() const {
    if (GetConditionEvaluationOverrideEnum() == CEO_CONDITION_TRUE) return CONDITION_TRUE_FIXED;
    if (GetConditionEvaluationOverrideEnum() == CEO_CONDITION_FALSE) return CONDITION_FALSE_FIXED;
    const FeatureInfoSharedPtr& record = GetFeatureInfo();
    if (!record) return CONDITION_FALSE;
    return MapOutcome(record->EvaluateComparison(GetComparisonEnum(), m_value, *GetConditionOptions()));
}

IConditionMkII::RectifyConditionResultEnum SingleValueCondition::AttemptToRectifyCondition(
    ConditionStateEnum wanted, const IConstraintMkII* constraint, bool valueHolds, RectifyConditionEnum mode,
    FeaturePriority& blockingPriority, IConditionMkIISharedPtr& /*unchangedCondition*/) {
    const FeatureInfoSharedPtr& record = GetFeatureInfo();
    if (!record) return RCR_NOT_RECTIFIED;
    const tagComparisonEnum comparison = GetComparisonEnum();
    if (IsCapabilityConstraint(wanted, constraint)) {
        const bool wantTrue = wanted == CONDITION_TRUE_FIXED;
        ConditionOptions treatment(GetConditionOptions()->GetInterpretedTreatmentOfUnspecified());
        record->ApplyCapabilityConstraint(wantTrue ? comparison : GetInverseComparisonEnum(comparison), m_value,
                                          treatment, constraint);
        if (record->IsSupported())
            record->AttemptToRectify(wantTrue ? CONDITION_TRUE : CONDITION_FALSE, comparison, m_value,
                                     *GetConditionOptions(), constraint, valueHolds, true, false, blockingPriority);
        return RCR_RECTIFIED;
    }
    return record->AttemptToRectify(wanted, comparison, m_value, *GetConditionOptions(), constraint, valueHolds,
                                    mode == RCE_ACCEPT_CONFLICTS, false, blockingPriority)
               ? RCR_RECTIFIED
               : RCR_NOT_RECTIFIED;
}

FeaturePriority SingleValueCondition::GetLowestPriority() const {
    return GetFeatureInfo() ? GetFeatureInfo()->GetPriority() : FeaturePriority();
}

bool SingleValueCondition::IsLowestPriorityImmutable() const {
    return GetFeatureInfo() ? GetFeatureInfo()->GetPriority().IsImmutable() : FeaturePriority().IsImmutable();
}

void SingleValueCondition::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                                      bool isTrigger) {
    SimpleCondition::Specialize(constraint, records, index, isTrigger);
    if (GetConditionOptions()->HasTreatmentOfUnspecified()) return;
    ValueId option;
    const bool unspecified = OptionOf(*m_value, option) && option.GetValueEnum() == VALUE_ANY;
    const bool positive = IsPositive(GetComparisonEnum());
    SetTreatmentOfUnspecified(positive != unspecified ? ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED
                                                      : ConditionOptions::OR_VALUE_IS_UNSPECIFIED);
}

IConditionMkIISharedPtr SingleValueCondition::Clone() const {
    return IConditionMkIISharedPtr(new SingleValueCondition(*this));
}

IConditionMkIISharedPtr SingleValueCondition::CloneToPreSpecializeState() const {
    return IConditionMkIISharedPtr::MakeAs<SingleValueCondition>(*this, DCE_SIMPLE_CONDITION);
}

bool SingleValueCondition::IsEqual(const IConditionMkII& other) const {
    if (this == &other) return true;
    if (GetDerivedClassEnum() != other.GetDerivedClassEnum()) return false;
    const SingleValueCondition* o = dynamic_cast<const SingleValueCondition*>(&other);
    return o != nullptr && SimpleCondition::IsEqual(other) && m_value->IsEqual(*o->m_value);
}

CZString SingleValueCondition::GetValueToCompareDumpDisplayString(bool verbose) const {
    return m_value->GetDumpDisplayString(verbose);
}
