/*
 * Keeps a sorted set of shared notifications without duplicates, and a cursor that walks it. Both
 * ways of adding look for an equal notification first and reuse the position found as the
 * insertion hint. The cursor points at the bundle's own set, not at a copy, so a discard made
 * through it changes the bundle itself.
 */
#include "utilities/observermanager/NotificationBundle.h"

#include <algorithm>
#include "utilities/ground/ThrowSupport.h"

NotificationBundle::NotificationBundle() = default;

NotificationBundle::NotificationBundle(const NotificationBundle& other)
    : INotification(other), m_notifications(other.m_notifications) {}

NotificationBundle& NotificationBundle::operator=(const NotificationBundle& other) {
    m_notifications = other.m_notifications;
    return *this;
}

NotificationBundle::~NotificationBundle() = default;

bool NotificationBundle::IsEqual(const INotification& other) const {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&other);
    // The sizes must match before the comparison below, since std::equal with three iterators
    // takes the second range to be at least as long as the first.
    if (bundle == nullptr || bundle->m_notifications.size() != m_notifications.size()) return false;
    return std::equal(m_notifications.begin(), m_notifications.end(), bundle->m_notifications.begin());
}

bool NotificationBundle::LessThan(const INotification& other) const {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&other);
    // Emptiness is tested first so that begin() is never dereferenced on an empty set.
    if (bundle == nullptr) return m_notifications.empty() || (*m_notifications.begin())->LessThan(other);
    // With equal leading notifications the shorter bundle is less: {A} sorts before {A, B}.
    return std::lexicographical_compare(m_notifications.begin(), m_notifications.end(),
                                        bundle->m_notifications.begin(), bundle->m_notifications.end());
}

std::unique_ptr<INotification> NotificationBundle::Clone() const {
    // The clone gets a set of its own, so adding to or discarding from one bundle leaves the
    // other's set as it was.
    return std::unique_ptr<INotification>(new NotificationBundle(*this));
}

void NotificationBundle::AboutToBeDeliveredTo(const ObserverRef&, unsigned) const {}

void NotificationBundle::Dump(bool, UINT64) const {}

void NotificationBundle::AddNotification(const Notification& notification) {
    // An equal notification held already: nothing to clone.
    const SharedPtr<Notification> key(const_cast<Notification*>(&notification), false);
    NotificationSet::iterator position = m_notifications.lower_bound(key);
    // lower_bound yields the first element not less than the key; if the key is not less than that
    // element either, the two are equivalent.
    if (position != m_notifications.end() && !(key < *position)) return;
    SharedPtr<Notification> clone(notification.CloneNotification().release());
    m_notifications.insert(position, clone);
}

void NotificationBundle::AddNotification(const SharedPtr<Notification>& notification) {
    NotificationSet::iterator position = m_notifications.lower_bound(notification);
    if (position != m_notifications.end() && !(notification < *position)) return;
    m_notifications.insert(position, notification);
}

NotificationBundleIterator NotificationBundle::GetIterator() { return NotificationBundleIterator(*this); }

NotificationBundleIterator NotificationBundle::GetIterator() const {
    // A walk of a delivered (const) bundle may still Discard from it.
    return NotificationBundleIterator(const_cast<NotificationBundle&>(*this));
}

bool NotificationBundle::RemoveNotificationsEqualWithWildcards(const Notification& notification) {
    bool removed = false;
    for (NotificationSet::iterator it = m_notifications.begin(); it != m_notifications.end();) {
        if ((*it)->IsEqualWithWildcards(notification)) {
            // erase returns the following element, so only the other branch advances. The scan
            // covers the whole set, as a wildcard may match several notifications.
            it = m_notifications.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

NotificationBundleIterator::NotificationBundleIterator(NotificationBundle& bundle)
    : m_notifications(&bundle.m_notifications), m_position(bundle.m_notifications.begin()) {}

void NotificationBundleIterator::Dump() const {}

bool NotificationBundleIterator::MoreNotifications() const { return m_position != m_notifications->end(); }

const Notification& NotificationBundleIterator::GetNext() {
    if (m_position == m_notifications->end()) ZLR_THROW_EMPTY(ExceptionIteratorOutOfBounds);
    const Notification& notification = **m_position;
    // The position moves on before the return, so a Discard after GetNext hits the following
    // notification. With {A, B, C}, GetNext returns A, Discard removes B, and C stays in the
    // bundle unvisited.
    ++m_position;
    return notification;
}

void NotificationBundleIterator::Discard() {
    if (m_position == m_notifications->end()) ZLR_THROW_EMPTY(ExceptionIteratorOutOfBounds);
    m_notifications->erase(m_position);
    // The erased position is no longer valid; standing at the end makes a further GetNext or
    // Discard throw.
    m_position = m_notifications->end();
}
