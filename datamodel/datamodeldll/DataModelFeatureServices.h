#pragma once
// DataModelFeatureServices: the data model's service interface as far as
// observers, events and transactions go: registration for events and
// feature changes, sending events, holding and releasing feature-change
// notifications, and the transaction operations. The data-model manager
// supplies the objects it owns through the pure accessors.
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/EventId.h"
#include "datamodel/datamodeldll/FeatureChangeId.h"
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "datamodel/datamodeldll/SettingsInstanceId.h"

class CapabilitiesManager;
class EventNotification;
class FeatureContextTracker;
class FeatureId;
class FeatureIdWithContext;
class MediaHandler;
class Settings;
class SupportedFeatureNotificationManager;
class EventObserverManager;
class FeatureChangeObserverManager;
class FeaturePolicies;
class IObserver;
class SettingIdWithContext;
class TransactionManager;
class TransactionRef;

class KQCORE_API DataModelFeatureServices {
public:
    DataModelFeatureServices();
    DataModelFeatureServices(const DataModelFeatureServices&) = delete;
    DataModelFeatureServices& operator=(const DataModelFeatureServices&) = delete;
    virtual ~DataModelFeatureServices();

    virtual void RegisterObserver(IObserver& observer, const EventId& event, unsigned priority);
    // The setting is cloned.
    virtual void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                  const SettingIdWithContext& setting, const FeatureChangeId& change,
                                  unsigned priority);
    // Every kind of change but FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED.
    virtual void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                  const SettingIdWithContext& setting, unsigned priority);
    virtual void UnregisterObserver(IObserver& observer, const EventId& event, unsigned priority);
    virtual void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                    const SettingIdWithContext& setting, const FeatureChangeId& change,
                                    unsigned priority);
    virtual void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                    const SettingIdWithContext& setting, unsigned priority);
    virtual void ProcessEvent(const EventNotification& notification);
    // Hold feature-change notifications; EndMassSet releases them.
    virtual void BeginMassSet();
    virtual void EndMassSet();
    virtual void NotifyObservers();

    virtual void RecordTransactions();
    virtual std::unique_ptr<TransactionRef> GetOpenTransactionRef();
    virtual std::unique_ptr<TransactionRef> GetOpenGroupTransactionRef();
    virtual void UndoLastTransaction();

    // The objects below are made on first use and owned here unless a
    // derived data model supplies its own.
    virtual CapabilitiesManager& GetCapabilitiesRef();
    virtual MediaHandler& GetMediaHandlerRef();
    virtual FeatureContextTracker& GetFeatureContextTrackerRef();
    virtual SupportedFeatureNotificationManager& GetSupportedFeatureNotificationManager();
    // The contexts in which the capabilities support the feature.
    virtual void GetAllSupportedContextsForFeature(const FeatureId& feature, std::vector<FeatureIdWithContext>& out);
    // The current settings and the active default settings; null while the
    // data model has none.
    virtual Settings* GetCurrentSettings() { return nullptr; }
    virtual Settings* GetActiveDefaultSettings() { return nullptr; }

    virtual FeatureChangeObserverManager& GetFeatureChangeObserverManagerRef() = 0;
    virtual EventObserverManager& GetEventObserverManagerRef() = 0;
    virtual const FeaturePolicies& GetFeaturePoliciesRef() const = 0;
    virtual TransactionManager& GetTransactionManagerRef() = 0;

private:
    std::unique_ptr<CapabilitiesManager> m_capabilities;
    std::unique_ptr<MediaHandler> m_mediaHandler;
    std::unique_ptr<FeatureContextTracker> m_contextTracker;
    std::unique_ptr<SupportedFeatureNotificationManager> m_supportedNotifications;
};
