/*
 * Keeps a UI tray setting, which folds input tray and manual feed into one value, in step with the
 * input tray and tray feed settings of the same context (job, cover or separator).
 * initializeContext mirrors the input tray into the UI tray and registers the observers;
 * ProcessNotification then routes each kind of change to a handler that writes the matching
 * settings. Member flags make a handler ignore the echo of such a write, so the settings do not
 * chase one another. Contexts and integrators may arrive in either order, so defaults wait in a
 * queue. An event starts the check that warns when two uses share a tray.
 */
#include "uicomponent/paper/UITrayHandler.h"

#include <algorithm>
#include <memory>
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "environment/ProductData.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {

constexpr int kThTrayNameTwo = 7121;
constexpr int kThTrayNameThree = 7122;
constexpr int kThConnectedWithData = 8202;
// The manual values are treated as an unbroken run of nine, one for each numbered tray. Range
// tests and offsets below depend on that: tray 4 fed by hand is this value plus 3.
constexpr int kThUITray1Manual = ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_1ManualFeed;
constexpr int kThUITray9Manual = 20167;
constexpr int kThUITray1Bypass = 20169;

constexpr int kThCheckTrayInUse = 21116;
constexpr unsigned kThEventPriority = 26022;
constexpr int kThTrayInUseDialog = 236;

// The casts let ids travel as int, so numbers with and without a named enumerator go through the
// same helpers.
FeatureId ThFeature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
ValueId ThValue(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

// Features are pushed outermost first: a cover path with media-col and input-tray gives the input
// tray inside that cover's media collection. The context is copied, so the caller's path stays as
// it was.
FeatureIdWithContext ThIn(const FeatureIdWithContext& context, std::initializer_list<int> features) {
    FeatureIdWithContext path(context);
    for (int feature : features) path.PushFeature(ThFeature(feature));
    return path;
}

FeatureIdWithContext ThRoot(int feature) { return ThIn(FeatureIdWithContext(), {feature}); }

// The context a list of features stands for: the job's list is the root.
FeatureIdWithContext ThContextOfList(const ListOfFeaturesRef& features) {
    // The job's list carries a feature id of its own, while the job's settings are addressed
    // without a prefix. Returning the empty path makes ThIn build root paths for the job, and the
    // empty path is what later tests recognise as the job.
    const FeatureIdWithContext& path = features.GetFeatureIdWithContextRef();
    if (path.GetFeatureId().GetFeatureEnum() == FeatureIds::kZdrvJob) return FeatureIdWithContext();
    return path;
}

// A path without a parent yields the empty path, so callers can climb without testing for null.
FeatureIdWithContext ThParentOf(const FeatureIdWithContext& path) {
    std::unique_ptr<FeatureIdWithContext> parent = path.GetContext();
    return parent ? *parent : FeatureIdWithContext();
}

bool ThIsEmptyPath(const FeatureIdWithContext& path) { return path == FeatureIdWithContext(); }

// The settings context of a changed tray feature: its parent, above
// "media-col".
FeatureIdWithContext ThContextOfSetting(const FeatureIdWithContext& setting) {
    // Works for settings inside and outside the media collection: cover/media-col/input-tray
    // climbs twice to the cover, cover/UI tray climbs once. For the job, media-col/input-tray ends
    // at the empty path.
    FeatureIdWithContext context = ThParentOf(setting);
    if (!ThIsEmptyPath(context) && context.GetFeatureId().GetFeatureEnum() == FeatureIds::kMediaCol)
        context = ThParentOf(context);
    return context;
}

bool ThIsSeparatorContext(const FeatureIdWithContext& context) {
    return context == ThRoot(FeatureIds::kZdrvSeparatorCol);
}

// Gives the text id of a UI tray's name, or 0 for a value without one. A numbered tray and its
// manual variant share a name: tray 3 and tray 3 manual both give 10349 + 2 = 10351. The bypass
// values have no such run and are looked up singly, one of them by product.
int ThTrayNameText(int uiTray, const CZString& product) {
    if (uiTray >= ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_1 && uiTray < kThUITray1Manual)
        return 10349 + (uiTray - ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_1);
    if (uiTray >= kThUITray1Manual && uiTray <= kThUITray9Manual) return 10349 + (uiTray - kThUITray1Manual);
    switch (uiTray) {
        case ValueIds::kZdrvPrivUiTray_ZdrvPrivUiBypass: return product.Compare(u"PRZK") == 0 ? 388 : 387;
        case kThUITray1Bypass: return 10523;
        case ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_4Bypass: return 10524;
        case ValueIds::kZdrvPrivUiTray_ZdrvPrivUiBypassTray_5: return 388;
        default: return 0;
    }
}
}  // namespace

