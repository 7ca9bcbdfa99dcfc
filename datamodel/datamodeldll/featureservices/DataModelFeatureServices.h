#pragma once
// DataModelFeatureServices: the feature services over the current settings,
// the capabilities and the defaults: registrations, events, mass set,
// transactions and undo, typed feature references and the reset to
// defaults. The data-model manager supplies the objects it owns through the
// pure accessors. It answers the capabilities manager and the transaction
// manager it holds through their faces (ICapabilitiesManagerServices,
// ITransactionManagerServices).
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/faces/ICapabilitiesManagerServices.h"
#include "datamodel/datamodeldll/faces/ITransactionManagerServices.h"
#include "datamodel/datamodeldll/faces/MediaHandlerAccess.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/settings/SettingsContext.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/datamodeldll/featureservices/IAttributeFilterCreator.h"
#include "utilities/ground/SharedPtr.h"

class AttributeFilter;
class CapabilitiesManager;
class DeferSettingsNotifications;
class DisableSettingsNotifications;
class FeatureContextTracker;
class FeatureRefComponents;
class FeatureChangeObserverManager;
class EventObserverManager;
class FeaturePolicies;
class CbrServices;
class IStateInfoManager;
class NamedPaperServices;
class ObserverRef;
class ProductStringLoader;
class RequiredFeatureHandler;
class Settings;
class SpecialPagesServices;
class SupportedFeatureNotificationManager;
class TransactionManager;
class TranslatorUpgradeServices;
class ZpifTranslator;

