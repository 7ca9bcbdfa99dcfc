// MediaHandler: construction, the data-source side (registrations,
// integration, current settings) and the forwarding to the host.
#include "datamodel/datamodeldll/handlers/MediaHandler.h"

#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/ApplicationFeatureServicesBase.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace MediaPaths {

bool Contains(const FeatureIdWithContext& path, const char16_t* keyword) {
    // An unknown keyword cannot be in the path, so the answer is false and F is reached only for
    // keywords that exist.
    if (!FeatureId::DoesFeatureIdExist(CZString(keyword))) return false;
    return path.Contains(F(keyword));
}

// GetContext hands over an owned object or null. For null the result is the default-constructed
// path, which this code also uses for the job level, so callers need no null check.
FeatureIdWithContext ContextOf(const FeatureIdWithContext& path) {
    std::unique_ptr<FeatureIdWithContext> context = path.GetContext();
    return context ? *context : FeatureIdWithContext();
}

FeatureIdWithContext FeaturePathOf(const SettingIdWithContext& setting) {
    // Capabilities are tested first because they carry their feature path inside them, which is
    // returned as a copy. A plain feature is wrapped into a path below, and a setting of any other
    // kind gives an empty path.
    if (const CapabilityIdWithContext* capability = dynamic_cast<const CapabilityIdWithContext*>(&setting))
        return *capability->GetFeatureIdWithContext();
    FeatureIdWithContext path;
    if (setting.GetSettingIdType() == AttributeId::AIDE_FEATURE) path.PushSettingIdWithContext(setting);
    return path;
}

// Returns false when the option has no readable value. UFAE_NO_ASSERT marks that as an expected
// case, so callers may probe features that may be unset.
bool ReadOption(FeatureServices& services, const FeatureIdWithContext& path, ValueId& out) {
    return services.GetOptionFeature(path).GetValue(out, FeatureRef::UFAE_NO_ASSERT);
}

// Folds "no value" into the Unspecified value, so that callers can compare options directly. Use
// ReadOption where the two cases must be kept apart.
ValueId OptionOf(FeatureServices& services, const FeatureIdWithContext& path) {
    ValueId value;
    if (!ReadOption(services, path, value)) return Unspecified();
    return value;
}

void SetOption(FeatureServices& services, const FeatureIdWithContext& path, const ValueId& value) {
    services.GetOptionFeature(path).SetValue(value, true, false);
}

// Changes only whether the feature is specified; no value is passed.
void SetSpecified(FeatureServices& services, const FeatureIdWithContext& path, bool specified) {
    services.GetFeature(path)->SetIsSpecified(specified);
}

std::vector<FeatureId> Features(Keywords keywords) {
    std::vector<FeatureId> out;
    for (const char16_t* keyword : keywords) out.push_back(F(keyword));
    return out;
}

// A value id is tied to its feature, so the same keywords listed for two features give two
// separate sets of ids.
std::vector<ValueId> Values(const char16_t* feature, Keywords keywords) {
    std::vector<ValueId> out;
    for (const char16_t* keyword : keywords) out.push_back(V(feature, keyword));
    return out;
}

}  // namespace MediaPaths

