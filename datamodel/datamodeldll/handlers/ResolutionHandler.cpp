/*
 * Mirrors a resolution feature into an option with one value per resolution, across supported
 * features, required features, supported values and settings. Notifications are first sorted into
 * flags and sets of changed paths; then the pending work runs in a fixed order, from the job's
 * capabilities down to the default and current settings. Two maps, filled together, translate
 * between a resolution and its option value and serve both the capabilities and the settings.
 * Writes to one half go through a wrapper that lifts this object's own observer for that half, so
 * that a sync does not trigger its counterpart.
 */
#include "datamodel/datamodeldll/handlers/ResolutionHandler.h"

#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

const char16_t* const kResolution = u"printer-resolution";
const char16_t* const kOption = u"zdrv-printer-resolution-option";

// The job level spelled out as a path with one feature, which is the form used for registering.
// Notifications may also carry the empty path, so IsJobCollection accepts both.
FeatureIdWithContext JobCollection() { return FeatureIdWithContext(FeatureId(FEATURE_JOB_LEVEL)); }

bool IsJobCollection(const FeatureIdWithContext& path) {
    return path.IsFeatJob() ||
           (path.GetNumberOfComponents() == 1 && path.GetFeatureId().GetFeatureEnum() == FEATURE_JOB_LEVEL);
}

// The length test keeps out a feature with the same keyword inside a nested collection.
bool IsTop(const FeatureIdWithContext& path, const char16_t* keyword) {
    return path.GetNumberOfComponents() == 1 && LeafIs(path, keyword);
}

}  // namespace

// One row of registration arguments. Registering and unregistering read the same rows, so the two
// cannot drift apart.
struct ResolutionHandler::Registration {
    SettingsEnum instance;
    FeatureIdWithContext path;
    FeatureChangeEnum change;
    unsigned priority;
};

ResolutionHandler::~ResolutionHandler() = default;

// Builds the rows for the chosen groups, then adds or removes them in one loop. The capabilities
// group has four rows: supported and required changes of the job, and value changes of both
// features. Defaults and current settings have two rows each, so capabilities with defaults make
// six.
void ResolutionHandler::Registrations(DataModelObserverInterfaces& observers, bool capabilities, bool defaults,
                                      bool current, bool add) {
    std::vector<Registration> list;
    if (capabilities) {
        list.push_back({SETTINGS_CAPABILITIES, JobCollection(), FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED,
                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC});
        list.push_back({SETTINGS_CAPABILITIES, JobCollection(), FEAT_CHANGE_REQUIRED_FEATURES_CHANGED,
                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC});
        for (const char16_t* keyword : {kResolution, kOption})
            list.push_back(
                {SETTINGS_CAPABILITIES, P({keyword}), FEAT_CHANGE_VALUE_CHANGED, OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC});
    }
    for (SettingsEnum instance : {SETTINGS_DEFAULT, SETTINGS_CURRENT}) {
        if ((instance == SETTINGS_DEFAULT && !defaults) || (instance == SETTINGS_CURRENT && !current)) continue;
        for (const char16_t* keyword : {kResolution, kOption})
            list.push_back({instance, P({keyword}), FEAT_CHANGE_VALUE_CHANGED, OBSERVER_PRIORITY_FEATURE_SYNC});
    }
    for (const Registration& r : list) {
        if (add)
            observers.RegisterObserver(*this, SettingsInstanceId(r.instance), r.path, FeatureChangeId(r.change),
                                       r.priority);
        else
            observers.UnregisterObserver(*this, SettingsInstanceId(r.instance), r.path, FeatureChangeId(r.change),
                                         r.priority);
    }
}

// Covers the capabilities and the defaults. WithoutOwn relies on this flag for both of them, and
// it is set only after the registrations have gone through.
void ResolutionHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    m_pObservers = &observerInterfaces;
    Registrations(observerInterfaces, true, true, false, true);
    m_bIntegrationRegistered = true;
}

// Adds only the two rows of the current settings; the capabilities and defaults are registered
// separately.
void ResolutionHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    m_pObservers = &observerInterfaces;
    Registrations(observerInterfaces, false, false, true, true);
    m_bCurrentRegistered = true;
}

void ResolutionHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    Registrations(observerInterfaces, true, false, false, false);
}

// Runs write with one of this object's observers lifted and puts it back afterwards, also when
// write throws. Path, change and priority must equal those of a row in Registrations; otherwise
// the wrong observer, or none, is lifted and the write comes back as a foreign change.
void ResolutionHandler::WithoutOwn(SettingsEnum instance, const FeatureIdWithContext& path, FeatureChangeEnum change,
                                   unsigned priority, const std::function<void()>& write) {
    // Only an observer that was registered is lifted and restored. Without this test the closing
    // step would create a registration that nobody had asked for.
    const bool registered = m_pObservers && (instance == SETTINGS_CURRENT ? m_bCurrentRegistered
                                                                           : m_bIntegrationRegistered);
    const SettingsInstanceId id(instance);
    if (registered) m_pObservers->UnregisterObserver(*this, id, path, FeatureChangeId(change), priority);
    try {
        write();
    } catch (...) {
        if (registered) m_pObservers->RegisterObserver(*this, id, path, FeatureChangeId(change), priority);
        throw;
    }
    if (registered) m_pObservers->RegisterObserver(*this, id, path, FeatureChangeId(change), priority);
}

