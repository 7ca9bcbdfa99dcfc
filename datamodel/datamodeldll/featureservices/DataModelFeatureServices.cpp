/*
 * Gives features and settings one access layer: typed references for reading and setting them,
 * observer registration, mass sets, transactions and resets to defaults. Helper objects are made
 * on first use from the policies, settings and observer managers of the data model, then kept
 * until destruction. Feature references share one cached bundle bound to the current settings,
 * while a caller with other settings gets a bundle of its own. Bulk changes hold notifications
 * back through MassSetScope and deliver them together inside an open transaction. Services this
 * layer does not offer throw ExceptionUnsupportedFeatureRequest.
 */
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"

#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/featureservices/DefaultValueSetterForFeatureRef.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureContextTracker.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/featureservices/SupportedFeatureNotificationManager.h"
#include "datamodel/datamodeldll/settings/TransactionManager.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/datamodeldll/settings/SettingsTranslation.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"

namespace {
// Copies the setting to the heap and gives the copy to a shared pointer, so the caller may pass a
// temporary or a local path. The release leaves the shared pointer as the only owner.
FeatureChangeObserverSubject::SettingPtr Shared(const SettingIdWithContext& setting) {
    return FeatureChangeObserverSubject::SettingPtr(setting.Clone().release());
}

using AV = AttributeValue;

// The syntax a typed getter asks of its feature.
void RequireSyntax(const FeatureIdWithContext& feature, AV::AttributeValueEnum syntax) {
    // Tested before a reference object is built, so a getter of the wrong type fails at the call
    // itself and not at a later read or write. The exception text comes from the feature and
    // covers the syntax that was asked for.
    if (!feature.GetFeatureId().IsValidSyntax(syntax)) {
        ZLR_THROW(ExceptionFeatureIsOfADifferentType, u"%s",
                  feature.GetFeatureId().DescribeOtherSyntax(syntax).c_str());
    }
}
}  // namespace


DataModelFeatureServices::DataModelFeatureServices() = default;

// The order is deliberate: users go before what they were built from. The component bundle and the
// context tracker were given the capabilities manager, and the media handler was given the string
// loader, so those two are released after them. A new helper that takes another one in its
// constructor must be reset before it here.
DataModelFeatureServices::~DataModelFeatureServices() {
    m_components.reset();
    m_supportedNotifications.reset();
    m_contextTracker.reset();
    m_upgradeServices.reset();
    m_mediaHandler.reset();
    m_strings.reset();
    m_capabilities.reset();
}

// Made at the first call and then kept. The data-model mode is read from the policies at that
// moment and passed in by the constructor call, which is not repeated for later callers.
CapabilitiesManager& DataModelFeatureServices::GetCapabilitiesRef() {
    if (!m_capabilities)
        m_capabilities.reset(new CapabilitiesManager(*this, GetFeaturePoliciesRef().GetDataModelMode(), false,
                                                     GetFeatureChangeObserverManagerRef()));
    return *m_capabilities;
}

// Goes through the non-const overload so that both share one manager. A call on a const object can
// therefore be the one that creates it.
const CapabilitiesManager& DataModelFeatureServices::GetCapabilitiesRef() const {
    return const_cast<DataModelFeatureServices&>(*this).GetCapabilitiesRef();
}

// Asks the capabilities manager's own settings for the count, so the first call also brings that
// manager into being.
unsigned DataModelFeatureServices::GetSupportedFeaturesChangeCount() const {
    return GetCapabilitiesRef().GetCapabilitiesSettingsRef().GetSupportedFeaturesChangeCount();
}

namespace {
// A data model without a printer: product texts by number only.
class NoProductFacts : public ProductStringFacts {
public:
    // Fixed neutral answers: zero for the numbers, empty strings for the identifiers, and blank
    // for every product data key. The string loader can thus be used where no device can be asked.
    int GetControllerFamily() const override { return 0; }
    CZString GetProductUniqueId() const override { return CZString(); }
    CZString GetModelNumber() const override { return CZString(); }
    bool IsProductDataKeyBlank(const CZString&) const override { return true; }
    double GetPlatformVersion() const override { return 0.0; }
};
}  // namespace

