#pragma once
// The references of the scalar syntaxes: integer, dimension, string and
// date-time. A missing value reads as the default; without a default the
// kind's own fall-back applies (a value taken from the capabilities, an
// empty string, today at noon local time).
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

class RangeCapability;
class RangeOfDimensionCapability;

#define KQ_SCALAR_FEATURE_REF_COMMON(Class, Kind, T)                                                 \
public:                                                                                              \
    Class(const FeatureRefComponents& components, const FeatureIdWithContext& feature);              \
    Class(const Class& other) = default;                                                             \
    Class& operator=(const Class& other) = default;                                                  \
    ~Class() override;                                                                               \
    FeatureRefEnum GetFeatureRefType() const override { return Kind; }                               \
    std::unique_ptr<CapabilitiesNode> GetCapabilities() const override;                              \
    std::unique_ptr<AttributeValue> GetDefaultAttributeValue() const override;                       \
    std::unique_ptr<FeatureRef> Clone() const override;                                              \
    bool GetValue(T& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;                 \
    bool GetDefaultValue(T& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;          \
    void SetValue(const T& value);

class KQCORE_API IntegerFeatureRef : public FeatureRef {
    KQ_SCALAR_FEATURE_REF_COMMON(IntegerFeatureRef, FEATURE_REF_INTEGER_FEATURE, int)
    std::unique_ptr<const RangeCapability> GetRangeCapabilities() const;
    // The integer as thousandths of a millimetre.
    void SetDimensionValue(const Dimension& value);
    bool GetDimensionValue(Dimension& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    bool GetDefaultDimensionValue(Dimension& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
};

class KQCORE_API DimensionFeatureRef : public FeatureRef {
    KQ_SCALAR_FEATURE_REF_COMMON(DimensionFeatureRef, FEATURE_REF_DIMENSION_FEATURE, Dimension)
    std::unique_ptr<const RangeOfDimensionCapability> GetRangeOfDimensionCapabilities() const;
};

class KQCORE_API StringFeatureRef : public FeatureRef {
    KQ_SCALAR_FEATURE_REF_COMMON(StringFeatureRef, FEATURE_REF_STRING_FEATURE, CZString)
    std::unique_ptr<const StringCapability> GetStringCapabilities() const;
};

class KQCORE_API DateTimeFeatureRef : public FeatureRef {
    KQ_SCALAR_FEATURE_REF_COMMON(DateTimeFeatureRef, FEATURE_REF_DATETIME_FEATURE, UtcTime)
    std::unique_ptr<const BooleanCapability> GetBooleanCapabilities() const;
};

#undef KQ_SCALAR_FEATURE_REF_COMMON