UITrayHandler::UITrayHandler(ProductData& productData)
    : m_productData(productData), m_controllerFamily(productData.GetControllerFamily()) {}

UITrayHandler::~UITrayHandler() = default;

// Reads through m_services without a test, so it may run only after initializeContext has stored
// the services; entry points that can come earlier test the pointer first.
int UITrayHandler::option(const FeatureIdWithContext& path) const {
    return static_cast<int>(m_services->GetOptionFeature(path).GetValue().GetValueEnum());
}

void UITrayHandler::setOption(const FeatureIdWithContext& path, int value) {
    m_services->GetOptionFeature(path).SetValue(ThValue(value), true, false);
}

bool UITrayHandler::supported(const FeatureIdWithContext& path) const {
    return m_services->IsFeatureSupported(path, true);
}

// The upper bound is included, since the constant is the ninth manual value itself, not one past
// it.
bool UITrayHandler::isManualFeedUITrayValue(int uiTray) { return uiTray >= kThUITray1Manual && uiTray <= kThUITray9Manual; }

// Maps an input tray and its feed to one UI tray value by offset: tray 3 gives the first UI tray
// plus 2, or the first manual value plus 2 when fed by hand. Any_Unspecified means there is no
// counterpart; that covers automatic, media types and a manually fed bypass, so callers must test
// for it before offering the value.
int UITrayHandler::getUITrayValue(int tray, bool manualFeed) const {
    const bool numbered = tray >= ValueIds::kMedia_Tray_1 && tray <= ValueIds::kMedia_Tray_9;
    if (manualFeed) return numbered ? kThUITray1Manual + (tray - ValueIds::kMedia_Tray_1) : ValueIds::kAny_Unspecified;
    if (numbered) return ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_1 + (tray - ValueIds::kMedia_Tray_1);
    if (tray != ValueIds::kMedia_BypassTray) return ValueIds::kAny_Unspecified;
    // Which bypass value applies depends on the controller family and, for two families, on the
    // product. Products not listed there fall through to the general bypass at the end.
    if (m_controllerFamily == ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic)
        return ValueIds::kZdrvPrivUiTray_ZdrvPrivUiBypassTray_5;
    if (m_controllerFamily == ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris ||
        m_controllerFamily == ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel) {
        const CZString product = m_productData.GetPrinterProductUniqueId();
        if (m_controllerFamily == ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris) {
            if (product.Compare(u"VBUZ") == 0 || product.Compare(u"BUFV") == 0) return kThUITray1Bypass;
            if (product.Compare(u"DQ83") == 0) return ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_4Bypass;
        } else if (product.Compare(u"DRUE") == 0) {
            return kThUITray1Bypass;
        }
    }
    return ValueIds::kZdrvPrivUiTray_ZdrvPrivUiBypass;
}

void UITrayHandler::setSourceDataIntegratorInterfaces(SourceDataIntegratorInterfaces& integrators) {
    m_integrators = &integrators;
    // m_integrators must be stored first, because both this call and prepareDefaults work through
    // it. Only the root list is filled here; the cover and separator lists follow with the next
    // full update.
    updateUITrayOptions(true);
    // Contexts initialized before the integrators were known get their defaults now. The queue is
    // emptied before the loop, so no context is prepared twice from it.
    const std::vector<FeatureIdWithContext> waiting = std::move(m_waitingForIntegrators);
    m_waitingForIntegrators.clear();
    for (const FeatureIdWithContext& context : waiting) prepareDefaults(context);
}

