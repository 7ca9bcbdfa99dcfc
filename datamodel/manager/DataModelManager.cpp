/*
 * Owns the services of one data model and fills them from data sources. The constructor makes some
 * handlers; other services are made when first asked for, and making one can make those it depends
 * on. PopulateFromSourceData completes the source list, lets the sources integrate their data,
 * then fills the current settings from the active defaults and lets the sources adjust them.
 * Change notifications are held during these bulk writes, so observers meet finished states. The
 * destructor first stops the sources and detaches the host, then releases the services one by one.
 */
#include "datamodel/manager/DataModelManager.h"

#include <type_traits>

#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/engines/IConstraintEngine.h"
#include "constraintengine/state/StateInfoManager.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/Transactor.h"
#include "datamodel/datamodeldll/featureservices/ApplicationFeatureServicesBase.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/manager/ConstraintEngineHost.h"
#include "datamodel/datamodeldll/manager/ConstraintEngineMkIIHost.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureContextTracker.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/handlers/ImageOverlayHandler.h"
#include "datamodel/datamodeldll/handlers/JobTypeHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaWeightHandler.h"
#include "datamodel/datamodeldll/handlers/ResolutionHandler.h"
#include "datamodel/datamodeldll/handlers/RequiredFeatureHandler.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/featureservices/SupportedFeatureNotificationManager.h"
#include "datamodel/datamodeldll/settings/TransactionManager.h"
#include "datamodel/datamodeldll/manager/UpgradeImportedDataHandler.h"
#include "datamodel/datamodeldll/settings/SettingsTranslation.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/observermanager/DataSource.h"

namespace {

// Holds the feature-change notifications of a manager until End; an
// exception leaving the scope releases the hold too (the queued changes are
// then delivered as far as the model got).
class NotificationHold {
public:
    explicit NotificationHold(FeatureChangeObserverManager& changes) : m_changes(changes) {
        m_changes.DisableObserverNotification();
    }
    NotificationHold(const NotificationHold&) = delete;
    NotificationHold& operator=(const NotificationHold&) = delete;
    // Releases the hold only when End was not reached. The catch is needed because destructors are
    // noexcept by default: an observer that throws here would end the process.
    ~NotificationHold() {
        if (m_bHeld) {
            try {
                m_changes.EnableObserverNotification();
            } catch (...) {
                // Already leaving by an exception; the hold is released all the same.
            }
        }
    }
    void End() {
        // Cleared before the call, so when an observer throws out of it the destructor does not
        // enable a second time and the disable and enable calls stay paired.
        m_bHeld = false;
        m_changes.EnableObserverNotification();
    }

private:
    FeatureChangeObserverManager& m_changes;
    bool m_bHeld = true;
};

// Calls one DataSource operation on every source, re-reading the end of
// the vector on every step, each call inside its own execution context.
template <class Call>
void ForEachSource(std::vector<DataSource*>& sources, ExecutionContextIdEnum context, Call call) {
    // An index survives a reallocation of the vector, which an iterator would not, so a source
    // appended during a call is reached in the same pass.
    for (size_t i = 0; i < sources.size(); ++i) {
        ZLR_EXECUTION_CONTEXT(context, CZString());
        call(*sources[i]);
    }
}

}  // namespace

// The media handler waits for GetMediaHandler, as making it calls the host. Until the sources are
// integrated, GetDefaultSettings answers from the standard level, where m_eExposedDefaults starts.
// m_upgradeServices keeps a reference to m_events, which must therefore outlive it.
DataModelManager::DataModelManager(DataModelIds::DataModelModeEnum mode, const CZString& dataFilesRootPath,
                                   ProductStringLoader& strings, ApplicationFeatureServicesBase* application,
                                   bool readOnly, bool skipRules)
    : m_featureChanges(CZString(u"DataModelFeatureChangeObserverManager")),
      m_events(CZString(u"DataModelEventObserverManager")),
      m_upgradeServices(m_events),
      m_eMode(mode),
      m_bReadOnly(readOnly),
      m_dataFilesRootPath(dataFilesRootPath),
      m_strings(strings),
      m_pApplication(application),
      m_bSkipRules(skipRules),
      m_eExposedDefaults(DEFAULT_SETTINGS_STANDARD) {
    m_mediaWeightHandler.reset(new MediaWeightHandler(strings));
    MakeSpecialPagesSource();
    MakePrintZpifSource();
    m_resolutionHandler.reset(new ResolutionHandler());
    m_imageOverlayHandler.reset(new ImageOverlayHandler());
    m_jobTypeHandler.reset(new JobTypeHandler());
}

