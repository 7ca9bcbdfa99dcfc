/*
 * Carries the upgrade step of an import from the importer to its observers. Feature registrations
 * and queued settings meet in m_upgrades under one change id, while the ready event goes through
 * m_events, which is either the data model's manager or one owned here. The imported stamp is
 * shared state: an importer sets it first, observers can read it during NotifyUpgradeObservers,
 * and that call drops it at its end.
 */
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"

#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"

namespace {

// Registering and unregistering both ask here, so they ignore the same instances.
bool IsUpgradeInstance(const SettingsInstanceId& instance) {
    return instance == SettingsInstanceId(DataModelIds::SETTINGS_CURRENT) ||
           instance == SettingsInstanceId(DataModelIds::SETTINGS_DEFAULT);
}

const FeatureChangeId& Imported() {
    static const FeatureChangeId imported(DataModelIds::FEAT_CHANGE_FEATURE_IMPORTED);
    return imported;
}

}  // namespace

UpgradeServices::~UpgradeServices() = default;

TranslatorUpgradeServices::TranslatorUpgradeServices(EventObserverManager& events)
    : m_events(events), m_own(DriverVersionAttributes::KODD_ANY),
      m_upgrades(CZString(u"FeatureChangeObserverManagerForUpgrades")) {}

// m_ownEvents is declared before m_events and so initialized first; with the two swapped, the
// reference would be bound through a pointer not yet made.
TranslatorUpgradeServices::TranslatorUpgradeServices()
    : m_ownEvents(new EventObserverManager(CZString(u"EventObserverManagerForUpgrades"))), m_events(*m_ownEvents),
      m_own(DriverVersionAttributes::KODD_ANY), m_upgrades(CZString(u"FeatureChangeObserverManagerForUpgrades")) {}

// Defined here, where EventObserverManager is complete, as the unique_ptr to it needs.
TranslatorUpgradeServices::~TranslatorUpgradeServices() = default;

void TranslatorUpgradeServices::RegisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                        const SettingIdWithContext& setting, unsigned priority) {
    if (!IsUpgradeInstance(instance)) return;
    // The clone gives the subject a setting of its own, so the caller's may go away after the
    // call.
    m_upgrades.RegisterObserver(observer, instance, SettingPtr(setting.Clone().release()), Imported(), priority);
}

void TranslatorUpgradeServices::UnregisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                          const SettingIdWithContext& setting, unsigned priority) {
    if (!IsUpgradeInstance(instance)) return;
    m_upgrades.UnregisterObserver(observer, instance, SettingPtr(setting.Clone().release()), Imported(), priority);
}

void TranslatorUpgradeServices::RegisterForUpgradeEvent(IObserver& observer, unsigned priority) {
    m_events.RegisterObserver(
        observer, EventObserverSubject(EventId(DataModelIds::EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE)),
        priority);
}

void TranslatorUpgradeServices::UnregisterForUpgradeEvent(IObserver& observer, unsigned priority) {
    m_events.UnregisterObserver(
        observer, EventObserverSubject(EventId(DataModelIds::EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE)),
        priority);
}

// The kind counts only when a stamp is created; an existing stamp is returned with the kind it
// has. m_imported keeps the ownership.
DriverVersionAttributes* TranslatorUpgradeServices::GetDriverVersionAttributes(
    DriverVersionAttributes::KindOfDriverDataEnum kind) {
    if (!m_imported.Get()) m_imported.Reset(new DriverVersionAttributes(kind));
    return m_imported.Get();
}

// An existing stamp is overwritten in place, so holders of the shared pointer see the new values;
// otherwise a copy is made.
void TranslatorUpgradeServices::SetImportedDriverVersionAttributes(const DriverVersionAttributes& stamp) {
    if (m_imported.Get())
        *m_imported = stamp;
    else
        m_imported.Reset(new DriverVersionAttributes(stamp));
}

void TranslatorUpgradeServices::ClearImportedDriverVersionAttributes() { m_imported.Reset(nullptr); }

void TranslatorUpgradeServices::AddUpgradeNotification(const SettingsInstanceId& instance,
                                                       const std::vector<SettingPtr>& settings) {
    ZLR_EXECUTION_CONTEXT(ECIE_IMPORTED_FEATURES_ELIGIBLE_FOR_UPGRADE,
                          CZString(u"TranslatorUpgradeServices::AddUpgradeNotification"));
    for (const SettingPtr& setting : settings) m_upgrades.AddNotification(instance, setting, Imported());
}

// Both deliveries come before the reset, because observers of either may ask for the imported
// stamp, which is null afterwards.
void TranslatorUpgradeServices::NotifyUpgradeObservers() {
    ZLR_EXECUTION_CONTEXT(ECIE_UPGRADE_OBSERVERS_NOTIFIED_ABOUT_IMPORTED_FEATURES,
                          CZString(u"TranslatorUpgradeServices::NotifyUpgradeObservers"));
    m_upgrades.NotifyObservers();
    m_events.ProcessEventNotification(
        EventNotification(EventId(DataModelIds::EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE)));
    m_imported.Reset(nullptr);
}