// Rebuilds the list of selectable UI trays: first the stack-fed entries, from the device if it
// reports trays and otherwise from the input tray capabilities, then the manual entries from the
// default settings. Does nothing until the integrators are set.
void UITrayHandler::updateUITrayOptions(bool topLevelOnly) {
    if (!m_integrators) return;
    ICapabilitiesIntegrator& capabilities = m_integrators->GetCapabilitiesIntegrator();
    std::vector<ValueId> values;
    // Trays without a UI counterpart are dropped here, so neither source has to filter its names
    // first.
    const auto add = [&](int tray, bool manual) {
        const int uiTray = getUITrayValue(tray, manual);
        if (uiTray != ValueIds::kAny_Unspecified) values.push_back(ThValue(uiTray));
    };
    // Stays false when the device is not connected with data or reports an empty tray list; the
    // capabilities then supply the trays, so the choice does not shrink to the manual entries
    // alone.
    bool fromDevice = false;
    if (m_services && option(ThRoot(FeatureIds::kZdrvDeviceConnection)) == kThConnectedWithData) {
        ListOfValuesRef trays = m_services->GetListOfValues(ThRoot(FeatureIds::kInputTraysCol));
        const unsigned count = trays.GetNumItems();
        for (unsigned item = 0; item < count; ++item) {
            const int name = static_cast<int>(trays.GetListOfFeatures(item)
                                                  .GetOptionFeature(ThFeature(FeatureIds::kTrayName))
                                                  .GetValue()
                                                  .GetValueEnum());
            if (name != ValueIds::kAny_Unspecified) add(name, false);
        }
        fromDevice = count > 0;
    }
    if (!fromDevice) {
        std::vector<ValueId> offered;
        capabilities.GetSupportedValues(ThIn(FeatureIdWithContext(), {FeatureIds::kMediaCol, FeatureIds::kInputTray}),
                                        offered);
        for (const ValueId& tray : offered) add(static_cast<int>(tray.GetValueEnum()), false);
    }
    // Manual entries come from the default tray list even when the device supplied the others.
    // Three names qualify whatever their feed; any other tray needs a manual or manual-check feed.
    // The add call still discards names outside the numbered trays.
    ListOfValuesRef defaults =
        m_integrators->GetDefaultSettings().GetListOfValues(ThFeature(FeatureIds::kInputTraysCol));
    const unsigned defaultCount = defaults.GetNumItems();
    for (unsigned item = 0; item < defaultCount; ++item) {
        ListOfFeaturesRef tray = defaults.GetListOfFeatures(item);
        const int name =
            static_cast<int>(tray.GetOptionFeature(ThFeature(FeatureIds::kTrayName)).GetValue().GetValueEnum());
        const int feed = static_cast<int>(
            tray.GetOptionFeature(ThFeature(FeatureIds::kTrayFeedAllowable)).GetValue().GetValueEnum());
        if (name == kThTrayNameTwo || name == kThTrayNameThree || name == ValueIds::kMedia_Manual ||
            feed == ValueIds::kTrayFeed_Manual || feed == ValueIds::kTrayFeed_ManualCheck)
            add(name, true);
    }
    capabilities.SetSupportedValues(ThRoot(FeatureIds::kZdrvPrivUiTray), values, false);
    // The covers and the separator get the same list as the job. The services are needed to ask
    // whether each of them has a UI tray at all.
    if (topLevelOnly || !m_services) return;
    for (int context : {FeatureIds::kCoverFront, FeatureIds::kCoverBack, FeatureIds::kZdrvSeparatorCol}) {
        const FeatureIdWithContext uiTray = ThIn(ThRoot(context), {FeatureIds::kZdrvPrivUiTray});
        if (supported(uiTray)) capabilities.SetSupportedValues(uiTray, values, false);
    }
}

