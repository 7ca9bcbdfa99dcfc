#pragma once
// ConstraintForceSelection: when the trigger holds, the target must hold; a
// target that cannot be kept makes the trigger fail.
// ConstraintForceSelectionUsabilityUnidirection: the same rule from the
// trigger side only, once the host has started; its disabled states never
// show.
#include <memory>
#include "constraintengine/rules/statements/Constraint.h"
#include "constraintengine/rules/statements/DriverStateResult.h"

class ConstraintForceSelection : public Constraint {
public:
    ConstraintForceSelection(std::unique_ptr<DriverStateResult> trigger, std::unique_ptr<DriverStateResult> target,
                             const CZString& messageText, bool disableNothing,
                             bool disableRegardlessOfFeaturePriority, bool preventCapabilityRemoval,
                             std::uint32_t infoBtnMsgId, bool disableControlsAndClear, bool preventRollback,
                             const IConstraintMsgRequestSharedPtr& messageRequest, bool furtherFlag,
                             std::int32_t furtherNumber);
    ~ConstraintForceSelection() override;

    void GetFeatures(std::vector<const FeatureIdWithContext*>& features, int side) override;
    bool Run(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool started, int side,
             bool retry) override;

    DriverStateResult* GetTrigger() const { return m_trigger.get(); }
    DriverStateResult* GetTarget() const { return m_target.get(); }

protected:
    bool RunSides(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, int side, bool retry,
                  bool targetSideAllowed);

private:
    std::unique_ptr<DriverStateResult> m_trigger;
    std::unique_ptr<DriverStateResult> m_target;
};

class ConstraintForceSelectionUsabilityUnidirection : public ConstraintForceSelection {
public:
    ConstraintForceSelectionUsabilityUnidirection(std::unique_ptr<DriverStateResult> trigger,
                                                  std::unique_ptr<DriverStateResult> target,
                                                  std::int32_t furtherNumber);

    bool Run(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool started, int side,
             bool retry) override;
    bool IsUnidirectional() const override { return true; }
};