MediaHandler& DataModelFeatureServices::GetMediaHandlerRef() {
    if (!m_mediaHandler) {
        // Static because the loader is constructed from this object, which has no state and can
        // serve every instance. It is initialised once, on the first pass through this block.
        static const NoProductFacts facts;
        // The loader has to exist before the next statement, which dereferences it to make the
        // handler. It is kept in a member of its own so that it lives as long as the handler does.
        if (!m_strings) m_strings.reset(new ProductStringLoader(facts));
        m_mediaHandler.reset(MediaHandlerAccess::Get().Make(*m_strings, *this));
    }
    return *m_mediaHandler;
}

// Building the tracker also creates the capabilities manager if it is not there yet, because its
// address is a constructor argument. That is why the destructor drops the tracker first.
FeatureContextTracker& DataModelFeatureServices::GetFeatureContextTrackerRef() {
    if (!m_contextTracker) m_contextTracker.reset(new FeatureContextTracker(GetFeatureChangeObserverManagerRef(), &GetCapabilitiesRef()));
    return *m_contextTracker;
}

SupportedFeatureNotificationManager& DataModelFeatureServices::GetSupportedFeatureNotificationManager() {
    if (!m_supportedNotifications)
        m_supportedNotifications.reset(new SupportedFeatureNotificationManager(*this, GetFeaturePoliciesRef()));
    return *m_supportedNotifications;
}

// Answers from what is supported, where GetAllContextsForFeature answers from the contexts found
// in the current settings. Both rely on the same tracker and pass the caller's vector straight on
// to it.
void DataModelFeatureServices::GetAllSupportedContextsForFeature(const FeatureId& feature,
                                                                 std::vector<FeatureIdWithContext>& out) {
    GetFeatureContextTrackerRef().GetSupportedContexts(feature, out);
}

void DataModelFeatureServices::GetAllContextsForFeature(const FeatureId& feature,
                                                        std::vector<FeatureIdWithContext>& out) {
    GetFeatureContextTrackerRef().GetCurrentSettingsContexts(feature, out);
}

// The policies are asked about paths, so the bare feature is wrapped as a path of one component.
// The answer is for the feature on its own, not for a place under some parent. IsFeatureStateOnly
// does the same.
bool DataModelFeatureServices::AreConstraintsInvolvingFeatureAllowed(const FeatureId& feature) {
    return GetFeaturePoliciesRef().AreConstraintsInvolvingFeatureAllowed(FeatureIdWithContext(feature));
}

void DataModelFeatureServices::AssignCurrentSettingsToThisSettings(
    Settings& target, DataModelIds::FeaturesParticipatingInFormatEnum participating,
    DataModelIds::IncludeOrExcludeContextsEnum contextFilter, DataModelIds::IncludeOrExcludeFeaturesEnum featureFilter) {
    // Names the operation in the execution context for the rest of the function, so the whole
    // import runs under it.
    ZLR_EXECUTION_CONTEXT(ECIE_ASSIGN_CURRENT_SETTINGS_TO_OTHER_SETTINGS, CZString());
    // The current settings are the source and the target is the last argument. Which settings
    // cross is left to the purpose and the two include or exclude rules.
    SettingsTranslation::Get().ImportSettings(*this, participating, contextFilter, featureFilter, GetCurrentSettingsRef(),
                                              target);
}

bool DataModelFeatureServices::IsFeatureStateOnly(const FeatureId& feature) {
    return GetFeaturePoliciesRef().IsStateOnlyFeature(FeatureIdWithContext(feature));
}

void DataModelFeatureServices::RegisterObserver(IObserver& observer, const EventId& event, unsigned priority) {
    GetEventObserverManagerRef().RegisterObserver(observer, EventObserverSubject(event), priority);
}

// The path is cloned before it is handed over, so the caller's object need not outlive the call.
// The overload that takes a shared pointer passes it on without a copy.
void DataModelFeatureServices::RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                const SettingIdWithContext& setting, const FeatureChangeId& change,
                                                unsigned priority) {
    GetFeatureChangeObserverManagerRef().RegisterObserver(observer, instance, Shared(setting), change, priority);
}

void DataModelFeatureServices::RegisterObserver(const SharedPtr<ObserverRef>& reference,
                                                const SettingsInstanceId& instance,
                                                const SharedPtr<SettingIdWithContext>& setting,
                                                const FeatureChangeId& change) {
    GetFeatureChangeObserverManagerRef().RegisterObserver(reference, instance, setting, change);
}

