#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"

#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/settings/Settings.h"

using AV = AttributeValue;

#define KQ_RANGE_COMMON(Class, Kind, Node)                                                               \
    Class::Class(const FeatureRefComponents& components, const FeatureIdWithContext& feature)            \
        : FeatureRef(components, feature, Kind) {}                                                       \
    Class::~Class() = default;                                                                           \
    std::unique_ptr<CapabilitiesNode> Class::GetCapabilities() const { return MakeNode<Node>(); }        \
    std::unique_ptr<FeatureRef> Class::Clone() const { return std::unique_ptr<FeatureRef>(new Class(*this)); }

KQ_RANGE_COMMON(RangeFeatureRef, FEATURE_REF_RANGE_FEATURE, RangeCapability)
KQ_RANGE_COMMON(RangeOfDimensionFeatureRef, FEATURE_REF_RANGE_OF_DIMENSION_FEATURE, RangeOfDimensionCapability)
KQ_RANGE_COMMON(ResolutionFeatureRef, FEATURE_REF_RESOLUTION_FEATURE, ResolutionCapability)
#undef KQ_RANGE_COMMON

// Range of integer.

std::unique_ptr<const RangeCapability> RangeFeatureRef::GetRangeCapabilities() const {
    return MakeNode<RangeCapability>();
}

bool RangeFeatureRef::GetValue(int& lower, int& upper, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetRangeOfIntegerValue(GetFeatureIdWithContextRef(), lower, upper);
    if (status == 3) GetDefaultValue(lower, upper, mode);
    return status == 1;
}

bool RangeFeatureRef::GetDefaultValue(int& lower, int& upper, UnsupportedFeatureAssertEnum) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (value && value->GetAttributeValueType() == AV::AVTE_RANGEOFINTEGER) {
        const auto& range = static_cast<const RangeOfIntegerValue&>(*value);
        lower = range.GetLowerBound();
        upper = range.GetUpperBound();
        return value->IsSpecified();
    }
    if (value && value->GetAttributeValueType() == AV::AVTE_LISTOFVALUES) {
        const auto& list = static_cast<const ListOfValues&>(*value);
        if ((list.GetElementSyntax() == AV::AVTE_RANGEOFINTEGER || list.GetElementSyntax() == AV::AVTE_UNSPECIFIED) &&
            list.GetNumItems() > 0 && list.GetAttributeValueByIndex(0).GetAttributeValueType() == AV::AVTE_RANGEOFINTEGER) {
            const auto& item = static_cast<const RangeOfIntegerValue&>(list.GetAttributeValueByIndex(0));
            lower = item.GetLowerBound();
            upper = item.GetUpperBound();
            return list.IsSpecified() && item.IsSpecified();
        }
    }
    lower = upper = 0;
    if (IsSupported()) MakeNode<RangeCapability>()->GetRangeValues(lower, upper);
    return false;
}

std::unique_ptr<AttributeValue> RangeFeatureRef::GetDefaultAttributeValue() const {
    int lower = 0, upper = 0;
    const bool specified = GetDefaultValue(lower, upper, UFAE_NO_ASSERT);
    std::unique_ptr<AttributeValue> out(new RangeOfIntegerValue(lower, upper));
    out->SetIsSpecified(specified);
    return out;
}

void RangeFeatureRef::SetValue(int lower, int upper) {
    Transact([lower, upper](Settings& settings, const FeatureIdWithContext& path) {
        settings.SetRangeOfIntegerValue(path, lower, upper);
    });
}

// Range of dimension.

std::unique_ptr<const RangeOfDimensionCapability> RangeOfDimensionFeatureRef::GetRangeOfDimensionCapabilities() const {
    return MakeNode<RangeOfDimensionCapability>();
}

bool RangeOfDimensionFeatureRef::GetValue(Dimension& lower, Dimension& upper, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetRangeOfDimensionValue(GetFeatureIdWithContextRef(), lower, upper);
    if (status == 3) GetDefaultValue(lower, upper, mode);
    return status == 1;
}

