/*
 * Collects the feature changes that a change manager delivers and hands them to a test as plain
 * strings. The constructor subscribes the object, notifications append to m_received, and
 * Deliver() pumps the manager and empties that list, so each call reports only what arrived since
 * the previous one. The manager is held by reference and must still exist whenever Deliver() runs.
 */
#pragma once
// Helpers of the translator tests: a recorder of the feature changes a
// settings instance delivers.
#include <algorithm>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "tests/kqcore/PathBuilder.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace kqcoretest {

// Every change delivered, as "change:path", sorted.
class Recorder : public IObserver {
public:
    explicit Recorder(FeatureChangeObserverManager& changes) : m_changes(changes) {
        changes.RegisterObserver(*this, DataModelIds::SETTINGS_ANY,
                                 FeatureChangeObserverSubject::SettingPtr(new FeatureIdWithContext(FeatureId(DataModelIds::FEATURE_ANY))),
                                 DataModelIds::FEAT_CHANGE_ANY, DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
    }
    void ProcessNotification(const INotification& notification, unsigned) override {
        // Anything that is not a bundle, and any bundled item that is not a feature change, is
        // skipped silently.
        if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification))
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
                const Notification& one = it.GetNext();
                if (const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&one))
                    m_received.push_back(std::to_string(change->GetFeatureChangeId().GetFeatureChangeEnum()) + ":" +
                                         Describe(change->GetSettingIdWithContext()));
            }
    }
    void Dump(bool) const override {}
    std::vector<std::string> Deliver() {
        // Changes from four rounds end up in one result. Sorting and removing duplicates then hide
        // the delivery order and how often a change came.
        for (int round = 0; round < 4; ++round) m_changes.NotifyObservers();
        std::vector<std::string> out;
        out.swap(m_received);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

private:
    FeatureChangeObserverManager& m_changes;
    std::vector<std::string> m_received;
};

}  // namespace kqcoretest
