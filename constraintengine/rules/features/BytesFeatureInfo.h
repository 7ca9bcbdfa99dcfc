#pragma once
// BytesFeatureInfo: the record kind of features holding a bytes value (alone
// or as list elements); it compares for equality only, byte by byte.
#include "constraintengine/rules/features/ScalarFeatureInfo.h"
#include "datamodel/attributes/BytesValue.h"

struct BytesFeatureTraits {
    typedef ByteBuffer Type;
    static constexpr AttributeValue::AttributeValueEnum kSyntax = AttributeValue::AVTE_BYTES;
    static Type Of(const AttributeValue& value);
    static bool Equal(const Type& a, const Type& b);
    // Preferences compare exactly too.
    static bool PreferenceEqual(const Type& a, const Type& b) { return Equal(a, b); }
    static AttributeValueSharedPtr NewUnspecified();
};

class BytesFeatureInfo : public ScalarFeatureInfo<BytesFeatureTraits> {
public:
    BytesFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine);

    ByteBuffer GetCurrentBytes() { return GetCurrentValue(); }
    // EQUAL_TO and NOT_EQUAL_TO compare; any other comparison holds.
    static bool CompareBytes(const ByteBuffer& a, DataModelIds::tagComparisonEnum comparison, const ByteBuffer& b) {
        return CompareValues(a, comparison, b);
    }
    // The bytes of a value; empty for another syntax.
    static ByteBuffer BytesOf(const AttributeValue* value) { return ValueOf(value); }
};
