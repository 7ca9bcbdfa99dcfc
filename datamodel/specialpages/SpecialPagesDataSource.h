#pragma once
// SpecialPagesDataSource: how special pages take part in the population of
// a data model. It integrates nothing itself; it watches the capabilities
// while they are integrated and, once the printer supports exceptions,
// inserts or covers, declares the driver's own features for them (the two
// state features, "zdrv-cover-options" with what the covers allow, the
// members of an insert position). Afterwards it keeps the state features in
// step with the current settings and merges duplicate special pages in data
// imported from older drivers.
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"

class SettingIdWithContext;
class Settings;
class SettingsInstanceId;
class TranslatorUpgradeServices;

class SpecialPagesDataSource : public DataSource, public IObserver {
public:
    SpecialPagesDataSource() = default;
    SpecialPagesDataSource(const SpecialPagesDataSource&) = delete;
    SpecialPagesDataSource& operator=(const SpecialPagesDataSource&) = delete;
    ~SpecialPagesDataSource() override;

    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
        SourceDataIntegratorInterfaces& integrators) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& featureServices) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }
    void Dump() const override {}

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    bool AreSpecialPagesSupported() const { return m_bExceptionsSupported || m_bInsertsSupported; }

    // Whether imported special pages with this stamp (null: none) need the
    // duplicate merge: always without a stamp, for kinds 1 and 3 and without
    // a version; otherwise unless the version is this build's,
    // 5125.300.0.0 < v < 5126.0.0.0, or v >= 5130.0.0.0.
    static bool IsUpgradeNeeded(const DriverVersionAttributes* stamp);
    // The stamp of the data being imported, null for none.
    static const DriverVersionAttributes* GetImportedStamp(const TranslatorUpgradeServices& upgrade);
    // Current settings made from the defaults: the defaults of a member of
    // an exception or insert are not an exception or insert, so the items
    // of "page-overrides" without pages and of "insert-sheet" without a
    // position leave the settings.
    static void LeaveOutItemsWithoutPages(Settings& settings);

private:
    void UpdateSpecialPagesStateFeature(int list, int state);
    void ProcessSupportChanges(const std::vector<int>& features);
    void ProcessImportedSpecialPages(const SettingsInstanceId& instance, const SettingIdWithContext& setting);

    SourceDataIntegratorInterfaces* m_pIntegrators = nullptr;
    FeatureServices* m_pServices = nullptr;
    bool m_bUnregisteredFromIntegration = false;
    bool m_bExceptionsSupported = false;
    bool m_bInsertsSupported = false;
};