// Takes over one context, the job or a nested collection. The order matters: the services are
// stored before anything is queried, the UI tray is brought in line before this context's
// observers are registered, and the default tray is determined before prepareDefaults uses it.
void UITrayHandler::initializeContext(ListOfFeaturesRef features, FeatureServices* featureServices) {
    m_services = featureServices;
    const FeatureIdWithContext context = ThContextOfList(features);
    const bool job = ThIsEmptyPath(context);
    // A context without an input tray has nothing to mirror, so it gets no observers and is not
    // entered in m_contexts.
    if (!supported(ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kInputTray}))) return;
    // followInputTrays walks this list, so a context initialized again must not be entered twice.
    if (std::find(m_contexts.begin(), m_contexts.end(), context) == m_contexts.end()) m_contexts.push_back(context);

    // The first-generation rules on input trays hold for the UI trays too.
    for (const FeatureIdWithContext& block : {ThRoot(FEATURE_ANY), ThRoot(FeatureIds::kZdrvSeparatorCol)}) {
        const FeatureIdWithContext inputTray = ThIn(block, {FeatureIds::kMediaCol, FeatureIds::kInputTray});
        const FeatureIdWithContext uiTray = ThIn(block, {FeatureIds::kZdrvPrivUiTray});
        const bool separator = block == ThRoot(FeatureIds::kZdrvSeparatorCol);
        // Outside the separator, automatic is the input tray value that matches an unspecified UI
        // tray; the separator pairs unspecified with unspecified. followTray and
        // processUITrayChange treat the separator and the job differently in the same spirit.
        m_services->AddOptionConstrAlias(inputTray,
                                         ThValue(separator ? ValueIds::kAny_Unspecified : ValueIds::kMedia_Automatic),
                                         uiTray, ThValue(ValueIds::kAny_Unspecified));
        for (int n = 0; n < 9; ++n)
            m_services->AddOptionConstrAlias(inputTray, ThValue(ValueIds::kMedia_Tray_1 + n), uiTray,
                                             ThValue(ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_1 + n));
        // Tray n has two UI values, stack-fed and manual, so both are tied to the same input tray.
        // A rule that excludes tray 2 then reaches tray 2 manual as well.
        for (int n = 0; n < 9; ++n)
            m_services->AddOptionConstrAlias(inputTray, ThValue(ValueIds::kMedia_Tray_1 + n), uiTray,
                                             ThValue(kThUITray1Manual + n));
        // Which bypass value is in use depends on the model, so the whole run of them is tied to
        // the one bypass tray.
        for (int uiBypass = ValueIds::kZdrvPrivUiTray_ZdrvPrivUiBypass;
             uiBypass <= ValueIds::kZdrvPrivUiTray_ZdrvPrivUiBypassTray_5; ++uiBypass)
            m_services->AddOptionConstrAlias(inputTray, ThValue(ValueIds::kMedia_BypassTray), uiTray,
                                             ThValue(uiBypass));
    }

    syncUITrayFromInputTray(context);

    // The input tray is observed in any settings instance because ProcessNotification also needs
    // its capability changes to rebuild the tray list. For the paths registered next, current
    // settings are enough.
    m_services->RegisterObserver(*this, SettingsInstanceId(SETTINGS_ANY),
                                 ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kInputTray}),
                                 OBSERVER_PRIORITY_FEATURE_SYNC);
    for (const FeatureIdWithContext& path :
         {ThIn(context, {FeatureIds::kZdrvPrivUiTray}), ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kTrayFeed}),
          ThIn(context, {FeatureIds::kInputTraysCol})})
        m_services->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), path, OBSERVER_PRIORITY_FEATURE_SYNC);

    // The separator and cover options belong to the whole job, so they are registered once with
    // the job's context and not again for each nested one. If the first separator feature is
    // missing, m_separatorFeature is switched so that separatorOn reads the one that exists.
    if (job) {
        if (supported(ThIn(ThRoot(FeatureIds::kZdrvSeparatorCol), {FeatureIds::kZdrvVantraSeparator})))
            m_services->RegisterObserver(
                *this, SettingsInstanceId(SETTINGS_CURRENT),
                ThIn(ThRoot(FeatureIds::kZdrvSeparatorCol), {FeatureIds::kZdrvVantraSeparator}),
                OBSERVER_PRIORITY_FEATURE_SYNC);
        else if (supported(ThIn(ThRoot(FeatureIds::kZdrvSeparatorCol), {FeatureIds::kZdrvTransparencySeparator})))
            m_separatorFeature = FeatureIds::kZdrvTransparencySeparator;
        if (supported(ThIn(ThRoot(FeatureIds::kCoverFront), {FeatureIds::kMediaCol, FeatureIds::kInputTray})))
            m_services->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT),
                                         ThRoot(FeatureIds::kZdrvCoverOptions), OBSERVER_PRIORITY_FEATURE_SYNC);
    }

    // The default becomes tray 1 only if the input tray capabilities offer it; otherwise it stays
    // unspecified and the next initialized context tries again.
    if (m_defaultUITray == ValueIds::kAny_Unspecified) {
        std::unique_ptr<const OptionCapability> offered =
            m_services->GetOptionFeature(ThIn(FeatureIdWithContext(), {FeatureIds::kMediaCol, FeatureIds::kInputTray}))
                .GetOptionCapabilities();
        if (offered) {
            for (int i = 0; i < offered->GetNumberOfValues(); ++i)
                if (static_cast<int>(offered->GetOptionWithState(i).GetValueId().GetValueEnum()) ==
                    ValueIds::kMedia_Tray_1)
                    m_defaultUITray = ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_1;
        }
    }

    // The job gets no prepared default. For nested contexts the work needs the integrators, so
    // without them the context waits for setSourceDataIntegratorInterfaces.
    if (!job) {
        if (m_integrators)
            prepareDefaults(context);
        else
            m_waitingForIntegrators.push_back(context);
    }

    // The event is not tied to a context, so one registration serves all of them; a second would
    // run the tray check, and its dialog, again for the same event.
    if (!m_eventRegistered) {
        m_services->RegisterObserver(*this, EventId(static_cast<EventEnum>(kThCheckTrayInUse)), kThEventPriority);
        m_eventRegistered = true;
    }
}

