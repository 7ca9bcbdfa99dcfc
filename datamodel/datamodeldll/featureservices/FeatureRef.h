#pragma once
// FeatureRef: the handle through which a caller reads, sets and resets one
// feature of the current settings. A reference binds a feature with its
// context to the services a read or a change needs (FeatureRefComponents);
// it holds no value and caches nothing. A read answers true only for a
// stored, specified value; a missing value reads as the default. Every
// change is one transaction and one notification delivery.
#include <functional>
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

class CapabilitiesManager;
class DataModelFeatureServices;
class DefaultSettings;
class FeaturePolicies;
class IObserver;
class IStateInfoManager;
class Settings;
class StringCapability;
class TransactionRef;

class KQCORE_API FeatureRefComponents {
public:
    FeatureRefComponents(DataModelFeatureServices& services, Settings& settings, const FeaturePolicies& policies,
                         CapabilitiesManager& capabilities, const DefaultSettings& defaults)
        : m_services(&services), m_settings(&settings), m_policies(&policies), m_capabilities(&capabilities),
          m_defaults(&defaults) {}
    FeatureRefComponents(const FeatureRefComponents&) = default;
    FeatureRefComponents& operator=(const FeatureRefComponents&) = default;

    DataModelFeatureServices& GetDataModelFeatureServices() const { return *m_services; }
    Settings& GetSettings() const { return *m_settings; }
    const FeaturePolicies& GetFeaturePolicies() const { return *m_policies; }
    CapabilitiesManager& GetCapabilitiesManager() const { return *m_capabilities; }
    const DefaultSettings& GetDefaultSettings() const { return *m_defaults; }
    void Dump() const {}

private:
    DataModelFeatureServices* m_services;
    Settings* m_settings;
    const FeaturePolicies* m_policies;
    CapabilitiesManager* m_capabilities;
    const DefaultSettings* m_defaults;
};

class KQCORE_API FeatureRef {
public:
    enum FeatureRefEnum : int {
        FEATURE_REF_LIST_OF_FEATURES = 1,
        FEATURE_REF_LIST_OF_VALUES = 2,
        FEATURE_REF_OPTION_FEATURE = 3,
        FEATURE_REF_INTEGER_FEATURE = 4,
        FEATURE_REF_DIMENSION_FEATURE = 5,
        FEATURE_REF_STRING_FEATURE = 6,
        FEATURE_REF_RESOLUTION_FEATURE = 7,
        FEATURE_REF_RANGE_FEATURE = 8,
        FEATURE_REF_RANGE_OF_DIMENSION_FEATURE = 9,
        FEATURE_REF_BOOLEAN_FEATURE = 10,
        FEATURE_REF_BYTES_FEATURE = 11,
        FEATURE_REF_DATETIME_FEATURE = 12,
    };
    // Accepted by every getter; no getter changes its answer by it.
    enum UnsupportedFeatureAssertEnum : int { UFAE_NO_ASSERT = 3 };

    virtual ~FeatureRef();
    virtual FeatureRefEnum GetFeatureRefType() const = 0;
    virtual std::unique_ptr<CapabilitiesNode> GetCapabilities() const = 0;
    virtual std::unique_ptr<AttributeValue> GetDefaultAttributeValue() const = 0;
    virtual std::unique_ptr<FeatureRef> Clone() const = 0;
    virtual void Dump() const {}

    const FeatureId& GetFeatureIdRef() const { return m_feature.GetFeatureId(); }
    const FeatureIdWithContext& GetFeatureIdWithContextRef() const { return m_feature; }
    SettingsInstanceId GetSettingsInstanceId() const;

    bool IsSpecified() const;
    bool IsDefaultSpecified() const;
    void SetIsSpecified(bool specified);
    void SetToDefaultValue();
    void CopyFrom(const FeatureRef& other);
    void CopyFromIfValuesLogicallyDiffer(const FeatureRef& other);
    void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance, unsigned priority);
    void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance, unsigned priority);

    static CZString GetDebugDisplayString(FeatureRefEnum kind);
    // The kind serving a value syntax (3 for every syntax without its own).
    static FeatureRefEnum KindForSyntax(AttributeValue::AttributeValueEnum syntax);

protected:
    // Throws ExceptionFeatureIsOfADifferentType when the feature's syntax
    // does not give the requested kind. A list of values asked for as an
    // element kind designates its item 0.
    FeatureRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature, FeatureRefEnum kind);
    FeatureRef(const FeatureRef& other) = default;
    // Only the designated feature is assigned.
    FeatureRef& operator=(const FeatureRef& other);

    const FeatureRefComponents& GetFeatureRefComponents() const { return m_components; }
    Settings& GetCurrentSettingsRef() const { return m_components.GetSettings(); }
    const DefaultSettings& GetDefaultSettingsRef() const { return m_components.GetDefaultSettings(); }
    CapabilitiesManager& GetCapabilitiesRef() const { return m_components.GetCapabilitiesManager(); }
    const FeaturePolicies& GetFeaturePoliciesRef() const { return m_components.GetFeaturePolicies(); }
    DataModelFeatureServices& GetDataModelFeatureServicesRef() const {
        return m_components.GetDataModelFeatureServices();
    }
    // The default for the designated feature, or null.
    std::unique_ptr<AttributeValue> FindDefault() const;
    bool IsSupported() const;
    // Runs change on the current settings in its own transaction and
    // delivers the notifications it queued.
    void Transact(const std::function<void(Settings&, const FeatureIdWithContext&)>& change);
    // A capability node of type Node for the designated feature.
    template <class Node>
    std::unique_ptr<Node> MakeNode() const;
    const IStateInfoManager* GetStateInfoManager() const;

private:
    FeatureRefComponents m_components;
    FeatureIdWithContext m_feature;
};

template <class Node>
std::unique_ptr<Node> FeatureRef::MakeNode() const {
    return std::unique_ptr<Node>(new Node(m_feature, GetFeaturePoliciesRef(), GetCapabilitiesRef(), GetStateInfoManager()));
}

class KQCORE_API BooleanFeatureRef : public FeatureRef {
public:
    BooleanFeatureRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature);
    BooleanFeatureRef(const BooleanFeatureRef& other) = default;
    BooleanFeatureRef& operator=(const BooleanFeatureRef& other) = default;
    ~BooleanFeatureRef() override;

    FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_BOOLEAN_FEATURE; }
    std::unique_ptr<CapabilitiesNode> GetCapabilities() const override;
    std::unique_ptr<AttributeValue> GetDefaultAttributeValue() const override;
    std::unique_ptr<FeatureRef> Clone() const override;

    bool GetValue(bool& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    bool GetDefaultValue(bool& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    void SetValue(bool value);
    std::unique_ptr<const BooleanCapability> GetBooleanCapabilities() const;
};

class KQCORE_API BytesFeatureRef : public FeatureRef {
public:
    BytesFeatureRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature);
    BytesFeatureRef(const BytesFeatureRef& other) = default;
    BytesFeatureRef& operator=(const BytesFeatureRef& other) = default;
    ~BytesFeatureRef() override;

    FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_BYTES_FEATURE; }
    std::unique_ptr<CapabilitiesNode> GetCapabilities() const override;
    std::unique_ptr<AttributeValue> GetDefaultAttributeValue() const override;
    std::unique_ptr<FeatureRef> Clone() const override;

    bool GetValue(ByteBuffer& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    bool GetDefaultValue(ByteBuffer& out, UnsupportedFeatureAssertEnum mode = UFAE_NO_ASSERT) const;
    void SetValue(const ByteBuffer& value);
    std::unique_ptr<const StringCapability> GetStringCapabilities() const;
};
