#include "utilities/observermanager/ObserverManager.h"

#include <algorithm>
#include "utilities/observermanager/NotificationBundle.h"

namespace {
// The subjects whose wildcard matches are kept; past it they start over.
constexpr std::size_t kMostCachedWildcardSubjects = 4096;
// Up to this many wildcard registrations, a send asks each of them.
constexpr std::size_t kFewWildcardEntries = 8;
// The changes of the wildcard registrations a subject found before catches
// up with; after more it is asked anew.
constexpr std::size_t kLoggedWildcardChanges = 64;
}  // namespace

// Counts a running send and, when the outermost one ends (also by an
// exception), applies the removals marked meanwhile.
class ObserverManager::SendScope {
public:
    explicit SendScope(ObserverManager& manager) : m_manager(manager) { ++m_manager.m_sendDepth; }
    ~SendScope() {
        if (--m_manager.m_sendDepth != 0 || !m_manager.m_cleanupPending) return;
        try {
            m_manager.RemoveMarkedRegistrations();
        } catch (...) {
            // A subject comparison failed; the marks stay for the next send.
        }
    }
    SendScope(const SendScope&) = delete;
    SendScope& operator=(const SendScope&) = delete;

private:
    ObserverManager& m_manager;
};

ObserverManager::ObserverManager(const CZString& name, bool useHash)
    : m_destroyedSeen(ObserverRef::GetDestroyedObserverCount()),
      m_walkNeeded(false),
      m_sendDepth(0),
      m_useHash(useHash),
      m_cleanupPending(false),
      m_registrationChanges(0),
      m_name(name) {}

ObserverManager::~ObserverManager() = default;

void ObserverManager::RegisterObserver(const SharedPtr<ObserverRef>& reference, const IObserverSubject& subject) {
    AssertUseByOnlyOneThread();
    ++m_registrationChanges;
    ObserverSet& observers = subject.HasWildcards() ? WildcardSetFor(subject) : ExactSetFor(subject);
    // Registering again after a removal was marked cancels the removal.
    observers.insert_or_assign(reference, false);
    if (!reference->DoesObserverExist()) m_walkNeeded = true;
}

ObserverManager::ObserverSet& ObserverManager::ExactSetFor(const IObserverSubject& subject) {
    // One search: a new subject is indexed under itself, then under the
    // clone its entry holds.
    const auto placed = m_exactIndex.try_emplace(&subject, m_exactEntries.end());
    if (!placed.second) return *placed.first->second->observers;
    try {
        const SharedPtr<ObserverSet> observers = SharedPtr<ObserverSet>::Make();
        m_exactEntries.push_back(ExactEntry{subject.CloneShared(), observers});
    } catch (...) {
        m_exactIndex.erase(placed.first);
        throw;
    }
    placed.first->first.subject = m_exactEntries.back().subject.Get();
    placed.first->second = std::prev(m_exactEntries.end());
    return *m_exactEntries.back().observers;
}

ObserverManager::ObserverSet& ObserverManager::WildcardSetFor(const IObserverSubject& subject) {
    const auto found = m_wildcardEntries.find(subject);
    if (found != m_wildcardEntries.end()) return *found->second;
    const SharedPtr<ObserverSet> observers = SharedPtr<ObserverSet>::Make();
    const SubjectPtr clone = subject.CloneShared();
    m_wildcardEntries.emplace(clone, observers);
    WildcardEntryAdded(clone, observers);
    return *observers;
}

void ObserverManager::UnregisterObserver(const SharedPtr<ObserverRef>& reference, const IObserverSubject& subject) {
    AssertUseByOnlyOneThread();
    ++m_registrationChanges;
    const SubjectPtr* registered = nullptr;
    const SharedPtr<ObserverSet>* found = FindObserverSet(subject, registered);
    if (found == nullptr) return;
    // Held here: erasing the registration below may release the set.
    SharedPtr<ObserverSet> observers = *found;
    ObserverSet::iterator element = observers->find(reference);
    if (element == observers->end()) return;
    if (m_sendDepth > 0) {
        m_marked.push_back(MarkedRemoval{*registered, reference});
        element->second = true;
        m_cleanupPending = true;
        return;
    }
    observers->erase(element);
    EraseIfEmpty(subject, *observers);
}

