#pragma once
// DataModelManager: the root of one data model. A host creates it for a
// mode, a printer's data files and product strings, hands it the data
// sources through PopulateFromSourceData and then works through its feature
// services. It owns every service of the model, most of them made on first
// use, and is itself the model's feature services, the source-data
// integrator handed to data sources, the attribute-filter creator and an
// observer of the driver-default-all event. One thread uses it.
#include <ctime>
#include <functional>
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/settings/SecretSettingsProtection.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/manager/ManagerPartDeleter.h"
#include "datamodel/datamodeldll/settings/TranslationKinds.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/CZString.h"

class ApplicationFeatureServicesBase;
class CbrDataSource;
class CbrServices;
class ConstraintEngineMkII;
class IConstraintEngine;
class DataSource;
class FeatureChangeDebugger;
class IConstraintEngineMkIIHost;
class DataModelState;
class PersistentAttributes;
class ImageOverlayHandler;
class JobTypeHandler;
class MediaWeightHandler;
class PrintZpifDataSource;
class ProductStringLoader;
class ResolutionHandler;
class RegistryKey;
class RequiredFeatureHandler;
class UpgradeImportedDataHandler;
class SpecialPagesDataSource;
class ZcapTranslator;

class KQCORE_API DataModelManager : public SourceDataIntegratorInterfaces,
                                    public DataModelFeatureServices,
                                    public IObserver {
public:
    // Observer priorities of the manager's own events, above every named
    // priority.
    enum { PRIORITY_DRIVER_UI_MAIN_OK = 26021, PRIORITY_DRIVER_DEFAULT_ALL = 26022 };

    // application may be null. Creates none of the services made on first
    // use.
    DataModelManager(DataModelIds::DataModelModeEnum mode, const CZString& dataFilesRootPath,
                     ProductStringLoader& strings, ApplicationFeatureServicesBase* application, bool readOnly,
                     bool skipRules);
    DataModelManager(const DataModelManager&) = delete;
    DataModelManager& operator=(const DataModelManager&) = delete;
    // Detaches the host (its AttachDataModel with four nulls) first.
    ~DataModelManager() override;

    FeatureServices& GetFeatureServices() { return *this; }

    // Makes the print-with data source of every model created afterwards;
    // the device side of the library registers it when the library loads.
    using DataSourceFactory = std::unique_ptr<DataSource> (*)();
    static void SetPrintWithFactory(DataSourceFactory factory);

    // Drives every source, the caller's first, through the fixed phases of
    // population; the internal sources are appended to sources. An
    // exception leaves the model as far as it got, without holds.
    void PopulateFromSourceData(std::vector<DataSource*>& sources, bool addInternalSources);

    // IAttributeFilterCreator: the filter of a participation kind (all
    // features for an unknown kind).
    std::unique_ptr<AttributeFilter> CreateAttributeFilter(
        DataModelIds::FeaturesParticipatingInFormatEnum participating,
        DataModelIds::IncludeOrExcludeContextsEnum contexts,
        DataModelIds::IncludeOrExcludeFeaturesEnum features) const override;
    // Corrects settings against the capabilities; the changes are delivered
    // as one bundle. Does nothing with the skip-rules flag.
    void ExecuteCapabilitiesValidationOnSettings(Settings& settings, int validatorMode,
                                                 FeatureServices::EnforceRequiredFeaturesEnum enforce) override;

    // SourceDataIntegratorInterfaces.
    void ImportZsdfDocument(const ByteBuffer& document, const std::vector<CZString>& names, const ValueId& value,
                            TranslationKinds::SourceOfTranslatorDataEnum source,
                            TranslationKinds::ImportListOfValuesActionEnum action) override;
    std::unique_ptr<ZcapTranslator> GetZcapTranslator(int contents) override;
    // A capability-document translator over the capabilities, the defaults
    // of the level, the supplemental and printer defaults and the current
    // settings; the caller owns it.
    std::unique_ptr<ZcapTranslator> CreateZcapTranslator(ZcapKinds::ZcapContentsOfInterestEnum contents,
                                                         const std::vector<CZString>& names, const ValueId& operation,
                                                         DefaultSettingsEnum level,
                                                         ZcapKinds::ZcapFullyPopulateOnImportEnum populate);
    // Hands the printer's restriction document and clock offset (seconds)
    // to the restriction services.
    void ImportCBRs(const ByteBuffer& document, int kind) override;
    // The restriction services, made on first use over the restriction data
    // source, which population appends to the internal sources.
    CbrServices& GetCbrServices() override;
    // Where the restriction services read the local time they judge every
    // import at (an empty clock: the computer's); taken when the services
    // are made, so it is handed before population.
    void SetCbrClock(const std::function<tm()>& clock) { m_cbrClock = clock; }
    ICapabilitiesIntegrator& GetCapabilitiesManager() const override;
    IConstraintsIntegratorMkII& GetConstraintsIntegrator() override;
    ListOfFeaturesRef GetDefaultSettings() override;
    ListOfFeaturesRef GetSupplementalDefaultSettings() override;
    IDefaultSettings& GetAdvancedDefaultSettingsInterface() override;
    MediaHandler& GetMediaHandler() override;
    // Made on first request over the feature services, the capabilities and
    // the current settings.
    RequiredFeatureHandler& GetRequiredFeatureHandler() override;
    TranslatorUpgradeServices& GetUpgradeServices() override;
    std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
        DataModelIds::FeaturesParticipatingInFormatEnum participating) override;
    std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
        DataModelIds::FeaturesParticipatingInFormatEnum participating) override;
    std::unique_ptr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
        const SettingsInstanceId& instance) override;
    void Dump() const override {}

    // The feature services' slots the manager supplies.
    MediaHandler& GetMediaHandlerRef() override { return GetMediaHandler(); }
    TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() override { return m_upgradeServices; }
    const TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() const override { return m_upgradeServices; }
    TranslatorUpgradeServices& GetUpgradeServicesRef() override { return m_upgradeServices; }
    const TranslatorUpgradeServices& GetUpgradeServicesRef() const override { return m_upgradeServices; }
    // The special-pages services of the current settings, made on first
    // request. Temporary ones, owned by the caller: over the current
    // settings (23002), the active defaults (23003), the supplemental
    // (23005) or the printer defaults (23006); for any other instance the
    // services of the feature-reference components alone.
    SpecialPagesServices& GetSpecialPagesServices() override;
    std::unique_ptr<SpecialPagesServices> GetTemporarySpecialPagesServicesForSpecificSettings(
        const SettingsInstanceId& instance) override;
    void ClearPrevious() override;
    // Forwarded to the first-generation engine and on to its host; before
    // the engines exist false and nothing.
    bool AreFeatureRestrictionsActiveForConstraints() override;
    void SetFeatureRestrictionsForConstraints(const std::vector<FeatureIdWithContext>& features) override;
    void RemoveFeatureRestrictionsForConstraints() override;
    // The named-paper services of the current settings, made on first
    // request with their two stock translators.
    NamedPaperServices& GetNamedPaperServices() override;
    // The second-generation engine's manager while that engine is in charge,
    // else the first-generation engine's; null before the engines exist.
    const IStateInfoManager* GetStateInfoManagerPtr() const override;
    // The link goes to the first-generation engine's manager, whichever
    // engine is in charge.
    IStateInfoManager* GetOptionLinkManager() override;
    CapabilitiesManager& GetCapabilitiesRef() override;
    const CapabilitiesManager& GetCapabilitiesRef() const override;
    const DefaultSettings& GetDefaultSettingsRef() const override;
    DefaultSettings& GetDefaultSettingsRef() override;
    Settings& GetCurrentSettingsRef() override;
    FeatureChangeObserverManager& GetFeatureChangeObserverManagerRef() override { return m_featureChanges; }
    SupportedFeatureNotificationManager& GetSupportedFeatureNotificationManager() override;
    EventObserverManager& GetEventObserverManagerRef() override { return m_events; }
    const FeaturePolicies& GetFeaturePoliciesRef() const override;
    TransactionManager& GetTransactionManagerRef() override;
    FeatureContextTracker& GetFeatureContextTrackerRef() override;
    CZString GetDataFilesRootPath() const override { return m_dataFilesRootPath; }
    void Dump(bool) const override {}

    // IObserver: the driver-default-all event re-applies the driver
    // defaults; the UI's OK event needs nothing.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    DataModelIds::DataModelModeEnum GetDataModelMode() const { return m_eMode; }
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsSkippingRules() const { return m_bSkipRules; }
    ProductStringLoader& GetProductStringLoader() const { return m_strings; }
    // The defaults level GetDefaultSettings exposes.
    DefaultSettingsEnum GetExposedDefaultsLevel() const { return m_eExposedDefaults; }

    // ---- The data-model state (DataModelManagerState.cpp): namespaces 23004,
    // 23002, 1 to 4 and 0, one filter for all lists. The secret settings are
    // sealed for the store's scope: the user's stores, or the machine's
    // (defaults and device settings; administrators and the spooler only).
    using SecretScope = SecretSettingsProtection::SecretScopeEnum;
    void ExportDataModelState(ByteBuffer& out, DataModelIds::FeaturesParticipatingInFormatEnum participating,
                              DataModelIds::IncludeOrExcludeContextsEnum contexts,
                              DataModelIds::IncludeOrExcludeFeaturesEnum features,
                              SecretScope scope = SecretSettingsProtection::SECRET_SCOPE_USER);
    // A new read-only model holding only the state: no data source takes
    // part and no constraint engine is made.
    static std::unique_ptr<DataModelManager> CreateReadOnlyDataModelFromStateData(
        const ByteBuffer& state, DataModelIds::DataModelModeEnum mode, const CZString& dataFilesRootPath,
        ProductStringLoader& strings, ApplicationFeatureServicesBase* application,
        TranslationKinds::SourceOfTranslatorDataEnum source,
        DataModelIds::FeaturesParticipatingInFormatEnum participating,
        DataModelIds::IncludeOrExcludeContextsEnum contexts, DataModelIds::IncludeOrExcludeFeaturesEnum features);
    // Imports a state into this model; an import stops at the namespace that
    // failed, those before it imported.
    void ImportDataModelState(const ByteBuffer& state, TranslationKinds::SourceOfTranslatorDataEnum source,
                              TranslationKinds::ImportListOfValuesActionEnum action,
                              DataModelIds::FeaturesParticipatingInFormatEnum participating,
                              DataModelIds::IncludeOrExcludeContextsEnum contexts,
                              DataModelIds::IncludeOrExcludeFeaturesEnum features);
    // Written also when the state is empty.
    void ExportDataModelState(RegistryKey& key, const CZString& valueName,
                              DataModelIds::FeaturesParticipatingInFormatEnum participating,
                              DataModelIds::IncludeOrExcludeContextsEnum contexts,
                              DataModelIds::IncludeOrExcludeFeaturesEnum features, SecretScope scope);
    // A missing or empty value imports nothing; the bytes are outside data.
    void ImportDataModelState(const RegistryKey& key, const CZString& valueName,
                              TranslationKinds::ImportListOfValuesActionEnum action,
                              DataModelIds::FeaturesParticipatingInFormatEnum participating,
                              DataModelIds::IncludeOrExcludeContextsEnum contexts,
                              DataModelIds::IncludeOrExcludeFeaturesEnum features);
    PersistentAttributes ExportDataModelPersistentAttributes(
        DataModelIds::FeaturesParticipatingInFormatEnum participating,
        DataModelIds::IncludeOrExcludeContextsEnum contexts, DataModelIds::IncludeOrExcludeFeaturesEnum features,
        SecretScope scope);
    void ImportDataModelPersistentAttributes(const PersistentAttributes& attributes,
                                             TranslationKinds::SourceOfTranslatorDataEnum source,
                                             TranslationKinds::ImportListOfValuesActionEnum action,
                                             DataModelIds::FeaturesParticipatingInFormatEnum participating,
                                             DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                             DataModelIds::IncludeOrExcludeFeaturesEnum features);
    // Instances 23002 to 23006 (23003 with levels 0 to 4); any other raises
    // ExceptionIndexOutOfBounds.
    std::unique_ptr<AttributeBytesListTranslator> CreateAttributeBytesListTranslator(
        int instance, int level, DataModelIds::FeaturesParticipatingInFormatEnum participating,
        DataModelIds::IncludeOrExcludeContextsEnum contexts, DataModelIds::IncludeOrExcludeFeaturesEnum features);
    // Written only when the translator's list is not empty.
    static void ExportAttributeBytesRawListToRegistryKey(RegistryKey& key, const CZString& valueName,
                                                         const AttributeBytesListTranslator& translator,
                                                         SecretScope scope);
    // The capability document of the contents over the defaults of the level
    // (no names, the operation unspecified), in a file or a registry value.
    void ExportZcapFile(const CZString& path, ZcapKinds::ZcapContentsOfInterestEnum contents,
                        DefaultSettingsEnum level);
    void ImportZcapFile(const CZString& path, ZcapKinds::ZcapContentsOfInterestEnum contents,
                        TranslationKinds::ImportListOfValuesActionEnum action, DefaultSettingsEnum level,
                        ZcapKinds::ZcapFullyPopulateOnImportEnum populate);
    // Written only when the document is not empty.
    void ExportZcapXmlToRegistryKey(RegistryKey& key, const CZString& valueName,
                                    ZcapKinds::ZcapContentsOfInterestEnum contents, DefaultSettingsEnum level);
    // A missing or empty value imports nothing.
    void ImportZcapXmlFromRegistryKey(const RegistryKey& key, const CZString& valueName,
                                      ZcapKinds::ZcapContentsOfInterestEnum contents,
                                      TranslationKinds::ImportListOfValuesActionEnum action,
                                      DefaultSettingsEnum level, ZcapKinds::ZcapFullyPopulateOnImportEnum populate);
    // A missing value is an empty list.
    static void ImportAttributeBytesRawListFromRegistryKey(const RegistryKey& key, const CZString& valueName,
                                                           AttributeBytesListTranslator& translator,
                                                           TranslationKinds::ImportListOfValuesActionEnum action);