// Marks the context's UI tray as required and puts m_defaultUITray into the supplemental defaults.
// Needs m_integrators to be set, which both callers ensure.
void UITrayHandler::prepareDefaults(const FeatureIdWithContext& context) {
    m_integrators->GetCapabilitiesIntegrator().AddRequiredFeature(context, ThFeature(FeatureIds::kZdrvPrivUiTray),
                                                                  true);
    ListOfFeaturesRef supplemental = m_integrators->GetSupplementalDefaultSettings();
    const FeatureIdWithContext uiTray = ThIn(context, {FeatureIds::kZdrvPrivUiTray});
    // The defaults may keep this feature at another path; a null result means the path itself is
    // used.
    std::unique_ptr<FeatureIdWithContext> place = supplemental.GetAppropriateFeatureForDefaults(uiTray);
    supplemental.GetOptionFeature(place ? *place : uiTray).SetValue(ThValue(m_defaultUITray), true, false);
}

// Derives the UI tray from the input tray and carries over whether the value was specified. With
// tray 2 and manual feed the UI tray becomes the first manual value plus 1. Automatic, unspecified
// and media-type trays write no value and only mark the UI tray as not specified.
void UITrayHandler::syncUITrayFromInputTray(const FeatureIdWithContext& context) {
    ValueId trayValue;
    bool specified = m_services->GetOptionFeature(ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kInputTray}))
                         .GetValue(trayValue, FeatureRef::UFAE_NO_ASSERT);
    const int tray = static_cast<int>(trayValue.GetValueEnum());
    int uiTray = ValueIds::kAny_Unspecified;
    if (tray == ValueIds::kAny_Unspecified || tray == ValueIds::kMedia_Automatic ||
        m_services->GetMediaHandlerRef().IsTrayMediaType(trayValue)) {
        specified = false;
    } else {
        const FeatureIdWithContext feedPath = ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kTrayFeed});
        bool manual = false;
        if (supported(feedPath)) {
            ValueId feed;
            manual = m_services->GetOptionFeature(feedPath).GetValue(feed, FeatureRef::UFAE_NO_ASSERT) &&
                     static_cast<int>(feed.GetValueEnum()) == ValueIds::kTrayFeed_Manual;
        }
        uiTray = getUITrayValue(tray, manual);
    }
    const FeatureIdWithContext uiPath = ThIn(context, {FeatureIds::kZdrvPrivUiTray});
    bool set = false;
    if (uiTray != ValueIds::kAny_Unspecified) {
        setOption(uiPath, uiTray);
        set = true;
    }
    // Needed in two cases: a value was written although the input tray itself was not specified,
    // or nothing was written. In the first, tray 2 as a mere default shows as tray 2 but does not
    // count as specified.
    if (!specified || !set) m_services->GetOptionFeature(uiPath).SetIsSpecified(specified);
}

