#include "constraintengine/rules/constraints/ConstraintForceSelection.h"

#include <utility>
#include "constraintengine/host/IConstraintEngineContext.h"
#include "constraintengine/host/IConstraintEngineHost.h"

ConstraintForceSelection::ConstraintForceSelection(std::unique_ptr<DriverStateResult> trigger,
                                                   std::unique_ptr<DriverStateResult> target,
                                                   const CZString& messageText, bool disableNothing,
                                                   bool disableRegardlessOfFeaturePriority,
                                                   bool preventCapabilityRemoval, std::uint32_t infoBtnMsgId,
                                                   bool disableControlsAndClear, bool preventRollback,
                                                   const IConstraintMsgRequestSharedPtr& messageRequest,
                                                   bool furtherFlag, std::int32_t furtherNumber)
    : Constraint(messageText, disableNothing, disableRegardlessOfFeaturePriority, preventCapabilityRemoval,
                 infoBtnMsgId, messageRequest, disableControlsAndClear, preventRollback, furtherFlag, furtherNumber),
      m_trigger(std::move(trigger)),
      m_target(std::move(target)) {}

ConstraintForceSelection::~ConstraintForceSelection() = default;

void ConstraintForceSelection::GetFeatures(std::vector<const FeatureIdWithContext*>& features, int side) {
    features.clear();
    DriverStateResult* statement = side == SIDE_TRIGGER ? m_trigger.get() : m_target.get();
    if (statement) statement->GetRepresentedFeatures(features);
}

bool ConstraintForceSelection::Run(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool,
                                   int side, bool retry) {
    return RunSides(changed, engine, side, retry, true);
}

bool ConstraintForceSelection::RunSides(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, int side,
                                        bool retry, bool targetSideAllowed) {
    if (retry && m_trigger) side = side == SIDE_TRIGGER ? SIDE_TARGET : SIDE_TRIGGER;
    ExplanationMap explanations;
    if (!m_target) return true;
    if (side == SIDE_TRIGGER) {
        int status = m_trigger ? m_trigger->Evaluate(engine, changed, explanations) : DriverStateResult::STATUS_HOLDS;
        if (status == DriverStateResult::STATUS_NOT_APPLICABLE) return true;
        engine.RemoveInvalidStateInfo(this, changed);
        if (status != DriverStateResult::STATUS_HOLDS) return true;
        if (m_target->Enforce(changed, engine, true, explanations, this, retry)) return true;
        if (IsUnidirectional() || !m_trigger) return true;
        explanations.clear();
        return m_trigger->Enforce(changed, engine, false, explanations, this, retry);
    }
    if (!targetSideAllowed || !m_trigger) return true;
    if (m_target->IsRelation()) {
        int status = m_trigger->Evaluate(engine, changed, explanations);
        if (status == DriverStateResult::STATUS_NOT_APPLICABLE || status != DriverStateResult::STATUS_HOLDS)
            return true;
        if (m_target->Enforce(changed, engine, true, explanations, this, retry)) return true;
    }
    int status = m_target->EvaluateNegated(engine, changed, explanations);
    engine.RemoveInvalidStateInfo(this, changed);
    if (status != DriverStateResult::STATUS_HOLDS) return true;
    if (m_trigger->Enforce(changed, engine, false, explanations, this, retry)) return true;
    explanations.clear();
    if (m_trigger->Evaluate(engine, changed, explanations) == DriverStateResult::STATUS_NOT_APPLICABLE) return true;
    return m_target->Enforce(changed, engine, true, explanations, this, retry);
}

ConstraintForceSelectionUsabilityUnidirection::ConstraintForceSelectionUsabilityUnidirection(
    std::unique_ptr<DriverStateResult> trigger, std::unique_ptr<DriverStateResult> target,
    std::int32_t furtherNumber)
    : ConstraintForceSelection(std::move(trigger), std::move(target), CZString(), true, false, false, 0, false, false,
                               IConstraintMsgRequestSharedPtr(), false, furtherNumber) {}

bool ConstraintForceSelectionUsabilityUnidirection::Run(const FeatureIdWithContext& changed,
                                                        IConstraintEngineContext& engine, bool started, int side,
                                                        bool retry) {
    if (started) RunSides(changed, engine, side, retry, false);
    return true;
}
