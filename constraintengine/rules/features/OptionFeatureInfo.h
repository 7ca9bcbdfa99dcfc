#pragma once
// OptionBaseFeatureInfo and OptionFeatureInfo: the state records of option
// features. Beside the base record they keep the table of the feature's
// options with the constraints that disable each, the options that
// preference constraints ask for, and the current option; a correction
// chooses a new option by a fixed order of candidates and priorities.
#include <memory>
#include <vector>
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"

class OptionBaseFeatureInfo : public FeatureInfo {
public:
    ~OptionBaseFeatureInfo() override;

    bool IsValueSupported(const AttributeValueSharedPtr& value) override;
    bool RefreshCapabilities() override;
    void ApplyDisableOutcome(DataModelIds::ConditionStateEnum wanted, const IConstraintMkII* constraint,
                             const ValSet& values, DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude) override;
    void ClearConstraintStates(const IConstraintMkII* constraint, bool flag) override;
    bool CanComparisonBeSatisfied(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                  const ConditionOptions& options) override;
    bool AreValuesDisabled(const ValSet& values, DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude) override;
    OptionStateMapSharedPtr GetOptionStates() override;

    // The preferred options and the constraints that prefer each.
    const OptionStateMap& GetPreferences() const { return m_preferences; }
    bool AreAnySupported(const ValSet& values);
    bool CoversAllOptions(const ValSet& values);

protected:
    OptionBaseFeatureInfo(int kind, const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

    void RegisterPreference(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                            const ValSet& values, const IConstraintMkII* constraint);
    void ApplyRestrictionToOptions(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                                   const ValSet& values, const IConstraintMkII* constraint);
    void ResetOptionStates(OptionStateMapSharedPtr table) { m_options = table; }
    bool HasOptionTable() const { return m_options != nullptr; }
    // GetOptionStates() without a copy of the pointer.
    const OptionStateMap& OptionTable() {
        if (!m_options) OptionBaseFeatureInfo::GetOptionStates();
        return *m_options;
    }
    // The current value's option (5001 when unspecified).
    virtual ValueId GetCurrentOptionOf() = 0;

private:
    // Whether the constraint is registered on an option, a preference or the
    // record itself.
    bool HoldsStatesOf(const IConstraintMkII* constraint) const;

    OptionStateMapSharedPtr m_options;
    OptionStateMap m_preferences;
    // Every constraint registered on an option or a preference since it last
    // withdrew them all (some may hold none any more): the others hold
    // nothing there.
    ConstraintSet m_holders;
};

class OptionFeatureInfo : public OptionBaseFeatureInfo {
public:
    OptionFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);
    ~OptionFeatureInfo() override;

    ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                             const AttributeValueSharedPtr& value,
                                             const ConditionOptions& options) override;
    bool AttemptToRectify(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                          const AttributeValueSharedPtr& value, const ConditionOptions& options,
                          const IConstraintMkII* constraint, bool valueHolds, bool perform, bool recordRectifier,
                          FeaturePriority& priorityOut) override;
    void ApplyCapabilityConstraint(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                   const ConditionOptions& options, const IConstraintMkII* constraint) override;
    void InvalidateValue() override;
    virtual bool IsComparisonPossible(DataModelIds::tagComparisonEnum comparison, const ValSet& values);

    ValueId GetCurrentOption();
    bool ChooseOption(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                      const ValSet& values, const ConditionOptions& options, const IConstraintMkII* constraint,
                      bool valueHolds, bool perform, bool recordRectifier, FeaturePriority& priorityOut);
    // 0 would not satisfy, 1 acceptable, 2 disabled by a constraint.
    int ClassifyCandidate(const ValueId& candidate, const ValSet& values, bool mustBeMember, int treatment);
    FeaturePriority GetCandidatePriority(const ValueId& candidate);
    void ApplyCapabilityConstraintToSet(DataModelIds::tagComparisonEnum comparison, const ValSet& values,
                                        const IConstraintMkII* constraint);
    // One state per value asked (disabled ones only with includeDisabled),
    // with the texts of the disabling constraints' messages.
    void GetOptionInterpretedStates(const std::vector<ValueId>& values, bool includeDisabled,
                                    std::vector<InterpretedState>& states, CZString& infoText, CZString& cbrText);

protected:
    ValueId GetCurrentOptionOf() override { return GetCurrentOption(); }

private:
    void SetOption(const ValueId& option, const IConstraintMkII* constraint, bool recordRectifier);
    // GetCurrentOption without a copy.
    const ValueId& CurrentOption();
    std::shared_ptr<ValueId> m_current;
};