// Brings the UI trays of all known contexts in line with their input trays again. Unlike
// syncUITrayFromInputTray it passes over contexts whose input tray is not specified, automatic or
// a media type, leaving their UI tray and its specified state alone.
void UITrayHandler::followInputTrays() {
    if (!m_services) return;
    for (const FeatureIdWithContext& context : m_contexts) {
        ValueId trayValue;
        if (!m_services->GetOptionFeature(ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kInputTray}))
                 .GetValue(trayValue, FeatureRef::UFAE_NO_ASSERT))
            continue;
        const int tray = static_cast<int>(trayValue.GetValueEnum());
        if (tray == ValueIds::kAny_Unspecified || tray == ValueIds::kMedia_Automatic ||
            m_services->GetMediaHandlerRef().IsTrayMediaType(trayValue))
            continue;
        const FeatureIdWithContext feedPath = ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kTrayFeed});
        ValueId feed;
        const bool manual = supported(feedPath) &&
                            m_services->GetOptionFeature(feedPath).GetValue(feed, FeatureRef::UFAE_NO_ASSERT) &&
                            static_cast<int>(feed.GetValueEnum()) == ValueIds::kTrayFeed_Manual;
        const int uiTray = getUITrayValue(tray, manual);
        const FeatureIdWithContext uiPath = ThIn(context, {FeatureIds::kZdrvPrivUiTray});
        // Writing only on a difference avoids a needless change notification for contexts already
        // in line.
        if (uiTray != ValueIds::kAny_Unspecified && option(uiPath) != uiTray) setOption(uiPath, uiTray);
    }
}

// Handles two kinds of notification: the tray check event, and bundles of setting changes. Other
// types fail the casts and are ignored.
void UITrayHandler::ProcessNotification(const INotification& notification, unsigned) {
    if (const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == kThCheckTrayInUse)
            checkTrayInUse(event->GetFeatureIdWithContext(), static_cast<HWND>(event->GetParam()));
        return;
    }
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle || !m_services) return;
    bool covers = false;
    bool separator = false;
    std::vector<FeatureIdWithContext> trayChanged;  // contexts whose input tray this bundle changes
    // A first pass gathers the contexts whose input tray changes, because a UI tray change may
    // come before its input tray change in the same bundle. Without it the outcome would depend on
    // the order inside the bundle.
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change || change->GetSettingsInstanceId().GetSettingsEnum() != SETTINGS_CURRENT) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (setting && static_cast<int>(setting->GetFeatureId().GetFeatureEnum()) == FeatureIds::kInputTray)
            trayChanged.push_back(ThContextOfSetting(*setting));
    }
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        // Capability notifications come from the input tray registration; a changed value there
        // alters which trays can be offered, but no current setting is touched.
        if (instance == SETTINGS_CAPABILITIES) {
            if (change->GetFeatureChangeId().GetFeatureChangeEnum() == FEAT_CHANGE_VALUE_CHANGED)
                updateUITrayOptions(false);
            continue;
        }
        if (instance != SETTINGS_CURRENT) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        switch (static_cast<int>(setting->GetFeatureId().GetFeatureEnum())) {
            case FeatureIds::kInputTraysCol: updateUITrayOptions(false); break;
            case FeatureIds::kInputTray: processInputTrayChange(*setting); break;
            case FeatureIds::kZdrvCoverOptions: covers = true; break;
            case FeatureIds::kZdrvVantraSeparator: separator = true; break;
            case FeatureIds::kTrayFeed: processTrayFeedChange(*setting); break;
            case FeatureIds::kZdrvPrivUiTray:
                processUITrayChange(*setting, std::find(trayChanged.begin(), trayChanged.end(),
                                                        ThContextOfSetting(*setting)) != trayChanged.end());
                break;
            default: break;
        }
    }
    // Filling in cover and separator trays waits until the whole bundle is processed, so a tray
    // that the same bundle brings is in place first and is not replaced by the default. The flags
    // also limit each step to one run per bundle.
    if (covers) processCoverOptionsChange();
    if (separator) processSeparatorChange();
}

// Sets the context's UI tray and arms the flag that skips the echo. Returns false if the UI tray
// already matched, which tells processInputTrayChange to leave the feed alone. For the separator
// an unspecified result is not written, yet true is returned, so the feed is still reset.
bool UITrayHandler::followTray(const FeatureIdWithContext& context, int uiTray) {
    const FeatureIdWithContext uiPath = ThIn(context, {FeatureIds::kZdrvPrivUiTray});
    if (option(uiPath) == uiTray) return false;
    if (uiTray != ValueIds::kAny_Unspecified || !ThIsSeparatorContext(context)) {
        setOption(uiPath, uiTray);
        // Its echo would turn a tray without a UI tray into "automatic".
        m_skipNextUITrayChange = true;
    }
    return true;
}

