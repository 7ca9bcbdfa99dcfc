/*
 * Keeps two maps in step with the capabilities and the current settings: each known context with
 * its concrete places, and each feature asked about with the contexts that support it.
 * Notifications drive the first map: a supported-features change adds a context, and a change of a
 * list in the current settings recomputes the places below it. Queries drive the second: the first
 * question about a feature scans the known contexts, and later supported-features changes keep
 * that answer up to date. The capabilities and the feature services arrive through the data source
 * calls, and until then the steps that need them are skipped.
 */
#include "datamodel/datamodeldll/featureservices/FeatureContextTracker.h"

#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;

namespace {

FeatureIdWithContext Copy(const SettingIdWithContext& setting) {
    FeatureIdWithContext copy;
    copy.PushSettingIdWithContext(setting);
    return copy;
}

// Item ids are levelled so that all items of a list share one key; both maps are keyed or filled
// with this form.
FeatureIdWithContext Zeroed(const FeatureIdWithContext& context) {
    FeatureIdWithContext zeroed;
    context.GetCopyWithZeroedListOfValueItemIds(zeroed);
    return zeroed;
}

}  // namespace

FeatureContextTracker::~FeatureContextTracker() = default;

void FeatureContextTracker::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    // Kept because SupportedFeaturesChanged registers its list observers later, through these
    // interfaces when they are set and through m_changes otherwise.
    m_pObserverInterfaces = &observerInterfaces;
    observerInterfaces.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CAPABILITIES),
                                        FeatureIdWithContext(FeatureId(FEATURE_ANY)),
                                        FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void FeatureContextTracker::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    m_pCapabilities = &integrators.GetCapabilitiesManager();
}

void FeatureContextTracker::UpdateCurrentSettings(FeatureServices& featureServices) {
    m_pFeatureServices = &featureServices;
}

void FeatureContextTracker::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        // GetNext is the loop's only step forward, so it has to run before any of the continues.
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        if (setting.GetSettingIdType() != AttributeId::AIDE_FEATURE) continue;
        const SettingsInstanceId& instance = change->GetSettingsInstanceId();
        FeatureIdWithContext changed;
        bool resynchronise = false;
        if (instance == SettingsInstanceId(SETTINGS_CAPABILITIES) &&
            change->GetFeatureChangeId() == FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED)) {
            resynchronise = SupportedFeaturesChanged(setting, changed);
        } else if (instance == SettingsInstanceId(SETTINGS_CURRENT)) {
            // No change id is checked here; Resynchronise drops a path that is not a known
            // context.
            changed = Copy(setting);
            resynchronise = true;
        }
        // Without feature services no list can be counted, so the places stay as they are until a
        // later change.
        if (resynchronise && m_pFeatureServices) Resynchronise(changed);
    }
}

bool FeatureContextTracker::SupportedFeaturesChanged(const SettingIdWithContext& setting,
                                                     FeatureIdWithContext& changed) {
    // Climbs from the changed setting to the job or to the nearest feature that is a context
    // parent, since only those serve as contexts.
    FeatureIdWithContext context = Copy(setting);
    while (!context.IsFeatJob() && !context.GetFeatureId().IsContextParentFeature()) context = *context.GetContext();
    bool resynchronise = false;
    if (!m_allContexts.count(Zeroed(context))) {
        if (!context.IsFeatJob() && context.GetFeatureId().GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES) {
            // A list of collections: its places follow its items.
            SettingIdWithContext::ItemIds items;
            context.GetFeatureId(items);
            // The item id is dropped so that the observer sits on the list itself, whose number of
            // items decides the places.
            if (!items.empty()) context = FeatureIdWithContext(*context.GetContext(), context.GetFeatureId());
            if (m_pObserverInterfaces)
                m_pObserverInterfaces->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), context,
                                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                                        OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
            else
                m_changes.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT),
                                           FeatureChangeObserverManager::SettingPtr(context.Clone().release()),
                                           FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                           OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
            // Creates the context with no places; ProcessNotification then calls Resynchronise
            // because of the true result.
            m_allContexts[Zeroed(context)];
            changed = context;
            resynchronise = true;
        } else {
            // Any other context starts with one place: itself, with the item ids it was reported
            // with.
            m_allContexts[Zeroed(context)] = {context};
        }
    }
    // Built only now, because the context may have lost its item id above.
    const FeatureIdWithContext key = Zeroed(context);
    if (!m_pCapabilities) return resynchronise;
    const SharedFeatureIdSet supported = m_pCapabilities->GetSupportedFeatures(key);
    // Only features already asked about are updated; for the others StartTrackingFeature works out
    // the contexts at the first query. Insert and erase on a set make a repeated notification
    // harmless.
    for (auto& entry : m_featureContexts) {
        if (supported.IsFeatureIdInSet(entry.first))
            entry.second.insert(key);
        else
            entry.second.erase(key);
    }
    return resynchronise;
}

