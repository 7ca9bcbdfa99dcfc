#pragma once
// The references of ranges of integers, ranges of dimensions and
// resolutions. Without a default they fall back to the first value of
// their capability when the feature is supported.
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/settings/Resolution.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class RangeCapability;
class RangeOfDimensionCapability;
class ResolutionCapability;

#define KQ_RANGE_FEATURE_REF_COMMON(Class, Kind)                                                     \
public:                                                                                              \
    Class(const FeatureRefComponents& components, const FeatureIdWithContext& feature);              \
    Class(const Class& other) = default;                                                             \
    Class& operator=(const Class& other) = default;                                                  \
    ~Class() override;                                                                               \
    FeatureRefEnum GetFeatureRefType() const override { return Kind; }                               \
    std::unique_ptr<CapabilitiesNode> GetCapabilities() const override;                              \
    std::unique_ptr<AttributeValue> GetDefaultAttributeValue() const override;                       \
    std::unique_ptr<FeatureRef> Clone() const override;

class KQCORE_API RangeFeatureRef : public FeatureRef {
    KQ_RANGE_FEATURE_REF_COMMON(RangeFeatureRef, FEATURE_REF_RANGE_FEATURE)
    bool GetValue(int& lower, int& upper, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    bool GetDefaultValue(int& lower, int& upper, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    void SetValue(int lower, int upper);
    std::unique_ptr<const RangeCapability> GetRangeCapabilities() const;
};

class KQCORE_API RangeOfDimensionFeatureRef : public FeatureRef {
    KQ_RANGE_FEATURE_REF_COMMON(RangeOfDimensionFeatureRef, FEATURE_REF_RANGE_OF_DIMENSION_FEATURE)
    bool GetValue(Dimension& lower, Dimension& upper, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    bool GetDefaultValue(Dimension& lower, Dimension& upper, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    void SetValue(const Dimension& lower, const Dimension& upper);
    std::unique_ptr<const RangeOfDimensionCapability> GetRangeOfDimensionCapabilities() const;
};

class KQCORE_API ResolutionFeatureRef : public FeatureRef {
    KQ_RANGE_FEATURE_REF_COMMON(ResolutionFeatureRef, FEATURE_REF_RESOLUTION_FEATURE)
    bool GetValue(int& crossFeed, int& feed, int& units, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    bool GetValue(Resolution& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    bool GetDefaultValue(int& crossFeed, int& feed, int& units,
                         UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    bool GetDefaultValue(Resolution& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    void SetValue(int crossFeed, int feed, int units);
    void SetValue(const Resolution& value);
    std::unique_ptr<const ResolutionCapability> GetResolutionCapabilities() const;
};

#undef KQ_RANGE_FEATURE_REF_COMMON
