#pragma once
// ContextFeatureInfo: the state record of a collection feature or a list of
// collections. Constraints only ask whether the collection is specified; a
// correction makes it specified or unspecified (a list is emptied). For a
// list it keeps the item count that the engine expands constraints by.
#include <memory>
#include "constraintengine/rules/features/FeatureInfo.h"
#include "datamodel/ground/KqCoreApi.h"

class ContextFeatureInfo : public FeatureInfo {
public:
    ContextFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);
    ~ContextFeatureInfo() override;

    bool IsValueSupported(const AttributeValueSharedPtr& value) override;
    ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                             const AttributeValueSharedPtr& value,
                                             const ConditionOptions& options) override;
    bool AttemptToRectify(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                          const AttributeValueSharedPtr& value, const ConditionOptions& options,
                          const IConstraintMkII* constraint, bool valueHolds, bool perform, bool recordRectifier,
                          FeaturePriority& priorityOut) override;
    void ClearConstraintStates(const IConstraintMkII* constraint, bool flag) override;
    void ApplyCapabilityConstraint(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                   const ConditionOptions& options, const IConstraintMkII* constraint) override;
    bool CanComparisonBeSatisfied(DataModelIds::tagComparisonEnum, const AttributeValueSharedPtr&,
                                  const ConditionOptions&) override {
        return true;
    }
    void InvalidateValue() override;

    // Fetched from the host once (0 for a feature that is not a list).
    unsigned GetListItemCount();
    int GetKeptListItemCount() const { return m_keptCount; }
    FeaturePriority GetHighestRestrictionPriority() const;
    bool IsUnspecifiedRestricted() const { return !m_unspecifiedRestriction.empty(); }
    bool IsSpecifiedPreferred() const { return !m_specifiedPreference.empty(); }

private:
    bool IsListFeature() const;
    // Empties the list value and stores it.
    void EmptyList(const IConstraintMkII* constraint, bool recordRectifier);

    std::shared_ptr<unsigned> m_listCount;
    int m_keptCount;
    ConstraintSet m_unspecifiedRestriction;
    ConstraintSet m_specifiedPreference;
};
