#pragma once
// ValueFeatureInfo: the shared part of the record kinds whose features hold
// one value without a list of options (texts, bytes, booleans, integers,
// lengths, date-times). It keeps the restriction and preference maps, ordered
// by constraint id, and the three steps of AttemptToRectify: preference
// bookkeeping, choosing and setting a value, restriction bookkeeping.
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "constraintengine/rules/features/FeatureInfo.h"

class ValueFeatureInfo : public FeatureInfo {
public:
    // (comparison, value): the value the feature should satisfy the
    // comparison against; an option value in an entry is 5001.
    typedef std::pair<DataModelIds::tagComparisonEnum, AttributeValueSharedPtr> Entry;
    typedef std::map<const IConstraintMkII*, Entry, ConstraintIdLess> EntryMap;

    bool IsValueSupported(const AttributeValueSharedPtr& value) override;
    bool RefreshCapabilities() override;
    bool AttemptToRectify(DataModelIds::ConditionStateEnum wanted, DataModelIds::tagComparisonEnum comparison,
                          const AttributeValueSharedPtr& value, const ConditionOptions& options,
                          const IConstraintMkII* constraint, bool valueHolds, bool perform, bool recordRectifier,
                          FeaturePriority& priorityOut) override;
    void ClearConstraintStates(const IConstraintMkII* constraint, bool flag) override;
    // Only the option value 5001 matters, and only with capability removal.
    void ApplyCapabilityConstraint(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                   const ConditionOptions& options, const IConstraintMkII* constraint) override;
    bool CanComparisonBeSatisfied(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                  const ConditionOptions& options) override;

    // 0 fails the comparison, 1 fits, 2 fits but breaks a restriction.
    int EvaluateCandidate(const AttributeValueSharedPtr& candidate, const AttributeValueSharedPtr& value,
                          DataModelIds::tagComparisonEnum comparison, int treatment);
    bool PassesRestrictions(const AttributeValue& candidate);
    // The strongest trigger priority among the restrictions the candidate
    // breaks; not initialised when it breaks none.
    FeaturePriority GetConflictPriority(const AttributeValue& candidate);
    const EntryMap& GetRestrictions() const { return m_restrictions; }
    const EntryMap& GetPreferences() const { return m_preferences; }

    static bool IsUnspecifiedValue(const AttributeValue* value);
    static bool IsOptionValue(const AttributeValue* value);

protected:
    ValueFeatureInfo(int kind, const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

    // Whether the value is of the kind's syntax (or its range syntax).
    virtual bool IsOwnSyntax(const AttributeValue& value) const = 0;
    // Whether the specified value v satisfies the comparison against the
    // entry or condition value w of the kind's syntax.
    virtual bool Compare(const AttributeValue& v, DataModelIds::tagComparisonEnum comparison,
                         const AttributeValue& w) = 0;
    // Whether the restriction entry fails for / is broken by the candidate;
    // the default suits kinds whose entries hold plain values.
    virtual bool EntryFails(const Entry& entry, const AttributeValue& candidate);
    virtual bool EntryBreaks(const Entry& entry, const AttributeValue& candidate);
    // The rating of a specified candidate.
    virtual int RateSpecified(const AttributeValue& candidate, const AttributeValueSharedPtr& value,
                              DataModelIds::tagComparisonEnum comparison);
    // Whether the roll back leaves the current value because a preference
    // accepts it.
    virtual bool IsCurrentValuePreferred() = 0;
    // Whether a preference entry's value is a candidate.
    virtual bool IsPreferenceCandidate(const AttributeValue& value) const { return IsOwnSyntax(value); }
    // Candidates tried after the option value 5001; a candidate with
    // mustChoose set is taken without rating.
    struct Extra {
        AttributeValueSharedPtr value;
        bool choose = false;
        bool compete = false;
    };
    virtual void AddExtraCandidates(const AttributeValueSharedPtr& value, DataModelIds::tagComparisonEnum comparison,
                                    std::vector<Extra>& extras);
    // The value actually set for a chosen one (a range sets its lower bound).
    virtual AttributeValueSharedPtr ValueToSet(const AttributeValueSharedPtr& chosen) { return chosen; }
    // The unspecified value remembered when nothing else can be.
    virtual AttributeValueSharedPtr NewUnspecifiedValue() const = 0;
    // The job-level record's value is compared in place of the own.
    bool UsesJobLevelValue(const ConditionOptions& options);
    // The outcome of a comparison that holds.
    ComparisonOutcomeEnum HoldingOutcome(bool jobLevel, bool fixed) const;

private:
    void AnnounceOptions();
    bool Insert(EntryMap& map, const IConstraintMkII* constraint, DataModelIds::tagComparisonEnum comparison,
                const AttributeValueSharedPtr& value);
    FeaturePriority CandidatePriority(const AttributeValueSharedPtr& candidate);
    void SetChosen(const AttributeValueSharedPtr& chosen, const AttributeValueSharedPtr& previous,
                   const IConstraintMkII* constraint, bool recordRectifier);
    void RollBack(const AttributeValueSharedPtr& value, DataModelIds::tagComparisonEnum comparison, int treatment,
                  const IConstraintMkII* constraint, bool recordRectifier);

    EntryMap m_restrictions;
    EntryMap m_preferences;
};
