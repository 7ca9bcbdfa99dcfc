#include "constraintengine/rules/conditions/CalculatedCondition.h"

#include "constraintengine/rules/features/FeatureInfo.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

// The value, or the option value 5001 ("unspecified") when there is none.
AttributeValueSharedPtr OrUnspecified(AttributeValueSharedPtr value) {
    if (!value) return MakeSmallShared<OptionValue>(ValueId(VALUE_ANY));
    return value;
}

AttributeValueSharedPtr CloneOf(const AttributeValueSharedPtr& value) {
    return value ? AttributeValueSharedPtr(value->Clone()) : nullptr;
}

}  // namespace

CalculatedCondition::CalculatedCondition() = default;

CalculatedCondition::CalculatedCondition(const ConstrainableFeature& feature, tagComparisonEnum comparison,
                                         const Expression& expression, const ConditionOptions& options,
                                         DerivedClassEnum derivedClass)
    : SimpleCondition(feature, comparison, options, derivedClass), m_expression(expression) {}

CalculatedCondition::CalculatedCondition(const CalculatedCondition& other)
    : SimpleCondition(other), m_expression(other.m_expression) {}

CalculatedCondition& CalculatedCondition::operator=(const CalculatedCondition& other) {
    if (this != &other) {
        SimpleCondition::operator=(other);
        m_expression = other.m_expression;
    }
    return *this;
}

CalculatedCondition::~CalculatedCondition() = default;

bool CalculatedCondition::DoesFeatureParticipate(const FeatureIdWithContext& feature) const {
    if (m_expression.DoesFeatureParticipate(feature)) return true;
    if (GetFeatureInfo()) return GetFeatureInfo()->GetKey().IsEqual(feature);
    return SimpleCondition::DoesFeatureParticipate(feature);
}

bool CalculatedCondition::DoesContextParticipate(const FeatureIdWithContext& context) const {
    return SimpleCondition::DoesContextParticipate(context) || m_expression.DoesContextParticipate(context);
}

bool CalculatedCondition::IsConditionInvalidDueToUnsupportedFeatures() {
    SetConditionEvaluationOverrideEnum(CEO_NONE);
    if (m_expression.AreFeaturesSupported()) return SimpleCondition::IsConditionInvalidDueToUnsupportedFeatures();
    return ApplyUnsupportedTreatment(GetConditionOptions()->GetInterpretedTreatmentOfUnsupportedFeature());
}

bool CalculatedCondition::AreFeaturesApplicable() const {
    return SimpleCondition::AreFeaturesApplicable() && m_expression.AreFeaturesApplicable();
}

IConditionMkII::ValueChangeEnum CalculatedCondition::IsValueChanged() const {
    const bool own = GetFeatureInfo() && GetFeatureInfo()->IsValueChanged();
    if (!m_expression.IsValueChanged()) return own ? VCE_SOME_CHANGED : VCE_NONE_CHANGED;
    return own ? VCE_ALL_CHANGED : VCE_SOME_CHANGED;
}

void CalculatedCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& features) const {
    SimpleCondition::GetParticipatingFeatureIds(features);
    m_expression.GetParticipatingFeatureIds(features);
}

void CalculatedCondition::Initialize(IConstraintEngineMkIIContext* engine, ObserverPriorityEnum priority) {
    SimpleCondition::Initialize(engine, priority);
    m_expression.Initialize(engine, priority);
}

ConditionStateEnum CalculatedCondition::EvaluateCondition() const {
    if (GetConditionEvaluationOverrideEnum() == CEO_CONDITION_TRUE) return CONDITION_TRUE_FIXED;
    if (GetConditionEvaluationOverrideEnum() == CEO_CONDITION_FALSE) return CONDITION_FALSE_FIXED;
    const FeatureInfoSharedPtr& own = GetFeatureInfo();
    if (!own) return CONDITION_FALSE;
    switch (own->EvaluateComparison(GetComparisonEnum(), OrUnspecified(m_expression.EvaluateExpression()),
                                    *GetConditionOptions())) {
        case FeatureInfo::CO_TRUE:
        case FeatureInfo::CO_TRUE_FIXED: return CONDITION_TRUE;
        case FeatureInfo::CO_TRUE_BY_JOB_LEVEL_VALUE: return CONDITION_TRUE_BY_JOB_LEVEL_VALUE;
        default: return CONDITION_FALSE;
    }
}

FeaturePriority CalculatedCondition::GetLowestPriority() const {
    const FeatureInfoSharedPtr& own = GetFeatureInfo();
    if (!own) return m_expression.GetLowestPriority();
    const FeaturePriority p = own->GetPriority();
    const FeaturePriority q = m_expression.GetLowestPriority();
    const FeaturePriority lower = p < q ? p : q;
    switch (GetConditionOptions()->GetInterpretedFeatureRelationBehavior()) {
        case ConditionOptions::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE: return p;
        case ConditionOptions::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE: {
            const bool ownChanged = own->IsValueChanged();
            const bool expressionChanged = m_expression.HasValueChanged() != Expression::VCE_NO_OPERAND_CHANGED;
            return ownChanged == expressionChanged ? p : lower;
        }
        default: return lower;
    }
}