// An input tray changed from elsewhere is taken as stack-fed. With tray 3 manual in the UI, a
// change to tray 1 gives UI tray 1 and feed stack. The feed write needs no skip flag:
// processTrayFeedChange then derives the same UI tray and followTray finds nothing to do.
void UITrayHandler::processInputTrayChange(const FeatureIdWithContext& setting) {
    if (m_skipNextInputTrayChange) {
        m_skipNextInputTrayChange = false;
        return;
    }
    const FeatureIdWithContext context = ThContextOfSetting(setting);
    const int uiTray = getUITrayValue(option(setting), false);
    if (!followTray(context, uiTray)) return;
    const FeatureIdWithContext feed = ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kTrayFeed});
    if (supported(feed)) setOption(feed, ValueIds::kTrayFeed_Stack);
}

// A new feed switches between the two UI values of the same tray: tray 2 set to manual moves the
// UI tray from the first value plus 1 to the first manual value plus 1.
void UITrayHandler::processTrayFeedChange(const FeatureIdWithContext& setting) {
    if (m_skipNextTrayFeedChange) {
        m_skipNextTrayFeedChange = false;
        return;
    }
    const FeatureIdWithContext context = ThContextOfSetting(setting);
    const bool manual = option(setting) == ValueIds::kTrayFeed_Manual;
    followTray(context, getUITrayValue(option(ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kInputTray})), manual));
}

// Splits the chosen UI tray into input tray and feed: tray 2 manual gives input tray 2 and feed
// manual. This is the reverse of what the other two handlers do.
void UITrayHandler::processUITrayChange(const FeatureIdWithContext& setting, bool inputTrayChangedToo) {
    if (m_skipNextUITrayChange) {
        m_skipNextUITrayChange = false;
        return;
    }
    const FeatureIdWithContext context = ThContextOfSetting(setting);
    const int uiTray = option(setting);
    int tray = UIData::MapUITrayValueToTrayValue(uiTray);
    const FeatureIdWithContext inputTray = ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kInputTray});
    // Changed in one bundle with its input tray, which names another tray (a
    // collection read in whole, its UI tray back at its default): the input
    // tray, the job's own, holds, and its change brings the UI tray in line.
    if (inputTrayChangedToo && option(inputTray) != tray) return;
    // For the job, no UI tray means automatic. Elsewhere the input tray becomes unspecified too,
    // unless its capability is required; then input tray and feed keep their values.
    if (tray == ValueIds::kAny_Unspecified) {
        if (ThIsEmptyPath(context)) {
            tray = ValueIds::kMedia_Automatic;
        } else {
            std::unique_ptr<CapabilitiesNode> node = m_services->GetOptionFeature(inputTray).GetCapabilities();
            if (node && node->IsRequired()) return;
        }
    }
    if (option(inputTray) != tray) {
        setOption(inputTray, tray);
        // The flag is raised only together with a real write. Raised without one, it would stay
        // set and swallow the next genuine input tray change. The feed below follows the same
        // rule.
        m_skipNextInputTrayChange = true;
    }
    const FeatureIdWithContext feedPath = ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kTrayFeed});
    if (!supported(feedPath)) return;
    const int feed = uiTray == ValueIds::kAny_Unspecified ? ValueIds::kAny_Unspecified
                     : isManualFeedUITrayValue(uiTray)    ? ValueIds::kTrayFeed_Manual
                                                          : ValueIds::kTrayFeed_Stack;
    if (option(feedPath) != feed) {
        setOption(feedPath, feed);
        m_skipNextTrayFeedChange = true;
    }
}

// Gives a cover or separator that has just been switched on a starting tray. A UI tray already
// chosen is kept, and input tray and UI tray are written as a matching pair.
void UITrayHandler::fillCoverOrSeparator(const FeatureIdWithContext& context) {
    const FeatureIdWithContext uiPath = ThIn(context, {FeatureIds::kZdrvPrivUiTray});
    if (option(uiPath) != ValueIds::kAny_Unspecified) return;
    setOption(uiPath, m_defaultUITray);
    setOption(ThIn(context, {FeatureIds::kMediaCol, FeatureIds::kInputTray}),
              UIData::MapUITrayValueToTrayValue(m_defaultUITray));
}

