/*
 * Compares the value of one feature with the current value of another and, when asked, changes one
 * of them so that the comparison reaches a wanted state. The base class looks after the left
 * operand and its record, while this class adds a right operand and a right record. Specialize
 * binds the records, and evaluation, priority and rectification then work on them; before that,
 * participation and equality tests fall back on the operands. The unsupported-feature test may
 * leave an override behind, which EvaluateCondition obeys before it looks at any value.
 */
#include "constraintengine/rules/conditions/FeatureRelationCondition.h"

#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

// A clone of the record's value, or the value 5001 when it has none.
AttributeValueSharedPtr ValueOrUnspecified(const FeatureInfoSharedPtr& record) {
    // A null record and a record without a value take the same path, so callers need not tell the
    // two apart.
    AttributeValueSharedPtr value = record ? record->GetValue() : nullptr;
    if (!value) return MakeSmallShared<OptionValue>(ValueId(VALUE_ANY));
    // RectifyPair passes this value to two calls in a row; a clone keeps the second call from
    // seeing what the first one did to the record.
    return AttributeValueSharedPtr(value->Clone());
}

}  // namespace

// The right operand is copied into a shared object of its own, so the caller's may go away. The
// right record stays null until Specialize.
FeatureRelationCondition::FeatureRelationCondition(const ConstrainableFeature& left, tagComparisonEnum comparison,
                                                   const ConstrainableFeature& right, const ConditionOptions& options,
                                                   DerivedClassEnum derivedClass)
    : SimpleCondition(left, comparison, options, derivedClass), m_right(MakeSmallShared<ConstrainableFeature>(right)) {}

// The copy points at the same right operand and right record as the source. It does not add a
// constraint to the record; only Specialize does that.
FeatureRelationCondition::FeatureRelationCondition(const FeatureRelationCondition& other)
    : SimpleCondition(other), m_right(other.m_right), m_rightRecord(other.m_rightRecord) {}

FeatureRelationCondition::~FeatureRelationCondition() = default;

// With both records bound, only their exact keys count. If either is missing, both sides are
// judged by their operands instead, even when the other record is there.
bool FeatureRelationCondition::DoesFeatureParticipate(const FeatureIdWithContext& feature) const {
    if (GetFeatureInfo() && m_rightRecord)
        return feature.IsEqual(m_rightRecord->GetKey()) || feature.IsEqual(GetFeatureInfo()->GetKey());
    return SimpleCondition::DoesFeatureParticipate(feature) || m_right->IsRepresented(feature);
}

bool FeatureRelationCondition::DoesContextParticipate(const FeatureIdWithContext& context) const {
    return SimpleCondition::DoesContextParticipate(context) || m_right->IsContextInvolved(context);
}

// The override is cleared first so that the result of an earlier test cannot linger. A right
// record that is null counts as unsupported, and the options' treatment then decides the outcome;
// the left side is tested only when the right one is supported.
bool FeatureRelationCondition::IsConditionInvalidDueToUnsupportedFeatures() {
    SetConditionEvaluationOverrideEnum(CEO_NONE);
    if (m_rightRecord && m_rightRecord->IsSupported()) return SimpleCondition::IsConditionInvalidDueToUnsupportedFeatures();
    return ApplyUnsupportedTreatment(GetConditionOptions()->GetInterpretedTreatmentOfUnsupportedFeature());
}

// The right side must meet one more demand than being applicable: its owning value has to be
// specified. An unbound right side makes the answer false.
bool FeatureRelationCondition::AreFeaturesApplicable() const {
    return SimpleCondition::AreFeaturesApplicable() && m_rightRecord && m_rightRecord->IsApplicable() &&
           m_rightRecord->IsOwningValueSpecified();
}

// A missing record counts as unchanged, so a changed left feature with no right record gives
// VCE_SOME_CHANGED, not VCE_ALL_CHANGED.
IConditionMkII::ValueChangeEnum FeatureRelationCondition::IsValueChanged() const {
    const bool left = GetFeatureInfo() && GetFeatureInfo()->IsValueChanged();
    const bool right = m_rightRecord && m_rightRecord->IsValueChanged();
    if (left && right) return VCE_ALL_CHANGED;
    return left || right ? VCE_SOME_CHANGED : VCE_NONE_CHANGED;
}

void FeatureRelationCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& features) const {
    SimpleCondition::GetParticipatingFeatureIds(features);
    features.push_back(m_right->GetFeatureId());
}

// The right operand is shared here because the base class knows nothing of it. With a null engine
// the sharing is skipped.
void FeatureRelationCondition::Initialize(IConstraintEngineMkIIContext* engine, ObserverPriorityEnum priority) {
    SimpleCondition::Initialize(engine, priority);
    if (engine != nullptr) engine->GetHost().ShareConstrainableFeature(m_right);
}

ConditionStateEnum FeatureRelationCondition::EvaluateCondition() const {
    if (GetConditionEvaluationOverrideEnum() == CEO_CONDITION_TRUE) return CONDITION_TRUE_FIXED;
    if (GetConditionEvaluationOverrideEnum() == CEO_CONDITION_FALSE) return CONDITION_FALSE_FIXED;
    const FeatureInfoSharedPtr& left = GetFeatureInfo();
    if (!left) return CONDITION_FALSE;
    switch (left->EvaluateComparison(GetComparisonEnum(), ValueOrUnspecified(m_rightRecord), *GetConditionOptions())) {
        case FeatureInfo::CO_TRUE:
        case FeatureInfo::CO_TRUE_FIXED: return CONDITION_TRUE;
        case FeatureInfo::CO_TRUE_BY_JOB_LEVEL_VALUE: return CONDITION_TRUE_BY_JOB_LEVEL_VALUE;
        default: return CONDITION_FALSE;
    }
}

// A smaller priority is the weaker one. With one record missing the left priority is used, or a
// default one if the left is missing too. Otherwise the options decide whether the right feature
// counts at all.
FeaturePriority FeatureRelationCondition::GetLowestPriority() const {
    const FeatureInfoSharedPtr& left = GetFeatureInfo();
    if (!left || !m_rightRecord) return left ? left->GetPriority() : FeaturePriority();
    const FeaturePriority p = left->GetPriority();
    const FeaturePriority q = m_rightRecord->GetPriority();
    switch (GetConditionOptions()->GetInterpretedFeatureRelationBehavior()) {
        case ConditionOptions::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE: return p;
        case ConditionOptions::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE:
            // The right priority matters only when the left feature has changed and the right has
            // not, the same case in which AttemptToRectifyCondition turns to the right feature.
            if (left->IsValueChanged() && !m_rightRecord->IsValueChanged()) return q < p ? q : p;
            return p;
        default: return p < q ? p : q;
    }
}

// The value is taken from second before anything is altered, and both calls receive that same
// value. If first cannot be rectified, second is not touched and the result is false.
bool FeatureRelationCondition::RectifyPair(const FeatureInfoSharedPtr& first, const FeatureInfoSharedPtr& second,
                                           ConditionStateEnum wanted, tagComparisonEnum comparison,
                                           const ConditionOptions& options, const IConstraintMkII* constraint,
                                           bool valueHolds, bool perform, FeaturePriority& blockingPriority) {
    AttributeValueSharedPtr value = ValueOrUnspecified(second);
    if (!first->AttemptToRectify(wanted, comparison, value, options, constraint, valueHolds, perform, true,
                                 blockingPriority))
        return false;
    // This side already has the value, hence valueHolds is true. Its result is ignored, as the
    // outcome was settled by first.
    second->AttemptToRectify(wanted, comparison, value, options, constraint, true, perform, true, blockingPriority);
    return true;
}

