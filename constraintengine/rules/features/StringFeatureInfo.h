#pragma once
// StringFeatureInfo: the record kind of features holding a string value (alone
// or as list elements); it compares for equality only, exactly in conditions
// and without regard to case in preferences. A control disabled and cleared
// (DBE_DISABLE_CONTROLS_AND_CLEAR) holds no text: its value becomes the empty
// unspecified text.
#include "constraintengine/rules/features/ScalarFeatureInfo.h"
#include "datamodel/attributes/StringValue.h"

struct StringFeatureTraits {
    typedef CZString Type;
    static constexpr AttributeValue::AttributeValueEnum kSyntax = AttributeValue::AVTE_STRING;
    static Type Of(const AttributeValue& value);
    static bool Equal(const Type& a, const Type& b);
    static bool PreferenceEqual(const Type& a, const Type& b);
    static AttributeValueSharedPtr NewUnspecified();
};

class StringFeatureInfo : public ScalarFeatureInfo<StringFeatureTraits> {
public:
    StringFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

    void ApplyDisableOutcome(DataModelIds::ConditionStateEnum wanted, const IConstraintMkII* constraint,
                             const ValSet& values, DataModelIds::tagSetIncludeOrExcludeEnum includeOrExclude) override;

    CZString GetCurrentString() { return GetCurrentValue(); }
    // EQUAL_TO and NOT_EQUAL_TO compare; any other comparison holds.
    static bool CompareStrings(const CZString& a, DataModelIds::tagComparisonEnum comparison, const CZString& b) {
        return CompareValues(a, comparison, b);
    }
    // The string of a value; empty for another syntax.
    static CZString StringOf(const AttributeValue* value) { return ValueOf(value); }
};