void ObserverManager::EraseIfEmpty(const IObserverSubject& subject, const ObserverSet& observers) {
    if (!observers.empty()) return;
    if (subject.HasWildcards()) {
        auto entry = m_wildcardEntries.find(subject);
        if (entry != m_wildcardEntries.end()) {
            WildcardEntryErased(entry->first);
            m_wildcardEntries.erase(entry);
        }
    } else {
        auto indexed = m_exactIndex.find(&subject);
        if (indexed == m_exactIndex.end()) return;
        ExactList::iterator entry = indexed->second;
        m_exactIndex.erase(indexed);
        m_exactEntries.erase(entry);
    }
}

const SharedPtr<ObserverManager::ObserverSet>* ObserverManager::FindObserverSet(
    const IObserverSubject& subject) const {
    const SubjectPtr* registered = nullptr;
    return FindObserverSet(subject, registered);
}

const SharedPtr<ObserverManager::ObserverSet>* ObserverManager::FindObserverSet(const IObserverSubject& subject,
                                                                                const SubjectPtr*& registered) const {
    if (subject.HasWildcards()) {
        auto entry = m_wildcardEntries.find(subject);
        if (entry != m_wildcardEntries.end()) {
            registered = &entry->first;
            return &entry->second;
        }
    } else {
        auto entry = m_exactIndex.find(&subject);
        if (entry != m_exactIndex.end()) {
            registered = &entry->second->subject;
            return &entry->second->observers;
        }
    }
    return nullptr;
}