// First records what changed, then works it off, so several changes of one kind in a bundle cause
// a single pass.
void ResolutionHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const FeatureIdWithContext path = FeaturePathOf(change->GetSettingIdWithContext());
        switch (change->GetSettingsInstanceId().GetSettingsEnum()) {
            case SETTINGS_CAPABILITIES: {
                const FeatureChangeEnum kind = change->GetFeatureChangeId().GetFeatureChangeEnum();
                if (IsJobCollection(path)) {
                    if (kind == FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED) m_bSupportedChanged = true;
                    if (kind == FEAT_CHANGE_REQUIRED_FEATURES_CHANGED) m_bRequiredChanged = true;
                } else if (IsTop(path, kResolution)) {
                    m_bResolutionsChanged = true;
                } else if (IsTop(path, kOption)) {
                    m_bOptionsChanged = true;
                }
                break;
            }
            case SETTINGS_DEFAULT: m_defaultChanges.InsertSetting(path); break;
            case SETTINGS_CURRENT: m_currentChanges.InsertSetting(path); break;
            default: break;
        }
    }
    // Until the integrators are known the recorded changes simply stay pending, and a later
    // notification works them off.
    if (!m_pIntegrators) return;
    // The order matters: the option must be supported before its values are set, and the values
    // fill the maps that the settings need to turn an option back into a resolution. Each flag is
    // cleared before its step, so a change reported during the step is kept for another pass.
    if (m_bSupportedChanged) {
        m_bSupportedChanged = false;
        ProcessJobLevelSupportedChanges();
    }
    if (m_bRequiredChanged) {
        m_bRequiredChanged = false;
        ProcessJobLevelRequiredChanges();
    }
    // If both value lists changed, the resolutions win: this step rewrites the option values, and
    // the next one then reads back the list just written.
    if (m_bResolutionsChanged) {
        m_bResolutionsChanged = false;
        ProcessPrimarySupportedValueChanges();
    }
    if (m_bOptionsChanged) {
        m_bOptionsChanged = false;
        ProcessSecondarySupportedValueChanges();
    }
    if (!m_defaultChanges.IsEmpty() || !m_currentChanges.IsEmpty()) ProcessAllFeatureChanges();
}

// The option follows the resolution in both directions: it is added when missing and withdrawn
// when the resolution is no longer supported. If both or neither are supported, nothing is
// written.
void ResolutionHandler::ProcessJobLevelSupportedChanges() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesIntegrator();
    const FeatureIdWithContext job;
    const bool resolution = capabilities.IsFeatureSupportedInContext(job, F(kResolution), false, true);
    const bool option = capabilities.IsFeatureSupportedInContext(job, F(kOption), false, true);
    if (resolution && !option) capabilities.AddSupportedFeature(job, F(kOption), true);
    if (!resolution && option) capabilities.MakeFeatureUnsupported(P({kOption}));
}

// Works in one direction only: a required resolution makes the option required, but the option
// does not lose that state here when the resolution does.
void ResolutionHandler::ProcessJobLevelRequiredChanges() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesIntegrator();
    const FeatureIdWithContext job;
    const ListOfFeaturesSettingsReference required = capabilities.GetRequiredFeaturesReference(job);
    if (required.IsFeatureIdInList(F(kResolution)) && !required.IsFeatureIdInList(F(kOption)))
        capabilities.AddRequiredFeature(job, F(kOption), true);
}

// Returns the known value or creates one and enters it in both maps, so that the way back is found
// later. A resolution of 600 by 1200 with units value 3 gets the keyword "600 x 1200 x 3" and the
// display text "600 x 1200".
ValueId ResolutionHandler::GetOrCreateValueIdFromResolution(const Resolution& resolution) {
    auto found = m_valueOfResolution.find(resolution);
    if (found != m_valueOfResolution.end()) return found->second;
    CZString keyword, display;
    // The units are part of the keyword, so two resolutions with equal numbers but different units
    // stay separate values even though they display alike.
    keyword.Format(u"%ld x %ld x %ld", static_cast<long>(resolution.GetCrossFeedValue()),
                   static_cast<long>(resolution.GetFeedValue()), static_cast<long>(resolution.GetUnits()));
    display.Format(u"%ld x %ld", static_cast<long>(resolution.GetCrossFeedValue()),
                   static_cast<long>(resolution.GetFeedValue()));
    const ValueId value =
        m_pIntegrators->GetCapabilitiesIntegrator().GetValueIdForStringValue(F(kOption), keyword, display);
    m_valueOfResolution[resolution] = value;
    m_resolutionOfValue[value] = resolution;
    return value;
}

