#pragma once
// Shared pieces of the feature-reference tests: features of the real
// dictionary by syntax, an observer that records deliveries, and one that
// throws to stand for a failing store.
#include <stdexcept>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"

namespace kqcoretest {

enum : int {
    kRefImageShift = FeatureIds::kFormsXImageShift,  // dimension
    kRefResolution = FeatureIds::kPrinterResolution,  // resolution
    kRefHoldUntilTime = FeatureIds::kJobHoldUntilTime,  // date-time
};

// Deliveries and the feature changes they carried.
class DeliveryRecorder : public IObserver {
public:
    void ProcessNotification(const INotification& notification, unsigned) override {
        ++deliveries;
        if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) Record(it.GetNext());
        } else if (const auto* single = dynamic_cast<const Notification*>(&notification)) {
            Record(*single);
        }
    }
    int deliveries = 0;
    std::vector<int> changes;

private:
    void Record(const Notification& notification) {
        if (const auto* change = dynamic_cast<const FeatureChangeNotification*>(&notification))
            changes.push_back(change->GetFeatureChangeId().GetFeatureChangeEnum());
    }
};

// Fails every change it is told of at once, as a failing store would.
class ThrowingObserver : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override {
        if (armed) throw std::runtime_error("store failed");
    }
    bool armed = true;
};

// Services with transactions recorded from the start.
class RefTestServices : public CapabilitiesTestServices {
public:
    RefTestServices() { RecordTransactions(); }
    Settings& Standard() { return GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_STANDARD); }
    // The job supports the features.
    void Support(std::initializer_list<int> features) {
        GetCapabilitiesRef().AddSupportedFeatures(FeatureIdWithContext(), Features(features), true);
    }
    using DataModelFeatureServices::GetFeatureRefComponents;
};

}  // namespace kqcoretest
