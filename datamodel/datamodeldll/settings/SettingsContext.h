#pragma once
// SettingsContext: the configuration of one settings instance, fixed at
// construction, and the interfaces the store is given by its owner.
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/SharedFeatureIdSet.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/events/SettingsNotificationManager.h"

class FeaturePolicies;
class SupportedFeatureNotificationManager;

// Gives the default of a feature when the store creates its value.
class KQCORE_API IDefaultValuesProvider {
public:
    virtual ~IDefaultValuesProvider();
    // An owned default for the feature in its context, or null for none.
    virtual std::unique_ptr<AttributeValue> GetDefaultAttributeValue(const FeatureIdWithContext& feature) const = 0;
};

// Told which features a list-of-features setting gained and lost.
class IListOfFeaturesNotifier {
public:
    virtual ~IListOfFeaturesNotifier();
    virtual void ListOfFeaturesChanged(const SettingIdWithContext& list, const SharedFeatureIdSet::Set& added,
                                       const SharedFeatureIdSet::Set& removed) = 0;
};

// Gives what the device supports for a setting, for copies intersected
// with the capabilities.
class ICapabilitySource {
public:
    virtual ~ICapabilitySource();
    // The supported content of the list setting at path, as a list of the
    // same kind; null when nothing is known for it. Not owned.
    virtual const ListValue* GetCapabilitiesForSetting(const SettingIdWithContext& path) const = 0;
    // The policies an intersection consults; null for none.
    virtual const FeaturePolicies* GetFeaturePolicies() const = 0;
};

class SettingsContext : public SettingsNotificationManager {
public:
    // The interfaces are not owned and may be null. createMissing false makes
    // a write to a setting that does not exist fail.
    SettingsContext(const SettingsInstanceId& instance, FeatureChangeObserverManager* featureChanges,
                    EventObserverManager* events, IListOfFeaturesNotifier* listOfFeaturesNotifier,
                    IDefaultValuesProvider* defaultValues, void* ownersPointer, bool ownersFlagA,
                    DataModelIds::IncludeOrExcludeContextsEnum contextsKind, bool createMissing, bool ownersFlagB,
                    int ownersNumber);
    // The owners' settable flags start false in the copy.
    SettingsContext(const SettingsContext& other);
    SettingsContext& operator=(const SettingsContext&) = delete;
    ~SettingsContext() override;

    bool GetCreateMissing() const { return m_bCreateMissing; }
    IListOfFeaturesNotifier* GetListOfFeaturesNotifier() const { return m_pListOfFeaturesNotifier; }
    IDefaultValuesProvider* GetDefaultValuesProvider() const { return m_pDefaultValues; }
    DataModelIds::IncludeOrExcludeContextsEnum GetContextsKind() const { return m_eContextsKind; }
    // Not owned; null (the default) for none. A copy keeps it.
    ICapabilitySource* GetCapabilitySource() const { return m_pCapabilitySource; }
    void SetCapabilitySource(ICapabilitySource* source) { m_pCapabilitySource = source; }

    // The data model's supported-feature notification manager once it is
    // attached (translators reach it here); not owned, not kept by a copy.
    SupportedFeatureNotificationManager* GetSupportedFeatureNotificationManager() const { return m_pSupportedNotifier; }
    void SetSupportedFeatureNotificationManager(SupportedFeatureNotificationManager* manager) {
        m_pSupportedNotifier = manager;
    }

    // Kept for the owners; the store does not read them.
    void* GetOwnersPointer() const { return m_pOwners; }
    bool GetOwnersFlagA() const { return m_bOwnersFlagA; }
    bool GetOwnersFlagB() const { return m_bOwnersFlagB; }
    void SetOwnersFlagB(bool value) { m_bOwnersFlagB = value; }
    bool GetOwnersFlagC() const { return m_bOwnersFlagC; }
    void SetOwnersFlagC(bool value) { m_bOwnersFlagC = value; }
    int GetOwnersNumber() const { return m_iOwnersNumber; }

private:
    IListOfFeaturesNotifier* m_pListOfFeaturesNotifier;
    IDefaultValuesProvider* m_pDefaultValues;
    ICapabilitySource* m_pCapabilitySource = nullptr;
    SupportedFeatureNotificationManager* m_pSupportedNotifier = nullptr;
    void* m_pOwners;
    bool m_bOwnersFlagA;
    DataModelIds::IncludeOrExcludeContextsEnum m_eContextsKind;
    bool m_bCreateMissing;
    bool m_bOwnersFlagB;
    bool m_bOwnersFlagC = false;
    int m_iOwnersNumber;
};
