#include "utilities/observermanager/ObserverManagerWithNotificationBundling.h"
#include "utilities/observermanager/NotificationStagingArea.h"

namespace {
// Ends a replacement also when the send raises.
class ReplacementScope {
public:
    ReplacementScope(NotificationStagingArea& area, const Notification& old) : m_area(area) {
        m_area.BeginNotificationReplacement(old);
    }
    ~ReplacementScope() { m_area.EndNotificationReplacement(); }
    ReplacementScope(const ReplacementScope&) = delete;
    ReplacementScope& operator=(const ReplacementScope&) = delete;

private:
    NotificationStagingArea& m_area;
};
}  // namespace

ObserverManagerWithNotificationBundling::ObserverManagerWithNotificationBundling(const CZString& name, bool useHash)
    : ObserverManager(name, useHash),
      m_stagingArea(std::make_unique<NotificationStagingArea>()),
      m_disableCount(0),
      m_immediateDeliveries(0) {}

ObserverManagerWithNotificationBundling::~ObserverManagerWithNotificationBundling() = default;

UINT64 ObserverManagerWithNotificationBundling::GetStagingGeneration() const {
    return GetRegistrationChangeCount() + m_stagingArea->GetRemovalCount() + m_immediateDeliveries;
}

void ObserverManagerWithNotificationBundling::AddNotification(const Notification& notification,
                                                              const IObserverSubject& subject) {
    SendNotification(notification, subject);
}

void ObserverManagerWithNotificationBundling::ReplaceNotification(const Notification& old,
                                                                  const Notification& replacement) {
    ReplacementScope scope(*m_stagingArea, old);
    SendNotification(replacement, replacement.GetObserverSubject());
}

void ObserverManagerWithNotificationBundling::RevokeNotification(const Notification& notification) {
    m_stagingArea->RevokeNotification(notification);
}

void ObserverManagerWithNotificationBundling::NotifyObservers() {
    if (m_disableCount == 0) m_stagingArea->NotifyObservers();
}

void ObserverManagerWithNotificationBundling::EnableObserverNotification() {
    if (--m_disableCount == 0) NotifyObservers();
}

void ObserverManagerWithNotificationBundling::DeliverNotification(const SharedPtr<ObserverRef>& reference,
                                                                  const Notification& notification) {
    if (reference->GetObserverPriority() == 0) {
        ++m_immediateDeliveries;
        reference->ProcessNotification(notification, 0);
    } else {
        m_stagingArea->AddNotification(reference, notification);
    }
}

void ObserverManagerWithNotificationBundling::DeliverSharedNotification(const SharedPtr<ObserverRef>& reference,
                                                                        const SharedPtr<Notification>& notification) {
    if (reference->GetObserverPriority() == 0) {
        ++m_immediateDeliveries;
        reference->ProcessNotification(*notification, 0);
    } else {
        m_stagingArea->AddNotification(reference, notification);
    }
}
