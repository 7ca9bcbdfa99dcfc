#include "datamodel/datamodeldll/DataModelFeatureServices.h"

#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/EventObserverManager.h"
#include "datamodel/datamodeldll/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/FeatureContextTracker.h"
#include "datamodel/datamodeldll/MediaHandler.h"
#include "datamodel/datamodeldll/SupportedFeatureNotificationManager.h"
#include "datamodel/datamodeldll/TransactionManager.h"
#include "datamodel/datamodeldll/TransactionRef.h"

namespace {
FeatureChangeObserverSubject::SettingPtr Shared(const SettingIdWithContext& setting) {
    return FeatureChangeObserverSubject::SettingPtr(setting.Clone().release());
}
}  // namespace

DataModelFeatureServices::DataModelFeatureServices() = default;

DataModelFeatureServices::~DataModelFeatureServices() {
    m_supportedNotifications.reset();
    m_contextTracker.reset();
    m_mediaHandler.reset();
    m_capabilities.reset();
}

CapabilitiesManager& DataModelFeatureServices::GetCapabilitiesRef() {
    if (!m_capabilities)
        m_capabilities.reset(new CapabilitiesManager(*this, GetFeaturePoliciesRef().GetDataModelMode(), false,
                                                     GetFeatureChangeObserverManagerRef()));
    return *m_capabilities;
}

MediaHandler& DataModelFeatureServices::GetMediaHandlerRef() {
    if (!m_mediaHandler) m_mediaHandler.reset(new MediaHandler(*this));
    return *m_mediaHandler;
}

FeatureContextTracker& DataModelFeatureServices::GetFeatureContextTrackerRef() {
    if (!m_contextTracker) m_contextTracker.reset(new FeatureContextTracker(GetCapabilitiesRef()));
    return *m_contextTracker;
}

SupportedFeatureNotificationManager& DataModelFeatureServices::GetSupportedFeatureNotificationManager() {
    if (!m_supportedNotifications)
        m_supportedNotifications.reset(new SupportedFeatureNotificationManager(*this, GetFeaturePoliciesRef()));
    return *m_supportedNotifications;
}

void DataModelFeatureServices::GetAllSupportedContextsForFeature(const FeatureId& feature,
                                                                 std::vector<FeatureIdWithContext>& out) {
    GetFeatureContextTrackerRef().GetSupportedContexts(feature, out);
}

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
