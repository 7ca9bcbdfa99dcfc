#pragma once
// BooleanFeatureInfo: the record kind of boolean features. Besides the
// restriction and preference maps it keeps which constraints removed true
// or false from the capabilities, and tries both values when choosing.
#include <memory>
#include "constraintengine/ValueFeatureInfo.h"

class KQCORE_API BooleanFeatureInfo : public ValueFeatureInfo {
public:
    BooleanFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine);

    bool IsValueSupported(const AttributeValueSharedPtr& value) override;
    bool RefreshCapabilities() override;
    ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                             const AttributeValueSharedPtr& value,
                                             const ConditionOptions& options) override;
    void ApplyCapabilityConstraint(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                   const ConditionOptions& options, const ConstraintMkII* constraint) override;
    bool CanComparisonBeSatisfied(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                  const ConditionOptions& options) override;
    void InvalidateValue() override;

    bool GetCurrentBoolean();
    static bool CompareBooleans(bool a, DataModelIds::tagComparisonEnum comparison, bool b);
    // The boolean of a value; false for another syntax.
    static bool BooleanOf(const AttributeValue* value);
    bool IsTrueRemoved() const { return !m_trueRemoved.empty(); }
    bool IsFalseRemoved() const { return !m_falseRemoved.empty(); }

protected:
    bool IsOwnSyntax(const AttributeValue& value) const override;
    bool Compare(const AttributeValue& v, DataModelIds::tagComparisonEnum comparison, const AttributeValue& w) override;
    bool IsCurrentValuePreferred() override;
    void AddExtraCandidates(const AttributeValueSharedPtr& value, DataModelIds::tagComparisonEnum comparison,
                            std::vector<Extra>& extras) override;
    AttributeValueSharedPtr NewUnspecifiedValue() const override;

private:
    ConstraintSet m_trueRemoved;
    ConstraintSet m_falseRemoved;
    std::shared_ptr<bool> m_current;
};
