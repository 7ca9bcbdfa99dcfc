#include "constraintengine/rules/constraints/ConstraintInvalidCombination.h"

#include <utility>
#include "constraintengine/host/IConstraintEngineContext.h"
#include "constraintengine/host/IConstraintEngineHost.h"

ConstraintInvalidCombination::ConstraintInvalidCombination(std::unique_ptr<DriverStateResult> combination,
                                                           const CZString& messageText, bool disableNothing,
                                                           bool disableRegardlessOfFeaturePriority,
                                                           bool preventCapabilityRemoval, std::uint32_t infoBtnMsgId,
                                                           bool preventRollback)
    : Constraint(messageText, disableNothing, disableRegardlessOfFeaturePriority, preventCapabilityRemoval,
                 infoBtnMsgId, IConstraintMsgRequestSharedPtr(), false, preventRollback, false, 70),
      m_combination(std::move(combination)) {}

ConstraintInvalidCombination::~ConstraintInvalidCombination() = default;

void ConstraintInvalidCombination::GetFeatures(std::vector<const FeatureIdWithContext*>& features, int side) {
    features.clear();
    if (side == SIDE_TRIGGER && m_combination) m_combination->GetRepresentedFeatures(features);
}

bool ConstraintInvalidCombination::Run(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool, int,
                                       bool retry) {
    if (!m_combination) return true;
    ExplanationMap explanations;
    const int status = m_combination->Evaluate(engine, changed, explanations);
    bool result = true;
    if (status != DriverStateResult::STATUS_NOT_APPLICABLE) {
        explanations.clear();
        result = m_combination->Enforce(changed, engine, false, explanations, this, retry);
    }
    engine.RemoveInvalidStateInfo(this, changed);
    return result;
}