namespace {

// Shared by the event registrations at the end of RegisterForCurrentSettingsChanges; setting
// changes use the OBSERVER_PRIORITY constants instead.
const unsigned kEventPriority = 26022;

SettingsInstanceId Instance(SettingsEnum instance) { return SettingsInstanceId(instance); }

// The seven constraint rows.
void AddConstraintRows(IConstraintsIntegratorMkII& rows) {
    using CO = ConditionOptions;
    using MO = ConstraintMkIIOptions;
    const FeatureId mediaCol = F(u"media-col");
    const FeatureId sizeOption = F(u"zdrv-media-size-option");
    // The rows name groups of "media-col" collections through context sets rather than single
    // paths, so one row serves every context in its set.
    const ConstrainableFeature effective(mediaCol, ContextSet::AnyEditableEffectiveCol(), SET_INCLUDE);
    const ConstrainableFeature parent(mediaCol, ContextSet::AnyEditableMediaColParent(), SET_INCLUDE);
    const ConstrainableFeature jobEffectiveSize(sizeOption, ContextSet::JobEffectiveMediaCol(), SET_INCLUDE);
    const ValueId unspecified = Unspecified();
    // Makes the comparison take part when the feature is unspecified. The rows that mirror the
    // unspecified state between collections depend on it.
    const CO useUnspecified(CO::USE_UNSPECIFIED);
    auto add = [&rows](const Condition& trigger, const Condition& target, const MO& options) {
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(trigger, target, options));
        rows.AddConstraintDefinition(row);
    };
    // Two strengths of row: sync rows disable nothing in the user interface, and preference rows
    // are marked as inter-attribute preferences and run at FEATURE_SYNC_HIGH.
    const MO sync = MO(MO::DBE_DISABLE_NOTHING) | MO(OBSERVER_PRIORITY_FEATURE_SYNC);
    const MO preference = MO(MO::CT_INTERATTRIBUTE_PREFERENCE) | MO(OBSERVER_PRIORITY_FEATURE_SYNC_HIGH);
    // One row for each state: an unspecified effective collection goes with an unspecified parent,
    // and a specified one with a specified parent.
    for (tagComparisonEnum cmp : {EQUAL_TO, NOT_EQUAL_TO})
        add(Condition(effective, cmp, unspecified, useUnspecified), Condition(parent, cmp, unspecified, useUnspecified),
            sync);
    // The same pairing in the other direction, with the parent as trigger. It is added as a
    // preference, so the two directions do not carry equal options or priority.
    for (tagComparisonEnum cmp : {EQUAL_TO, NOT_EQUAL_TO})
        add(Condition(parent, cmp, unspecified, useUnspecified), Condition(effective, cmp, unspecified, useUnspecified),
            preference);
    // The trigger only asks for a specified driver language; the work is in the target, which
    // compares two features with each other instead of with a fixed value. Outside the job level
    // it ties the size in the effective collection to the size in the editable one. The added
    // option keeps this row from removing capabilities.
    add(Condition(ConstrainableFeature(F(u"zdrv-driver-pdl")), NOT_EQUAL_TO, unspecified),
        Condition(ConstrainableFeature(sizeOption, ContextSet::AnyEditableEffectiveMediaColExceptJob(), SET_INCLUDE),
                  EQUAL_TO,
                  ConstrainableFeature(sizeOption, ContextSet::AnyEditableMediaColExceptJob(), SET_INCLUDE),
                  useUnspecified),
        sync | MO(MO::CRE_PREVENT_CAPABILITY_REMOVAL));
    // Shared trigger of the last two rows: an output size has been chosen at job level.
    const Condition hasOutputSize(jobEffectiveSize, NOT_EQUAL_TO, unspecified);
    // Choosing an output size turns on honoring the last output size, which IntegrateSourceData
    // sets to false in the defaults.
    add(hasOutputSize,
        Condition(ConstrainableFeature(F(u"zdrv-honor-output-size")), EQUAL_TO,
                  V(u"zdrv-honor-output-size", u"honor-last-output-size-true")),
        preference);
    // The trim width follows the private size-adjusted width. The relation may set only its left
    // side, so a trim width entered by the user does not flow back into the private feature.
    add(hasOutputSize,
        Condition(ConstrainableFeature(P({u"finishings-col", u"booklet-making", u"booklet-trim-width"})), EQUAL_TO,
                  ConstrainableFeature(F(u"zdrv-priv-size-adjusted-default-booklet-trim-width")),
                  CO(CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE)),
        preference);
}

}  // namespace

MediaHandler::MediaHandler(ProductStringLoader& strings, DataModelFeatureServices& services,
                           ApplicationFeatureServicesBase* host)
    : m_services(services), m_pHost(host), m_strings(strings) {
    // At this point only the data-model services exist. The three null arguments are filled in by
    // the second AttachDataModel call in UpdateCurrentSettings. The host is optional, and the
    // destructor does not delete it.
    if (m_pHost) m_pHost->AttachDataModel(nullptr, nullptr, nullptr, &m_services);
}

MediaHandler::~MediaHandler() = default;

// Valid only after UpdateCurrentSettings has stored the services; before that it throws instead of
// handing out a null reference.
FeatureServices& MediaHandler::Current() const {
    if (!m_pCurrent) ZLR_THROW_EMPTY(ExceptionApplicationFailure);
    return *m_pCurrent;
}