IConditionMkII::RectifyConditionResultEnum CalculatedCondition::AttemptToRectifyCondition(
    ConditionStateEnum wanted, const IConstraintMkII* constraint, bool valueHolds, RectifyConditionEnum mode,
    FeaturePriority& blockingPriority, IConditionMkIISharedPtr& /*unchangedCondition*/) {
    const FeatureInfoSharedPtr& own = GetFeatureInfo();
    if (!own) return RCR_NOT_RECTIFIED;
    const bool perform = mode == RCE_ACCEPT_CONFLICTS;
    const ConditionOptions& options = *GetConditionOptions();
    const tagComparisonEnum comparison = GetComparisonEnum();
    IConstraintEngineMkIIContext* engine = GetConstraintEngineMkII();
    if (wanted == CONDITION_TRUE_FIXED) wanted = CONDITION_TRUE;
    if (wanted == CONDITION_FALSE_FIXED) wanted = CONDITION_FALSE;
    if (wanted == CONDITION_RELEASE) {
        const AttributeValueSharedPtr ownValue = CloneOf(own->GetValue());
        own->AttemptToRectify(CONDITION_RELEASE, comparison, ownValue, options, constraint, false, perform, true,
                              blockingPriority);
        m_expression.AttemptToSatisfyExpression(engine, CONDITION_RELEASE, comparison, ownValue, options, constraint,
                                                false, perform, blockingPriority);
        return RCR_RECTIFIED;
    }

    const bool ownChanged = own->IsValueChanged();
    const Expression::ValueChangeEnum expressionChanged = m_expression.HasValueChanged();
    bool changeExpression;
    if (options.GetInterpretedFeatureRelationBehavior() != ConditionOptions::FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE)
        changeExpression = ownChanged;
    else if (!ownChanged && expressionChanged != Expression::VCE_NO_OPERAND_CHANGED)
        changeExpression = false;
    else if (ownChanged && expressionChanged != Expression::VCE_BOTH_OPERANDS_CHANGED)
        changeExpression = true;
    else
        changeExpression = m_expression.GetLowestPriority() < own->GetPriority();

    if (changeExpression) {
        const AttributeValueSharedPtr target = OrUnspecified(CloneOf(own->GetValue()));
        if (!m_expression.AttemptToSatisfyExpression(engine, wanted, comparison, target, options, constraint,
                                                     valueHolds, perform, blockingPriority))
            return RCR_NOT_RECTIFIED;
        // The solved operand may still leave the expression without a value
        // (a divisor rounded to 0).
        const AttributeValueSharedPtr result = m_expression.EvaluateExpression();
        if (!result) return RCR_NOT_RECTIFIED;
        own->AttemptToRectify(wanted, comparison, result, options, constraint, valueHolds, perform, true,
                              blockingPriority);
        return RCR_RECTIFIED;
    }
    const AttributeValueSharedPtr result = m_expression.EvaluateExpression();
    if (!result) return RCR_NOT_RECTIFIED;
    if (!own->AttemptToRectify(wanted, comparison, result, options, constraint, valueHolds, perform, true,
                               blockingPriority))
        return RCR_NOT_RECTIFIED;
    m_expression.AttemptToSatisfyExpression(engine, wanted, comparison, result, options, constraint, true, perform,
                                            blockingPriority);
    return RCR_RECTIFIED;
}

void CalculatedCondition::GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const {
    SimpleCondition::GetRepresentedFeatures(entries);
    m_expression.GetRepresentedFeatures(entries);
}

void CalculatedCondition::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                                     bool isTrigger) {
    SimpleCondition::Specialize(constraint, records, index, isTrigger);
    m_expression.Specialize(constraint, records, index);
}

IConditionMkIISharedPtr CalculatedCondition::Clone() const {
    return IConditionMkIISharedPtr(new CalculatedCondition(*this));
}

IConditionMkIISharedPtr CalculatedCondition::CloneToPreSpecializeState() const {
    return IConditionMkIISharedPtr::MakeAs<CalculatedCondition>(*GetConstrainableFeature(), GetComparisonEnum(),
                                                                *m_expression.CloneToPreSpecializeState(),
                                                                *GetConditionOptions(), DCE_CALCULATED_CONDITION);
}

bool CalculatedCondition::IsEqual(const IConditionMkII& other) const {
    if (this == &other) return true;
    if (GetDerivedClassEnum() != other.GetDerivedClassEnum()) return false;
    const CalculatedCondition* o = dynamic_cast<const CalculatedCondition*>(&other);
    return o != nullptr && SimpleCondition::IsEqual(other) && m_expression.IsEqual(o->m_expression);
}

void CalculatedCondition::ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) {
    SimpleCondition::ClearCachedFeatureAndValueStates(constraint, flag);
    m_expression.ClearCachedFeatureAndValueStates(constraint, flag);
}