// Derives the option's supported values from the supported resolutions, in the same order. Only
// the option's observer is lifted, because only the option is written.
void ResolutionHandler::ProcessPrimarySupportedValueChanges() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesIntegrator();
    std::vector<Resolution> resolutions;
    capabilities.GetSupportedResolutions(P({kResolution}), resolutions);
    std::vector<ValueId> values;
    for (const Resolution& resolution : resolutions) values.push_back(GetOrCreateValueIdFromResolution(resolution));
    WithoutOwn(SETTINGS_CAPABILITIES, P({kOption}), FEAT_CHANGE_VALUE_CHANGED, OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC,
               [&] {
                   if (!values.empty()) {
                       capabilities.SetSupportedValues(P({kOption}), values, false);
                   } else {
                       // With no resolutions left, the values still on offer are removed by name
                       // instead of setting an empty list, and nothing is written if none are on
                       // offer.
                       std::vector<ValueId> offered;
                       if (capabilities.GetSupportedValues(P({kOption}), offered) && !offered.empty())
                           capabilities.RemoveSupportedValues(P({kOption}), offered);
                   }
               });
}

// The reverse direction. It can only look resolutions up, not parse them from a keyword, so option
// values that did not come from GetOrCreateValueIdFromResolution are left out of the result.
void ResolutionHandler::ProcessSecondarySupportedValueChanges() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesIntegrator();
    std::vector<ValueId> values;
    capabilities.GetSupportedValues(P({kOption}), values);
    std::vector<Resolution> resolutions;
    for (const ValueId& value : values) {
        auto found = m_resolutionOfValue.find(value);
        if (found != m_resolutionOfValue.end()) resolutions.push_back(found->second);
    }
    WithoutOwn(SETTINGS_CAPABILITIES, P({kResolution}), FEAT_CHANGE_VALUE_CHANGED,
               OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC, [&] {
                   if (!resolutions.empty()) {
                       capabilities.SetSupportedResolutions(P({kResolution}), resolutions, false);
                   } else {
                       // As in the primary direction, an empty result removes what is on offer.
                       std::vector<Resolution> offered;
                       if (capabilities.GetSupportedResolutions(P({kResolution}), offered) && !offered.empty())
                           capabilities.RemoveSupportedResolutions(P({kResolution}), offered);
                   }
               });
}

// Defaults and current settings are synced independently. Without feature services the current
// changes stay in their set and are tried again with a later notification.
void ResolutionHandler::ProcessAllFeatureChanges() {
    if (!m_defaultChanges.IsEmpty()) SynchronizeSettings(SETTINGS_DEFAULT, m_pIntegrators->GetDefaultSettings(), m_defaultChanges);
    if (!m_currentChanges.IsEmpty() && m_pServices)
        SynchronizeSettings(SETTINGS_CURRENT, m_pServices->GetFeatures(), m_currentChanges);
}

// Syncs the pair at job level for one settings instance. If both halves changed, the resolution
// wins and the option's change is dropped.
void ResolutionHandler::SynchronizeSettings(SettingsEnum instance, ListOfFeaturesRef job, SetOfSettingIds& changed) {
    const bool resolutionChanged = changed.Contains(P({kResolution}));
    const bool optionChanged = changed.Contains(P({kOption}));
    // The set is emptied after both answers have been read and before anything is written, so that
    // changes recorded during the writes are not lost.
    changed = SetOfSettingIds();
    ResolutionFeatureRef resolution = job.GetResolutionFeature(F(kResolution));
    OptionFeatureRef option = job.GetOptionFeature(F(kOption));
    if (resolutionChanged) {
        Resolution value;
        // Read before the observer is lifted; a resolution without a value makes the option
        // unspecified.
        const bool has = resolution.GetValue(value);
        WithoutOwn(instance, P({kOption}), FEAT_CHANGE_VALUE_CHANGED, OBSERVER_PRIORITY_FEATURE_SYNC, [&] {
            if (has)
                option.SetValue(GetOrCreateValueIdFromResolution(value));
            else
                option.SetIsSpecified(false);
        });
    } else if (optionChanged) {
        ValueId value;
        const bool has = option.GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        // An option without a value gets the same end marker as an unknown one, so has is needed
        // below to tell the two apart.
        auto found = has ? m_resolutionOfValue.find(value) : m_resolutionOfValue.end();
        WithoutOwn(instance, P({kResolution}), FEAT_CHANGE_VALUE_CHANGED, OBSERVER_PRIORITY_FEATURE_SYNC, [&] {
            // Three outcomes: a known option sets its resolution, an option without a value clears
            // a specified resolution, and an option value missing from the map leaves the
            // resolution as it is.
            if (found != m_resolutionOfValue.end())
                resolution.SetValue(found->second);
            else if (!has && resolution.IsSpecified())
                resolution.SetIsSpecified(false);
        });
    }
}