DataModelManager::~DataModelManager() {
    // The Overview's rule for device sources: EVENT_SHUT_DOWN_THREADS stops
    // every source attached to this model (its threads end, and it forgets
    // this model), before anything it could post to or call is released. A
    // host that destroys the model and pumps messages before it destroys its
    // device interface so leaves nothing that reaches freed memory.
    try {
        ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_SHUT_DOWN_THREADS)));
    } catch (...) {
        // A destructor does not pass an observer's failure on.
    }
    // The host is detached while the services still exist, so whatever it does in this call still
    // finds them.
    if (m_pApplication) {
        try {
            m_pApplication->AttachDataModel(nullptr, nullptr, nullptr, nullptr);
        } catch (...) {
            // A destructor does not pass the host's failure on.
        }
    }
    m_pDebugger = nullptr;
    // The first-generation engine goes first: its host cancels its
    // subscriptions and it points to the second-generation engine.
    m_engine.reset();
    // The lazily made services, in reverse order of declaration.
    m_requiredFeatures.reset();
    m_namedPaper.reset();
    m_specialPages.reset();
    // The constraint host and the required-feature handler, both built on the current settings,
    // are gone by now. The settings were given a raw pointer to the root transactor, so
    // m_transactions is released only after them.
    m_current.reset();
    m_defaults.reset();
    if (auto* host = dynamic_cast<ConstraintEngineMkIIHost*>(m_engineMkIIHost.get())) host->ForgetRegistrations();
    m_engineMkII.reset();
    m_engineMkIIHost.reset();
    m_capabilities.reset();
    m_supportedNotifications.reset();
    m_mediaHandler.reset();
    m_upgradeHandler.reset();
    m_contextTracker.reset();
    m_transactions.reset();
    m_cbrServices.reset();
    m_cbrSource.reset();
    m_printWith.reset();
}

void DataModelManager::ExecuteCapabilitiesValidationOnSettings(Settings& settings, int validatorMode,
                                                               EnforceRequiredFeaturesEnum enforce) {
    if (m_bSkipRules) return;
    // The hold is released also when the validator fails.
    MassSetScope massSet(*this);
    {
        SettingsTranslation::Get().ValidateSettings(GetPrivateCapabilitiesManager(), GetFeaturePoliciesRef(), settings,
                                                    validatorMode, enforce);
    }
    {
        // Ending the scope by hand delivers the held notifications inside this execution context
        // instead of after it has closed.
        ZLR_EXECUTION_CONTEXT(ECIE_SEND_NOTIFICATIONS_AFTER_CAPABILITIES_VALIDATION, CZString());
        massSet.End();
    }
}

// ---- Source-data integrator interfaces

ICapabilitiesIntegrator& DataModelManager::GetCapabilitiesManager() const { return GetPrivateCapabilitiesManager(); }

IConstraintsIntegratorMkII& DataModelManager::GetConstraintsIntegrator() {
    // m_engine is assigned last of the three, so it stands for the whole set: while it is null the
    // chain is built from the start.
    if (!m_engine) {
        // Second-generation host and engine, then the first-generation host
        // and engine in front of them.
        m_engineMkIIHost = std::make_shared<ConstraintEngineMkIIHost>(*this);
        m_engineMkII.reset(new ConstraintEngineMkII(m_engineMkIIHost));
        std::unique_ptr<IConstraintEngineHost> host(new ConstraintEngineHost(
            GetCurrentSettingsRef(), GetPrivateCapabilitiesManager(), GetFeaturePoliciesRef(), *this, m_engineMkIIHost));
        // The first engine gets a plain pointer to the second-generation one, which must outlive
        // it; the destructor keeps that order.
        m_engine = IConstraintEngine::Create(std::move(host), m_engineMkII.get(), false);
        // The host is built before its engine and then moved into it, so the link back can only be
        // set now, through GetHost.
        if (auto* first = dynamic_cast<ConstraintEngineHost*>(m_engine->GetHost())) first->SetEngine(m_engine.get());
    }
    return *m_engine;
}

