#include "constraintengine/rules/constraints/ConstraintDisableFeature.h"

#include <utility>
#include "constraintengine/host/IConstraintEngineContext.h"
#include "constraintengine/host/IConstraintEngineHost.h"
#include "datamodel/attributes/OptionValue.h"

ConstraintDisableFeature::ConstraintDisableFeature(std::unique_ptr<DriverStateResult> trigger,
                                                   const std::vector<FeatureIdWithContext>& features,
                                                   const CZString& messageText, int disableKind,
                                                   std::uint32_t infoBtnMsgId, bool preventRollback,
                                                   const IConstraintMsgRequestSharedPtr& messageRequest,
                                                   bool furtherFlag)
    : Constraint(messageText, disableKind == DISABLE_FIRST_PASS, true, false, infoBtnMsgId, messageRequest,
                 disableKind == DISABLE_AND_CLEAR, preventRollback, furtherFlag, 70),
      m_trigger(std::move(trigger)),
      m_features(features),
      m_kind(disableKind) {}

ConstraintDisableFeature::~ConstraintDisableFeature() = default;

void ConstraintDisableFeature::GetFeatures(std::vector<const FeatureIdWithContext*>& features, int side) {
    features.clear();
    if (side != SIDE_TRIGGER) return;
    if (m_trigger) m_trigger->GetRepresentedFeatures(features);
    if (m_kind == DISABLE_VALUES)
        for (const FeatureIdWithContext& f : m_features) features.push_back(&f);
}

bool ConstraintDisableFeature::Run(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool, int,
                                   bool) {
    if (!m_trigger) return true;
    ExplanationMap explanations;
    const int status = m_trigger->Evaluate(engine, changed, explanations);
    engine.RemoveInvalidStateInfo(this, changed);
    if (status != DriverStateResult::STATUS_HOLDS) return true;
    IConstraintEngineHost& host = *engine.GetHost();
    const bool restricted = host.AreFeatureRestrictionsActiveForConstraints();
    bool result = true;
    for (const FeatureIdWithContext& f : m_features) {
        bool missing = false;
        std::unique_ptr<SettingIdWithContext> resolved = host.ResolveInContext(changed, f, &missing, false);
        if (!resolved || missing || (restricted && !host.IsFeatureAllowedByRestrictions(*resolved))) continue;
        const FeatureIdWithContext r = IConstraintEngineContext::AsFeature(*resolved);
        if (m_kind != DISABLE_VALUES) {
            engine.DisableValue(r, nullptr, IDriverStateResult::IS_SET_TO, explanations, this);
            continue;
        }
        std::vector<ValueId> supported;
        host.GetSupportedValues(r, supported);
        if (supported.empty()) continue;
        std::unique_ptr<AttributeValue> unspecified = IConstraintEngineContext::UnspecifiedOption();
        result = engine.ForceValueInListItems(r, unspecified.get(), IDriverStateResult::IS_SET_TO, nullptr);
        if (result) {
            // Smaller-or-equal and greater than the first value bar every option.
            OptionValue first(supported.front());
            engine.DisableValue(r, &first, IDriverStateResult::IS_SMALLER_OR_EQUAL_TO, explanations, this);
            engine.DisableValue(r, &first, IDriverStateResult::IS_GREATER_THAN, explanations, this);
        }
    }
    return result;
}
