#include "datamodel/datamodeldll/DataModelFeatureServices.h"

#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/datamodeldll/EventObserverManager.h"
#include "datamodel/datamodeldll/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/TransactionManager.h"
#include "datamodel/datamodeldll/TransactionRef.h"

namespace {
FeatureChangeObserverSubject::SettingPtr Shared(const SettingIdWithContext& setting) {
    return FeatureChangeObserverSubject::SettingPtr(setting.Clone().release());
}
}  // namespace

DataModelFeatureServices::~DataModelFeatureServices() = default;

void DataModelFeatureServices::RegisterObserver(IObserver& observer, const EventId& event, unsigned priority) {
    GetEventObserverManagerRef().RegisterObserver(observer, EventObserverSubject(event), priority);
}

void DataModelFeatureServices::RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                const SettingIdWithContext& setting, const FeatureChangeId& change,
                                                unsigned priority) {
    GetFeatureChangeObserverManagerRef().RegisterObserver(observer, instance, Shared(setting), change, priority);
}

void DataModelFeatureServices::RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                const SettingIdWithContext& setting, unsigned priority) {
    RegisterObserver(observer, instance, setting, DataModelIds::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED,
                     priority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& observer, const EventId& event, unsigned priority) {
    GetEventObserverManagerRef().UnregisterObserver(observer, EventObserverSubject(event), priority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                  const SettingIdWithContext& setting, const FeatureChangeId& change,
                                                  unsigned priority) {
    GetFeatureChangeObserverManagerRef().UnregisterObserver(observer, instance, Shared(setting), change, priority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                  const SettingIdWithContext& setting, unsigned priority) {
    UnregisterObserver(observer, instance, setting, DataModelIds::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED,
                       priority);
}

void DataModelFeatureServices::ProcessEvent(const EventNotification& notification) {
    GetEventObserverManagerRef().ProcessEventNotification(notification);
}

void DataModelFeatureServices::BeginMassSet() { GetFeatureChangeObserverManagerRef().DisableObserverNotification(); }

void DataModelFeatureServices::EndMassSet() {
    GetFeatureChangeObserverManagerRef().EnableObserverNotification();
    NotifyObservers();
}

void DataModelFeatureServices::NotifyObservers() { GetFeatureChangeObserverManagerRef().NotifyObservers(); }

void DataModelFeatureServices::RecordTransactions() { GetTransactionManagerRef().RecordTransactions(); }

std::unique_ptr<TransactionRef> DataModelFeatureServices::GetOpenTransactionRef() {
    return std::unique_ptr<TransactionRef>(new TransactionRef(GetTransactionManagerRef(), false));
}

std::unique_ptr<TransactionRef> DataModelFeatureServices::GetOpenGroupTransactionRef() {
    return std::unique_ptr<TransactionRef>(new TransactionRef(GetTransactionManagerRef(), true));
}

void DataModelFeatureServices::UndoLastTransaction() { GetTransactionManagerRef().UndoLastTransaction(); }
