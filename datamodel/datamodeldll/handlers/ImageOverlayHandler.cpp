#include "datamodel/datamodeldll/handlers/ImageOverlayHandler.h"

#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

const char16_t* const kDatabase = u"image-overlay-database";
const char16_t* const kOverlay = u"image-overlay";
const char16_t* const kSaveName = u"overlay-save-name";
const char16_t* const kSaveType = u"overlay-save-type";
const char16_t* const kUiName = u"zdrv-ui-image-overlay-name";

// The same name as a value of another option feature (names are run-time
// values of each feature).
ValueId AsValueOf(const char16_t* feature, const ValueId& value) {
    if (value == Unspecified()) return value;
    return ValueId::GetValueIdForStringValue(F(feature), value.GetValueName(), value.GetDisplayString());
}

bool SameName(const ValueId& a, const ValueId& b) { return a.GetValueName().Compare(b.GetValueName().c_str()) == 0; }

// The registrations of the current settings.
std::vector<FeatureIdWithContext> CurrentPaths() {
    return {Any({kOverlay, kSaveName}), Any({kUiName}), Any({u"media-col", u"input-tray"}),
            Any({u"zdrv-effective-col", u"media-col", u"media-type"})};
}

}  // namespace

ImageOverlayHandler::~ImageOverlayHandler() = default;

void ImageOverlayHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    m_pObservers = &observerInterfaces;
    observerInterfaces.RegisterObserver(*this, SettingsInstanceId(SETTINGS_DEFAULT), Any({kDatabase}),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
}

void ImageOverlayHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    m_pObservers = &observerInterfaces;
    observerInterfaces.UnregisterObserver(*this, SettingsInstanceId(SETTINGS_DEFAULT), Any({kDatabase}),
                                          FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    for (const FeatureIdWithContext& path : CurrentPaths())
        observerInterfaces.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), path,
                                            FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
}

FeatureIdWithContext ImageOverlayHandler::getContext(const SettingIdWithContext& setting) {
    if (setting.GetSettingIdType() != AttributeId::AIDE_FEATURE) return FeatureIdWithContext(FeatureId(FEATURE_JOB_LEVEL));
    return ContextOf(FeaturePathOf(setting));
}

void ImageOverlayHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        const FeatureIdWithContext path = FeaturePathOf(setting);
        if (path.IsFeatJob()) continue;
        switch (change->GetSettingsInstanceId().GetSettingsEnum()) {
            case SETTINGS_DEFAULT:
                if (Contains(path, kDatabase)) setImageOverlayCapabilities();
                break;
            case SETTINGS_CURRENT: {
                if (!m_pServices) break;
                const FeatureIdWithContext context = getContext(setting);
                if (LeafIs(path, kUiName)) {
                    processOverlaySelection(context);
                } else if (LeafIs(path, kSaveName)) {
                    processOverlayChange(context);
                } else if (m_pServices->IsFeatureSupported(P({kOverlay}), true)) {
                    // The tray (…/media-col/input-tray) or the media type
                    // (…/zdrv-effective-col/media-col/media-type) of the
                    // context that holds the overlay.
                    FeatureIdWithContext holder = ContextOf(context);
                    if (LeafIs(path, u"media-type")) holder = ContextOf(holder);
                    clearOverlaySelection(holder);
                }
                break;
            }
            default: break;
        }
    }
}

void ImageOverlayHandler::setImageOverlayCapabilities() {
    if (m_bCapabilitiesSet || !m_pIntegrators) return;
    m_bCapabilitiesSet = true;
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    ListOfValuesRef database = defaults.GetListOfValues(F(kDatabase));
    std::vector<ValueId> names;
    for (unsigned i = 0; i < database.GetNumItems(); ++i) {
        ValueId name;
        if (database.GetListOfFeatures(i).GetOptionFeature(P({kOverlay, kSaveName})).GetValue(name, FeatureRef::UFAE_NO_ASSERT))
            names.push_back(AsValueOf(kUiName, name));
    }
    if (!names.empty()) m_pIntegrators->GetCapabilitiesIntegrator().SetSupportedValues(P({kUiName}), names, true);
}

void ImageOverlayHandler::processOverlaySelection(const FeatureIdWithContext& context) {
    const ValueId name = OptionOf(*m_pServices, Under(context, {kUiName}));
    if (name == Unspecified()) return;
    populateOverlay(context, name);
    SetOption(*m_pServices, P({u"media-col", u"input-tray"}), V(u"input-tray", u"automatic"));
    SetOption(*m_pServices, P({u"zdrv-effective-col", u"media-col", u"media-type"}), Unspecified());
}

void ImageOverlayHandler::populateOverlay(const FeatureIdWithContext& context, const ValueId& name) {
    const FeatureIdWithContext overlay = Under(context, {kOverlay});
    SetSpecified(*m_pServices, overlay, true);
    SetOption(*m_pServices, Under(overlay, {kSaveName}), AsValueOf(kSaveName, name));
    SetOption(*m_pServices, Under(overlay, {u"overlay-merge-method"}), V(u"overlay-merge-method", u"blend"));
    ListOfValuesRef database = m_pServices->GetListOfValues(P({kDatabase}));
    for (unsigned i = 0; i < database.GetNumItems(); ++i) {
        ListOfFeaturesRef item = database.GetListOfFeatures(i);
        ValueId saved;
        if (!item.GetOptionFeature(P({kOverlay, kSaveName})).GetValue(saved, FeatureRef::UFAE_NO_ASSERT) || !SameName(saved, name)) continue;
        ValueId type;
        if (item.GetOptionFeature(P({kOverlay, kSaveType})).GetValue(type, FeatureRef::UFAE_NO_ASSERT))
            SetOption(*m_pServices, Under(overlay, {kSaveType}), type);
    }
}

void ImageOverlayHandler::processOverlayChange(const FeatureIdWithContext& context) {
    const ValueId saved = OptionOf(*m_pServices, Under(context, {kSaveName}));
    const FeatureIdWithContext uiName = Under(ContextOf(context), {kUiName});
    const ValueId shown = OptionOf(*m_pServices, uiName);
    if (saved == Unspecified() || SameName(saved, shown)) return;
    SetOption(*m_pServices, uiName, AsValueOf(kUiName, saved));
}

void ImageOverlayHandler::clearOverlaySelection(const FeatureIdWithContext& context) {
    // A tray that is not set is no choice of the user's.
    const ValueId tray = OptionOf(*m_pServices, Under(context, {u"media-col", u"input-tray"}));
    const bool trayChosen = tray != V(u"input-tray", u"automatic") && tray != Unspecified();
    const bool typeChosen =
        OptionOf(*m_pServices, Under(context, {u"zdrv-effective-col", u"media-col", u"media-type"})) != Unspecified();
    if (!trayChosen && !typeChosen) return;
    SetOption(*m_pServices, Under(context, {kUiName}), Unspecified());
    SetSpecified(*m_pServices, Under(context, {kOverlay}), false);
}