private:
    // Written beside the parts they make (DataModelManagerCbrs.cpp,
    // DataModelManagerSpecialPages.cpp, DataModelManagerTranslators.cpp).
    void MakeSpecialPagesSource();
    void MakePrintZpifSource();
    DataSource* GetPrintZpifSource();
    DataSource* GetSpecialPagesSource();
    void LeaveOutSpecialPagesWithoutPages();
    DataSource* GetCbrSource();

    DataModelState GetDataModelState();
    void PopulateFromStateData(const ByteBuffer& state, TranslationKinds::SourceOfTranslatorDataEnum source,
                               TranslationKinds::ImportListOfValuesActionEnum action,
                               DataModelIds::FeaturesParticipatingInFormatEnum participating,
                               DataModelIds::IncludeOrExcludeContextsEnum contexts,
                               DataModelIds::IncludeOrExcludeFeaturesEnum features);
    ListOfFeaturesRef GetJobOfDefaults(DefaultSettingsEnum level);
    CapabilitiesManager& GetPrivateCapabilitiesManager() const;
    DefaultSettings& GetPrivateDefaultSettings() const;
    void InitializeConstraintEngine();
    void OnDriverDefaultAll();

    // The stored-jobs source, made on first use by the factory the device
    // side registers; null while none is registered.
    DataSource* GetPrintWith();

    // Population phases over the sources, in order.
    void AppendInternalSources(std::vector<DataSource*>& sources);
    static void AllowDataSourcesToProvideAdditionalDataSourceObjects(std::vector<DataSource*>& sources);
    void IntegrateSourceDataBlock(std::vector<DataSource*>& sources);
    void UpdateCurrentSettingsBlock(std::vector<DataSource*>& sources);
    void IntegrateSourceDataFromDataSources(std::vector<DataSource*>& sources);
    void UpdateCurrentSettingsByDataSources(std::vector<DataSource*>& sources);

    // Members in the order of construction; the lazily made services are
    // released in reverse order by the destructor.
    FeatureChangeObserverManager m_featureChanges;
    EventObserverManager m_events;
    TranslatorUpgradeServices m_upgradeServices;
    // The internal data sources made with the manager, in this order (the
    // restriction source and the upgrade handler are made on first use).
    std::unique_ptr<MediaWeightHandler> m_mediaWeightHandler;
    std::unique_ptr<SpecialPagesDataSource, ManagerPartDeleter> m_specialPagesSource;
    std::unique_ptr<PrintZpifDataSource, ManagerPartDeleter> m_printZpifSource;
    std::unique_ptr<ResolutionHandler> m_resolutionHandler;
    std::unique_ptr<ImageOverlayHandler> m_imageOverlayHandler;
    std::unique_ptr<JobTypeHandler> m_jobTypeHandler;
    std::unique_ptr<TransactionManager> m_transactions;
    std::unique_ptr<FeatureContextTracker> m_contextTracker;
    std::unique_ptr<UpgradeImportedDataHandler> m_upgradeHandler;
    std::unique_ptr<MediaHandler> m_mediaHandler;
    mutable std::unique_ptr<SupportedFeatureNotificationManager> m_supportedNotifications;
    mutable std::unique_ptr<CapabilitiesManager> m_capabilities;
    std::shared_ptr<IConstraintEngineMkIIHost> m_engineMkIIHost;
    std::unique_ptr<ConstraintEngineMkII> m_engineMkII;
    // The integrator of the data sources; it owns the first-generation host.
    std::unique_ptr<IConstraintEngine> m_engine;
    mutable std::unique_ptr<DefaultSettings> m_defaults;
    std::unique_ptr<Settings> m_current;
    std::unique_ptr<SpecialPagesServices, ManagerPartDeleter> m_specialPages;
    // Named paper: made on first request, released before the settings.
    std::unique_ptr<NamedPaperServices, ManagerPartDeleter> m_namedPaper;
    std::unique_ptr<RequiredFeatureHandler> m_requiredFeatures;
    DataModelIds::DataModelModeEnum m_eMode;
    bool m_bReadOnly;
    CZString m_dataFilesRootPath;
    ProductStringLoader& m_strings;
    ApplicationFeatureServicesBase* m_pApplication;
    bool m_bSkipRules;
    DefaultSettingsEnum m_eExposedDefaults;
    FeatureChangeDebugger* m_pDebugger = nullptr;
    // The restrictions; released after the engines, which name them.
    std::unique_ptr<CbrDataSource, ManagerPartDeleter> m_cbrSource;
    std::unique_ptr<CbrServices, ManagerPartDeleter> m_cbrServices;
    std::function<tm()> m_cbrClock;
    // The stored-jobs source; released before the observer managers it is registered with.
    std::unique_ptr<DataSource> m_printWith;
};