// Without a change kind, the registration covers any change except a parent being specified or
// created. The matching UnregisterObserver overload uses the same kind, and the two must stay
// equal or the removal would name a different registration from the one made here.
void DataModelFeatureServices::RegisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                const SettingIdWithContext& setting, unsigned priority) {
    RegisterObserver(observer, instance, setting, DataModelIds::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED,
                     priority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& observer, const EventId& event, unsigned priority) {
    GetEventObserverManagerRef().UnregisterObserver(observer, EventObserverSubject(event), priority);
}

// The clone made here is a different object from the one given at registration, so the two can
// correspond only by content. Pass the same instance, path, change kind and priority as when
// registering.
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

// Built on the event observer manager alone, so asking for it does not create the capabilities
// manager. The upgrade registrations below and GetTranslatorUpgradeServicesRef share this one
// instance.
TranslatorUpgradeServices& DataModelFeatureServices::GetUpgradeServicesRef() {
    if (!m_upgradeServices) m_upgradeServices.reset(new TranslatorUpgradeServices(GetEventObserverManagerRef()));
    return *m_upgradeServices;
}

const TranslatorUpgradeServices& DataModelFeatureServices::GetUpgradeServicesRef() const {
    return const_cast<DataModelFeatureServices&>(*this).GetUpgradeServicesRef();
}

void DataModelFeatureServices::RegisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                       const SettingIdWithContext& setting, unsigned priority) {
    GetUpgradeServicesRef().RegisterUpgradeObserver(observer, instance, setting, priority);
}

void DataModelFeatureServices::UnregisterUpgradeObserver(IObserver& observer, const SettingsInstanceId& instance,
                                                         const SettingIdWithContext& setting, unsigned priority) {
    GetUpgradeServicesRef().UnregisterUpgradeObserver(observer, instance, setting, priority);
}

void DataModelFeatureServices::RegisterForUpgradeEvent(IObserver& observer, unsigned priority) {
    GetUpgradeServicesRef().RegisterForUpgradeEvent(observer, priority);
}

void DataModelFeatureServices::UnregisterForUpgradeEvent(IObserver& observer, unsigned priority) {
    GetUpgradeServicesRef().UnregisterForUpgradeEvent(observer, priority);
}

// Each call needs one EndMassSet, on error paths too. MassSetScope takes care of that when a scope
// is left early.
void DataModelFeatureServices::BeginMassSet() { GetFeatureChangeObserverManagerRef().DisableObserverNotification(); }

// The enable that ends the outermost mass set delivers; NotifyObservers
// follows it as the last step, for a data model that overrides it.
void DataModelFeatureServices::EndMassSet() {
    GetFeatureChangeObserverManagerRef().EnableObserverNotification();
    NotifyObservers();
}

void DataModelFeatureServices::NotifyObservers() { GetFeatureChangeObserverManagerRef().NotifyObservers(); }

void DataModelFeatureServices::RecordTransactions() { GetTransactionManagerRef().RecordTransactions(); }

bool DataModelFeatureServices::CanUndo() { return GetTransactionManagerRef().CanUndo(); }

// The caller owns the reference and decides the outcome by closing it, as SetToDefaultValues does
// with Close(true). The flag passed to the constructor is the sole difference from the group
// variant below.
std::unique_ptr<TransactionRef> DataModelFeatureServices::GetOpenTransactionRef() {
    return std::unique_ptr<TransactionRef>(new TransactionRef(GetTransactionManagerRef(), false));
}

std::unique_ptr<TransactionRef> DataModelFeatureServices::GetOpenGroupTransactionRef() {
    return std::unique_ptr<TransactionRef>(new TransactionRef(GetTransactionManagerRef(), true));
}

void DataModelFeatureServices::UndoLastTransaction() { GetTransactionManagerRef().UndoLastTransaction(); }

void DataModelFeatureServices::AddOptionConstrAlias(const FeatureId& feature, const ValueId& value,
                                                    const FeatureId& aliasFeature, const ValueId& aliasValue) {
    AddOptionConstrAlias(FeatureIdWithContext(feature), value, FeatureIdWithContext(aliasFeature), aliasValue);
}