// Needs both records, or nothing is attempted. Release is handled apart because it concerns both
// sides; for other states one side is chosen to change and goes to RectifyPair as first, the other
// supplying the value.
IConditionMkII::RectifyConditionResultEnum FeatureRelationCondition::AttemptToRectifyCondition(
    ConditionStateEnum wanted, const IConstraintMkII* constraint, bool valueHolds, RectifyConditionEnum mode,
    FeaturePriority& blockingPriority, IConditionMkIISharedPtr& /*unchangedCondition*/) {
    const FeatureInfoSharedPtr& left = GetFeatureInfo();
    if (!left || !m_rightRecord) return RCR_NOT_RECTIFIED;
    const bool perform = mode == RCE_ACCEPT_CONFLICTS;
    const ConditionOptions& options = *GetConditionOptions();
    const tagComparisonEnum comparison = GetComparisonEnum();
    // The fixed states are lowered to their plain forms before they reach the records.
    if (wanted == CONDITION_TRUE_FIXED) wanted = CONDITION_TRUE;
    if (wanted == CONDITION_FALSE_FIXED) wanted = CONDITION_FALSE;
    // Each side is released with its own value, whatever the feature-relation behaviour says, and
    // the result is RCR_RECTIFIED without regard to what the two calls return.
    if (wanted == CONDITION_RELEASE) {
        left->AttemptToRectify(CONDITION_RELEASE, comparison, left->GetValue(), options, constraint, false, perform,
                               true, blockingPriority);
        m_rightRecord->AttemptToRectify(CONDITION_RELEASE, comparison, m_rightRecord->GetValue(), options, constraint,
                                        false, perform, true, blockingPriority);
        return RCR_RECTIFIED;
    }
    const bool leftChanged = left->IsValueChanged();
    const bool rightChanged = m_rightRecord->IsValueChanged();
    bool changeRight;
    switch (options.GetInterpretedFeatureRelationBehavior()) {
        case ConditionOptions::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE: changeRight = false; break;
        case ConditionOptions::FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE:
            // If just one side has changed, the unchanged one gives way: left changed and right
            // not means the right is set. If both or neither have changed, the weaker priority
            // gives way, and a tie goes to the left.
            if (leftChanged != rightChanged)
                changeRight = leftChanged;
            else
                changeRight = m_rightRecord->GetPriority() < left->GetPriority();
            break;
        // The left feature is set unless it alone has changed.
        default: changeRight = leftChanged && !rightChanged; break;
    }
    const bool done = changeRight ? RectifyPair(m_rightRecord, left, wanted, comparison, options, constraint,
                                                valueHolds, perform, blockingPriority)
                                  : RectifyPair(left, m_rightRecord, wanted, comparison, options, constraint,
                                                valueHolds, perform, blockingPriority);
    return done ? RCR_RECTIFIED : RCR_NOT_RECTIFIED;
}

// The right entry must come after those of the base class, since Specialize takes the records in
// this order.
void FeatureRelationCondition::GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const {
    SimpleCondition::GetRepresentedFeatures(entries);
    entries.push_back(m_right->GetSharedRepresentedFeatures());
}

// The base class takes its record first and moves index on. With two records and index 0, the left
// gets records[0], the right records[1], and index ends at 2.
void FeatureRelationCondition::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records,
                                          unsigned& index, bool isTrigger) {
    SimpleCondition::Specialize(constraint, records, index, isTrigger);
    // When the records run out, the right record and index stay as they are.
    if (index >= records.size()) return;
    m_rightRecord = records[index++];
    // A null entry still uses up its place in the list, but there is no record to tell about the
    // constraint.
    if (m_rightRecord) m_rightRecord->AddParticipatingConstraint(constraint);
}

IConditionMkIISharedPtr FeatureRelationCondition::Clone() const {
    return IConditionMkIISharedPtr(new FeatureRelationCondition(*this));
}

// Built from operands and options through the ordinary constructor, so the new object has no right
// record, unlike one from Clone.
IConditionMkIISharedPtr FeatureRelationCondition::CloneToPreSpecializeState() const {
    return IConditionMkIISharedPtr::MakeAs<FeatureRelationCondition>(*GetConstrainableFeature(), GetComparisonEnum(),
                                                                     *m_right, *GetConditionOptions(),
                                                                     DCE_FEATURE_RELATION_CONDITION);
}

// The class tag is compared before the cast as a cheap way out. The right sides compare by record
// key when both are bound, so differing operands do not matter then; otherwise the operands
// decide.
bool FeatureRelationCondition::IsEqual(const IConditionMkII& other) const {
    if (this == &other) return true;
    if (GetDerivedClassEnum() != other.GetDerivedClassEnum()) return false;
    const FeatureRelationCondition* o = dynamic_cast<const FeatureRelationCondition*>(&other);
    if (o == nullptr || !SimpleCondition::IsEqual(other)) return false;
    if (m_rightRecord && o->m_rightRecord) return m_rightRecord->GetKey().IsEqual(o->m_rightRecord->GetKey());
    return *m_right == *o->m_right;
}

void FeatureRelationCondition::ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) {
    SimpleCondition::ClearCachedFeatureAndValueStates(constraint, flag);
    if (m_rightRecord) m_rightRecord->ClearConstraintStates(constraint, flag);
}
