#pragma once
// ConstraintInvalidCombination: the combination must never hold; it is
// enforced to fail on every run, so the values that would complete it are
// barred in advance.
#include <memory>
#include "constraintengine/rules/statements/Constraint.h"
#include "constraintengine/rules/statements/DriverStateResult.h"

class ConstraintInvalidCombination : public Constraint {
public:
    ConstraintInvalidCombination(std::unique_ptr<DriverStateResult> combination, const CZString& messageText,
                                 bool disableNothing, bool disableRegardlessOfFeaturePriority,
                                 bool preventCapabilityRemoval, std::uint32_t infoBtnMsgId, bool preventRollback);
    ~ConstraintInvalidCombination() override;

    void GetFeatures(std::vector<const FeatureIdWithContext*>& features, int side) override;
    bool Run(const FeatureIdWithContext& changed, IConstraintEngineContext& engine, bool started, int side,
             bool retry) override;

    DriverStateResult* GetCombination() const { return m_combination.get(); }

private:
    std::unique_ptr<DriverStateResult> m_combination;
};