ListOfFeaturesRef DataModelManager::GetJobOfDefaults(DefaultSettingsEnum level) {
    return GetFeaturesFromSettings(GetPrivateDefaultSettings().GetSettings(level));
}

ListOfFeaturesRef DataModelManager::GetDefaultSettings() { return GetJobOfDefaults(m_eExposedDefaults); }

ListOfFeaturesRef DataModelManager::GetSupplementalDefaultSettings() {
    return GetJobOfDefaults(DEFAULT_SETTINGS_SUPPLEMENTAL);
}

IDefaultSettings& DataModelManager::GetAdvancedDefaultSettingsInterface() { return GetPrivateDefaultSettings(); }

MediaHandler& DataModelManager::GetMediaHandler() {
    if (!m_mediaHandler) {
        // The host is told before the handler exists. It must not ask for the handler from this
        // callback: m_mediaHandler is still null, so the call would enter this branch again
        // without end.
        if (m_pApplication) m_pApplication->DataModelAboutToCreateMediaHandler();
        m_mediaHandler.reset(new MediaHandler(m_strings, *this, m_pApplication));
    }
    return *m_mediaHandler;
}

RequiredFeatureHandler& DataModelManager::GetRequiredFeatureHandler() {
    if (!m_requiredFeatures)
        m_requiredFeatures.reset(
            new RequiredFeatureHandler(*this, GetPrivateCapabilitiesManager(), GetCurrentSettingsRef()));
    return *m_requiredFeatures;
}

TranslatorUpgradeServices& DataModelManager::GetUpgradeServices() { return m_upgradeServices; }

// ---- Services made on first use

CapabilitiesManager& DataModelManager::GetPrivateCapabilitiesManager() const {
    // Const callers may be the first to ask, hence the cast: the manager needs the model in its
    // non-const form. The feature policies, the capabilities and the integrator interface are all
    // this one object, so they share its state.
    if (!m_capabilities) {
        auto& self = const_cast<DataModelManager&>(*this);
        m_capabilities.reset(new CapabilitiesManager(self, m_eMode, m_bReadOnly, self.m_featureChanges));
    }
    return *m_capabilities;
}

CapabilitiesManager& DataModelManager::GetCapabilitiesRef() { return GetPrivateCapabilitiesManager(); }

const CapabilitiesManager& DataModelManager::GetCapabilitiesRef() const { return GetPrivateCapabilitiesManager(); }

const FeaturePolicies& DataModelManager::GetFeaturePoliciesRef() const { return GetPrivateCapabilitiesManager(); }

DefaultSettings& DataModelManager::GetPrivateDefaultSettings() const {
    if (!m_defaults) {
        auto& self = const_cast<DataModelManager&>(*this);
        m_defaults.reset(new DefaultSettings(self, self.m_featureChanges, self.m_events));
    }
    return *m_defaults;
}

const DefaultSettings& DataModelManager::GetDefaultSettingsRef() const { return GetPrivateDefaultSettings(); }

DefaultSettings& DataModelManager::GetDefaultSettingsRef() { return GetPrivateDefaultSettings(); }

Settings& DataModelManager::GetCurrentSettingsRef() {
    if (!m_current) {
        m_current.reset(new Settings(SettingsContext(SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                                     &m_featureChanges, &m_events, nullptr, this, &m_upgradeServices,
                                                     true, DataModelIds::IOECONTEXT_EXCLUSIVE, true, false, 0)));
        // m_current is already set when this runs. The call can make the transaction manager and,
        // through the feature policies, the capabilities manager; a nested request for the current
        // settings then finds them instead of making a second set.
        m_current->SetRootParentTransactor(GetTransactionManagerRef().GetRootTransactor().Get());
    }
    return *m_current;
}

