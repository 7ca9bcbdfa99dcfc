#pragma once
// OptionFeatureRef: the reference of an option feature (one value out of a
// dictionary-defined set). Value 5001 (a ValueId built without arguments)
// stands for no value.
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"

class OptionCapability;

class KQCORE_API OptionFeatureRef : public FeatureRef {
public:
    OptionFeatureRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature);
    OptionFeatureRef(const OptionFeatureRef& other) = default;
    OptionFeatureRef& operator=(const OptionFeatureRef& other) = default;
    ~OptionFeatureRef() override;

    FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_OPTION_FEATURE; }
    std::unique_ptr<CapabilitiesNode> GetCapabilities() const override;
    std::unique_ptr<AttributeValue> GetDefaultAttributeValue() const override;
    std::unique_ptr<FeatureRef> Clone() const override;

    // The stored, specified value; 5001 otherwise (the defaults are not asked).
    ValueId GetValue() const;
    bool GetValue(ValueId& out, UnsupportedFeatureAssertEnum mode) const;
    ValueId GetDefaultValue() const;
    // Without a usable default: the first supported option, false.
    bool GetDefaultValue(ValueId& out, UnsupportedFeatureAssertEnum mode) const;
    std::unique_ptr<const OptionCapability> GetOptionCapabilities() const;
    void SetValue(const ValueId& value, bool specified = true, bool unused = false);
    // A keyword or user-defined name; the value is created when unknown.
    ValueId SetValue(const CZString& value, bool specified = true);

private:
    // The default's option (item 0 of a list); false when there is none.
    bool DefaultOption(ValueId& out, bool& specified) const;
};
