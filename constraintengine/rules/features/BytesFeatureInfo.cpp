#include "constraintengine/rules/features/BytesFeatureInfo.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

ByteBuffer BytesFeatureTraits::Of(const AttributeValue& value) {
    return static_cast<const BytesValue&>(value).GetValue();
}

bool BytesFeatureTraits::Equal(const ByteBuffer& a, const ByteBuffer& b) {
    const std::vector<unsigned char>& x = a;
    const std::vector<unsigned char>& y = b;
    return x == y;
}

AttributeValueSharedPtr BytesFeatureTraits::NewUnspecified() {
    auto value = MakeSmallShared<BytesValue>();
    value->SetIsSpecified(false);
    return value;
}

BytesFeatureInfo::BytesFeatureInfo(const FeatureIdWithContext& key, IConstraintEngineMkIIContext* engine)
    : ScalarFeatureInfo(FIK_BYTES, key, engine) {}