TransactionManager& DataModelManager::GetTransactionManagerRef() {
    if (!m_transactions) {
        // An undo limit of 1 keeps one committed transaction in the base group. The member is set
        // before the root transactor is made, because the transactor is given a pointer to the
        // manager.
        m_transactions.reset(new TransactionManager(*this, 1));
        const FeatureIdWithContext job;
        m_transactions->SetRootTransactor(
            SharedPtr<Transactor>(new Transactor(m_transactions.get(), &GetFeaturePoliciesRef(), &job)));
    }
    return *m_transactions;
}

SupportedFeatureNotificationManager& DataModelManager::GetSupportedFeatureNotificationManager() {
    if (!m_supportedNotifications)
        m_supportedNotifications.reset(new SupportedFeatureNotificationManager(*this, GetFeaturePoliciesRef()));
    return *m_supportedNotifications;
}

FeatureContextTracker& DataModelManager::GetFeatureContextTrackerRef() {
    if (!m_contextTracker)
        m_contextTracker.reset(new FeatureContextTracker(m_featureChanges, &GetPrivateCapabilitiesManager()));
    return *m_contextTracker;
}

// ---- Constraint engines

const IStateInfoManager* DataModelManager::GetStateInfoManagerPtr() const {
    // The second generation answers when it is enabled, otherwise the first. Null means that
    // GetConstraintsIntegrator has not made the engines yet.
    if (m_engineMkII && m_engineMkII->IsMkIIEngineEnabled()) return m_engineMkII->GetStateInfoManager().get();
    if (m_engine) return m_engine->GetStateInfoManager().get();
    return nullptr;
}

IStateInfoManager* DataModelManager::GetOptionLinkManager() {
    // The first generation answers here even when the second is enabled, unlike in
    // GetStateInfoManagerPtr.
    return m_engine ? m_engine->GetStateInfoManager().get() : nullptr;
}

bool DataModelManager::AreFeatureRestrictionsActiveForConstraints() {
    return m_engine && m_engine->AreFeatureRestrictionsActiveForConstraints();
}

void DataModelManager::SetFeatureRestrictionsForConstraints(const std::vector<FeatureIdWithContext>& features) {
    // Restrictions set before the engine exists are dropped, not kept for later.
    if (!m_engine) return;
    std::vector<SharedPtr<SettingIdWithContext>> settings;
    settings.reserve(features.size());
    for (const FeatureIdWithContext& feature : features)
        settings.emplace_back(feature.Clone().release());
    m_engine->SetFeatureRestrictionsForConstraints(settings);
}

void DataModelManager::RemoveFeatureRestrictionsForConstraints() {
    if (m_engine) m_engine->RemoveFeatureRestrictionsForConstraints();
}

void DataModelManager::ClearPrevious() {
    if (m_engineMkIIHost) m_engineMkIIHost->ForgetRememberedValues();
}

// Engines are not made here: they exist once GetConstraintsIntegrator was called, and without them
// this does nothing. The host is attached to both observer managers before it registers the
// engine's contexts, and the second generation is initialized last.
void DataModelManager::InitializeConstraintEngine() {
    ZLR_EXECUTION_CONTEXT(ECIE_DATAMODEL_INITIALIZE_CONSTRAINT_ENGINE, CZString());
    if (m_engine) {
        if (auto* host = dynamic_cast<ConstraintEngineHost*>(m_engine->GetHost())) {
            host->AttachToDataModel(m_engine.get(), &m_featureChanges, &m_events);
            host->RegisterEngineContexts(m_engine.get());
        }
    }
    if (m_engineMkII) m_engineMkII->Initialize();
}

// ---- Events

void DataModelManager::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (!event) return;
    if (event->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_DEFAULT_ALL) OnDriverDefaultAll();
}

void DataModelManager::OnDriverDefaultAll() {
    ZLR_EXECUTION_CONTEXT(ECIE_EVENT_DRIVER_DEFAULT_ALL, CZString());
    // The hold spans the import, the validation and the clearing, so observers do not see imported
    // values that validation is about to change.
    MassSetScope massSet(*this);
    {
        ZLR_EXECUTION_CONTEXT(ECIE_IMPORT_ACTIVE_DEFAULT_SETTINGS, CZString());
        SettingsTranslation::Get().ImportSettings(*this, DataModelIds::FPE_DRIVER_DEFAULTS_FEATURES,
                                                  DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE,
                                                  GetPrivateDefaultSettings().GetSettings(DEFAULT_SETTINGS_ACTIVE),
                                                  GetCurrentSettingsRef());
    }
    ExecuteCapabilitiesValidationOnCurrentSettings(static_cast<EnforceRequiredFeaturesEnum>(2));
    // Values the second-generation host remembered date from before the import, so they are
    // dropped before observers hear of the new settings.
    ClearPrevious();
    {
        ZLR_EXECUTION_CONTEXT(ECIE_SEND_NOTIFICATIONS_AFTER_DEFAULT_ALL_EVENT, CZString());
        massSet.End();
    }
}