class KQCORE_API DataModelFeatureServices : public FeatureServices,
                                            public IDefaultValuesProvider,
                                            public IAttributeFilterCreator,
                                            public ICapabilitiesManagerServices,
                                            public ITransactionManagerServices {
public:
    DataModelFeatureServices();
    DataModelFeatureServices(const DataModelFeatureServices&) = delete;
    DataModelFeatureServices& operator=(const DataModelFeatureServices&) = delete;
    ~DataModelFeatureServices() override;

    void RegisterObserver(IObserver& observer, const EventId& event, unsigned priority) override;
    void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                          const SettingIdWithContext& setting, const FeatureChangeId& change,
                          unsigned priority) override;
    void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                          const SettingIdWithContext& setting, unsigned priority) override;
    // A registration of a path the caller shares, with a reference it holds
    // (IObserver::GetObserverRef): no copy of either per registration.
    virtual void RegisterObserver(const SharedPtr<ObserverRef>& reference, const SettingsInstanceId& instance,
                                  const SharedPtr<SettingIdWithContext>& setting, const FeatureChangeId& change);
    void UnregisterObserver(IObserver& observer, const EventId& event, unsigned priority) override;
    void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                            const SettingIdWithContext& setting, const FeatureChangeId& change,
                            unsigned priority) override;
    void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                            const SettingIdWithContext& setting, unsigned priority) override;
    void ProcessEvent(const EventNotification& notification) override;
    // Forwarded to the upgrade services.
    void RegisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                 const SettingIdWithContext& setting, unsigned priority) override;
    void UnregisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                   const SettingIdWithContext& setting, unsigned priority) override;
    void RegisterForUpgradeEvent(IObserver& observer, unsigned priority) override;
    void UnregisterForUpgradeEvent(IObserver& observer, unsigned priority) override;
    void BeginMassSet() override;
    void EndMassSet() override;
    void DumpCapabilitiesManager() const override {}
    void DumpCbrServices() const override {}

    bool IsFeatureSupported(const FeatureIdWithContext& feature, bool useCache) override;
    ListOfFeaturesRef GetFeatures(const FeatureId& feature) override;
    ListOfFeaturesRef GetFeatures() override;
    std::unique_ptr<FeatureRef> GetFeature(const FeatureIdWithContext& feature) override;
    ListOfFeaturesRef GetListOfFeatures(const FeatureIdWithContext& feature) override;
    ListOfValuesRef GetListOfValues(const FeatureIdWithContext& feature) override;
    BooleanFeatureRef GetBooleanFeature(const FeatureIdWithContext& feature) override;
    IntegerFeatureRef GetIntegerFeature(const FeatureIdWithContext& feature) override;
    DimensionFeatureRef GetDimensionFeature(const FeatureIdWithContext& feature) override;
    OptionFeatureRef GetOptionFeature(const FeatureIdWithContext& feature) override;
    RangeFeatureRef GetRangeFeature(const FeatureIdWithContext& feature) override;
    RangeOfDimensionFeatureRef GetRangeOfDimensionFeature(const FeatureIdWithContext& feature) override;
    ResolutionFeatureRef GetResolutionFeature(const FeatureIdWithContext& feature) override;
    BytesFeatureRef GetBytesFeature(const FeatureIdWithContext& feature) override;
    DateTimeFeatureRef GetDateTimeFeature(const FeatureIdWithContext& feature) override;
    StringFeatureRef GetStringFeature(const FeatureIdWithContext& feature) override;
    std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslator(
        std::unique_ptr<AttributeFilter> filter) override;
    std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslator(
        DataModelIds::FeaturesParticipatingInFormatEnum participating,
        DataModelIds::IncludeOrExcludeContextsEnum contextFilter,
        DataModelIds::IncludeOrExcludeFeaturesEnum featureFilter) override;
    std::unique_ptr<FeatureIdWithContext> GetAppropriateFeatureForDefaults(
        const FeatureIdWithContext& feature) override;
    // GetAttributeBytesListTranslatorForDefaultSettings at the active level.
    std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForDefaults(
        DataModelIds::FeaturesParticipatingInFormatEnum participating) override;
    // The media handler and the objects below are made on first use and
    // owned here unless a derived data model supplies its own; this media
    // handler has no host services (made through MediaHandlerAccess).
    MediaHandler& GetMediaHandlerRef() override;
    void GetAllContextsForFeature(const FeatureId& feature, std::vector<FeatureIdWithContext>& out) override;
    // One transaction and one delivery of notifications, also when a reset
    // throws.
    void SetToDefaultValues(const SetOfSettingIds& settings,
                            DataModelIds::FeaturesParticipatingInFormatEnum participating,
                            DataModelIds::IncludeOrExcludeContextsEnum contextFilter,
                            DataModelIds::IncludeOrExcludeFeaturesEnum featureFilter) override;
    void RecordTransactions() override;
    bool CanUndo() override;
    std::unique_ptr<TransactionRef> GetOpenTransactionRef() override;
    std::unique_ptr<TransactionRef> GetOpenGroupTransactionRef() override;
    void UndoLastTransaction() override;
    void DumpConstraintEngine() const override {}
    void DumpCurrentSettings() const override {}
    void DumpDefaultSettings() const override {}
    void DumpEventsObserverManager() const override {}
    void DumpFeatureContextTracker() const override {}
    void DumpFeaturesObserverManager() const override {}
    void DumpNamedPaperServices() const override {}
    void DumpPrintWith() const override {}
    void DumpRequiredFeatureHandler() const override {}
    void Dump() const override {}
    void ClearPrevious() override {}
    // Both forms go to the option links of GetOptionLinkManager (none: dropped).
    void AddOptionConstrAlias(const FeatureId& feature, const ValueId& value, const FeatureId& aliasFeature,
                              const ValueId& aliasValue) override;
    void AddOptionConstrAlias(const FeatureIdWithContext& feature, const ValueId& value,
                              const FeatureIdWithContext& aliasFeature, const ValueId& aliasValue) override;
    // The state manager that keeps option links: the first-generation
    // engine's in a data model; none here.
    virtual IStateInfoManager* GetOptionLinkManager() { return nullptr; }
    bool AreFeatureRestrictionsActiveForConstraints() override { return false; }
    void SetFeatureRestrictionsForConstraints(const std::vector<FeatureIdWithContext>&) override {}
    void RemoveFeatureRestrictionsForConstraints() override {}

    // A translator over the defaults of the level (0 the active level), its
    // filter made for the participating features with contexts and features
    // included; the caller owns it.
    virtual std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForDefaultSettings(
        DataModelIds::FeaturesParticipatingInFormatEnum participating, DefaultSettingsEnum level);
    // Null until the data model has a state-information manager.
    virtual const IStateInfoManager* GetStateInfoManagerPtr() const { return nullptr; }
    virtual CapabilitiesManager& GetCapabilitiesRef();
    virtual const CapabilitiesManager& GetCapabilitiesRef() const;
    // The number of changes of the capabilities' supported-features lists
    // so far: what was read of them holds while it stays.
    unsigned GetSupportedFeaturesChangeCount() const;
    virtual const DefaultSettings& GetDefaultSettingsRef() const = 0;
    virtual DefaultSettings& GetDefaultSettingsRef() = 0;
    virtual Settings& GetCurrentSettingsRef() = 0;
    FeatureChangeObserverManager& GetFeatureChangeObserverManagerRef() override = 0;
    virtual SupportedFeatureNotificationManager& GetSupportedFeatureNotificationManager();
    EventObserverManager& GetEventObserverManagerRef() override = 0;
    void DumpSpecialPagesServices() const {}
    void DumpTransactionManager() const {}
    virtual bool IsFeatureStateOnly(const FeatureId& feature);
    void NotifyObservers() override;
    virtual const FeaturePolicies& GetFeaturePoliciesRef() const = 0;
    virtual TransactionManager& GetTransactionManagerRef() = 0;
    virtual FeatureContextTracker& GetFeatureContextTrackerRef();
    // The upgrade services over the event observer manager, made on first use
    // unless a derived data model supplies its own.
    const TranslatorUpgradeServices& GetUpgradeServicesRef() const override;
    TranslatorUpgradeServices& GetUpgradeServicesRef() override;

    // Slots a data model with these services supplies; here they throw
    // ExceptionUnsupportedFeatureRequest ("... not available") and the
    // debugger registrations do nothing.
    virtual void RegisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdWithContext&) {}
    virtual void UnregisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdWithContext&) {}
    virtual SpecialPagesServices& GetSpecialPagesServices();
    virtual std::unique_ptr<SpecialPagesServices> GetTemporarySpecialPagesServicesForSpecificSettings(
        const SettingsInstanceId& instance);
    virtual NamedPaperServices& GetNamedPaperServices();
    virtual CbrServices& GetCbrServices();
    virtual RequiredFeatureHandler& GetRequiredFeatureHandler();
    // The same object as GetUpgradeServicesRef.
    virtual TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef();
    virtual const TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() const;
    // Validator mode 1 or 2 corrects the settings, any other only checks.
    virtual void ExecuteCapabilitiesValidationOnSettings(Settings& settings, int validatorMode,
                                                         EnforceRequiredFeaturesEnum enforce);
    void ExecuteCapabilitiesValidationOnCurrentSettings(EnforceRequiredFeaturesEnum enforce);
    void ExecuteCapabilitiesValidationOnDefaults(EnforceRequiredFeaturesEnum enforce);
    // Empty for a model without data files.
    virtual CZString GetDataFilesRootPath() const { return CZString(); }
    // A job-ticket translator over the current settings, its filter made for
    // the purpose (contexts excluded, features included) or given; the
    // caller owns it.
    std::unique_ptr<ZpifTranslator> GetZpifTranslator(DataModelIds::FeaturesParticipatingInFormatEnum purpose);
    std::unique_ptr<ZpifTranslator> GetZpifTranslator(std::unique_ptr<AttributeFilter> filter);
    // The special-pages services, or null while this model has none (the
    // translators then export inserts and page exceptions unexpanded).
    SpecialPagesServices* GetSpecialPagesServicesIfAvailable();

    ListOfFeaturesRef GetFeaturesFromSettings(const FeatureId& feature, Settings& settings);
    ListOfFeaturesRef GetFeaturesFromSettings(Settings& settings);
    // The contexts in which the capabilities support the feature.
    void GetAllSupportedContextsForFeature(const FeatureId& feature, std::vector<FeatureIdWithContext>& out) override;
    bool AreConstraintsInvolvingFeatureAllowed(const FeatureId& feature);
    // Imports the filtered current settings into target (they stay unchanged).
    void AssignCurrentSettingsToThisSettings(Settings& target,
                                             DataModelIds::FeaturesParticipatingInFormatEnum participating,
                                             DataModelIds::IncludeOrExcludeContextsEnum contextFilter,
                                             DataModelIds::IncludeOrExcludeFeaturesEnum featureFilter);
    // A scope object for the current settings; null for any other instance.
    std::unique_ptr<DeferSettingsNotifications> GetDeferSettingsNotificationsAutoPtr(const SettingsInstanceId& instance);
    std::unique_ptr<DisableSettingsNotifications> GetDisableSettingsNotificationsAutoPtr(
        const SettingsInstanceId& instance);

    // IDefaultValuesProvider: the default of the feature's reference.
    std::unique_ptr<AttributeValue> GetDefaultAttributeValue(const FeatureIdWithContext& feature) const override;

protected:
    const FeatureRefComponents& GetFeatureRefComponents();

private:
    std::unique_ptr<FeatureRefComponents> m_components;
    std::unique_ptr<CapabilitiesManager> m_capabilities;
    std::unique_ptr<ProductStringLoader> m_strings;
    std::unique_ptr<MediaHandler, MediaHandlerDeleter> m_mediaHandler;
    std::unique_ptr<FeatureContextTracker> m_contextTracker;
    std::unique_ptr<TranslatorUpgradeServices> m_upgradeServices;
    std::unique_ptr<SupportedFeatureNotificationManager> m_supportedNotifications;
};

// Holds feature-change notifications for its lifetime (BeginMassSet and
// EndMassSet); also ended when an exception leaves the scope.
class KQCORE_API MassSetScope {
public:
    explicit MassSetScope(DataModelObserverInterfaces& services) : m_services(services) { m_services.BeginMassSet(); }
    ~MassSetScope();
    MassSetScope(const MassSetScope&) = delete;
    MassSetScope& operator=(const MassSetScope&) = delete;
    // Ends the hold now (delivering); the destructor then does nothing.
    void End();

private:
    DataModelObserverInterfaces& m_services;
    bool m_bEnded = false;
};
