/*
 * Flattens data model notifications so that molecules can react to single feature changes.
 * ForEachFeatureChange filters by type what ForEach unpacks, and IsChange is the test a visitor
 * applies to each result. Nothing is stored between calls, and the visitor runs before the call
 * returns.
 */
#include "uicomponent/framework/UIMoleculeNotices.h"

#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace UIMoleculeNotices {

void ForEach(const INotification& notification, const std::function<void(const INotification&)>& visit) {
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        // Recursion handles bundles inside bundles: {A, {B, C}} visits A, B, C. An empty bundle
        // visits nothing.
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) ForEach(it.GetNext(), visit);
        return;
    }
    visit(notification);
}

void ForEachFeatureChange(const INotification& notification,
                          const std::function<void(const FeatureChangeNotification&)>& visit) {
    ForEach(notification, [&](const INotification& one) {
        if (const auto* change = dynamic_cast<const FeatureChangeNotification*>(&one)) visit(*change);
    });
}

bool IsChange(const FeatureChangeNotification& change, int instance, int kind) {
    if (change.GetSettingsInstanceId().GetSettingsEnum() != instance) return false;
    return kind == DataModelIds::FEAT_CHANGE_ANY || change.GetFeatureChangeId().GetFeatureChangeEnum() == kind;
}

}  // namespace UIMoleculeNotices
