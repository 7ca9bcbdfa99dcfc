#pragma once
// ResolutionHandler: mirrors the resolution feature "printer-resolution"
// into the private option "zdrv-printer-resolution-option", one option value
// per resolution made on demand ("600 x 600 x 3", shown "600 x 600"), and
// keeps the two features' job-level support, required state, supported
// values and values in the defaults and the current settings in step, in
// both directions. One of the data-model manager's own sources.
#include <functional>
#include <map>
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/settings/Resolution.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class FeatureIdWithContext;
class ListOfFeaturesRef;

class ResolutionHandler : public DataSource, public IObserver {
public:
    ResolutionHandler() = default;
    ResolutionHandler(const ResolutionHandler&) = delete;
    ResolutionHandler& operator=(const ResolutionHandler&) = delete;
    ~ResolutionHandler() override;

    // DataSource.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override { m_pIntegrators = &integrators; }
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    // Removes the capability registrations.
    void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override { m_pServices = &featureServices; }
    void Dump() const override {}

    // IObserver.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // The option value of a resolution, found or made (kept in both maps).
    ValueId GetOrCreateValueIdFromResolution(const Resolution& resolution);

private:
    struct Registration;
    void Registrations(DataModelObserverInterfaces& observers, bool capabilities, bool defaults, bool current,
                       bool add);
    // Runs write with the handler's own registration of that kind removed.
    void WithoutOwn(DataModelIds::SettingsEnum instance, const FeatureIdWithContext& path,
                    DataModelIds::FeatureChangeEnum change, unsigned priority, const std::function<void()>& write);
    void ProcessJobLevelSupportedChanges();
    void ProcessJobLevelRequiredChanges();
    void ProcessPrimarySupportedValueChanges();
    void ProcessSecondarySupportedValueChanges();
    void ProcessAllFeatureChanges();
    void SynchronizeSettings(DataModelIds::SettingsEnum instance, ListOfFeaturesRef job, SetOfSettingIds& changed);

    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;
    DataModelObserverInterfaces* m_pObservers = nullptr;
    FeatureServices* m_pServices = nullptr;
    std::map<Resolution, ValueId> m_valueOfResolution;
    std::map<ValueId, Resolution> m_resolutionOfValue;
    SetOfSettingIds m_defaultChanges;
    SetOfSettingIds m_currentChanges;
    bool m_bIntegrationRegistered = false;
    bool m_bCurrentRegistered = false;
    bool m_bSupportedChanged = false;
    bool m_bRequiredChanged = false;
    bool m_bResolutionsChanged = false;
    bool m_bOptionsChanged = false;
};
