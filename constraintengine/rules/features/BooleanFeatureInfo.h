#pragma once
// BooleanFeatureInfo: the record kind of boolean features. Besides the
// restriction and preference maps it keeps which constraints removed true
// or false from the capabilities, and tries both values when choosing.
#include "constraintengine/rules/features/ScalarFeatureInfo.h"

struct BooleanFeatureTraits {
    typedef bool Type;
    static constexpr AttributeValue::AttributeValueEnum kSyntax = AttributeValue::AVTE_BOOLEAN;
    static Type Of(const AttributeValue& value);
    static bool Equal(bool a, bool b) { return a == b; }
    static bool PreferenceEqual(bool a, bool b) { return a == b; }
    static AttributeValueSharedPtr NewUnspecified();
};

class BooleanFeatureInfo : public ScalarFeatureInfo<BooleanFeatureTraits> {
public:
    BooleanFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

    bool IsValueSupported(const AttributeValueSharedPtr& value) override;
    bool RefreshCapabilities() override;
    void ApplyCapabilityConstraint(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                   const ConditionOptions& options, const IConstraintMkII* constraint) override;
    bool CanComparisonBeSatisfied(DataModelIds::tagComparisonEnum comparison, const AttributeValueSharedPtr& value,
                                  const ConditionOptions& options) override;

    bool GetCurrentBoolean() { return GetCurrentValue(); }
    static bool CompareBooleans(bool a, DataModelIds::tagComparisonEnum comparison, bool b) {
        return CompareValues(a, comparison, b);
    }
    // The boolean of a value; false for another syntax.
    static bool BooleanOf(const AttributeValue* value) { return ValueOf(value); }
    bool IsTrueRemoved() const { return !m_trueRemoved.empty(); }
    bool IsFalseRemoved() const { return !m_falseRemoved.empty(); }

protected:
    void AddExtraCandidates(const AttributeValueSharedPtr& value, DataModelIds::tagComparisonEnum comparison,
                            std::vector<Extra>& extras) override;

private:
    ConstraintSet m_trueRemoved;
    ConstraintSet m_falseRemoved;
};
