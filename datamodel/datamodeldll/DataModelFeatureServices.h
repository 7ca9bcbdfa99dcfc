#pragma once
// DataModelFeatureServices: the data model's service interface as far as
// observers, events and transactions go: registration for events and
// feature changes, sending events, holding and releasing feature-change
// notifications, and the transaction operations. The data-model manager
// supplies the objects it owns through the pure accessors.
#include <memory>
#include "datamodel/datamodeldll/EventId.h"
#include "datamodel/datamodeldll/FeatureChangeId.h"
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "datamodel/datamodeldll/SettingsInstanceId.h"

class EventNotification;
class EventObserverManager;
class FeatureChangeObserverManager;
class FeaturePolicies;
class IObserver;
class SettingIdWithContext;
class TransactionManager;
class TransactionRef;

class KQCORE_API DataModelFeatureServices {
public:
    DataModelFeatureServices() = default;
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

    virtual FeatureChangeObserverManager& GetFeatureChangeObserverManagerRef() = 0;
    virtual EventObserverManager& GetEventObserverManagerRef() = 0;
    virtual const FeaturePolicies& GetFeaturePoliciesRef() const = 0;
    virtual TransactionManager& GetTransactionManagerRef() = 0;
};