// ---- Population

void DataModelManager::PopulateFromSourceData(std::vector<DataSource*>& sources, bool addInternalSources) {
    ZLR_EXECUTION_CONTEXT(ECIE_DM_POPULATE_FROM_SOURCE_DATA, CZString());
    // A model without rules keeps its feature-change notifications held for good.
    if (m_bSkipRules) m_featureChanges.DisableObserverNotification();
    if (addInternalSources) AppendInternalSources(sources);
    // Always: the feature context tracker and the upgrade of imported data.
    sources.push_back(&GetFeatureContextTrackerRef());
    if (!m_upgradeHandler) m_upgradeHandler.reset(new UpgradeImportedDataHandler());
    sources.push_back(m_upgradeHandler.get());
    AllowDataSourcesToProvideAdditionalDataSourceObjects(sources);
    IntegrateSourceDataBlock(sources);
    UpdateCurrentSettingsBlock(sources);
    // Registered only after both blocks, so a default-all event raised during population does not
    // start the import in OnDriverDefaultAll.
    RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_DEFAULT_ALL), PRIORITY_DRIVER_DEFAULT_ALL);
    RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_MAIN_OK), PRIORITY_DRIVER_UI_MAIN_OK);
    {
        ZLR_EXECUTION_CONTEXT(ECIE_EVENT_CAN_UPDATE_CURRENT_SETTINGS_AFTER_DM_INIT, CZString());
        ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_CAN_UPDATE_CURRENT_SETTINGS_AFTER_DATA_MODEL_INIT)));
    }
}

namespace {
// Appends the object when its class takes part in population as a data
// source; the handlers of this model that are not sources yet add nothing.
template <class T>
void AppendIfDataSource(std::vector<DataSource*>& sources, T& object) {
    // With a plain if the call would have to compile for every T, and a T* that does not convert
    // to DataSource* would break the build; the discarded branch is not instantiated.
    if constexpr (std::is_base_of<DataSource, T>::value) sources.push_back(&object);
}
}  // namespace

// The internal sources this model has, in their fixed order; a source the
// model does not have is left out, never appended as null.
void DataModelManager::AppendInternalSources(std::vector<DataSource*>& sources) {
    sources.push_back(m_jobTypeHandler.get());
    if (DataSource* printWith = GetPrintWith()) sources.push_back(printWith);
    AppendIfDataSource(sources, GetMediaHandler());
    sources.push_back(m_mediaWeightHandler.get());
    sources.push_back(GetSpecialPagesSource());
    sources.push_back(GetPrintZpifSource());
    sources.push_back(GetCbrSource());
    sources.push_back(m_resolutionHandler.get());
    sources.push_back(m_imageOverlayHandler.get());
}

namespace {
// One factory serves every model in the process; a model consults it until it has its own object.
DataModelManager::DataSourceFactory g_printWithFactory = nullptr;
}  // namespace

void DataModelManager::SetPrintWithFactory(DataSourceFactory factory) {
    g_printWithFactory = factory;
}

DataSource* DataModelManager::GetPrintWith() {
    // With no factory, or one that returns null, a later call tries again. Once made, the object
    // stays even if the factory is replaced.
    if (!m_printWith && g_printWithFactory != nullptr) m_printWith = g_printWithFactory();
    return m_printWith.get();
}

