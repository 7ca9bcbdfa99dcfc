#include "datamodel/datamodeldll/FeatureContextTracker.h"

#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "utilities/observermanager/NotificationBundle.h"

FeatureContextTracker::~FeatureContextTracker() = default;

void FeatureContextTracker::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change || change->GetSettingsInstanceId() != SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES) ||
            change->GetFeatureChangeId() != FeatureChangeId(DataModelIds::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED))
            continue;
        const SettingIdWithContext& setting = change->GetSettingIdWithContext();
        if (setting.GetSettingIdType() != AttributeId::AIDE_FEATURE) continue;
        FeatureIdWithContext context;
        context.PushSettingIdWithContext(setting);
        ContextChanged(context);
    }
}

void FeatureContextTracker::ContextChanged(const FeatureIdWithContext& changed) {
    FeatureIdWithContext context = changed;
    while (!context.IsFeatJob() && !context.GetFeatureId().IsContextParentFeature()) context = *context.GetContext();
    FeatureIdWithContext zeroed;
    context.GetCopyWithZeroedListOfValueItemIds(zeroed);
    m_contexts.insert(zeroed);
    const SharedFeatureIdSet supported = m_capabilities.GetSupportedFeatures(zeroed);
    for (auto& entry : m_featureContexts) {
        if (supported.IsFeatureIdInSet(entry.first))
            entry.second.insert(zeroed);
        else
            entry.second.erase(zeroed);
    }
}

void FeatureContextTracker::StartTrackingFeature(const FeatureId& feature) {
    std::set<FeatureIdWithContext>& contexts = m_featureContexts[feature];
    for (const FeatureIdWithContext& context : m_contexts)
        if (m_capabilities.IsFeatureSupportedInContext(context, feature, true, true)) contexts.insert(context);
}

void FeatureContextTracker::GetSupportedContexts(const FeatureId& feature, std::vector<FeatureIdWithContext>& out) {
    out.clear();
    if (feature.GetFeatureEnum() == DataModelIds::FEATURE_ANY) {
        out.assign(m_contexts.begin(), m_contexts.end());
        return;
    }
    auto found = m_featureContexts.find(feature);
    if (found == m_featureContexts.end()) {
        StartTrackingFeature(feature);
        found = m_featureContexts.find(feature);
    }
    out.assign(found->second.begin(), found->second.end());
}