void DataModelFeatureServices::AddOptionConstrAlias(const FeatureIdWithContext& feature, const ValueId& value,
                                                    const FeatureIdWithContext& aliasFeature,
                                                    const ValueId& aliasValue) {
    // A data model may have no option link manager. The alias is then dropped without an error, so
    // a caller cannot tell from this call whether a link was made.
    if (IStateInfoManager* links = GetOptionLinkManager()) links->AddOptionLink(feature, value, aliasFeature, aliasValue);
}

// One bundle serves the feature references made for the current settings. It is built once from
// the settings, policies, capabilities and defaults obtained at that time, and is not rebuilt by
// later calls.
const FeatureRefComponents& DataModelFeatureServices::GetFeatureRefComponents() {
    if (!m_components)
        m_components.reset(new FeatureRefComponents(*this, GetCurrentSettingsRef(), GetFeaturePoliciesRef(),
                                                    GetCapabilitiesRef(), GetDefaultSettingsRef()));
    return *m_components;
}

bool DataModelFeatureServices::IsFeatureSupported(const FeatureIdWithContext& feature, bool useCache) {
    // The single flag is passed for both cache arguments, so a caller gets caching in full or not
    // at all.
    return GetCapabilitiesRef().IsFeatureSupported(feature, useCache, useCache);
}

ListOfFeaturesRef DataModelFeatureServices::GetFeatures(const FeatureId& feature) {
    return ListOfFeaturesRef(GetFeatureRefComponents(), FeatureIdWithContext(feature));
}

ListOfFeaturesRef DataModelFeatureServices::GetFeatures() { return GetFeatures(FeatureId(DataModelIds::FEATURE_JOB_LEVEL)); }

ListOfFeaturesRef DataModelFeatureServices::GetFeaturesFromSettings(const FeatureId& feature, Settings& settings) {
    // The cached bundle is bound to the current settings and cannot serve here. This one differs
    // from it only in the settings: policies, capabilities and defaults are still those of this
    // data model.
    const FeatureRefComponents components(*this, settings, GetFeaturePoliciesRef(), GetCapabilitiesRef(),
                                          GetDefaultSettingsRef());
    return ListOfFeaturesRef(components, FeatureIdWithContext(feature));
}

ListOfFeaturesRef DataModelFeatureServices::GetFeaturesFromSettings(Settings& settings) {
    return GetFeaturesFromSettings(FeatureId(DataModelIds::FEATURE_JOB_LEVEL), settings);
}

// Chooses the kind of reference from the feature itself, so there is no expected syntax to check.
// The typed getters suit callers that know the type and want a mismatch to throw.
std::unique_ptr<FeatureRef> DataModelFeatureServices::GetFeature(const FeatureIdWithContext& feature) {
    return FeatureRefKinds::Make(GetFeatureRefComponents(), feature);
}

ListOfFeaturesRef DataModelFeatureServices::GetListOfFeatures(const FeatureIdWithContext& feature) {
    RequireSyntax(feature, AV::AVTE_LISTOFATTRIBUTES);
    return ListOfFeaturesRef(GetFeatureRefComponents(), feature);
}

ListOfValuesRef DataModelFeatureServices::GetListOfValues(const FeatureIdWithContext& feature) {
    ListOfValuesRef::RequireListPath(feature);
    return ListOfValuesRef(GetFeatureRefComponents(), feature);
}

// Generates one getter per value type, each checking the syntax before it builds the reference.
// For example, GetIntegerFeature on a feature that does not accept AVTE_INTEGER throws
// ExceptionFeatureIsOfADifferentType and makes no IntegerFeatureRef. A new type needs one more
// line in the list below.
#define KQ_TYPED_GETTER(Name, Ref, Syntax)                                         \
    Ref DataModelFeatureServices::Name(const FeatureIdWithContext& feature) {     \
        RequireSyntax(feature, AV::Syntax);                                        \
        return Ref(GetFeatureRefComponents(), feature);                            \
    }