bool RangeOfDimensionFeatureRef::GetDefaultValue(Dimension& lower, Dimension& upper,
                                                 UnsupportedFeatureAssertEnum) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (value && value->GetAttributeValueType() == AV::AVTE_RANGEOFDIMENSION) {
        const auto& range = static_cast<const RangeOfDimensionValue&>(*value);
        lower = range.GetLowerBound();
        upper = range.GetUpperBound();
        return value->IsSpecified();
    }
    lower = upper = Dimension();
    if (!value && IsSupported()) MakeNode<RangeOfDimensionCapability>()->GetRangeValues(lower, upper);
    return false;
}

std::unique_ptr<AttributeValue> RangeOfDimensionFeatureRef::GetDefaultAttributeValue() const {
    Dimension lower, upper;
    const bool specified = GetDefaultValue(lower, upper, UFAE_NO_ASSERT);
    std::unique_ptr<AttributeValue> out(new RangeOfDimensionValue(lower, upper));
    out->SetIsSpecified(specified);
    return out;
}

void RangeOfDimensionFeatureRef::SetValue(const Dimension& lower, const Dimension& upper) {
    Transact([&lower, &upper](Settings& settings, const FeatureIdWithContext& path) {
        settings.SetRangeOfDimensionValue(path, lower, upper);
    });
}

// Resolution.

std::unique_ptr<const ResolutionCapability> ResolutionFeatureRef::GetResolutionCapabilities() const {
    return MakeNode<ResolutionCapability>();
}

bool ResolutionFeatureRef::GetValue(int& crossFeed, int& feed, int& units, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetResolutionValue(GetFeatureIdWithContextRef(), crossFeed, feed, units);
    if (status == 3) GetDefaultValue(crossFeed, feed, units, mode);
    return status == 1;
}

bool ResolutionFeatureRef::GetValue(Resolution& out, UnsupportedFeatureAssertEnum mode) const {
    int crossFeed = 0, feed = 0, units = 0;
    const bool result = GetValue(crossFeed, feed, units, mode);
    out = Resolution(crossFeed, feed, units);
    return result;
}

bool ResolutionFeatureRef::GetDefaultValue(int& crossFeed, int& feed, int& units, UnsupportedFeatureAssertEnum) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (value && value->GetAttributeValueType() == AV::AVTE_RESOLUTION) {
        const auto& resolution = static_cast<const ResolutionValue&>(*value);
        crossFeed = resolution.GetCrossFeedDirection();
        feed = resolution.GetFeedDirection();
        units = resolution.GetUnits();
        return value->IsSpecified();
    }
    crossFeed = feed = units = 0;
    if (!value && IsSupported()) {
        std::unique_ptr<ResolutionCapability> capability = MakeNode<ResolutionCapability>();
        if (capability->GetNumberOfValues() > 0) {
            const Resolution first = capability->GetResolutionByIndex(0);
            crossFeed = first.GetCrossFeedValue();
            feed = first.GetFeedValue();
            units = first.GetUnits();
        }
    }
    return false;
}

bool ResolutionFeatureRef::GetDefaultValue(Resolution& out, UnsupportedFeatureAssertEnum mode) const {
    int crossFeed = 0, feed = 0, units = 0;
    const bool result = GetDefaultValue(crossFeed, feed, units, mode);
    out = Resolution(crossFeed, feed, units);
    return result;
}

std::unique_ptr<AttributeValue> ResolutionFeatureRef::GetDefaultAttributeValue() const {
    int crossFeed = 0, feed = 0, units = 0;
    const bool specified = GetDefaultValue(crossFeed, feed, units, UFAE_NO_ASSERT);
    std::unique_ptr<AttributeValue> out(new ResolutionValue(crossFeed, feed, units));
    out->SetIsSpecified(specified);
    return out;
}

void ResolutionFeatureRef::SetValue(int crossFeed, int feed, int units) {
    Transact([crossFeed, feed, units](Settings& settings, const FeatureIdWithContext& path) {
        settings.SetResolutionValue(path, crossFeed, feed, units);
    });
}

void ResolutionFeatureRef::SetValue(const Resolution& value) {
    SetValue(value.GetCrossFeedValue(), value.GetFeedValue(), value.GetUnits());
}
