#pragma once
// What the molecules that follow single features read from the data model's
// notifications: each feature change of a notification or of a bundle of
// them, with its settings instance, its kind and the setting it names, and
// the events among them.
#include <functional>
#include "uicomponent/ground/KqGuiApi.h"

class FeatureChangeNotification;
class INotification;

namespace UIMoleculeNotices {

// Calls visit for every notification that is not a bundle, in order.
void ForEach(const INotification& notification, const std::function<void(const INotification&)>& visit);

// Calls visit for every feature change the notification carries, in order.
void ForEachFeatureChange(const INotification& notification,
                                    const std::function<void(const FeatureChangeNotification&)>& visit);

// The change's settings instance and kind (FEAT_CHANGE_ANY matches every kind).
bool IsChange(const FeatureChangeNotification& change, int instance, int kind);

}  // namespace UIMoleculeNotices
