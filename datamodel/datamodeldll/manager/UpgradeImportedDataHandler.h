#pragma once
// UpgradeImportedDataHandler: the built-in upgrade observer. It hears which
// features an import wrote into the current or default settings and rewrites
// the deprecated forms of older drivers in the same settings: banner sheet,
// draft mode, personal saved-and-print and colour trapping at once, the
// colour features and the tray without a parent after the bundle. It is one
// of the data-model manager's internal data sources; it registers during
// population and keeps the references the data model hands it.
#include <set>
#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeObserverSubject.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class ICapabilitiesIntegrator;
class ListOfFeaturesRef;
class UpgradeServices;

class UpgradeImportedDataHandler : public DataSource, public IObserver {
public:
    UpgradeImportedDataHandler() = default;
    UpgradeImportedDataHandler(const UpgradeImportedDataHandler&) = delete;
    UpgradeImportedDataHandler& operator=(const UpgradeImportedDataHandler&) = delete;
    ~UpgradeImportedDataHandler() override;

    // Upgrade registrations for the default settings and the current settings.
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
        SourceDataIntegratorInterfaces& integrators) override {
        m_pIntegrators = &integrators;
    }
    void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& featureServices) override {
        m_pFeatureServices = &featureServices;
    }
    void IntegrateSourceData(SourceDataIntegratorInterfaces&) override {}
    void UpdateCurrentSettings(FeatureServices&) override {}
    bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }
    void Dump() const override {}

    // Bundles only.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    CZString GetDumpDisplayString(bool) const override { return CZString(u"UpgradeImportedDataHandler"); }
    void Dump(bool) const override {}

private:
    using SettingPtr = FeatureChangeObserverSubject::SettingPtr;

    void RegisterUpgradeObservations(DataModelObserverInterfaces& observerInterfaces, int instance);
    void ProcessJobSheetUpgradeInParticularSettings(ListOfFeaturesRef& job);
    void ProcessDraftModeUpgradeInParticularSettings(ListOfFeaturesRef& job);
    void ProcessPersonalSavedAndPrintUpgradeInParticularSettings(ListOfFeaturesRef& job);
    void ProcessColorTrappingUpgradeInParticularSettings(ListOfFeaturesRef& job);
    static void ProcessColorUpgradeInParticularSettings(UpgradeServices& upgrade, const std::set<int>& colour,
                                                        ListOfFeaturesRef& job);
    static void ProcessInputTrayUpgradeInParticularSettings(const std::vector<SettingPtr>& trays,
                                                            ListOfFeaturesRef& job);

    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;
    FeatureServices* m_pFeatureServices = nullptr;
};