void FeatureContextTracker::Resynchronise(const FeatureIdWithContext& changed) {
    const FeatureIdWithContext zeroed = Zeroed(changed);
    if (!m_allContexts.count(zeroed)) return;
    for (auto& entry : m_allContexts) {
        const FeatureIdWithContext& key = entry.first;
        // A list also governs the contexts nested below it, so each key that begins with the
        // changed path is recomputed.
        if (!key.StartsWith(zeroed)) continue;
        // The loop below varies a single index against a single count, so a context under two or
        // more lists is left as it is.
        if (key.GetNumberOfListOfValuesOfListOfAttributes() >= 2) continue;
        FeatureIdWithContext list, rest;
        SettingIdWithContext::ItemIds items;
        // A key made of list L followed by R gives list = L and rest = R; each place is then put
        // together again as L, item index, R.
        key.SplitAtListOfValuesOfListOfAttributes(0, list, rest, items);
        if (list.IsFeatJob()) continue;
        const unsigned count = m_pFeatureServices->GetListOfValues(list).GetNumItems();
        std::vector<FeatureIdWithContext>& places = entry.second;
        // Items 0 to N-1: a shrink drops the highest indexes, growth appends
        // the next ones.
        if (places.size() > count) places.resize(count);
        // With 2 places and a count of 4 this adds items 2 and 3; after a shrink the size equals
        // the count and nothing is added.
        for (unsigned index = static_cast<unsigned>(places.size()); index < count; ++index) {
            FeatureIdWithContext place;
            place.PushSettingIdWithContext(list);
            place.PushListOfValuesItemId(ListOfValuesItemId(index));
            place.PushSettingIdWithContext(rest);
            places.push_back(place);
        }
    }
}

void FeatureContextTracker::StartTrackingFeature(const FeatureId& feature) {
    // The entry is made before the capabilities are checked, so the second find in
    // GetContextHelper succeeds even without them; the set then stays empty until a
    // supported-features change fills it.
    std::set<FeatureIdWithContext>& contexts = m_featureContexts[feature];
    if (!m_pCapabilities) return;
    for (const auto& entry : m_allContexts)
        if (m_pCapabilities->IsFeatureSupportedInContext(entry.first, feature, true, true)) contexts.insert(entry.first);
}

void FeatureContextTracker::GetContextHelper(const FeatureId& feature, std::vector<FeatureIdWithContext>& out,
                                             bool current) {
    auto found = m_featureContexts.find(feature);
    if (found == m_featureContexts.end()) {
        StartTrackingFeature(feature);
        found = m_featureContexts.find(feature);
    }
    for (const FeatureIdWithContext& context : found->second) {
        if (!current) {
            out.push_back(Zeroed(context));
            continue;
        }
        // One supported context can yield no place, when its list is empty, or several, one for
        // each item.
        auto places = m_allContexts.find(context);
        if (places != m_allContexts.end()) out.insert(out.end(), places->second.begin(), places->second.end());
    }
}

void FeatureContextTracker::GetSupportedContexts(const FeatureId& feature, std::vector<FeatureIdWithContext>& out) {
    out.clear();
    // The wildcard is answered from the known contexts directly and is not entered as a tracked
    // feature.
    if (feature.GetFeatureEnum() == FEATURE_ANY) {
        for (const auto& entry : m_allContexts) out.push_back(entry.first);
        return;
    }
    GetContextHelper(feature, out, false);
}

void FeatureContextTracker::GetCurrentSettingsContexts(const FeatureId& feature,
                                                       std::vector<FeatureIdWithContext>& out) {
    out.clear();
    if (feature.GetFeatureEnum() == FEATURE_ANY) {
        for (const auto& entry : m_allContexts) out.insert(out.end(), entry.second.begin(), entry.second.end());
        return;
    }
    GetContextHelper(feature, out, true);
}