// Valid from the start of IntegrateSourceData on, which stores the pointer before it does anything
// with it.
ICapabilitiesIntegrator& MediaHandler::Capabilities() const {
    if (!m_pCapabilities) ZLR_THROW_EMPTY(ExceptionApplicationFailure);
    return *m_pCapabilities;
}

// For calls that have no sensible answer without a host. Methods with a harmless fallback test
// m_pHost themselves instead.
ApplicationFeatureServicesBase& MediaHandler::RequireHost() const {
    if (!m_pHost) ZLR_THROW_EMPTY(ExceptionApplicationFailure);
    return *m_pHost;
}

// The lenient counterpart of GetPageSizeDictionary: without a host it returns null where the other
// throws. IntegrateSourceData uses it so that integration can go on with no dictionary.
PageSizeDictionary* MediaHandler::HostDictionary() const {
    return m_pHost ? m_pHost->GetPageSizeDictionary() : nullptr;
}

// Follows the system's paper convention: Letter where English sizes are in use, A4 elsewhere.
ValueId MediaHandler::DefaultSizeValue() const {
    OperatingSystem os;
    return V(u"zdrv-media-size-option", os.UseEnglishPaperSizes() ? u"na-letter" : u"iso-a4");
}

// Registrations.

void MediaHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observers) {
    // Kept without ownership, so the observer interfaces must live as long as the handler uses
    // them.
    m_pObserverInterfaces = &observers;
    const SettingsInstanceId caps = Instance(SETTINGS_CAPABILITIES);
    const FeatureChangeId supported(FEAT_CHANGE_SUPPORTED_CHANGED);
    const FeatureChangeId required(FEAT_CHANGE_REQUIRED_CHANGED);
    const FeatureChangeId value(FEAT_CHANGE_VALUE_CHANGED);
    // Changes of the supported or required features are heard at the FEATURES priority and changes
    // of values at the VALUES priority, apart from the few registrations below that say otherwise.
    const unsigned features = OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC;
    const unsigned values = OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC;
    for (const char16_t* keyword : {u"media-col", u"media", u"zdrv-media-size-option", u"media-type"})
        observers.RegisterObserver(*this, caps, Any({keyword}), supported, features);
    observers.RegisterObserver(*this, caps, FeatureIdWithContext(FeatureId(FEATURE_ANY)),
                               FeatureChangeId(FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED), features);
    observers.RegisterObserver(*this, caps, Any({u"media-col", u"zdrv-media-size-option"}), required, features);
    observers.RegisterObserver(*this, caps, Any({u"media-col", u"media-type"}), required, features);
    observers.RegisterObserver(*this, caps, Any({u"media-col", u"zdrv-media-size-option"}), value, values);
    observers.RegisterObserver(*this, caps, P({u"media-col", u"media-size", u"x-dimension"}), value, values);
    observers.RegisterObserver(*this, caps, P({u"media-col", u"media-size", u"y-dimension"}), value, values);
    observers.RegisterObserver(*this, caps, Any({u"media-col", u"media-type"}), value, values);
    // The installable options are watched in the current settings, not in the capabilities, and
    // without a change id, because this overload takes only the path and the priority.
    for (const char16_t* keyword : {u"zdrv-device-optional-finisher", u"zdrv-device-optional-productivity-pack",
                                    u"zdrv-device-optional-printengine"})
        observers.RegisterObserver(*this, Instance(SETTINGS_CURRENT), P({keyword}), features);
    // The only registration here on the default settings; the others watch the capabilities or the
    // current settings.
    observers.RegisterObserver(*this, Instance(SETTINGS_DEFAULT), Any({u"media-col", u"media-type"}), value, values);
    observers.RegisterObserver(*this, caps, P({u"booklet-making", u"booklet-trim-width"}), supported, values);
    observers.RegisterObserver(*this, caps, P({u"zdrv-effective-col", u"media-col", u"media-type"}), value,
                               OBSERVER_PRIORITY_DELAYED);
}

