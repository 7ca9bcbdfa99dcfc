#pragma once
// ListOfFeaturesRef: the reference of a collection feature; hands out the
// references of its members (sharing its components and extending its
// path) and resets the collection to its default.
#include <vector>
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"

class BooleanFeatureRef;
class BytesFeatureRef;
class DateTimeFeatureRef;
class DimensionFeatureRef;
class IntegerFeatureRef;
class ListOfFeaturesCapability;
class ListOfValuesRef;
class OptionFeatureRef;
class RangeFeatureRef;
class RangeOfDimensionFeatureRef;
class ResolutionFeatureRef;
class StringFeatureRef;

#define KQ_MEMBER_GETTER(Name, Ref)                      \
    Ref Name(const FeatureId& member) const;             \
    Ref Name(const FeatureIdWithContext& member) const;

class KQCORE_API ListOfFeaturesRef : public FeatureRef {
public:
    ListOfFeaturesRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature);
    ListOfFeaturesRef(const ListOfFeaturesRef& other) = default;
    ListOfFeaturesRef& operator=(const ListOfFeaturesRef& other) = default;
    ~ListOfFeaturesRef() override;

    FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_LIST_OF_FEATURES; }
    std::unique_ptr<CapabilitiesNode> GetCapabilities() const override;
    // The stored collection default, or an empty collection;
    // ExceptionFeatureIsOfADifferentType for a default of another kind.
    std::unique_ptr<AttributeValue> GetDefaultAttributeValue() const override;
    std::unique_ptr<FeatureRef> Clone() const override;

    // Members of another syntax throw ExceptionFeatureIsOfADifferentType.
    KQ_MEMBER_GETTER(GetListOfFeatures, ListOfFeaturesRef)
    KQ_MEMBER_GETTER(GetListOfValues, ListOfValuesRef)
    KQ_MEMBER_GETTER(GetOptionFeature, OptionFeatureRef)
    KQ_MEMBER_GETTER(GetIntegerFeature, IntegerFeatureRef)
    KQ_MEMBER_GETTER(GetDimensionFeature, DimensionFeatureRef)
    KQ_MEMBER_GETTER(GetBooleanFeature, BooleanFeatureRef)
    KQ_MEMBER_GETTER(GetStringFeature, StringFeatureRef)
    KQ_MEMBER_GETTER(GetResolutionFeature, ResolutionFeatureRef)
    KQ_MEMBER_GETTER(GetBytesFeature, BytesFeatureRef)
    KQ_MEMBER_GETTER(GetDateTimeFeature, DateTimeFeatureRef)
    KQ_MEMBER_GETTER(GetRangeFeature, RangeFeatureRef)
    KQ_MEMBER_GETTER(GetRangeOfDimensionFeature, RangeOfDimensionFeatureRef)

    // The member's reference of the kind its syntax gives; the media
    // features are addressed inside "media-col".
    std::unique_ptr<FeatureRef> GetFeature(const FeatureId& member) const;
    std::unique_ptr<FeatureRef> GetFeature(const FeatureIdWithContext& member) const;
    std::unique_ptr<ListOfFeaturesCapability> GetListOfFeaturesCapabilities() const;
    // The members the current settings hold in this collection, each by its
    // feature number, in ascending order (what members held before is
    // replaced); none when the collection itself holds nothing. A member of a
    // nested id is listed by its first level.
    void GetStoredMembers(std::vector<int>& members) const;
    std::unique_ptr<FeatureIdWithContext> GetAppropriateFeatureForDefaults(const FeatureIdWithContext& feature) const;
    void RestoreToDefaultValue();

private:
    FeatureIdWithContext MemberPath(const FeatureId& member) const;
    FeatureIdWithContext MemberPath(const FeatureIdWithContext& member) const;
};

#undef KQ_MEMBER_GETTER