void ObserverManager::SendNotification(const Notification& notification, const IObserverSubject& subject) {
    AssertUseByOnlyOneThread();
    std::exception_ptr error;
    {
        SendScope scope(*this);
        try {
            if (m_useHash) {
                auto entry = m_exactIndex.find(&subject);
                if (entry != m_exactIndex.end()) {
                    ExactEntry registration = *entry->second;
                    SendNotificationHelper(registration.subject, registration.observers, notification, error);
                }
            } else {
                // Registrations made meanwhile are appended and reached too;
                // none is erased while a send runs.
                for (ExactList::iterator entry = m_exactEntries.begin(); entry != m_exactEntries.end(); ++entry) {
                    if (subject.IsEqual(*entry->subject)) {
                        SendNotificationHelper(entry->subject, entry->observers, notification, error);
                    }
                }
            }
            SendToWildcardEntries(notification, subject, error);
        } catch (...) {
            // A failing subject comparison: the walk cannot go on.
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);
}

void ObserverManager::SendToWildcardEntries(const Notification& notification, const IObserverSubject& subject,
                                           std::exception_ptr& error) {
    if (m_wildcardEntries.empty()) return;
    const UINT64 changes = m_wildcardChanges;
    // Registrations made meanwhile that sort after the one served are
    // reached too: after such a change the walk goes on over the map itself.
    auto walk = [&](WildcardEntries::iterator entry,
                    std::vector<WildcardMatch>* found) {
        for (; entry != m_wildcardEntries.end(); ++entry) {
            if (!subject.IsEqualWithWildcardsOnlyOnRight(*entry->first)) continue;
            if (found != nullptr) found->emplace_back(entry->first, entry->second);
            SendNotificationHelper(entry->first, entry->second, notification, error);
        }
    };
    // Every registration from the first, over the flat array while the
    // registrations stay as they were (those whose match key rules the
    // subject out are passed over unasked), then over the map past the one
    // served.
    auto walkAll = [&](std::vector<WildcardMatch>* found) {
        if (!m_wildcardOrder) {
            auto order = std::make_shared<std::vector<WildcardSlot>>();
            order->reserve(m_wildcardEntries.size());
            for (const auto& entry : m_wildcardEntries) {
                const unsigned key = entry.first->GetMatchKey();
                order->push_back(WildcardSlot{entry.first, entry.second, key, IObserverSubject::MatchKeyMask(key)});
            }
            m_wildcardOrder = std::move(order);
        }
        // Held from the first delivery on: a registration made by an observer
        // drops the array.
        std::shared_ptr<const std::vector<WildcardSlot>> held;
        const std::vector<WildcardSlot>& order = *m_wildcardOrder;
        const unsigned key = subject.GetMatchKey();
        const unsigned mask = IObserverSubject::MatchKeyMask(key);
        for (const WildcardSlot& slot : order) {
            if (((key ^ slot.key) & mask & slot.mask) != 0) continue;
            if (!subject.IsEqualWithWildcardsOnlyOnRight(*slot.subject)) continue;
            if (!held) held = m_wildcardOrder;
            if (found != nullptr) found->emplace_back(slot.subject, slot.observers);
            SendNotificationHelper(slot.subject, slot.observers, notification, error);
            if (m_wildcardChanges != changes) {
                walk(m_wildcardEntries.upper_bound(slot.subject), found);
                return;
            }
        }
    };
    // A few registrations are asked one by one: their match keys rule most
    // subjects out for less than the look-up of a subject's kept matches.
    if (m_wildcardEntries.size() <= kFewWildcardEntries) {
        walkAll(nullptr);
        return;
    }
    auto cached = m_wildcardMatches.find(&subject);
    if (cached != m_wildcardMatches.end() && !CatchUp(subject, cached->second)) {
        m_wildcardMatches.erase(cached);
        cached = m_wildcardMatches.end();
    }
    if (cached != m_wildcardMatches.end()) {
        // Held here: a registration made by an observer may drop the entry.
        const std::shared_ptr<const std::vector<WildcardMatch>> matches = cached->second.matches;
        for (const WildcardMatch& match : *matches) {
            SendNotificationHelper(match.first, match.second, notification, error);
            if (m_wildcardChanges != changes) {
                walk(m_wildcardEntries.upper_bound(match.first), nullptr);
                return;
            }
        }
        return;
    }
    // A subject is kept from its second send on: most sent once are never
    // sent again (a model being made).
    const unsigned hash = subject.GetHashValue();
    if (m_wildcardSeen.empty()) m_wildcardSeen.assign(kWildcardSeenSlots, 0);
    unsigned& seen = m_wildcardSeen[hash % kWildcardSeenSlots];
    if (seen != hash + 1) {
        seen = hash + 1;
        walkAll(nullptr);
        return;
    }
    auto found = std::make_shared<std::vector<WildcardMatch>>();
    walkAll(found.get());
    if (m_wildcardChanges != changes) return;
    if (m_wildcardMatches.size() >= kMostCachedWildcardSubjects) m_wildcardMatches.clear();
    if (m_wildcardMatches.empty()) m_wildcardLog.clear();
    const SubjectPtr key = subject.CloneShared();
    const IObserverSubject* at = key.Get();
    m_wildcardMatches.emplace(at, WildcardMatches{std::move(key), std::move(found), changes});
}

bool ObserverManager::CatchUp(const IObserverSubject& subject, WildcardMatches& found) {
    if (found.changes == m_wildcardChanges) return true;
    const UINT64 logged = m_wildcardChanges - m_wildcardLog.size();
    if (found.changes < logged) return false;
    std::shared_ptr<std::vector<WildcardMatch>> changed;
    try {
        for (std::size_t i = static_cast<std::size_t>(found.changes - logged); i < m_wildcardLog.size(); ++i) {
            const WildcardChange& change = m_wildcardLog[i];
            const std::vector<WildcardMatch>& now = changed ? *changed : *found.matches;
            if (change.added) {
                if (!subject.IsEqualWithWildcardsOnlyOnRight(*change.registered)) continue;
                // A new list: a send may be walking the old one.
                if (!changed) changed = std::make_shared<std::vector<WildcardMatch>>(now);
                const auto at = std::upper_bound(changed->begin(), changed->end(), change.registered,
                                                 [](const SubjectPtr& key, const WildcardMatch& match) {
                                                     return key->LessThan(*match.first);
                                                 });
                changed->emplace(at, change.registered, change.observers);
            } else {
                auto same = [&](const WildcardMatch& match) { return match.first.Get() == change.registered.Get(); };
                if (std::none_of(now.begin(), now.end(), same)) continue;
                if (!changed) changed = std::make_shared<std::vector<WildcardMatch>>(now);
                changed->erase(std::remove_if(changed->begin(), changed->end(), same), changed->end());
            }
        }
    } catch (...) {
        return false;  // a subject comparison failed: asked anew, as a first send asks
    }
    if (changed) found.matches = std::move(changed);
    found.changes = m_wildcardChanges;
    return true;
}

void ObserverManager::WildcardEntryAdded(const SubjectPtr& registered, const SharedPtr<ObserverSet>& observers) {
    NoteWildcardChange(registered, observers, true);
}

void ObserverManager::WildcardEntryErased(const SubjectPtr& registered) {
    NoteWildcardChange(registered, SharedPtr<ObserverSet>(), false);
}

void ObserverManager::NoteWildcardChange(const SubjectPtr& registered, const SharedPtr<ObserverSet>& observers,
                                         bool added) {
    ++m_wildcardChanges;
    m_wildcardOrder.reset();
    if (m_wildcardMatches.empty()) {
        m_wildcardLog.clear();
        return;
    }
    // Past the log's length the subjects found before are asked anew.
    if (m_wildcardLog.size() >= kLoggedWildcardChanges) m_wildcardLog.erase(m_wildcardLog.begin());
    m_wildcardLog.push_back(WildcardChange{registered, observers, added});
}

void ObserverManager::SendNotificationHelper(const SubjectPtr& registered, const SharedPtr<ObserverSet>& observers,
                                             const Notification& notification, std::exception_ptr& error) {
    SharedPtr<Notification> clone;
    try {
        std::unique_ptr<Notification> made = notification.CloneNotification();
        made->ProcessMatchingRegisteredObserverSubject(*registered);
        clone = SharedPtr<Notification>(made.release());
    } catch (...) {
        if (!error) error = std::current_exception();
        return;
    }
    // Insertions keep the iterators valid, and removals are only marked.
    for (ObserverSet::iterator element = observers->begin(); element != observers->end(); ++element) {
        if (element->second) continue;
        try {
            DeliverSharedNotification(element->first, clone);
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
}

void ObserverManager::RemoveMarkedRegistrations() {
    ++m_registrationChanges;
    const UINT64 destroyed = ObserverRef::GetDestroyedObserverCount();
    if (!m_walkNeeded && destroyed == m_destroyedSeen) {
        // Each mark on its own; one taken back by a new registration, or
        // already applied for an equal reference, leaves nothing to do. A
        // mark stays until it is applied.
        while (!m_marked.empty()) {
            const MarkedRemoval& marked = m_marked.back();
            if (const SharedPtr<ObserverSet>* found = FindObserverSet(*marked.subject)) {
                SharedPtr<ObserverSet> observers = *found;
                ObserverSet::iterator element = observers->find(marked.reference);
                if (element != observers->end() && element->second) {
                    observers->erase(element);
                    EraseIfEmpty(*marked.subject, *observers);
                }
            }
            m_marked.pop_back();
        }
        m_cleanupPending = false;
        return;
    }
    auto purge = [](ObserverSet& observers) {
        for (ObserverSet::iterator element = observers.begin(); element != observers.end();) {
            if (element->second || !element->first->DoesObserverExist()) {
                element = observers.erase(element);
            } else {
                ++element;
            }
        }
    };
    for (ExactList::iterator entry = m_exactEntries.begin(); entry != m_exactEntries.end();) {
        purge(*entry->observers);
        if (entry->observers->empty()) {
            m_exactIndex.erase(entry->subject.Get());
            entry = m_exactEntries.erase(entry);
        } else {
            ++entry;
        }
    }
    for (auto entry = m_wildcardEntries.begin(); entry != m_wildcardEntries.end();) {
        purge(*entry->second);
        if (entry->second->empty()) {
            WildcardEntryErased(entry->first);
            entry = m_wildcardEntries.erase(entry);
        } else {
            ++entry;
        }
    }
    m_marked.clear();
    m_destroyedSeen = destroyed;
    m_walkNeeded = false;
    m_cleanupPending = false;
}

void ObserverManager::ProcessNotification(const INotification& notification, unsigned) {
    if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        std::exception_ptr error;
        NotificationBundleIterator it = bundle->GetIterator();
        while (it.MoreNotifications()) {
            const Notification& single = it.GetNext();
            try {
                SendNotification(single, single.GetObserverSubject());
            } catch (...) {
                if (!error) error = std::current_exception();
            }
        }
        if (error) std::rethrow_exception(error);
    } else if (const Notification* single = dynamic_cast<const Notification*>(&notification)) {
        SendNotification(*single, single->GetObserverSubject());
    }
}

bool ObserverManager::HasObservers() const { return !m_exactEntries.empty() || !m_wildcardEntries.empty(); }

void ObserverManager::DeliverNotification(const SharedPtr<ObserverRef>& reference, const Notification& notification) {
    reference->ProcessNotification(notification, 0);
}

void ObserverManager::DeliverSharedNotification(const SharedPtr<ObserverRef>& reference,
                                                const SharedPtr<Notification>& notification) {
    DeliverNotification(reference, *notification);
}