// All paths added through the lambda share the current instance and the value-changed filter.
// UpdateCurrentSettings later withdraws some of them, so a changed path or priority here must be
// changed there as well.
void MediaHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) {
    const SettingsInstanceId current = Instance(SETTINGS_CURRENT);
    const FeatureChangeId value(FEAT_CHANGE_VALUE_CHANGED);
    const unsigned sync = OBSERVER_PRIORITY_FEATURE_SYNC;
    auto add = [&](const FeatureIdWithContext& path, unsigned priority) {
        observers.RegisterObserver(*this, current, path, value, priority);
    };
    for (const char16_t* keyword : {u"media-col", u"media"}) add(Any({keyword}), sync);
    add(Any({u"media-col", u"media-key"}), sync);
    for (const char16_t* keyword : {u"zdrv-use-media-by-name", u"zdrv-media-or-media-key-name",
                                    u"zdrv-fit-force-to-page"})
        add(Any({keyword}), sync);
    add(Any({u"media-col", u"media-size"}), sync);
    add(Any({u"media-col", u"media-size", u"x-dimension"}), sync);
    add(Any({u"media-col", u"media-size", u"y-dimension"}), sync);
    add(Any({u"media-col", u"zdrv-media-size-option"}), sync);
    // Two collections times two keywords give four registrations. They let a size be picked up
    // when it arrives as a Windows form id or form name instead of a size option.
    for (const char16_t* collection : {u"zdrv-effective-col", u"zdrv-application-col"})
        for (const char16_t* keyword : {u"zdrv-media-size-ms-id", u"zdrv-media-size-ms-form-name"})
            add(P({collection, keyword}), sync);
    // The media properties that go with a media type. Those for weight, hole count, tooth and
    // front coating may be dropped again in UpdateCurrentSettings when no supported media type
    // calls for them.
    for (const char16_t* keyword :
         {u"media-color", u"media-type", u"media-order-count", u"media-hole-count", u"media-weight-metric",
          u"media-pre-printed", u"media-recycled", u"media-tooth", u"zdrv-media-sides-coated", u"zdrv-media-coating",
          u"media-front-coating", u"media-back-coating"})
        add(Any({u"media-col", keyword}), sync);
    // These two run at the DELAYED priority instead of the sync priority used for the other
    // settings in this method.
    add(P({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"}), OBSERVER_PRIORITY_DELAYED);
    add(P({u"media-col", u"input-tray"}), OBSERVER_PRIORITY_DELAYED);
    observers.RegisterObserver(*this, current, P({u"zdrv-device-optional-inserter"}), sync);
    add(P({u"media-col", u"zdrv-media-size-units"}), sync);
    // Events are not tied to a settings instance, so they are registered by event id alone. They
    // cover the steps of editing a custom size as well as the imports of settings and papers.
    for (EventEnum event :
         {EVENT_DRIVER_UI_CUSTOM_SIZE_ADD_INIT, EVENT_DRIVER_UI_CUSTOM_SIZE_EDIT_INIT,
          EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW, EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_MODIFIED,
          EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE, EVENT_PRE_IMPORT_ZPIF, EVENT_POST_IMPORT_ZPIF,
          EVENT_PRINTER_PAPER_IMPORT, EVENT_USER_PAPER_IMPORT, EVENT_POST_IMPORT_SAVED_SETTINGS_PRE_NOTIFICATION})
        observers.RegisterObserver(*this, EventId(event), kEventPriority);
}

void MediaHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) {
    // Mirrors the inserter registration above: same instance, path and priority, and no change id.
    observers.UnregisterObserver(*this, Instance(SETTINGS_CURRENT), P({u"zdrv-device-optional-inserter"}),
                                 OBSERVER_PRIORITY_FEATURE_SYNC);
}

// Integration.

void MediaHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& interfaces) {
    // Both pointers are kept for later: Capabilities() reads one, and UpdateCurrentSettings passes
    // both on to the host. Neither is owned, so they must stay valid after this call returns.
    m_pSourceData = &interfaces;
    m_pCapabilities = &interfaces.GetCapabilitiesIntegrator();
    ICapabilitiesIntegrator& caps = *m_pCapabilities;

    // The booklet trim width derived from the output size.
    caps.GetOrCreateFeature(CZString(u"zdrv-priv-size-adjusted-default-booklet-trim-width"),
                            static_cast<tagFeatureEnum>(2275), AttributeValue::AVTE_DIMENSION,
                            DDSE_DRIVER_DEFAULTS_IGNORES, CpssSyntax(static_cast<CpssSyntax::CpssSyntaxEnum>(433)),
                            RE_MAY_BE_REQUIRED, ME_ALWAYS_MUTABLE, CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE,
                            LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES,
                            SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES,
                            SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT,
                            DNE_NO_DEFAULT_NAME, FeatureIdList(), DM_MODE_DOCUMENT, nullptr);

    // The run-time custom sizes and "Mixed_Sizes" are size options.
    PageSizeDictionary* dictionary = HostDictionary();
    // Used twice: for the supported sizes just below and for the supplemental default near the
    // end.
    const FeatureIdWithContext sizeOption = P({u"media-col", u"zdrv-media-size-option"});
    const ValueId mixed = V(u"zdrv-media-size-option", u"Mixed_Sizes");
    std::vector<ValueId> sizes;
    if (dictionary)
        for (const PageSizeDictionaryEntry* entry : dictionary->GetPageSizeEntryRefs(PST_CUSTOM))
            sizes.push_back(entry->GetValueId());
    // Added with or without a dictionary, so the list passed on has at least this one entry.
    sizes.push_back(mixed);
    caps.SetSupportedValues(sizeOption, sizes, true);
    // The label comes from a text resource, so the user does not see the raw keyword.
    caps.ChangeAssociatedDisplayString(mixed, TextResourceLoader::LoadStringW(31585));

    const FeatureIdWithContext job;
    const FeatureIdWithContext application = P({u"zdrv-application-col"});
    const FeatureIdWithContext applicationMedia = P({u"zdrv-application-col", u"media-col"});
    caps.AddSupportedFeatures(job,
                              Features({u"zdrv-media-size-custom-width", u"zdrv-media-size-custom-length",
                                        u"zdrv-media-size-custom-units", u"zdrv-media-size-custom-name",
                                        u"zdrv-application-col", u"zdrv-last-ui-app-media-size-option",
                                        u"zdrv-honor-output-size", u"media-col", u"zdrv-anchor-point"}),
                              true);
    caps.AddSupportedFeatures(P({u"media-col"}), Features({u"zdrv-media-size-units"}), true);
    caps.AddSupportedFeatures(applicationMedia,
                              Features({u"media-size", u"zdrv-media-size-option", u"zdrv-media-size-units"}), false);
    caps.AddSupportedFeatures(Under(applicationMedia, {u"media-size"}), Features({u"x-dimension", u"y-dimension"}),
                              false);
    caps.AddSupportedFeatures(
        application, Features({u"zdrv-media-size-ms-id", u"zdrv-media-size-ms-form-name", u"media-col"}), true);
    caps.SetUserDefinableFeatures(applicationMedia, Features({u"zdrv-media-size-option"}), false);
    // The size option and its units are made required in the application collection and, just
    // below, in the effective one, so that the two stay alike.
    caps.SetRequiredFeatures(applicationMedia, Features({u"zdrv-media-size-option", u"zdrv-media-size-units"}),
                             false);
    caps.SetRequiredFeatures(P({u"zdrv-effective-col", u"media-col"}),
                             Features({u"zdrv-media-size-option", u"zdrv-media-size-units"}), true);
    // The anchor point is supported at job level (above), so it is required
    // there too.
    caps.AddRequiredFeature(job, F(u"zdrv-anchor-point"), true);
    // This list belongs to "zdrv-media-size-units". The custom-size units use the same two
    // keywords but need ids of their own feature, hence the second list below.
    const std::vector<ValueId> units = Values(u"zdrv-media-size-units", {u"drv-units-inches", u"drv-units-millimeters"});
    caps.SetSupportedValues(P({u"zdrv-media-size-custom-units"}),
                            Values(u"zdrv-media-size-custom-units", {u"drv-units-inches", u"drv-units-millimeters"}),
                            true);
    caps.SetSupportedValues(P({u"media-col", u"zdrv-media-size-units"}), units, true);
    // Nine positions: four corners, four edges and the center. The center is the default set
    // further down.
    caps.SetSupportedValues(
        P({u"zdrv-anchor-point"}),
        Values(u"zdrv-anchor-point", {u"drv-anchor-point-top-left", u"drv-anchor-point-bottom-left",
                                      u"drv-anchor-point-top-right", u"drv-anchor-point-bottom-right",
                                      u"drv-anchor-point-center", u"drv-anchor-point-top", u"drv-anchor-point-left",
                                      u"drv-anchor-point-right", u"drv-anchor-point-bottom"}),
        true);
    caps.SetSupportedValues(P({u"zdrv-honor-output-size"}),
                            Values(u"zdrv-honor-output-size",
                                   {u"honor-last-output-size-true", u"honor-last-output-size-false"}),
                            true);
    caps.SetIntRange(P({u"zdrv-media-size-custom-name"}), 1, 31);

    // Default sizes.
    if (dictionary) {
        // Everything in this block depends on the dictionary, including the defaults for honoring
        // the output size and for the anchor point, which do not read from it.
        const ValueId size = DefaultSizeValue();
        // Option, width, length, form id and form name are taken from this one entry, so the
        // defaults cannot describe two different sizes.
        const PageSizeDictionaryEntry& entry = dictionary->GetPageSizeEntryRef(size);
        ListOfFeaturesRef defaults = interfaces.GetDefaultSettings();
        defaults.GetOptionFeature(P({u"zdrv-honor-output-size"}))
            .SetValue(V(u"zdrv-honor-output-size", u"honor-last-output-size-false"));
        defaults.GetOptionFeature(P({u"zdrv-anchor-point"}))
            .SetValue(V(u"zdrv-anchor-point", u"drv-anchor-point-center"));
        // The effective and the application collection start with the same size, so there is no
        // difference between them to resolve before the user or an application changes one.
        for (const char16_t* collection : {u"zdrv-effective-col", u"zdrv-application-col"}) {
            const FeatureIdWithContext media = P({collection, u"media-col"});
            defaults.GetOptionFeature(Under(media, {u"zdrv-media-size-option"})).SetValue(size);
            defaults.GetDimensionFeature(Under(media, {u"media-size", u"x-dimension"})).SetValue(entry.GetWidth());
            defaults.GetDimensionFeature(Under(media, {u"media-size", u"y-dimension"})).SetValue(entry.GetLength());
        }
        // Only the application collection gets a default form id and form name, although changes
        // to both are watched in the effective collection too.
        defaults.GetIntegerFeature(P({u"zdrv-application-col", u"zdrv-media-size-ms-id"})).SetValue(entry.GetMsId());
        defaults.GetStringFeature(P({u"zdrv-application-col", u"zdrv-media-size-ms-form-name"}))
            .SetValue(entry.GetMsFormName());
        // The size of the job's own "media-col" goes into the supplemental defaults, apart from
        // the regular defaults written above.
        ListOfFeaturesRef supplemental = interfaces.GetSupplementalDefaultSettings();
        supplemental.GetOptionFeature(sizeOption).SetValue(size);
        supplemental.GetDimensionFeature(P({u"media-col", u"media-size", u"x-dimension"})).SetValue(entry.GetWidth());
        supplemental.GetDimensionFeature(P({u"media-col", u"media-size", u"y-dimension"})).SetValue(entry.GetLength());
    }

    // Runs without a dictionary too, since the rows refer to features and not to particular sizes.
    AddConstraintRows(interfaces.GetConstraintsIntegrator());
}

// Current settings.

void MediaHandler::UpdateCurrentSettings(FeatureServices& services) {
    m_pCurrent = &services;
    // The second attachment completes the one made in the constructor. The capabilities and source
    // data are those stored by IntegrateSourceData and are passed on as null if it has not run.
    if (m_pHost) m_pHost->AttachDataModel(m_pCurrent, m_pCapabilities, m_pSourceData, &m_services);
    std::vector<FeatureIdWithContext> contexts;
    // The contexts are needed only to find one "media-type" feature whose capabilities can be
    // asked. If there are none, the flags keep their values and every registration stays.
    services.GetAllContextsForFeature(F(u"media-type"), contexts);
    if (!contexts.empty()) {
        // The first context stands for all of them: its supported media types decide the flags for
        // the whole handler.
        const std::unique_ptr<const OptionCapability> types =
            services.GetOptionFeature(Under(contexts.front(), {u"media-type"})).GetOptionCapabilities();
        // True as soon as one keyword is supported. A keyword unknown as a value id is skipped
        // before V is called. With no capabilities the answer is false, and the four properties
        // tested below are dropped.
        auto anySupported = [&types](Keywords keywords) {
            if (!types) return false;
            for (const char16_t* keyword : keywords)
                if (ValueId::DoesValueIdExist(F(u"media-type"), CZString(keyword)) &&
                    types->ValueIsSupported(V(u"media-type", keyword)))
                    return true;
            return false;
        };
        const SettingsInstanceId current = Instance(SETTINGS_CURRENT);
        // Stops listening to a property that no supported media type determines. Path, change id
        // and priority must match the registration in RegisterForCurrentSettingsChanges.
        auto drop = [&](const char16_t* keyword) {
            services.UnregisterObserver(*this, current, Any({u"media-col", keyword}),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
        };
        // The types whose name implies a weight. A printer that offers "cardstock" but no glossy
        // type sets the weight flag here and leaves the coating flag alone; one that offers
        // "cardstock-glossy" sets both.
        if (anySupported({u"cardstock-lightweight", u"stationery-heavyweight", u"cardstock-lightweight-reloaded",
                          u"cardstock", u"cardstock-reloaded", u"cardstock-heavyweight",
                          u"cardstock-heavyweight-reloaded", u"labels-heavyweight", u"labels-extra-heavyweight",
                          u"cardstock-glossy", u"cardstock-glossy-reloaded", u"cardstock-heavyweight-glossy",
                          u"cardstock-heavyweight-glossy-reloaded"}))
            m_bWeightFollowsType = true;
        else
            drop(u"media-weight-metric");
        // A single type decides here: without pre-punched stock the hole count is no longer
        // watched.
        if (anySupported({u"stationery-pre-punched"}))
            m_bHoleCountFollowsType = true;
        else
            drop(u"media-hole-count");
        // Pre-printed and recycled follow the type without a test, so their registrations are
        // never dropped here.
        m_bPrePrintedFollowsType = true;
        m_bRecycledFollowsType = true;
        if (anySupported({u"stationery-rough-surface"}))
            m_bToothFollowsType = true;
        else
            drop(u"media-tooth");
        // Only glossy types count for the coating, lightweight ones included.
        if (anySupported({u"cardstock-lightweight-glossy", u"cardstock-lightweight-glossy-reloaded",
                          u"cardstock-glossy", u"cardstock-glossy-reloaded", u"cardstock-heavyweight-glossy",
                          u"cardstock-heavyweight-glossy-reloaded"}))
            m_bCoatingFollowsType = true;
        else
            drop(u"media-front-coating");
    }
    // Done whether or not a media type was found. The notification is added through the data-model
    // services given to the constructor, not through the services passed to this call.
    FeatureChangeObserverSubject::SettingPtr honor(new FeatureIdWithContext(P({u"zdrv-honor-output-size"})));
    m_services.GetFeatureChangeObserverManagerRef().AddNotification(Instance(SETTINGS_CURRENT), honor,
                                                                    FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
}

// Forwarding to the host.

PageSizeDictionary* MediaHandler::GetPageSizeDictionary() const { return RequireHost().GetPageSizeDictionary(); }
// From here on the methods only pass the call to the host. Those that go through RequireHost throw
// ExceptionApplicationFailure when there is none; the ones that test m_pHost return a neutral
// answer or do nothing.
bool MediaHandler::AnyExist(const Dimension& width, const Dimension& length) const {
    return RequireHost().AnyExist(width, length);
}
bool MediaHandler::Exists(const ValueId& size) const { return RequireHost().Exists(size); }
std::vector<PageSize> MediaHandler::GetPageSizes(const CZString& formName) const {
    return RequireHost().GetPageSizes(formName);
}
std::vector<PageSize> MediaHandler::GetPageSizes(int msId) const { return RequireHost().GetPageSizes(msId); }
std::vector<PageSize> MediaHandler::GetPageSizes(PageSizeTypeEnum type) const {
    return RequireHost().GetPageSizes(type);
}
std::vector<PageSize> MediaHandler::GetPageSizes(const Dimension& width, const Dimension& length, bool allowTurned,
                                                 bool exactOnly) const {
    return RequireHost().GetPageSizes(width, length, allowTurned, exactOnly);
}
PageSize MediaHandler::GetPageSize(const ValueId& size) const { return RequireHost().GetPageSize(size); }
PageSize MediaHandler::GetBestMatchPageSize(const Dimension& width, const Dimension& length, ValueId mediaType,
                                            bool allowTurned, std::vector<PageSize>* candidates) const {
    return RequireHost().GetBestMatchPageSize(width, length, mediaType, allowTurned, candidates);
}
unsigned MediaHandler::GetMsTrayId(const ValueId& tray) const { return RequireHost().GetMsTrayId(tray); }
ValueId MediaHandler::GetTrayValueId(unsigned msTrayId) const { return RequireHost().GetTrayValueId(msTrayId); }
// Without a host the answer is VALUE_ANY, so callers cannot tell that case from a host that itself
// answers VALUE_ANY.
tagValueEnum MediaHandler::GetTrayMediaType(const ValueId& tray) const {
    return m_pHost ? m_pHost->GetTrayMediaType(tray) : VALUE_ANY;
}
tagValueEnum MediaHandler::GetTrayEnum(unsigned msTrayId) const {
    return m_pHost ? m_pHost->GetTrayEnum(msTrayId) : VALUE_ANY;
}
CZString MediaHandler::GetTrayName(unsigned msTrayId) const { return RequireHost().GetTrayName(msTrayId); }
CZString MediaHandler::GetTrayName(const ValueId& tray) const { return RequireHost().GetTrayName(tray); }
void MediaHandler::GetDefaultMargins(Dimension& left, Dimension& top, Dimension& right, Dimension& bottom) const {
    RequireHost().GetDefaultMargins(left, top, right, bottom);
}
// Without a host no tray is a media type and mapping is off, so code that asks these questions
// first can run with no host.
bool MediaHandler::IsTrayMediaType(const ValueId& tray) const { return m_pHost && m_pHost->IsTrayMediaType(tray); }
bool MediaHandler::IsTrayMappingEnabled() const { return m_pHost && m_pHost->IsTrayMappingEnabled(); }
void MediaHandler::GetMappedTrays(std::vector<unsigned>& msTrayIds) const {
    // Without a host the vector is left as the caller passed it, not emptied.
    if (m_pHost) m_pHost->GetMappedTrays(msTrayIds);
}
// formName is passed by non-const reference, so the host may change the caller's string. Adding a
// form needs the host and throws without one.
PageSize MediaHandler::AddNewMsForm(const Dimension& width, const Dimension& length, const ValueId& size,
                                    bool metric, int msId, CZString& formName) {
    return RequireHost().AddNewMsForm(width, length, size, metric, msId, formName);
}
void MediaHandler::SetMsTrayId(const ValueId& tray, unsigned msTrayId, CZString trayName) {
    RequireHost().SetMsTrayId(tray, msTrayId, trayName);
}
void MediaHandler::SetDefaultMargins(const Dimension& left, const Dimension& top, const Dimension& right,
                                     const Dimension& bottom) {
    RequireHost().SetDefaultMargins(left, top, right, bottom);
}
// Unlike IsTrayMappingEnabled, this throws without a host instead of answering false.
bool MediaHandler::IsTraySupported(unsigned msTrayId) const { return RequireHost().IsTraySupported(msTrayId); }
bool MediaHandler::IsTraySupported(const ValueId& tray) const { return RequireHost().IsTraySupported(tray); }
void MediaHandler::ClearCaches() {
    // With no host there is nothing to clear, so this and the clearing methods below may be called
    // at any time.
    if (m_pHost) m_pHost->ClearCaches();
}
void MediaHandler::ClearPageSizeData() {
    if (m_pHost) m_pHost->ClearPageSizeData();
}
void MediaHandler::ClearResolutionMapping() {
    if (m_pHost) m_pHost->ClearResolutionMapping();
}
void MediaHandler::ClearTrayMappings() {
    if (m_pHost) m_pHost->ClearTrayMappings(0);
}
// Without a host a fixed text is returned, so the result is not empty in that case; the debug text
// below does the same.
CZString MediaHandler::GetMappingDriverEmulation() const {
    return m_pHost ? m_pHost->GetMappingDriverEmulation() : CZString(u"No Driver Emulation");
}
CZString MediaHandler::GetMappingEntriesDebug(unsigned entry) const {
    return m_pHost ? m_pHost->GetMappingEntriesDebug(entry) : CZString(u"No mapping debug entries");
}
