#pragma once
// MultiOptionFeatureInfo: the state record of a list-of-options feature,
// whose value is a set of option values. It compares the set with a ValSet
// (equal, different, contains, does not contain), chooses a new set when a
// constraint must be satisfied, and keeps the restriction and preference
// constraints that currently bind the set, ordered by constraint id so that
// preference entries are tried in the order the rows were made.
#include <map>
#include <memory>
#include <utility>
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/ground/KqCoreApi.h"

class MultiOptionFeatureInfo : public FeatureInfo {
public:
    typedef std::pair<DataModelIds::tagComparisonEnum, std::shared_ptr<ValSet>> Entry;
    typedef std::map<const IConstraintMkII*, Entry, ConstraintIdLess> EntryMap;

    MultiOptionFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);
    ~MultiOptionFeatureInfo() override;

    bool IsValueSupported(const AttributeValueSharedPtr& value) override;
    bool RefreshCapabilities() override;
    ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                             const AttributeValueSharedPtr& value,
                                             const ConditionOptions& options) override;
    // Only CONTAINS and DOES_NOT_CONTAIN can be rectified on a single value.
    bool AttemptToRectify(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                          const AttributeValueSharedPtr& value, const ConditionOptions& options,
                          const IConstraintMkII* constraint, bool valueHolds, bool perform, bool recordRectifier,
                          FeaturePriority& priorityOut) override;
    void ClearConstraintStates(const IConstraintMkII* constraint, bool flag) override;
    void ApplyCapabilityConstraint(DataModelIds::tagComparisonEnum, const AttributeValueSharedPtr&,
                                   const ConditionOptions&, const IConstraintMkII*) override {}
    bool CanComparisonBeSatisfied(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                  const ConditionOptions& options) override;
    void InvalidateValue() override;

    // The current value as a set; {5001} when missing or unspecified.
    const ValSet& GetCurrentSet();
    // The supported values, with 5001 unless the feature is required.
    const ValSet& GetSupportedSet();
    ComparisonOutcomeEnum CompareSets(DataModelIds::tagComparisonEnum comparison, const ValSet& values,
                                      const ConditionOptions& options);
    static bool CompareValueSets(const ValSet& set, DataModelIds::tagComparisonEnum comparison, const ValSet& other);
    bool ChooseValueSet(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                        const ValSet& values, const ConditionOptions& options, const IConstraintMkII* constraint,
                        bool valueHolds, bool perform, bool recordRectifier, FeaturePriority& priorityOut);
    // 0 would not satisfy, 1 acceptable, 2 satisfies but breaks a
    // restriction or leaves a forbidden unspecified value.
    int ClassifySet(const ValSet& candidate, const ValSet& values, DataModelIds::tagComparisonEnum comparison,
                    int treatment);
    bool SatisfiesAllRestrictions(const ValSet& candidate) const;
    FeaturePriority GetRestrictionViolationPriority(const ValSet& candidate) const;
    bool ConflictsWithOtherPreferences(const IConstraintMkII* constraint, const ValSet& candidate) const;
    bool CanSetBeSatisfied(DataModelIds::tagComparisonEnum comparison, const ValSet& values);
    bool AreAnySupported(const ValSet& values);
    bool AreAllSupported(const ValSet& values);
    bool CoversSupportedAndCurrent(const ValSet& values);

    const EntryMap& GetRestrictions() const { return m_restrictions; }
    const EntryMap& GetPreferences() const { return m_preferences; }
    // Empty or exactly {5001}.
    static bool IsUnspecifiedSet(const ValSet& values);

private:
    void StoreEntry(EntryMap& map, const IConstraintMkII* constraint, DataModelIds::tagComparisonEnum comparison,
                    const ValSet& values, bool queueWhenNew);
    void EraseEntry(EntryMap& map, const IConstraintMkII* constraint, bool queueWhenErased);
    void SetChosen(const ValSet& chosen, const IConstraintMkII* constraint, bool recordRectifier);
    bool IsMemberAllowed(const ValueId& value);

    std::shared_ptr<ValSet> m_current;
    std::shared_ptr<ValSet> m_supported;
    EntryMap m_restrictions;
    EntryMap m_preferences;
};
