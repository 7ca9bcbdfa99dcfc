#pragma once
// JobTypeHandler: one of the data-model manager's own sources. Offers the
// job types ("zdrv-job-type") that the printer's capabilities allow, ties
// the delayed-print type to the hold time with two constraint rows, and
// keeps the hold times of print and fax ("job-hold-until-time" at job level
// and in "fax-out-col") within the next 24 hours and in step with the older
// private hour, minute and AM/PM features, in the defaults and in the
// current settings. Keeps the interfaces it is handed without owning them.
#include <functional>
#include <memory>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class ICapabilitiesIntegrator;
class ListOfFeaturesRef;
class UtcTime;
class CZString;

class JobTypeHandler : public DataSource, public IObserver {
public:
    // The hold-time priority of the current settings, between
    // OBSERVER_PRIORITY_PRIVILEGED and OBSERVER_PRIORITY_DELAYED.
    enum : unsigned { PRIORITY_HOLD_TIME = 26017 };

    JobTypeHandler() = default;
    JobTypeHandler(const JobTypeHandler&) = delete;
    JobTypeHandler& operator=(const JobTypeHandler&) = delete;
    ~JobTypeHandler() override;

    // DataSource.
    void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& featureServices) override;
    void UpdateCurrentSettings(FeatureServices&) override {}
    void Dump() const override {}

    // IObserver: changes of the hold times and of the private time features.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // The hold time of hour and minute texts and an AM/PM choice: today in
    // the local zone at that time, moved into the next 24 hours. With the
    // 12-hour clock "PM" adds 12 to hours below 12 and 12 "AM" is midnight.
    // False (time unchanged) for an hour or minute outside the day.
    static bool HoldTimeFromPrivateValues(const CZString& hour, const CZString& minute, bool pm, UtcTime& time);

private:
    void AddJobType(ICapabilitiesIntegrator& capabilities);
    void RegisterForUpgradeChanges(DataModelIds::SettingsEnum instance, bool add);
    void RegisterForValueChanges(DataModelIds::SettingsEnum instance, bool add);
    // Moves the stored hold time into the next day; fax selects the hold
    // time inside "fax-out-col".
    void ValidateHoldTime(DataModelIds::SettingsEnum instance, bool fax);
    // The hold time computed from the private features; a job kind other
    // than delayed print (send-at for fax) leaves it unspecified.
    void UpgradeHoldTimeFromPrivateFeatures(DataModelIds::SettingsEnum instance, bool fax);
    // Runs write with the hold-time observers of the instance removed (and,
    // for the current settings, inside one mass set).
    void WithoutValueObservers(DataModelIds::SettingsEnum instance, const std::function<void()>& write);
    // The job collection of the instance; null without the reference.
    std::unique_ptr<ListOfFeaturesRef> JobOf(DataModelIds::SettingsEnum instance);

    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;
    DataModelObserverInterfaces* m_pObservers = nullptr;
    FeatureServices* m_pServices = nullptr;
};