// Gathers what each source provides, then asks the newcomers in turn, until a round adds nothing.
// With sources A and B, where A provides C and C provides D, the inner call turns the list C into
// C, D and the result is A, B, C, D. A source that provides itself or one of its providers would
// keep the recursion going, so the chain must end.
void DataModelManager::AllowDataSourcesToProvideAdditionalDataSourceObjects(std::vector<DataSource*>& sources) {
    std::vector<DataSource*> added;
    for (DataSource* source : sources) {
        std::vector<DataSource*> provided;
        source->ProvideAdditionalDataSourceObjects(provided);
        added.insert(added.end(), provided.begin(), provided.end());
    }
    if (added.empty()) return;
    AllowDataSourcesToProvideAdditionalDataSourceObjects(added);
    sources.insert(sources.end(), added.begin(), added.end());
}

void DataModelManager::IntegrateSourceDataBlock(std::vector<DataSource*>& sources) {
    ZLR_EXECUTION_CONTEXT(ECIE_DM_INTEGRATE_SOURCE_DATA_BLOCK, CZString());
    // Every source registers before the first one integrates, so a source can hear of changes made
    // by sources on either side of it in the list.
    ForEachSource(sources, ECIE_REGISTER_FOR_INTEGRATE_SOURCE_DATA,
                  [this](DataSource& s) { s.RegisterForIntegrateSourceDataChanges(*this); });
    ForEachSource(sources, ECIE_REGISTER_FOR_INTEGRATE_SOURCE_DATA,
                  [this](DataSource& s) { s.SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(*this); });
    MassSetScope massSet(*this);
    IntegrateSourceDataFromDataSources(sources);
    {
        ZLR_EXECUTION_CONTEXT(ECIE_ENABLE_SUPPORTED_FEATURE_NOTIFICATIONS_FOR_DEFAULT_SETTINGS, CZString());
        const SettingsInstanceId defaults(DataModelIds::SETTINGS_DEFAULT);
        GetSupportedFeatureNotificationManager().NotifySupportedFeatures(defaults);
        GetSupportedFeatureNotificationManager().AddSettingsInstance(defaults);
    }
    {
        ZLR_EXECUTION_CONTEXT(ECIE_SEND_NOTIFICATIONS_AFTER_INTEGRATE_SOURCE_DATA, CZString());
        massSet.End();
        // The defaults are finished only after the hold on the integrated data has ended; from
        // then on GetDefaultSettings answers from the active level.
        GetPrivateDefaultSettings().FinishInitialization();
        m_eExposedDefaults = DEFAULT_SETTINGS_ACTIVE;
        GetPrivateCapabilitiesManager().EnableCapabilityCopyToContexts();
    }
    // Unregistering waits until the hold has ended, or the sources would miss the notifications it
    // delivers.
    ForEachSource(sources, ECIE_UNREGISTER_FOR_INTEGRATE_SOURCE_DATA,
                  [this](DataSource& s) { s.UnregisterForIntegrateSourceDataChanges(*this); });
}

