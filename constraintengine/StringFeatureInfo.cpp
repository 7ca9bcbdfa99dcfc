#include "constraintengine/StringFeatureInfo.h"

CZString StringFeatureTraits::Of(const AttributeValue& value) {
    return static_cast<const StringValue&>(value).GetValue();
}

bool StringFeatureTraits::Equal(const CZString& a, const CZString& b) { return a.Compare(b.c_str()) == 0; }

bool StringFeatureTraits::PreferenceEqual(const CZString& a, const CZString& b) {
    return a.CompareNoCase(b.c_str()) == 0;
}

AttributeValueSharedPtr StringFeatureTraits::NewUnspecified() {
    auto value = std::make_shared<StringValue>();
    value->SetIsSpecified(false);
    return value;
}

StringFeatureInfo::StringFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine)
    : ScalarFeatureInfo(FIK_STRING, key, engine) {}