KQ_TYPED_GETTER(GetBooleanFeature, BooleanFeatureRef, AVTE_BOOLEAN)
KQ_TYPED_GETTER(GetIntegerFeature, IntegerFeatureRef, AVTE_INTEGER)
KQ_TYPED_GETTER(GetDimensionFeature, DimensionFeatureRef, AVTE_DIMENSION)
KQ_TYPED_GETTER(GetOptionFeature, OptionFeatureRef, AVTE_OPTION)
KQ_TYPED_GETTER(GetRangeFeature, RangeFeatureRef, AVTE_RANGEOFINTEGER)
KQ_TYPED_GETTER(GetRangeOfDimensionFeature, RangeOfDimensionFeatureRef, AVTE_RANGEOFDIMENSION)
KQ_TYPED_GETTER(GetResolutionFeature, ResolutionFeatureRef, AVTE_RESOLUTION)
KQ_TYPED_GETTER(GetBytesFeature, BytesFeatureRef, AVTE_BYTES)
KQ_TYPED_GETTER(GetDateTimeFeature, DateTimeFeatureRef, AVTE_DATETIME)
KQ_TYPED_GETTER(GetStringFeature, StringFeatureRef, AVTE_STRING)
#undef KQ_TYPED_GETTER

std::unique_ptr<FeatureIdWithContext> DataModelFeatureServices::GetAppropriateFeatureForDefaults(
    const FeatureIdWithContext& feature) {
    std::vector<FeatureIdWithContext> components;
    feature.GetComponents(components);
    // A path without components has nothing to replace, so a plain copy is returned and the result
    // is not null.
    if (components.empty()) return feature.CloneFeature();
    std::unique_ptr<FeatureIdWithContext> out(new FeatureIdWithContext());
    for (const FeatureIdWithContext& component : components) {
        const FeatureId& id = component.GetFeatureId();
        std::unique_ptr<FeatureId> context;
        // Only list-of-values components are candidates, and even those may have no context
        // feature, which leaves the pointer null and the component unchanged. With a path of three
        // components whose second is such a list with a context feature, the result is the first
        // as it was, then the context feature, then the third as it was. Order and number of
        // components stay the same.
        if (id.GetUniqueSyntax() == AV::AVTE_LISTOFVALUES) context = id.TryToGetCorrespondingContextFeature();
        if (context)
            out->PushFeature(*context);
        else
            out->PushSettingIdWithContext(component);
    }
    return out;
}

void DataModelFeatureServices::SetToDefaultValues(const SetOfSettingIds& settings,
                                                  DataModelIds::FeaturesParticipatingInFormatEnum participating,
                                                  DataModelIds::IncludeOrExcludeContextsEnum contextFilter,
                                                  DataModelIds::IncludeOrExcludeFeaturesEnum featureFilter) {
    ZLR_EXECUTION_CONTEXT(ECIE_SET_TO_DEFAULT_VALUES, CZString());
    // Opened before the mass set, so on an exception the locals unwind in reverse: the mass set
    // ends first, while the transaction is still open, and Close(true) is never reached.
    std::unique_ptr<TransactionRef> transaction = GetOpenTransactionRef();
    MassSetScope massSet(*this);
    // The setter receives only a raw pointer, so the filter is declared before it and outlives it.
    std::unique_ptr<AttributeFilter> filter = CreateAttributeFilter(participating, contextFilter, featureFilter);
    DefaultValueSetterForFeatureRef setter(*this, filter.get());
    settings.ForEach(setter);
    // Runs after the last value is set and before the notifications go out, so observers run with
    // the previous values already cleared.
    ClearPrevious();
    {
        ZLR_EXECUTION_CONTEXT(ECIE_SEND_NOTIFICATIONS_AFTER_SET_TO_DEFAULT_VALUES, CZString());
        // Ended explicitly instead of leaving it to the destructor, which swallows exceptions. An
        // observer that throws here makes the whole call fail, and the transaction is then not
        // closed with true.
        massSet.End();
    }
    // Comes after delivery, so changes that observers make in response fall within the time this
    // transaction is open.
    transaction->Close(true);
}

std::unique_ptr<DeferSettingsNotifications> DataModelFeatureServices::GetDeferSettingsNotificationsAutoPtr(
    const SettingsInstanceId& instance) {
    // Only the current settings can have their notifications deferred. For any other instance the
    // result is null, which the caller must expect. GetDisableSettingsNotificationsAutoPtr follows
    // the same rule.
    if (!(instance == SettingsInstanceId(DataModelIds::SETTINGS_CURRENT))) return nullptr;
    return std::unique_ptr<DeferSettingsNotifications>(new DeferSettingsNotifications(GetCurrentSettingsRef()));
}