void DataModelManager::UpdateCurrentSettingsBlock(std::vector<DataSource*>& sources) {
    ZLR_EXECUTION_CONTEXT(ECIE_DM_UPDATE_CURRENT_SETTINGS_BLOCK, CZString());
    ForEachSource(sources, ECIE_REGISTER_FOR_UPDATE_CURRENT_SETTINGS,
                  [this](DataSource& s) { s.RegisterForCurrentSettingsChanges(*this); });
    ForEachSource(sources, ECIE_REGISTER_FOR_INTEGRATE_SOURCE_DATA,
                  [this](DataSource& s) { s.SaveFeatureServicesReferenceForUpgradeHandling(*this); });
    // The engine and the required-feature handler start before the settings are filled, so the
    // changes that follow can reach them.
    if (!m_bSkipRules) InitializeConstraintEngine();
    GetRequiredFeatureHandler().StartEnforcingRequiredFeatures();
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    // Added before the hold begins, ahead of the changes that copying the defaults brings.
    m_featureChanges.AddNotification(
        current, FeatureChangeObserverSubject::SettingPtr(new FeatureIdWithContext(FeatureId(DataModelIds::FEATURE_JOB_LEVEL))),
        FeatureChangeId(DataModelIds::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
    NotificationHold hold(m_featureChanges);
    {
        ZLR_EXECUTION_CONTEXT(ECIE_INIT_CURRENT_SETTINGS_FROM_DEFAULTS, CZString());
        // The defaults go in first and the sources write over them; in the reverse order the copy
        // could overwrite what the sources set.
        GetCurrentSettingsRef().CopyFrom(GetPrivateDefaultSettings().GetSettings(DEFAULT_SETTINGS_ACTIVE));
        LeaveOutSpecialPagesWithoutPages();
    }
    UpdateCurrentSettingsByDataSources(sources);
    {
        ZLR_EXECUTION_CONTEXT(ECIE_ENABLE_ALL_SUPPORTED_FEATURE_NOTIFICATION_INFRASTRUCTURE, CZString());
        SupportedFeatureNotificationManager& supported = GetSupportedFeatureNotificationManager();
        supported.NotifySupportedFeatures(current);
        supported.AddSettingsInstance(current);
        supported.AttachToSettings(SettingsInstanceId(DataModelIds::SETTINGS_DEFAULT));
        supported.AttachToSettings(current);
    }
    {
        ZLR_EXECUTION_CONTEXT(ECIE_SEND_NOTIFICATIONS_AFTER_UPDATE_CURRENT_SETTINGS, CZString());
        // Ended before the validations, which open mass sets of their own, so the initial settings
        // are released to observers before validation changes them.
        hold.End();
    }
    const auto validate = static_cast<EnforceRequiredFeaturesEnum>(2);
    {
        ZLR_EXECUTION_CONTEXT(ECIE_ACTIVE_DEFAULTS_CAPABILITIES_VALIDATION, CZString());
        ExecuteCapabilitiesValidationOnSettings(GetPrivateDefaultSettings().GetSettings(DEFAULT_SETTINGS_ACTIVE), 1,
                                                validate);
    }
    {
        ZLR_EXECUTION_CONTEXT(ECIE_SUPPLEMENTAL_DEFAULTS_CAPABILITIES_VALIDATION, CZString());
        ExecuteCapabilitiesValidationOnSettings(GetPrivateDefaultSettings().GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL),
                                                2, static_cast<EnforceRequiredFeaturesEnum>(1));
    }
    {
        ZLR_EXECUTION_CONTEXT(ECIE_CURRENT_SETTINGS_CAPABILITIES_VALIDATION, CZString());
        // The current settings come last, once both default levels are validated. In a model
        // without rules these three calls return at once, yet the event below is still sent.
        ExecuteCapabilitiesValidationOnSettings(GetCurrentSettingsRef(), 1, validate);
    }
    {
        ZLR_EXECUTION_CONTEXT(ECIE_EVENT_CURRENT_SETTINGS_INITIALIZED, CZString());
        ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)));
    }
    // The sources stay registered through the event above, so they can still hear of changes it
    // causes.
    ForEachSource(sources, ECIE_UNREGISTER_FOR_UPDATE_CURRENT_SETTINGS,
                  [this](DataSource& s) { s.UnregisterForCurrentSettingsChanges(*this); });
}

void DataModelManager::IntegrateSourceDataFromDataSources(std::vector<DataSource*>& sources) {
    ZLR_EXECUTION_CONTEXT(ECIE_INTEGRATE_SOURCE_DATA_FROM_DATA_SOURCES, CZString());
    // Read once, unlike in ForEachSource: a source appended while the others integrate gets no
    // call in this pass.
    const size_t count = sources.size();
    for (size_t i = 0; i < count; ++i) {
        ZLR_EXECUTION_CONTEXT(ECIE_INTEGRATE_SOURCE_DATA, CZString());
        sources[i]->IntegrateSourceData(*this);
    }
}

void DataModelManager::UpdateCurrentSettingsByDataSources(std::vector<DataSource*>& sources) {
    ZLR_EXECUTION_CONTEXT(ECIE_UPDATE_CURRENT_SETTINGS_BY_DATA_SOURCES, CZString());
    // Sources run in list order, so a later one sees, and can replace, what an earlier one wrote.
    // With the count fixed, the pass covers the sources present at its start.
    const size_t count = sources.size();
    for (size_t i = 0; i < count; ++i) {
        ZLR_EXECUTION_CONTEXT(ECIE_UPDATE_CURRENT_SETTINGS, CZString());
        sources[i]->UpdateCurrentSettings(*this);
    }
}
