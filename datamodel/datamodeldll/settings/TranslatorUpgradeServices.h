#pragma once
// TranslatorUpgradeServices: the upgrade services as the importers feed
// them. An importer records the stamp of the data it reads
// (GetDriverVersionAttributes then assignment, or
// SetImportedDriverVersionAttributes), imports, queues one
// FEAT_CHANGE_FEATURE_IMPORTED per imported setting (AddUpgradeNotification)
// and calls NotifyUpgradeObservers: the upgrade observers get their bundles
// while the stamp is still set, then EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_-
// FOR_UPGRADE is announced and the stamp is dropped. A settings instance has
// these services when they are its owners' pointer.
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/settings/UpgradeServices.h"

class EventObserverManager;

class TranslatorUpgradeServices : public UpgradeServices {
public:
    using SettingPtr = FeatureChangeObserverManager::SettingPtr;

    // events: the data model's event observer manager (not owned).
    explicit TranslatorUpgradeServices(EventObserverManager& events);
    // With an event observer manager of its own, for importers used outside
    // a data model.
    TranslatorUpgradeServices();
    TranslatorUpgradeServices(const TranslatorUpgradeServices&) = delete;
    TranslatorUpgradeServices& operator=(const TranslatorUpgradeServices&) = delete;
    ~TranslatorUpgradeServices() override;

    const DriverVersionAttributes& GetOwnDriverVersionAttributes() const override { return m_own; }
    DriverVersionAttributes& GetOwnDriverVersionAttributes() override { return m_own; }
    SharedPtr<DriverVersionAttributes> GetImportedDriverVersionAttributes() const override { return m_imported; }
    SharedPtr<DriverVersionAttributes> GetImportedDriverVersionAttributes() override { return m_imported; }
    void RegisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                 const SettingIdWithContext& setting, unsigned priority) override;
    void UnregisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                   const SettingIdWithContext& setting, unsigned priority) override;
    void RegisterForUpgradeEvent(IObserver& observer, unsigned priority) override;
    void UnregisterForUpgradeEvent(IObserver& observer, unsigned priority) override;
    void Dump() const override {}

    // The imported stamp, created empty of that kind when there is none.
    DriverVersionAttributes* GetDriverVersionAttributes(DriverVersionAttributes::KindOfDriverDataEnum kind);
    void SetImportedDriverVersionAttributes(const DriverVersionAttributes& stamp);
    // Drops the imported stamp (a failed import puts back what it found).
    void ClearImportedDriverVersionAttributes();

    void AddUpgradeNotification(const SettingsInstanceId& instance, const std::vector<SettingPtr>& settings);
    void NotifyUpgradeObservers();

private:
    std::unique_ptr<EventObserverManager> m_ownEvents;
    EventObserverManager& m_events;
    DriverVersionAttributes m_own;
    SharedPtr<DriverVersionAttributes> m_imported;
    FeatureChangeObserverManager m_upgrades;
};
