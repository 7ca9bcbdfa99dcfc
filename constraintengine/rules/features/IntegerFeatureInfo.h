#pragma once
// IntegerFeatureInfo: the record kind of integer and integer-range features.
// It knows the supported ranges and computes an integer that meets a
// comparison, every restriction in force and the supported ranges at once.
#include <memory>
#include <vector>
#include "constraintengine/rules/features/ValueFeatureInfo.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"

class IntegerFeatureInfo : public ValueFeatureInfo {
public:
    typedef std::vector<RangeOfInteger> RangeList;

    IntegerFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

    bool IsValueSupported(const AttributeValueSharedPtr& value) override;
    bool RefreshCapabilities() override;
    ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                             const AttributeValueSharedPtr& value,
                                             const ConditionOptions& options) override;
    void ApplyCapabilityConstraint(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                   const ConditionOptions& options, const IConstraintMkII* constraint) override;
    bool CanComparisonBeSatisfied(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                  const ConditionOptions& options) override;
    void InvalidateValue() override;

    int GetCurrentInteger();
    const RangeList& GetSupportedRanges();
    bool IsSupportedInteger(int x);
    bool IsValueFixedTo(int x);
    static bool CompareIntegers(int a, DataModelIds::tagComparisonEnum comparison, int b);
    // The integer of a value (a range's lower bound); 0 for another syntax.
    static int IntegerOf(const AttributeValue* value);
    // Narrows the list to the integers that meet (comparison, value).
    static void RestrictRanges(DataModelIds::tagComparisonEnum comparison, const AttributeValue* value,
                               RangeList& list);
    static int PickFromRanges(const RangeList& list);
    // 1: out meets every restriction and the comparison; 2: out meets only
    // the comparison; 0: nothing supported meets the comparison.
    int FindAllowedValue(const AttributeValueSharedPtr& value, DataModelIds::tagComparisonEnum comparison,
                         AttributeValueSharedPtr& out);

protected:
    bool IsOwnSyntax(const AttributeValue& value) const override;
    bool IsPreferenceCandidate(const AttributeValue& value) const override;
    bool Compare(const AttributeValue& v, DataModelIds::tagComparisonEnum comparison, const AttributeValue& w) override;
    bool EntryFails(const Entry& entry, const AttributeValue& candidate) override;
    bool EntryBreaks(const Entry& entry, const AttributeValue& candidate) override;
    int RateSpecified(const AttributeValue& candidate, const AttributeValueSharedPtr& value,
                      DataModelIds::tagComparisonEnum comparison) override;
    bool IsCurrentValuePreferred() override;
    void AddExtraCandidates(const AttributeValueSharedPtr& value, DataModelIds::tagComparisonEnum comparison,
                            std::vector<Extra>& extras) override;
    AttributeValueSharedPtr ValueToSet(const AttributeValueSharedPtr& chosen) override;
    AttributeValueSharedPtr NewUnspecifiedValue() const override;

private:
    RangeList StartingRanges();

    std::shared_ptr<RangeList> m_supported;
    std::shared_ptr<int> m_current;
};
