#pragma once
// NotificationStagingArea: notifications collected per observer reference
// while a change is in progress, handed over as one NotificationBundle per
// reference by NotifyObservers, in ObserverRef order (priority, then
// observer id). NotificationStagingAreaObserverProxy stages whatever it
// receives for the reference it stands for.
#include <map>
#include <set>
#include <vector>
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/observermanager/ObserverRef.h"
#include "utilities/ground/SharedPtr.h"

class NotificationStagingArea {
public:
    // The delivery guard of NotifyObservers: a reference that comes up more
    // often than this in a row, or with an equal bundle more often than
    // kMaxEqualBundleRepeats after its first, has its entry dropped.
    static constexpr unsigned kMaxObserverRepeats = 20;
    static constexpr unsigned kMaxEqualBundleRepeats = 6;

    NotificationStagingArea();
    ~NotificationStagingArea();
    NotificationStagingArea(const NotificationStagingArea&) = delete;
    NotificationStagingArea& operator=(const NotificationStagingArea&) = delete;

    // Stages a clone of notification for reference (held once per bundle).
    // During a replacement only references in the replacement set are served.
    void AddNotification(const SharedPtr<ObserverRef>& reference, const Notification& notification);
    // Stages notification itself, shared with its other holders.
    void AddNotification(const SharedPtr<ObserverRef>& reference, const SharedPtr<Notification>& notification);
    // Removes every staged notification that IsEqualWithWildcards(notification).
    void RevokeNotification(const Notification& notification);
    // Revokes old and limits staging to the references that lost a
    // notification, until EndNotificationReplacement.
    void BeginNotificationReplacement(const Notification& old);
    void EndNotificationReplacement();
    // Delivers the staged bundles, lowest reference first, until none is
    // left or the remaining ones belong to an outer delivery. Every staged
    // reference is served even when an observer throws; the first exception
    // is raised again once the loop is done.
    void NotifyObservers();
    // Drops the bundle staged for reference.
    void RemoveObserver(const SharedPtr<ObserverRef>& reference);
    // Counts the calls that may have taken staged notifications away or
    // narrowed whom a notification is staged for (deliveries, drops,
    // revocations, replacements): unchanged, every notification staged
    // since is still held.
    UINT64 GetRemovalCount() const { return m_removals; }

private:
    // The loop of NotifyObservers, once something is there to deliver.
    void DeliverStaged();
    template <typename Held>
    void Stage(const SharedPtr<ObserverRef>& reference, const Held& notification);

    using BundleMap = std::map<SharedPtr<ObserverRef>, SharedPtr<NotificationBundle>>;

    BundleMap m_staged;
    // The references being delivered now, one per nested NotifyObservers;
    // a nested loop serves only references before the last one, so the last
    // is the first in ObserverRef order.
    std::vector<SharedPtr<ObserverRef>> m_delivering;
    std::set<SharedPtr<ObserverRef>> m_replacementSet;
    bool m_replacing;
    UINT64 m_removals;
};

class NotificationStagingAreaObserverProxy : public IObserver {
public:
    NotificationStagingAreaObserverProxy(const SharedPtr<ObserverRef>& reference, NotificationStagingArea& area);
    ~NotificationStagingAreaObserverProxy() override;

    UINT32 GetObserverId() const override;
    // Stages a single Notification, or each notification of a bundle, for
    // the reference; anything else is ignored.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    CZString GetObserverClassNameHeirarchy() const override;

private:
    SharedPtr<ObserverRef> m_reference;
    NotificationStagingArea* m_area;
};
