/*
 * Provides what rule handlers share. It keeps the integrators and the feature services it is
 * given, reduces incoming notification bundles to single feature changes for onFeatureChange, and
 * turns plain numbers into feature ids, values and paths.
 */
#include "uicomponent/UIRuleHandler.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;

UIRuleHandler::~UIRuleHandler() = default;

// Only the address is kept, so the integrators must live as long as the handler uses them; the
// same holds for the feature services below.
void UIRuleHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) { m_pIntegrators = &integrators; }

void UIRuleHandler::UpdateCurrentSettings(FeatureServices& featureServices) { m_pFeatureServices = &featureServices; }

void UIRuleHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        // GetNext is the loop's only step forward, so it must be called once per pass and before
        // any continue.
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        // Changes to the current settings are dropped until UpdateCurrentSettings has supplied the
        // services; changes to other instances are passed on without them.
        if (instance == SETTINGS_CURRENT && !m_pFeatureServices) continue;
        onFeatureChange(instance, change->GetFeatureChangeId().GetFeatureChangeEnum(),
                        change->GetSettingIdWithContext().GetSetting().GetFeatureEnum(), *setting);
    }
}

FeatureId UIRuleHandler::feature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }

ValueId UIRuleHandler::value(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

FeatureIdWithContext UIRuleHandler::atJob(int number) { return FeatureIdWithContext(feature(number)); }

// anywhere(210) is the two-step path FEATURE_ANY, 210, while atJob(210) is the single step 210.
FeatureIdWithContext UIRuleHandler::anywhere(int number) {
    FeatureIdWithContext path;
    path.PushFeature(feature(FEATURE_ANY)).PushFeature(feature(number));
    return path;
}

FeatureIdWithContext UIRuleHandler::inside(const FeatureIdWithContext& context, int number) {
    return FeatureIdWithContext(context, feature(number));
}
