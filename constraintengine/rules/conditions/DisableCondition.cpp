/*
 * Ties the disabling of a feature, or of a set of its values, to one shared feature record and
 * answers the engine's questions from it. The operand and values are fixed at construction, and
 * Specialize binds the record. EvaluateCondition reads the disabled state from that record, and
 * AttemptToRectifyCondition passes the wanted state to it. While no record is bound, evaluation
 * gives false, the priority is a default one and rectifying changes nothing.
 */
#include "constraintengine/rules/conditions/DisableCondition.h"

#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

DisableCondition::DisableCondition()
    : IConditionMkII(DCE_DISABLE_CONDITION),
      m_operand(MakeSmallShared<ConstrainableFeature>()),
      m_includeOrExclude(SET_INCLUDE),
      m_isTarget(false) {}

DisableCondition::DisableCondition(const ConstrainableFeature& feature, tagSetIncludeOrExcludeEnum includeOrExclude,
                                   const ValSet& values)
    : IConditionMkII(DCE_DISABLE_CONDITION),
      m_operand(MakeSmallShared<ConstrainableFeature>(feature)),
      m_includeOrExclude(includeOrExclude),
      m_values(values),
      m_isTarget(false) {}

// The copy shares the operand and the record with its source, so a clone of a specialized
// condition is already bound to the same feature state.
DisableCondition::DisableCondition(const DisableCondition& other)
    : IConditionMkII(other),
      m_operand(other.m_operand),
      m_record(other.m_record),
      m_includeOrExclude(other.m_includeOrExclude),
      m_values(other.m_values),
      m_isTarget(other.m_isTarget) {}

DisableCondition& DisableCondition::operator=(const DisableCondition& other) {
    if (this == &other) return *this;
    IConditionMkII::operator=(other);
    m_operand = other.m_operand;
    m_includeOrExclude = other.m_includeOrExclude;
    m_record = other.m_record;
    m_values = other.m_values;
    return *this;
}

DisableCondition::~DisableCondition() = default;

// Answered from the operand and not from the record, so it also works before Specialize.
bool DisableCondition::DoesFeatureParticipate(const FeatureIdWithContext& feature) const {
    return m_operand->IsRepresented(feature);
}

bool DisableCondition::DoesContextParticipate(const FeatureIdWithContext& context) const {
    return m_operand->IsContextInvolved(context);
}

// A missing record counts as unsupported, so the condition is invalid until Specialize has bound
// one.
bool DisableCondition::IsConditionInvalidDueToUnsupportedFeatures() { return !m_record || !m_record->IsSupported(); }

bool DisableCondition::AreFeaturesApplicable() const {
    if (!m_record || !m_record->IsApplicable()) return false;
    // A target needs only an applicable record. On the trigger side the owning value must be
    // specified too.
    return m_isTarget || m_record->IsOwningValueSpecified();
}

IConditionMkII::ValueChangeEnum DisableCondition::IsValueChanged() const {
    // There is a single operand, so the answer is either all or none.
    return m_record && m_record->IsValueChanged() ? VCE_ALL_CHANGED : VCE_NONE_CHANGED;
}

void DisableCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& features) const {
    features.push_back(m_operand->GetFeatureId());
}

void DisableCondition::Initialize(IConstraintEngineMkIIContext* engine, ObserverPriorityEnum priority) {
    IConditionMkII::Initialize(engine, priority);
    // The engine may be null; the base class has then been initialized, but the operand is not
    // passed to a host.
    if (engine != nullptr) engine->GetHost().ShareConstrainableFeature(m_operand);
}

ConditionStateEnum DisableCondition::EvaluateCondition() const {
    if (!m_record) return CONDITION_FALSE;
    // A non-empty set asks about exactly those values, read as included or excluded. An empty set
    // asks about the feature as a whole, and m_includeOrExclude then plays no part.
    const bool disabled = m_values.GetSize() != 0 ? m_record->AreValuesDisabled(m_values, m_includeOrExclude)
                                                  : m_record->IsDisabledByConstraint();
    return disabled ? CONDITION_TRUE : CONDITION_FALSE;
}

// Reports success in each case, also without a record. The two output parameters are left as the
// caller set them.
IConditionMkII::RectifyConditionResultEnum DisableCondition::AttemptToRectifyCondition(
    ConditionStateEnum wanted, const IConstraintMkII* constraint, bool /*valueHolds*/, RectifyConditionEnum /*mode*/,
    FeaturePriority& /*blockingPriority*/, IConditionMkIISharedPtr& /*unchangedCondition*/) {
    if (m_record) m_record->ApplyDisableOutcome(wanted, constraint, m_values, m_includeOrExclude);
    return RCR_RECTIFIED;
}

FeaturePriority DisableCondition::GetLowestPriority() const {
    return m_record ? m_record->GetPriority() : FeaturePriority();
}

void DisableCondition::GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const {
    entries.push_back(m_operand->GetSharedRepresentedFeatures());
}

void DisableCondition::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                                  bool isTrigger) {
    // When the list is used up, the earlier record, the target flag and the index all stay as they
    // were.
    if (index >= records.size()) return;
    // The index is shared by the conditions that read the list, so exactly one slot is used up,
    // matching the one entry GetRepresentedFeatures adds. Starting at index 4, this reads
    // records[4] and leaves 5 for the next reader.
    m_record = records[index++];
    // A null slot still counts as used, but there is nothing to register the constraint with.
    if (m_record) m_record->AddParticipatingConstraint(constraint);
    m_isTarget = !isTrigger;
}

IConditionMkIISharedPtr DisableCondition::Clone() const { return IConditionMkIISharedPtr(new DisableCondition(*this)); }

// Goes through the public constructor, which copies the operand into a new object and leaves the
// record empty and the target flag false. Clone, in contrast, keeps all of these.
IConditionMkIISharedPtr DisableCondition::CloneToPreSpecializeState() const {
    return IConditionMkIISharedPtr::MakeAs<DisableCondition>(*m_operand, m_includeOrExclude, m_values);
}

bool DisableCondition::IsEqual(const IConditionMkII& other) const {
    if (this == &other) return true;
    if (GetDerivedClassEnum() != other.GetDerivedClassEnum()) return false;
    const DisableCondition* o = dynamic_cast<const DisableCondition*>(&other);
    if (o == nullptr) return false;
    // Two bound conditions are compared by their record keys. If either one lacks a record, the
    // operands are compared instead.
    if (m_record && o->m_record) {
        if (!m_record->GetKey().IsEqual(o->m_record->GetKey())) return false;
    } else if (!(*m_operand == *o->m_operand)) {
        return false;
    }
    return m_includeOrExclude == o->m_includeOrExclude && m_values == o->m_values;
}

void DisableCondition::ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) {
    if (m_record) m_record->ClearConstraintStates(constraint, flag);
}