std::unique_ptr<DisableSettingsNotifications> DataModelFeatureServices::GetDisableSettingsNotificationsAutoPtr(
    const SettingsInstanceId& instance) {
    if (!(instance == SettingsInstanceId(DataModelIds::SETTINGS_CURRENT))) return nullptr;
    return std::unique_ptr<DisableSettingsNotifications>(new DisableSettingsNotifications(GetCurrentSettingsRef()));
}

std::unique_ptr<AttributeValue> DataModelFeatureServices::GetDefaultAttributeValue(
    const FeatureIdWithContext& feature) const {
    // Making a feature reference may create the cached bundle, which a const object does not allow
    // directly. The reference itself is a temporary that ends with the return statement, while the
    // value is returned as an object the caller owns.
    auto& self = const_cast<DataModelFeatureServices&>(*this);
    return self.GetFeature(feature)->GetDefaultAttributeValue();
}

namespace {
// The noreturn mark lets the functions below, which promise a reference or a pointer, consist of
// this call alone with no return statement.
[[noreturn]] void ThrowNotAvailable(const WCHAR* what) {
    ZLR_THROW(ExceptionUnsupportedFeatureRequest, u"%s not available in this data model", what);
}
}  // namespace

// Throws instead of giving an empty object. Callers that can do without these services should use
// GetSpecialPagesServicesIfAvailable, which turns this exception into null.
SpecialPagesServices& DataModelFeatureServices::GetSpecialPagesServices() { ThrowNotAvailable(u"Special pages services"); }

std::unique_ptr<SpecialPagesServices> DataModelFeatureServices::GetTemporarySpecialPagesServicesForSpecificSettings(
    const SettingsInstanceId&) {
    ThrowNotAvailable(u"Special pages services");
}

NamedPaperServices& DataModelFeatureServices::GetNamedPaperServices() { ThrowNotAvailable(u"Named paper services"); }

CbrServices& DataModelFeatureServices::GetCbrServices() { ThrowNotAvailable(u"Context-based restrictions services"); }

RequiredFeatureHandler& DataModelFeatureServices::GetRequiredFeatureHandler() {
    ThrowNotAvailable(u"Required-feature handler");
}

// A second name for GetUpgradeServicesRef, so observers registered through either one end up in
// the same object.
TranslatorUpgradeServices& DataModelFeatureServices::GetTranslatorUpgradeServicesRef() { return GetUpgradeServicesRef(); }

const TranslatorUpgradeServices& DataModelFeatureServices::GetTranslatorUpgradeServicesRef() const {
    return GetUpgradeServicesRef();
}

// The two functions below both lead here, so without an implementation of this one they throw as
// well.
void DataModelFeatureServices::ExecuteCapabilitiesValidationOnSettings(Settings&, int, EnforceRequiredFeaturesEnum) {
    ThrowNotAvailable(u"Capabilities validation");
}

void DataModelFeatureServices::ExecuteCapabilitiesValidationOnCurrentSettings(EnforceRequiredFeaturesEnum enforce) {
    ExecuteCapabilitiesValidationOnSettings(GetCurrentSettingsRef(), 1, enforce);
}

// Takes the active set of default settings, where the function above takes the current settings.
// The number and the enforcement choice are passed on in the same way.
void DataModelFeatureServices::ExecuteCapabilitiesValidationOnDefaults(EnforceRequiredFeaturesEnum enforce) {
    ExecuteCapabilitiesValidationOnSettings(GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_ACTIVE), 1, enforce);
}

MassSetScope::~MassSetScope() {
    // After End there is nothing left to release. Otherwise the scope was left early and the hold
    // begun for it still has to be ended.
    if (m_bEnded) return;
    try {
        m_services.EndMassSet();
    } catch (...) {
        // Leaving by an exception already; the hold is ended all the same.
    }
}

void MassSetScope::End() {
    // Set before the call, not after it: if EndMassSet throws, the destructor must not end the
    // hold again. With an outer mass set still open, a second end would release that one too early
    // and deliver its notifications before its work is done.
    m_bEnded = true;
    m_services.EndMassSet();
}

// ---- Translators

SpecialPagesServices* DataModelFeatureServices::GetSpecialPagesServicesIfAvailable() {
    // Only the exception meaning that the service is not offered becomes null. Any other failure
    // while getting the services still reaches the caller.
    try {
        return &GetSpecialPagesServices();
    } catch (const ExceptionUnsupportedFeatureRequest&) {
        return nullptr;
    }
}
