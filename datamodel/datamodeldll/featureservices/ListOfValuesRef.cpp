#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"

#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/ThrowSupport.h"

using AV = AttributeValue;

ListOfValuesRef::ListOfValuesRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature)
    : FeatureRef(components, feature, FEATURE_REF_LIST_OF_VALUES) {}

ListOfValuesRef::~ListOfValuesRef() = default;

void ListOfValuesRef::RequireListPath(const FeatureIdWithContext& feature) {
    const FeatureId& id = feature.GetFeatureId();
    if (id.GetUniqueSyntax() != AV::AVTE_LISTOFVALUES) {
        ZLR_THROW(ExceptionFeatureIsOfADifferentType, u"%s", id.DescribeOtherSyntax(AV::AVTE_LISTOFVALUES).c_str());
    }
    if (feature.GetLeafAttributeId().GetAttributeIdType() != AttributeId::AIDE_FEATURE) {
        ZLR_THROW(ExceptionFeatureIsOfADifferentType,
                  u"the path to the feature \"%s\" ends in one of its items, not in the list of values",
                  id.GetNameForMessage().c_str());
    }
}

std::unique_ptr<CapabilitiesNode> ListOfValuesRef::GetCapabilities() const { return MakeNode<RangeCapability>(); }

std::unique_ptr<const RangeCapability> ListOfValuesRef::GetRangeCapabilities() const {
    return MakeNode<RangeCapability>();
}

std::unique_ptr<FeatureRef> ListOfValuesRef::Clone() const {
    return std::unique_ptr<FeatureRef>(new ListOfValuesRef(*this));
}

unsigned ListOfValuesRef::GetNumItems() const {
    return GetCurrentSettingsRef().GetNumberOfListOfValuesItems(GetFeatureIdWithContextRef());
}

FeatureRef::FeatureRefEnum ListOfValuesRef::GetContainedFeatureRefType() const {
    const AV::AttributeValueEnum syntax = GetFeatureIdRef().GetSyntax();
    switch (syntax) {
        case AV::AVTE_UNSPECIFIED:
        case AV::AVTE_PAGESIZE:
        case AV::AVTE_BYTES:
        case AV::AVTE_DATETIME:
            ZLR_THROW(ExceptionFeatureIsOfADifferentType,
                      u"the items of the list of values \"%s\" are of the syntax %s, which no feature reference serves",
                      GetFeatureIdRef().GetNameForMessage().c_str(), AV::GetDebugDisplayString(syntax).c_str());
        default: return KindForSyntax(syntax);
    }
}

FeatureIdWithContext ListOfValuesRef::ItemPath(unsigned index) const {
    FeatureIdWithContext path(GetFeatureIdWithContextRef());
    path.PushListOfValuesItemId(ListOfValuesItemId(index));
    return path;
}

#define KQ_ITEM_GETTER(Kind, Ref, Syntax)                                                           \
    Ref ListOfValuesRef::Get##Kind(unsigned index) const {                                          \
        if (!GetFeatureIdRef().IsValidSyntax(AV::Syntax)) {                                         \
            ZLR_THROW(ExceptionFeatureIsOfADifferentType, u"%s",                                    \
                      GetFeatureIdRef().DescribeOtherSyntax(AV::Syntax).c_str());                   \
        }                                                                                           \
        return Ref(GetFeatureRefComponents(), ItemPath(index));                                     \
    }                                                                                               \
    Ref ListOfValuesRef::Create##Kind() const { return Get##Kind(GetNumItems()); }                  \
    Ref ListOfValuesRef::Create##Kind(unsigned index) const { return Get##Kind(index); }
KQ_ITEM_GETTER(ListOfFeatures, ListOfFeaturesRef, AVTE_LISTOFATTRIBUTES)
KQ_ITEM_GETTER(OptionFeature, OptionFeatureRef, AVTE_OPTION)
KQ_ITEM_GETTER(IntegerFeature, IntegerFeatureRef, AVTE_INTEGER)
KQ_ITEM_GETTER(DimensionFeature, DimensionFeatureRef, AVTE_DIMENSION)
KQ_ITEM_GETTER(BooleanFeature, BooleanFeatureRef, AVTE_BOOLEAN)
KQ_ITEM_GETTER(StringFeature, StringFeatureRef, AVTE_STRING)
KQ_ITEM_GETTER(ResolutionFeature, ResolutionFeatureRef, AVTE_RESOLUTION)
KQ_ITEM_GETTER(BytesFeature, BytesFeatureRef, AVTE_BYTES)
KQ_ITEM_GETTER(DateTimeFeature, DateTimeFeatureRef, AVTE_DATETIME)
KQ_ITEM_GETTER(RangeFeature, RangeFeatureRef, AVTE_RANGEOFINTEGER)
KQ_ITEM_GETTER(RangeOfDimensionFeature, RangeOfDimensionFeatureRef, AVTE_RANGEOFDIMENSION)
#undef KQ_ITEM_GETTER

std::unique_ptr<FeatureRef> ListOfValuesRef::GetFeature(unsigned index) const {
    const FeatureId& id = GetFeatureIdRef();
    if (id.IsWildcard()) return FeatureRefKinds::MakeOfKind(GetFeatureRefComponents(), ItemPath(index), FEATURE_REF_OPTION_FEATURE);
    const AV::AttributeValueEnum syntax = id.GetSyntax();
    const bool hasKind = syntax != AV::AVTE_UNSPECIFIED && syntax != AV::AVTE_PAGESIZE;
    return FeatureRefKinds::MakeOfKind(GetFeatureRefComponents(), ItemPath(index),
                                       hasKind ? KindForSyntax(syntax) : FEATURE_REF_LIST_OF_FEATURES);
}

std::unique_ptr<FeatureRef> ListOfValuesRef::CreateFeature() const { return GetFeature(GetNumItems()); }

std::unique_ptr<AttributeValue> ListOfValuesRef::GetDefaultAttributeValue() const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (value && value->GetAttributeValueType() == AV::AVTE_LISTOFVALUES) return value;
    return std::unique_ptr<AttributeValue>(new ListOfValues());
}

void ListOfValuesRef::DeleteItem(unsigned index) {
    const FeatureIdWithContext item = ItemPath(index);
    Transact([&item](Settings& settings, const FeatureIdWithContext&) { settings.DeleteListOfValuesItem(item); });
}

void ListOfValuesRef::DeleteItem(const FeatureRef& item) {
    const FeatureIdWithContext path = item.GetFeatureIdWithContextRef();
    Transact([&path](Settings& settings, const FeatureIdWithContext&) { settings.DeleteListOfValuesItem(path); });
}

void ListOfValuesRef::DeleteSpecificItems(const std::vector<unsigned>& indexes) {
    SettingIdWithContext::ItemIds items;
    for (unsigned index : indexes) items.push_back(ListOfValuesItemId(index));
    Transact([&items](Settings& settings, const FeatureIdWithContext& path) {
        settings.DeleteListOfValuesItems(path, items);
    });
}

void ListOfValuesRef::DeleteAllItems() {
    Transact([](Settings& settings, const FeatureIdWithContext& path) { settings.DeleteAllListOfValuesItems(path); });
}

void ListOfValuesRef::SwapItems(const ListOfValuesItemId& a, const ListOfValuesItemId& b) {
    Transact([&a, &b](Settings& settings, const FeatureIdWithContext& path) {
        settings.SwapListOfValuesItems(path, a, b);
    });
}
