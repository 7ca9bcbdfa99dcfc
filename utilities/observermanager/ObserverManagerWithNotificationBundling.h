#pragma once
// ObserverManagerWithNotificationBundling: an ObserverManager whose
// references of non-zero priority have their notifications staged and
// handed over as one NotificationBundle each by NotifyObservers (lowest
// priority value first); references of priority 0 are served at once.
#include <memory>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/observermanager/ObserverManager.h"
#include "platform/system/WinTypes.h"

class NotificationStagingArea;

class KQUTIL_API ObserverManagerWithNotificationBundling : public ObserverManager {
public:
    ObserverManagerWithNotificationBundling(const CZString& name, bool useHash);
    ~ObserverManagerWithNotificationBundling() override;

    // Same as SendNotification.
    virtual void AddNotification(const Notification& notification, const IObserverSubject& subject);
    // Withdraws the staged notifications matching old (IsEqualWithWildcards)
    // and sends replacement: staged only for the references that held one
    // of them, at once to references of priority 0.
    virtual void ReplaceNotification(const Notification& old, const Notification& replacement);
    // Withdraws the staged notifications matching notification.
    virtual void RevokeNotification(const Notification& notification);
    // Delivers the staged bundles unless notification is disabled.
    virtual void NotifyObservers();

    // Unchanged between two sends of equal notifications for one subject, and
    // unchanged across the first, the second would deliver nothing: every
    // reference it reaches holds an equal notification staged, none was
    // served at once, and the registrations are the same.
    UINT64 GetStagingGeneration() const;

    // Disabling nests; the enable that brings the count back to 0 delivers.
    void DisableObserverNotification() { ++m_disableCount; }
    void EnableObserverNotification();

protected:
    void DeliverNotification(const SharedPtr<ObserverRef>& reference, const Notification& notification) override;
    // Stages the send's copy itself, without a clone of its own.
    void DeliverSharedNotification(const SharedPtr<ObserverRef>& reference,
                                   const SharedPtr<Notification>& notification) override;

private:
    const std::unique_ptr<NotificationStagingArea> m_stagingArea;
    LONG m_disableCount;
    UINT64 m_immediateDeliveries;
};
