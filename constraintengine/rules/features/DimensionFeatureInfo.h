#pragma once
// DimensionFeatureInfo: the record kind of length and length-range
// features. Lengths are equal within half a unit of the compared value; a
// value is computed from the supported range less a list of excluded ranges.
#include <memory>
#include <utility>
#include <vector>
#include "constraintengine/rules/features/ValueFeatureInfo.h"
#include "datamodel/datamodeldll/capabilities/RangeOfDimension.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class DimensionFeatureInfo : public ValueFeatureInfo {
public:
    typedef std::vector<std::pair<Dimension, Dimension>> ExcludedList;

    DimensionFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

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

    Dimension GetCurrentDimension();
    const RangeOfDimension& GetSupportedRange();
    bool IsSupportedDimension(const Dimension& d);
    bool IsValueFixedTo(const Dimension& d);
    // Compared within half a unit of b's unit.
    static bool CompareDimensions(const Dimension& a, DataModelIds::tagComparisonEnum comparison, const Dimension& b);
    static bool CompareDimensions(const Dimension& a, DataModelIds::tagComparisonEnum comparison, const Dimension& b,
                                  Dimension::UnitsEnum unit);
    static bool IsEquivalent(const Dimension& a, const Dimension& b, Dimension::UnitsEnum unit);
    // The length of a value (a range's first bound); zero inches otherwise.
    static Dimension DimensionOf(const AttributeValue* value);
    // Narrows [lower, upper] less excluded by (comparison, value); answers
    // whether a length can remain.
    static bool RestrictRange(const Entry& entry, Dimension& lower, Dimension& upper, ExcludedList& excluded);
    // The first length from lower in whole units that no excluded range
    // holds, up to and including upper; empty when there is none.
    static AttributeValueSharedPtr PickFromRange(const Dimension& lower, const Dimension& upper,
                                                 const ExcludedList& excluded, Dimension::UnitsEnum unit);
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
    std::shared_ptr<RangeOfDimension> m_supported;
    std::shared_ptr<Dimension> m_current;
};
