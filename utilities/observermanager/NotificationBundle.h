#pragma once
// NotificationBundle: the notifications handed to one observer in one call,
// held once each and delivered in their own LessThan order (not the order
// they were added). Copies share the notifications.
#include <set>
#include "utilities/ground/KqUtilApi.h"
#include "utilities/observermanager/Notification.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/ground/SmallBlockCache.h"

class NotificationBundleIterator;

class KQUTIL_API NotificationBundle : public INotification {
public:
    NotificationBundle();
    NotificationBundle(const NotificationBundle& other);
    NotificationBundle& operator=(const NotificationBundle& other);
    ~NotificationBundle() override;

    // Equal to another bundle holding equal notifications; never equal to a
    // single notification.
    bool IsEqual(const INotification& other) const override;
    // Against a single notification: an empty bundle is less, otherwise the
    // first notification decides. Against a bundle: the notifications in
    // order, lexicographically.
    bool LessThan(const INotification& other) const override;
    std::unique_ptr<INotification> Clone() const override;
    void AboutToBeDeliveredTo(const ObserverRef& reference, unsigned priority) const override;
    void Dump(bool verbose, UINT64 categoryMask) const override;

    // Adds a clone of notification unless an equal one is already held.
    void AddNotification(const Notification& notification);
    // Holds notification itself (shared, never changed) unless an equal one
    // is already held.
    void AddNotification(const SharedPtr<Notification>& notification);
    unsigned GetNumberOfNotifications() const { return static_cast<unsigned>(m_notifications.size()); }
    NotificationBundleIterator GetIterator();
    NotificationBundleIterator GetIterator() const;

private:
    friend class NotificationBundleIterator;
    friend class NotificationStagingArea;
    using NotificationSet =
        std::set<SharedPtr<Notification>, std::less<SharedPtr<Notification>>, SmallBlockAllocator<SharedPtr<Notification>>>;

    // Removes every held notification that IsEqualWithWildcards(notification);
    // true when any was removed.
    bool RemoveNotificationsEqualWithWildcards(const Notification& notification);

    NotificationSet m_notifications;
};

// Walks a bundle in delivery order. The bundle must outlive the iterator.
class KQUTIL_API NotificationBundleIterator {
public:
    explicit NotificationBundleIterator(NotificationBundle& bundle);
    NotificationBundleIterator(const NotificationBundleIterator&) = default;
    NotificationBundleIterator& operator=(const NotificationBundleIterator&) = default;
    virtual ~NotificationBundleIterator() = default;

    virtual void Dump() const;

    bool MoreNotifications() const;
    // The next notification (owned by the bundle); raises
    // ExceptionIteratorOutOfBounds at the end.
    const Notification& GetNext();
    // Removes the notification GetNext would return and ends the walk;
    // raises ExceptionIteratorOutOfBounds at the end.
    void Discard();

private:
    NotificationBundle::NotificationSet* m_notifications;
    NotificationBundle::NotificationSet::iterator m_position;
};
