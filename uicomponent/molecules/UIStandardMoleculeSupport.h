#pragma once
// What the standard molecules share when they read the data model: the
// feature changes of a delivered notification (alone or bundled), in
// order, and a feature's capability node. Internal to kqgui.
#include <functional>
#include <memory>
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace UIStandardMolecules {

// Settings instances and change kinds the molecules react to.
constexpr int kCurrentSettings = 23002;
constexpr int kCapabilities = 23004;
constexpr int kStateChanged = 22002;
constexpr unsigned kFeatureOrderKey = 26017;
constexpr unsigned kEventOrderKey = 26022;

// Calls each with every feature change of notification, in bundle order.
inline void ForEachFeatureChange(const INotification& notification,
                                 const std::function<void(const FeatureChangeNotification&)>& each) {
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
            if (const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext())) each(*change);
        }
        return;
    }
    if (const auto* change = dynamic_cast<const FeatureChangeNotification*>(&notification)) each(*change);
}

inline bool IsInstance(const FeatureChangeNotification& change, int instance) {
    return static_cast<int>(change.GetSettingsInstanceId().GetSettingsEnum()) == instance;
}

inline bool IsStateChange(const FeatureChangeNotification& change) {
    return IsInstance(change, kCapabilities) &&
           static_cast<int>(change.GetFeatureChangeId().GetFeatureChangeEnum()) == kStateChanged;
}

// The feature's capability node; null when the model has no reference for it.
inline std::unique_ptr<CapabilitiesNode> CapabilitiesOf(FeatureServices& services,
                                                        const FeatureIdWithContext& feature) {
    std::unique_ptr<FeatureRef> reference = services.GetFeature(feature);
    return reference ? reference->GetCapabilities() : nullptr;
}

inline bool IsNoFeature(const FeatureIdWithContext& feature) {
    return feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}

}  // namespace UIStandardMolecules
