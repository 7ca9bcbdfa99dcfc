#pragma once
// ListOfValuesRef: the reference of a list-of-values feature; counts its
// items, hands out item references (index i; the index GetNumItems names
// the next new item) and deletes, swaps and clears items, each edit in its
// own transaction.
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"

class BooleanFeatureRef;
class BytesFeatureRef;
class DateTimeFeatureRef;
class DimensionFeatureRef;
class IntegerFeatureRef;
class ListOfFeaturesRef;
class OptionFeatureRef;
class RangeCapability;
class RangeFeatureRef;
class RangeOfDimensionFeatureRef;
class ResolutionFeatureRef;
class StringFeatureRef;

#define KQ_ITEM_GETTER(Kind, Ref)                        \
    Ref Get##Kind(unsigned index) const;                 \
    Ref Create##Kind() const;                            \
    Ref Create##Kind(unsigned index) const;

class KQCORE_API ListOfValuesRef : public FeatureRef {
public:
    ListOfValuesRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature);
    ListOfValuesRef(const ListOfValuesRef& other) = default;
    ListOfValuesRef& operator=(const ListOfValuesRef& other) = default;
    ~ListOfValuesRef() override;

    // Raises ExceptionFeatureIsOfADifferentType, naming the feature, unless
    // the path ends in a list-of-values feature itself (not in one of its
    // items).
    static void RequireListPath(const FeatureIdWithContext& feature);

    FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_LIST_OF_VALUES; }
    std::unique_ptr<CapabilitiesNode> GetCapabilities() const override;
    std::unique_ptr<AttributeValue> GetDefaultAttributeValue() const override;
    std::unique_ptr<FeatureRef> Clone() const override;
    std::unique_ptr<const RangeCapability> GetRangeCapabilities() const;

    unsigned GetNumItems() const;
    // ExceptionFeatureIsOfADifferentType for items of syntax 1, 9, 13 and 14.
    FeatureRefEnum GetContainedFeatureRefType() const;

    // Items of another syntax throw ExceptionFeatureIsOfADifferentType; the
    // index is not checked.
    KQ_ITEM_GETTER(ListOfFeatures, ListOfFeaturesRef)
    KQ_ITEM_GETTER(OptionFeature, OptionFeatureRef)
    KQ_ITEM_GETTER(IntegerFeature, IntegerFeatureRef)
    KQ_ITEM_GETTER(DimensionFeature, DimensionFeatureRef)
    KQ_ITEM_GETTER(BooleanFeature, BooleanFeatureRef)
    KQ_ITEM_GETTER(StringFeature, StringFeatureRef)
    KQ_ITEM_GETTER(ResolutionFeature, ResolutionFeatureRef)
    KQ_ITEM_GETTER(BytesFeature, BytesFeatureRef)
    KQ_ITEM_GETTER(DateTimeFeature, DateTimeFeatureRef)
    KQ_ITEM_GETTER(RangeFeature, RangeFeatureRef)
    KQ_ITEM_GETTER(RangeOfDimensionFeature, RangeOfDimensionFeatureRef)

    std::unique_ptr<FeatureRef> GetFeature(unsigned index) const;
    std::unique_ptr<FeatureRef> CreateFeature() const;
    std::unique_ptr<FeatureRef> CreateFeature(unsigned index) const { return GetFeature(index); }

    void DeleteItem(unsigned index);
    void DeleteItem(const FeatureRef& item);
    void DeleteSpecificItems(const std::vector<unsigned>& indexes);
    void DeleteAllItems();
    void SwapItems(const ListOfValuesItemId& a, const ListOfValuesItemId& b);

private:
    FeatureIdWithContext ItemPath(unsigned index) const;
};

#undef KQ_ITEM_GETTER
