#pragma once
// ObserverManager: per subject, the observer references registered for it;
// SendNotification delivers a notification to every matching reference in
// ObserverRef order (priority, then observer id). A manager is itself an
// observer, so it can be registered with another manager.
//
// Observers may register and unregister from inside a delivery: removals
// made while a send is running are only marked and take effect when the
// outermost send returns. An observer that throws does not stop the
// delivery: every other matching observer is served, the manager's state is
// restored, and the first exception is then raised to the sender.
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/IObserverSubject.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/observermanager/Notification.h"
#include "utilities/observermanager/ObserverRef.h"
#include "utilities/ground/SharedPtr.h"

class KQUTIL_API ObserverManager : public IObserver {
public:
    // useHash: exact subjects are looked up by hash; otherwise every exact
    // registration is compared with IsEqual, in registration order.
    ObserverManager(const CZString& name, bool useHash);
    ~ObserverManager() override;
    ObserverManager(const ObserverManager&) = delete;
    ObserverManager& operator=(const ObserverManager&) = delete;

    // The subject is cloned. Registering one reference twice for a subject
    // keeps one registration.
    void RegisterObserver(const SharedPtr<ObserverRef>& reference, const IObserverSubject& subject);
    void UnregisterObserver(const SharedPtr<ObserverRef>& reference, const IObserverSubject& subject);
    // Delivers to the exact registrations of subject, then to every wildcard
    // registration that subject.IsEqualWithWildcardsOnlyOnRight accepts.
    // Each matching registration gets its own clone of notification.
    void SendNotification(const Notification& notification, const IObserverSubject& subject);
    // Sends a single Notification, or each notification of a bundle in
    // bundle order, for its own subject; anything else is ignored.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    bool HasObservers() const;
    // Counts the calls that changed the registrations (or may have).
    UINT64 GetRegistrationChangeCount() const { return m_registrationChanges; }

protected:
    // Hands notification to reference at once.
    virtual void DeliverNotification(const SharedPtr<ObserverRef>& reference, const Notification& notification);
    // The same for the send's own copy, which every matching reference of a
    // registration shares (delivered notifications are never changed); by
    // default DeliverNotification.
    virtual void DeliverSharedNotification(const SharedPtr<ObserverRef>& reference,
                                           const SharedPtr<Notification>& notification);
    void AssertUseByOnlyOneThread() const {}

private:
    // Registered references with their removed-while-sending mark. The
    // registrations' nodes come from the per-thread cache of small blocks.
    using ObserverSet = std::map<SharedPtr<ObserverRef>, bool, std::less<SharedPtr<ObserverRef>>,
                                 SmallBlockAllocator<std::pair<const SharedPtr<ObserverRef>, bool>>>;
    using SubjectPtr = SharedPtr<IObserverSubject>;

    // The index holds the entries' own clones and is searched with the
    // sender's subject itself: a look-up copies nothing.
    struct SubjectHash {
        size_t operator()(const IObserverSubject* subject) const { return subject->GetHashValue(); }
    };
    struct SameSubject {
        bool operator()(const IObserverSubject* a, const IObserverSubject* b) const {
            return a == b || a->IsEquivalent(*b);
        }
    };
    struct SubjectLess {
        using is_transparent = void;
        bool operator()(const SubjectPtr& a, const SubjectPtr& b) const { return a->LessThan(*b); }
        bool operator()(const SubjectPtr& a, const IObserverSubject& b) const { return a->LessThan(b); }
        bool operator()(const IObserverSubject& a, const SubjectPtr& b) const { return a.LessThan(*b); }
    };
    struct ExactEntry {
        SubjectPtr subject;
        SharedPtr<ObserverSet> observers;
    };
    using ExactList = std::list<ExactEntry, SmallBlockAllocator<ExactEntry>>;
    // The index's key: an entry's clone, or, while a new subject is put in,
    // the registering subject until its entry is made (an equal subject, so
    // hash and place stay).
    struct ExactKey {
        ExactKey(const IObserverSubject* s) : subject(s) {}  // implicit: look-ups pass the subject
        operator const IObserverSubject*() const { return subject; }
        mutable const IObserverSubject* subject;
    };

    class SendScope;
    struct WildcardMatches;

    struct MarkedRemoval {
        SubjectPtr subject;
        SharedPtr<ObserverRef> reference;
    };