// Front only fills the front cover, back only the back, and both the same or different fill the
// two. Switching covers off clears no tray, so an earlier choice is still there when they return.
void UITrayHandler::processCoverOptionsChange() {
    const int covers = option(ThRoot(FeatureIds::kZdrvCoverOptions));
    if (covers == ValueIds::kZdrvCoverOptions_CoverFrontOnly || covers == ValueIds::kZdrvCoverOptions_CoverBothSame ||
        covers == ValueIds::kZdrvCoverOptions_CoverBothDifferent)
        fillCoverOrSeparator(ThRoot(FeatureIds::kCoverFront));
    if (covers == ValueIds::kZdrvCoverOptions_CoverBackOnly || covers == ValueIds::kZdrvCoverOptions_CoverBothSame ||
        covers == ValueIds::kZdrvCoverOptions_CoverBothDifferent)
        fillCoverOrSeparator(ThRoot(FeatureIds::kCoverBack));
}

bool UITrayHandler::separatorOn() const {
    return option(ThIn(ThRoot(FeatureIds::kZdrvSeparatorCol), {m_separatorFeature})) != ValueIds::kAny_Unspecified;
}

void UITrayHandler::processSeparatorChange() {
    if (separatorOn()) fillCoverOrSeparator(ThRoot(FeatureIds::kZdrvSeparatorCol));
}

// Warns when the tray of the given use is also set for another use. The feature is expected
// directly below its context, or to be one of the cover or separator options, which are mapped to
// a context here; any other parent ends the check.
void UITrayHandler::checkTrayInUse(const FeatureIdWithContext& feature, HWND window) {
    if (!m_services) return;
    const int number = static_cast<int>(feature.GetFeatureId().GetFeatureEnum());
    FeatureIdWithContext context = ThParentOf(feature);
    if (number == FeatureIds::kZdrvCoverOptions) context = ThRoot(FeatureIds::kCoverFront);
    if (number == FeatureIds::kZdrvVantraSeparator || number == FeatureIds::kZdrvTransparencySeparator)
        context = ThRoot(FeatureIds::kZdrvSeparatorCol);

    const FeatureIdWithContext job;
    const FeatureIdWithContext front = ThRoot(FeatureIds::kCoverFront), back = ThRoot(FeatureIds::kCoverBack),
                               separator = ThRoot(FeatureIds::kZdrvSeparatorCol);
    // The order decides which conflict is named, since the search stops at the first match. Front
    // and back cover are not compared with each other, so sharing a tray between them raises no
    // message.
    std::vector<FeatureIdWithContext> others;
    if (context == job)
        others = {front, back, separator};
    else if (context == front || context == back)
        others = {job, separator};
    else if (context == separator)
        others = {front, back, job};
    else
        return;
    const int uiTray = option(ThIn(context, {FeatureIds::kZdrvPrivUiTray}));
    if (uiTray == ValueIds::kAny_Unspecified) return;
    const FeatureIdWithContext* other = nullptr;
    for (const FeatureIdWithContext& candidate : others) {
        // The separator keeps its tray while switched off, so it counts only when on. The
        // comparison is between UI values: tray 2 and tray 2 manual do not conflict.
        if (candidate == separator && !separatorOn()) continue;
        if (option(ThIn(candidate, {FeatureIds::kZdrvPrivUiTray})) == uiTray) {
            other = &candidate;
            break;
        }
    }
    if (!other) return;

    // Both covers share one name text; the job and the separator have their own.
    const auto nameOf = [&](const FeatureIdWithContext& c) {
        return TextResourceLoader::LoadStringW(c == job ? 11059 : c == separator ? 10281 : 10280);
    };
    const CZString trayName =
        TextResourceLoader::LoadStringW(ThTrayNameText(uiTray, m_productData.GetPrinterProductUniqueId()));
    const CZString otherName = nameOf(*other);
    const CZString thisName = nameOf(context);
    CZString message;
    // The format text takes four strings in this order: tray, other use, tray, this use. A
    // translated text has to keep that order.
    message.Format(TextResourceLoader::LoadStringW(11058).c_str(), trayName.c_str(), otherName.c_str(),
                   trayName.c_str(), thisName.c_str());
    // The message is stored in the settings before the dialog opens, because the dialog is handed
    // the feature list and not the text. Without an event processor the text is stored but nothing
    // is shown.
    m_services->GetStringFeature(ThRoot(FeatureIds::kZdrvPrivUiTempString)).SetValue(message);
    if (m_eventProcessor) m_eventProcessor->displayDialog(kThTrayInUseDialog, m_services->GetFeatures(), window);
}
