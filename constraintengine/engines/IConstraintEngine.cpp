#include "constraintengine/engines/IConstraintEngine.h"

#include <utility>
#include "constraintengine/rules/constraints/ConstraintDisableFeature.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintForceSelection.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"
#include "constraintengine/rules/features/ContextSetIterator.h"

IConstraintEngine::~IConstraintEngine() = default;

bool IConstraintEngine::IsMkIIEngineEnabled() { return m_next && m_next->IsMkIIEngineEnabled(); }

void IConstraintEngine::AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) {
    if (m_next) m_next->AddConstraintMsgGenerator(generator);
}

void IConstraintEngine::Hand(bool forAddMode, std::unique_ptr<IConstraint> constraint) {
    if (!constraint) return;
    if (forAddMode)
        AddConstraintForAddMode(constraint);
    else
        AddConstraint(constraint);
}

void IConstraintEngine::AddConstraintDefinition(ConstraintMkIIDefinitionSharedPtr& definition) {
    if (!definition.Get()) return;
    if (m_next && definition->GetOptions().GetConstraintDebugEnum() !=
                      ConstraintMkIIOptions::CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE) {
        m_next->AddConstraintDefinition(definition);
        return;
    }
    ConvertDefinition(*definition);
}

namespace {

int DisableKindOf(ConstraintMkIIOptions::DisableBehaviorEnum behavior) {
    switch (behavior) {
        case ConstraintMkIIOptions::DBE_DISABLE_VALUES_ONLY: return ConstraintDisableFeature::DISABLE_VALUES;
        case ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_HIDE: return ConstraintDisableFeature::DISABLE_AND_HIDE;
        case ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_CLEAR: return ConstraintDisableFeature::DISABLE_AND_CLEAR;
        default: return ConstraintDisableFeature::DISABLE_CONTROL;
    }
}

}  // namespace

void IConstraintEngine::ConvertDefinition(const ConstraintMkIIDefinition& definition) {
    std::vector<FeatureId> participating;
    definition.GetParticipatingFeatureIds(participating);
    for (const FeatureId& f : participating)
        if (!AreConstraintsInvolvingFeatureAllowed(FeatureIdWithContext(f))) return;
    const IConditionMkII& trigger = definition.GetTriggerCondition();
    const IConditionMkII& target = definition.GetTargetCondition();
    if (target.GetDerivedClassEnum() == IConditionMkII::DCE_COMPLEX_CONDITION) return;
    DriverStateResults triggers, targets;
    trigger.GetDriverStateResults(triggers);
    target.GetDriverStateResults(targets);
    const ConstraintMkIIOptions& options = definition.GetOptions();
    const IConstraintMsgRequestSharedPtr request = options.GetConstraintMsgRequest();
    const bool preventRollback = options.GetAllowOrPreventRollbackEnum() == ConstraintMkIIOptions::RB_PREVENT_ROLLBACK;
    const ConstraintMkIIOptions::DisableBehaviorEnum behavior = options.GetDisableBehaviorEnum();
    switch (options.GetConstraintType()) {
        case ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION:
            if (target.GetDerivedClassEnum() == IConditionMkII::DCE_DISABLE_CONDITION) {
                const ConstrainableFeature& operand =
                    *static_cast<const DisableCondition&>(target).GetConstrainableFeature();
                std::vector<FeatureIdWithContext> features;
                for (ContextSetIterator it = operand.GetContextSetIterator(); it.MoreContexts();)
                    features.emplace_back(it.GetItemThenIncrement(), operand.GetFeatureId());
                for (const auto& t : triggers)
                    Hand(false, std::unique_ptr<IConstraint>(new ConstraintDisableFeature(
                                    t->Clone(), features, CZString(), DisableKindOf(behavior),
                                    options.GetInfoBtnMsgId(), preventRollback, request, options.IsCbr())));
                break;
            }
            for (const auto& t : triggers)
                for (const auto& g : targets)
                    Hand(false,
                         std::unique_ptr<IConstraint>(new ConstraintForceSelection(
                             t->Clone(), g->Clone(), CZString(), behavior == ConstraintMkIIOptions::DBE_DISABLE_NOTHING,
                             options.GetDisableBasedOnFeaturePriorityEnum() ==
                                 ConstraintMkIIOptions::DFP_DISABLE_REGARDLESS_OF_FEATURE_PRIORITY,
                             options.GetAllowOrPreventCapabilityRemovalEnum() ==
                                 ConstraintMkIIOptions::CRE_PREVENT_CAPABILITY_REMOVAL,
                             options.GetInfoBtnMsgId(), behavior == ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_CLEAR,
                             preventRollback, request, options.IsCbr(), options.GetConstraintDebugEnum())));
            break;
        case ConstraintMkIIOptions::CT_INTERATTRIBUTE_PREFERENCE:
            for (const auto& t : triggers)
                for (const auto& g : targets)
                    Hand(false, std::unique_ptr<IConstraint>(
                                    new ConstraintForceSelectionUsabilityUnidirection(t->Clone(), g->Clone(), 70)));
            break;
        default: break;
    }
}