    // The observer set of the subject, made when there is none.
    ObserverSet& ExactSetFor(const IObserverSubject& subject);
    ObserverSet& WildcardSetFor(const IObserverSubject& subject);
    // The observer set registered for the subject, null when there is none;
    // valid until the registrations change.
    const SharedPtr<ObserverSet>* FindObserverSet(const IObserverSubject& subject) const;
    // The same, and the subject's stored clone (left alone when there is none).
    const SharedPtr<ObserverSet>* FindObserverSet(const IObserverSubject& subject,
                                                  const SubjectPtr*& registered) const;
    // Drops the subject's registration when its set has become empty.
    void EraseIfEmpty(const IObserverSubject& subject, const ObserverSet& observers);
    // Delivers to one registration; the first exception is kept in error.
    void SendNotificationHelper(const SubjectPtr& registered, const SharedPtr<ObserverSet>& observers,
                                const Notification& notification, std::exception_ptr& error);
    // Delivers to the wildcard registrations that accept subject, in their
    // order: those found for an equal subject before while the wildcard
    // registrations stayed the same, else each one asked.
    void SendToWildcardEntries(const Notification& notification, const IObserverSubject& subject,
                               std::exception_ptr& error);
    // A wildcard registration was added, or is erased: noted for the
    // subjects found before, which take it in, or lose it, when next sent.
    void WildcardEntryAdded(const SubjectPtr& registered, const SharedPtr<ObserverSet>& observers);
    void WildcardEntryErased(const SubjectPtr& registered);
    void NoteWildcardChange(const SubjectPtr& registered, const SharedPtr<ObserverSet>& observers, bool added);
    // Brings what was found for a subject up to the wildcard registrations
    // of now; false when too much changed since (the subject is asked anew).
    bool CatchUp(const IObserverSubject& subject, WildcardMatches& found);
    // Applies the removals marked during sends. Registrations of destroyed
    // observers go too: with every registration looked at when an observer
    // may have been destroyed since the last such walk, else only the
    // marked ones.
    void RemoveMarkedRegistrations();

    // Exact registrations in registration order, with their hash index.
    ExactList m_exactEntries;
    std::unordered_map<ExactKey, ExactList::iterator, SubjectHash, SameSubject,
                       SmallBlockAllocator<std::pair<const ExactKey, ExactList::iterator>>>
        m_exactIndex;
    using WildcardEntries = std::map<SubjectPtr, SharedPtr<ObserverSet>, SubjectLess,
                                     SmallBlockAllocator<std::pair<const SubjectPtr, SharedPtr<ObserverSet>>>>;
    WildcardEntries m_wildcardEntries;
    // Per subject sent, the wildcard registrations that accepted it, keyed
    // by the entry's own clone of the subject.
    using WildcardMatch = std::pair<SubjectPtr, SharedPtr<ObserverSet>>;
    struct WildcardMatches {
        SubjectPtr subject;
        std::shared_ptr<const std::vector<WildcardMatch>> matches;
        UINT64 changes;  // m_wildcardChanges when the matches were found
    };
    std::unordered_map<const IObserverSubject*, WildcardMatches, SubjectHash, SameSubject> m_wildcardMatches;
    // The wildcard registrations in their order with their match keys, one
    // flat array walked by a subject's first sends; dropped when the
    // registrations change.
    struct WildcardSlot {
        SubjectPtr subject;
        SharedPtr<ObserverSet> observers;
        unsigned key;   // IObserverSubject::GetMatchKey
        unsigned mask;  // IObserverSubject::MatchKeyMask of key
    };
    std::shared_ptr<const std::vector<WildcardSlot>> m_wildcardOrder;
    // Counts the changes of the wildcard registrations; the last ones, up
    // to a few dozen, are logged for the subjects found before them.
    struct WildcardChange {
        SubjectPtr registered;
        SharedPtr<ObserverSet> observers;
        bool added;
    };
    UINT64 m_wildcardChanges = 0;
    std::vector<WildcardChange> m_wildcardLog;
    // The hashes of subjects sent once (plus one, by hash modulo the slots).
    static constexpr std::size_t kWildcardSeenSlots = 512;
    // Made on the first wildcard send (most managers never make one).
    std::vector<unsigned> m_wildcardSeen;
    std::vector<MarkedRemoval> m_marked;
    // ObserverRef::GetDestroyedObserverCount at the last walk of every
    // registration; a registered reference of a destroyed observer asks for
    // the next walk as well.
    UINT64 m_destroyedSeen;
    bool m_walkNeeded;
    LONG m_sendDepth;
    bool m_useHash;
    bool m_cleanupPending;
    UINT64 m_registrationChanges;
    CZString m_name;
};
