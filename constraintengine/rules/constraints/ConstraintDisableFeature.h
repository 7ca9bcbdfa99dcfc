#pragma once
// ConstraintDisableFeature: when the trigger holds, the listed features are
// disabled (kind 0), set to unspecified with every option barred (1),
// disabled and shown cleared (2), disabled and hidden (3), or disabled for
// the engine's own use in the first pass (4).
#include <memory>
#include <vector>
#include "constraintengine/rules/statements/Constraint.h"
#include "constraintengine/rules/statements/DriverStateResult.h"

class ConstraintDisableFeature : public Constraint {
public:
    enum DisableKindEnum : int {
        DISABLE_CONTROL = 0,
        DISABLE_VALUES = 1,
        DISABLE_AND_CLEAR = 2,
        DISABLE_AND_HIDE = 3,
        DISABLE_FIRST_PASS = 4,
    };

    ConstraintDisableFeature(std::unique_ptr<DriverStateResult> trigger,
                             const std::vector<FeatureIdWithContext>& features, const CZString& messageText,
                             int disableKind, std::uint32_t infoBtnMsgId, bool preventRollback,
                             const IConstraintMsgRequestSharedPtr& messageRequest, bool furtherFlag);
    ~ConstraintDisableFeature() override;

    bool IsDisableControlsAndHide() const override { return m_kind == DISABLE_AND_HIDE; }
    bool IsFirstPassDisable() const override { return m_kind == DISABLE_FIRST_PASS; }
    int GetPass() const override { return m_kind == DISABLE_FIRST_PASS ? 1 : 2; }
    void GetFeatures(std::vector<const FeatureIdWithContext*>& features, int side) override;
    bool Run(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool started, int side,
             bool retry) override;

    DriverStateResult* GetTrigger() const { return m_trigger.get(); }
    const std::vector<FeatureIdWithContext>& GetDisabledFeatures() const { return m_features; }
    int GetDisableKind() const { return m_kind; }

private:
    std::unique_ptr<DriverStateResult> m_trigger;
    std::vector<FeatureIdWithContext> m_features;
    int m_kind;
};
