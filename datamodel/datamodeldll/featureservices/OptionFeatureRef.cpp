#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"

#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/settings/Settings.h"

using AV = AttributeValue;

OptionFeatureRef::OptionFeatureRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature)
    : FeatureRef(components, feature, FEATURE_REF_OPTION_FEATURE) {}

OptionFeatureRef::~OptionFeatureRef() = default;

std::unique_ptr<CapabilitiesNode> OptionFeatureRef::GetCapabilities() const { return MakeNode<OptionCapability>(); }

std::unique_ptr<const OptionCapability> OptionFeatureRef::GetOptionCapabilities() const {
    return MakeNode<OptionCapability>();
}

std::unique_ptr<FeatureRef> OptionFeatureRef::Clone() const {
    return std::unique_ptr<FeatureRef>(new OptionFeatureRef(*this));
}

ValueId OptionFeatureRef::GetValue() const {
    ValueId value;
    if (GetCurrentSettingsRef().GetOptionValue(GetFeatureIdWithContextRef(), value) != 1) return ValueId();
    return value;
}

bool OptionFeatureRef::GetValue(ValueId& out, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetOptionValue(GetFeatureIdWithContextRef(), out);
    if (status == 3) GetDefaultValue(out, mode);
    return status == 1;
}

bool OptionFeatureRef::DefaultOption(ValueId& out, bool& specified) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (!value) return false;
    if (value->GetAttributeValueType() == AV::AVTE_OPTION) {
        out = static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified();
        specified = value->IsSpecified();
        return true;
    }
    if (value->GetAttributeValueType() != AV::AVTE_LISTOFVALUES) return false;
    const auto& list = static_cast<const ListOfValues&>(*value);
    if (list.GetElementSyntax() != AV::AVTE_OPTION && list.GetElementSyntax() != AV::AVTE_UNSPECIFIED) return false;
    if (list.GetNumItems() == 0) return false;
    const AttributeValue& item = list.GetAttributeValueByIndex(0);
    if (item.GetAttributeValueType() != AV::AVTE_OPTION) return false;
    out = static_cast<const OptionValue&>(item).GetValueIdValueIncludeUnspecified();
    specified = list.IsSpecified() && item.IsSpecified();
    return true;
}

ValueId OptionFeatureRef::GetDefaultValue() const {
    ValueId out;
    bool specified = false;
    if (!DefaultOption(out, specified)) return ValueId();
    return out;
}

bool OptionFeatureRef::GetDefaultValue(ValueId& out, UnsupportedFeatureAssertEnum) const {
    bool specified = false;
    if (DefaultOption(out, specified)) return specified;
    out = ValueId();
    if (IsSupported()) {
        std::unique_ptr<OptionCapability> capability = MakeNode<OptionCapability>();
        if (capability->GetNumberOfValues() > 0) out = capability->GetOptionWithState(0).GetValueId();
    }
    return false;
}

std::unique_ptr<AttributeValue> OptionFeatureRef::GetDefaultAttributeValue() const {
    ValueId value;
    const bool specified = GetDefaultValue(value, UFAE_NO_ASSERT);
    std::unique_ptr<AttributeValue> out(new OptionValue(value));
    out->SetIsSpecified(specified);
    return out;
}

void OptionFeatureRef::SetValue(const ValueId& value, bool specified, bool) {
    Transact([&value, specified](Settings& settings, const FeatureIdWithContext& path) {
        settings.SetOptionValue(path, value, specified);
    });
}

ValueId OptionFeatureRef::SetValue(const CZString& value, bool specified) {
    const ValueId id = GetCapabilitiesRef().GetValueIdForStringValue(GetFeatureIdRef(), value);
    SetValue(id, specified, false);
    return id;
}
