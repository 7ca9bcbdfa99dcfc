#pragma once
// ScalarFeatureInfo: the shared part of the record kinds whose value is one
// scalar compared for equality only (strings, bytes, date-times, booleans).
// Traits supplies the value type and how it is read and compared:
//   typedef ... Type;                                  the scalar
//   static constexpr AttributeValue::AttributeValueEnum kSyntax;
//   static Type Of(const AttributeValue& value);       value of kSyntax
//   static bool Equal(const Type& a, const Type& b);   for comparisons
//   static bool PreferenceEqual(const Type& a, const Type& b);  for preferences
//   static AttributeValueSharedPtr NewUnspecified();
#include <memory>
#include "constraintengine/rules/features/ValueFeatureInfo.h"

template <class Traits>
class ScalarFeatureInfo : public ValueFeatureInfo {
public:
    typedef typename Traits::Type ValueType;

    ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                             const AttributeValueSharedPtr& value,
                                             const ConditionOptions& options) override {
        ComparisonOutcomeEnum r = EvaluateUnspecifiedComparison(comparison, value, options);
        if (r != CO_COMPARE_FURTHER) return r;
        if (!IsEquality(comparison)) return CO_TRUE;
        const bool job = UsesJobLevelValue(options);
        const ValueType current = job ? ValueOf(GetJobLevelFeatureInfo()->GetValue().get()) : GetCurrentValue();
        if (!CompareValues(current, comparison, ValueOf(value.get()))) return CO_FALSE;
        return HoldingOutcome(job, IsImmutable());
    }

    void InvalidateValue() override {
        m_current.reset();
        FeatureInfo::InvalidateValue();
    }

    // The own value, cached until InvalidateValue.
    ValueType GetCurrentValue() {
        if (!m_current) m_current = std::make_shared<ValueType>(ValueOf(GetValue().get()));
        return *m_current;
    }

    // EQUAL_TO and NOT_EQUAL_TO compare; any other comparison holds.
    static bool CompareValues(const ValueType& a, DataModelIds::tagComparisonEnum comparison, const ValueType& b) {
        if (comparison == DataModelIds::EQUAL_TO) return Traits::Equal(a, b);
        if (comparison == DataModelIds::NOT_EQUAL_TO) return !Traits::Equal(a, b);
        return true;
    }

    // The scalar of a value; a default one for another syntax.
    static ValueType ValueOf(const AttributeValue* value) {
        if (!value || value->GetAttributeValueType() != Traits::kSyntax) return ValueType();
        return Traits::Of(*value);
    }

protected:
    ScalarFeatureInfo(int kind, const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
        : ValueFeatureInfo(kind, key, engine) {}

    bool IsOwnSyntax(const AttributeValue& value) const override {
        return value.GetAttributeValueType() == Traits::kSyntax;
    }

    bool Compare(const AttributeValue& v, DataModelIds::tagComparisonEnum comparison,
                 const AttributeValue& w) override {
        return CompareValues(ValueOf(&v), comparison, ValueOf(&w));
    }

    // A preference accepts the current value when its equality comparison
    // holds under Traits::PreferenceEqual.
    bool IsCurrentValuePreferred() override {
        const ValueType current = GetCurrentValue();
        for (const auto& item : GetPreferences()) {
            const AttributeValue* v = item.second.second.get();
            if (!v || !IsOwnSyntax(*v) || !IsEquality(item.second.first)) continue;
            const bool equal = Traits::PreferenceEqual(current, Traits::Of(*v));
            if (equal == (item.second.first == DataModelIds::EQUAL_TO)) return true;
        }
        return false;
    }

    AttributeValueSharedPtr NewUnspecifiedValue() const override { return Traits::NewUnspecified(); }

private:
    static bool IsEquality(DataModelIds::tagComparisonEnum comparison) {
        return comparison == DataModelIds::EQUAL_TO || comparison == DataModelIds::NOT_EQUAL_TO;
    }

    std::shared_ptr<ValueType> m_current;
};
