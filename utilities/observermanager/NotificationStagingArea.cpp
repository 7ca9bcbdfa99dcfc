/*
 * Gathers notifications in a map keyed by observer reference and empties it from the front, one
 * bundle per delivery. An entry leaves the map before its bundle is handed over, so an observer
 * may stage more while it is being served. The stack of references in delivery keeps a nested loop
 * to those that sort before the innermost one. A replacement works as a bracket: beginning it
 * collects the affected references, staging consults them, and ending it forgets them.
 */
#include "utilities/observermanager/NotificationStagingArea.h"

#include <exception>

NotificationStagingArea::NotificationStagingArea() : m_replacing(false), m_removals(0) {}

NotificationStagingArea::~NotificationStagingArea() = default;

// Serves both public overloads: the type of Held selects the bundle's cloning or sharing
// AddNotification.
template <typename Held>
void NotificationStagingArea::Stage(const SharedPtr<ObserverRef>& reference, const Held& notification) {
    if (m_replacing && m_replacementSet.count(reference) == 0) return;
    BundleMap::iterator entry = m_staged.find(reference);
    bool created = false;
    if (entry == m_staged.end()) {
        entry = m_staged.emplace(reference, SharedPtr<NotificationBundle>(new NotificationBundle)).first;
        created = true;
    }
    try {
        entry->second->AddNotification(notification);
    } catch (...) {
        // A notification that cannot be staged is the sender's error, not a
        // silent loss; an entry made for it alone is not left behind.
        if (created) m_staged.erase(entry);
        // Counted even if the entry existed before, so a caller comparing GetRemovalCount does not
        // take the failed notification for staged.
        ++m_removals;
        throw;
    }
}

void NotificationStagingArea::AddNotification(const SharedPtr<ObserverRef>& reference,
                                              const Notification& notification) {
    Stage(reference, notification);
}

void NotificationStagingArea::AddNotification(const SharedPtr<ObserverRef>& reference,
                                              const SharedPtr<Notification>& notification) {
    Stage(reference, notification);
}

void NotificationStagingArea::RevokeNotification(const Notification& notification) {
    ++m_removals;
    // A bundle emptied here keeps its entry, and later notifications for that reference go into
    // the same bundle.
    for (BundleMap::value_type& entry : m_staged) entry.second->RemoveNotificationsEqualWithWildcards(notification);
}

void NotificationStagingArea::BeginNotificationReplacement(const Notification& old) {
    m_replacing = true;
    ++m_removals;
    for (BundleMap::value_type& entry : m_staged) {
        // The entry stays staged even if this empties its bundle. References are added to those of
        // an earlier Begin, and a single End clears them all.
        if (entry.second->RemoveNotificationsEqualWithWildcards(old)) m_replacementSet.insert(entry.first);
    }
}

void NotificationStagingArea::EndNotificationReplacement() {
    m_replacementSet.clear();
    m_replacing = false;
    ++m_removals;
}

void NotificationStagingArea::NotifyObservers() {
    // Nothing staged, or only entries of an outer delivery: left at once
    // (nested calls mostly end here), before the delivery loop's frame.
    if (m_staged.empty() || (!m_delivering.empty() && !(m_staged.begin()->first < m_delivering.back()))) return;
    DeliverStaged();
}

void NotificationStagingArea::DeliverStaged() {
    bool havePrevious = false;
    SharedPtr<ObserverRef> previousReference;
    SharedPtr<NotificationBundle> previousBundle;
    unsigned observerRepeats = 0;
    unsigned bundleRepeats = 0;
    std::exception_ptr firstError;

    // The map is read afresh from its first entry on each pass, because a delivery may stage,
    // revoke or deliver others. A lower reference staged meanwhile is thus served next.
    while (!m_staged.empty()) {
        BundleMap::iterator entry = m_staged.begin();
        if (havePrevious && entry->first == previousReference) {
            // The first delivery is not a repeat: 20 more in a row pass, and the next entry for
            // the same reference is dropped. This ends the loop for an observer that keeps staging
            // for itself.
            if (++observerRepeats > kMaxObserverRepeats) {
                m_staged.erase(entry);
                ++m_removals;
                continue;
            }
            if (entry->second->IsEqual(*previousBundle)) {
                if (++bundleRepeats > kMaxEqualBundleRepeats) {
                    m_staged.erase(entry);
                    ++m_removals;
                    continue;
                }
            } else {
                bundleRepeats = 0;
            }
        } else {
            observerRepeats = 0;
        }

        // Entries not ordered before every reference being delivered belong
        // to the outer loop.
        if (!m_delivering.empty() && !(entry->first < m_delivering.back())) break;

        // Both are held here because the erase below destroys the map's own pointers. With the
        // entry gone, anything staged during the call goes into a new bundle, not the one being
        // walked.
        SharedPtr<ObserverRef> reference = entry->first;
        SharedPtr<NotificationBundle> bundle = entry->second;
        m_staged.erase(entry);
        ++m_removals;
        m_delivering.push_back(reference);
        try {
            reference->Dump(true);
            reference->ProcessNotification(*bundle, 0);
        } catch (...) {
            // The loop goes on to the remaining references. Later exceptions are discarded, and
            // one rethrown by a nested delivery arrives here through the observer's call unless
            // the observer catches it.
            if (!firstError) firstError = std::current_exception();
        }
        m_delivering.pop_back();

        havePrevious = true;
        previousReference = reference;
        previousBundle = bundle;
    }
    if (firstError) std::rethrow_exception(firstError);
}

void NotificationStagingArea::RemoveObserver(const SharedPtr<ObserverRef>& reference) {
    // Affects only what is still staged: a bundle already taken out for delivery is not recalled.
    // The count rises even if there was no entry.
    m_staged.erase(reference);
    ++m_removals;
}

// The area is held by plain pointer and must outlive the proxy, while the reference is shared.
NotificationStagingAreaObserverProxy::NotificationStagingAreaObserverProxy(const SharedPtr<ObserverRef>& reference,
                                                                           NotificationStagingArea& area)
    : m_reference(reference), m_area(&area) {}

NotificationStagingAreaObserverProxy::~NotificationStagingAreaObserverProxy() = default;

UINT32 NotificationStagingAreaObserverProxy::GetObserverId() const { return m_reference->GetObserverId(); }

void NotificationStagingAreaObserverProxy::ProcessNotification(const INotification& notification, unsigned) {
    if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        // Each notification is staged on its own through the cloning overload, so it merges with
        // what the reference already has staged, and the received bundle is left as it was.
        NotificationBundleIterator it = bundle->GetIterator();
        while (it.MoreNotifications()) m_area->AddNotification(m_reference, it.GetNext());
    } else if (const Notification* single = dynamic_cast<const Notification*>(&notification)) {
        m_area->AddNotification(m_reference, *single);
    }
}

CZString NotificationStagingAreaObserverProxy::GetObserverClassNameHeirarchy() const {
    return IObserver::GetObserverClassNameHeirarchy() + u" -> " + m_reference->GetDumpDisplayString(false);
}
