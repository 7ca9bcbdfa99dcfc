#include "datamodel/datamodeldll/events/SettingsNotificationManager.h"

#include <algorithm>
#include <utility>

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SettingIdWithContextIndexChanger.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"

const DataModelIds::tagFeatureEnum SettingsNotificationManager::kDeferredTriggerFeature =
    FeatureIds::kZdrvSettingsSendDeferredNotifications;
const unsigned SettingsNotificationManager::kDeferredTriggerPriority = 26019;

namespace {

// The list item right after the list's path, or null when the path does not
// continue the list with an item.
const ListOfValuesItemId* ItemAfter(const SettingIdWithContext& path, const SettingIdWithContext& list) {
    bool matched = false;
    const SettingIdWithContext::ComponentPtr* slot = path.StartsWith(list, matched);
    if (!matched || !slot || (*slot)->GetAttributeIdType() != AttributeId::AIDE_LISTITEM) return nullptr;
    return static_cast<const ListOfValuesItemId*>(slot->Get());
}

// Keeps only the lists of values of collections.
class IsNotListOfCollections : public SettingIdWithContextOperator {
public:
    using SettingIdWithContextOperator::operator();
    bool operator()(PathPtr& path) const override { return !path->IsListOfValuesOfListOfAttributes(); }
};

SettingsNotificationManager::PathPtr CopyWithParentItems(const SettingIdWithContext& path) {
    SettingsNotificationManager::PathPtr copy(path.Clone().release());
    copy->EnsureParentListOfValuesHaveItemIds();
    return copy;
}

// Fills the copy the queue takes of a caller's set: a path equal to one
// queued already is that queued object (its notifications share it), any
// other a clone given its parent items, so the caller's paths stay as they
// are. Every path of the copy is then queued already or new to the queue.
class CopyForQueue : public SettingIdWithContextOperator {
public:
    CopyForQueue(const SetOfSettingIds& queued, bool collectionsOnly, SetOfSettingIds& copy)
        : m_queued(queued), m_bCollectionsOnly(collectionsOnly), m_copy(copy) {}
    using SettingIdWithContextOperator::operator();
    void operator()(const PathPtr& path) const override {
        if (m_bCollectionsOnly && !path->IsListOfValuesOfListOfAttributes()) return;
        if (!m_queued.IsEmpty() && path->ParentListsOfValuesHaveItemIds()) {
            if (const PathPtr* queued = m_queued.Find(*path)) {
                m_copy.InsertSetting(*queued);
                return;
            }
            m_copy.InsertSetting(PathPtr(path->Clone().release()));
            return;
        }
        PathPtr clone = CopyWithParentItems(*path);
        const PathPtr* queued = m_queued.IsEmpty() ? nullptr : m_queued.Find(*clone);
        m_copy.InsertSetting(queued ? *queued : clone);
    }

private:
    const SetOfSettingIds& m_queued;
    bool m_bCollectionsOnly;
    SetOfSettingIds& m_copy;
};

// Adds the notification of each path visited.
class SendEach : public SettingIdWithContextOperator {
public:
    SendEach(FeatureChangeObserverManager& changes, const SettingsInstanceId& instance, const FeatureChangeId& change)
        : m_changes(changes), m_instance(instance), m_change(change) {}
    using SettingIdWithContextOperator::operator();
    void operator()(const PathPtr& path) const override { m_changes.AddNotification(m_instance, path, m_change); }

private:
    FeatureChangeObserverManager& m_changes;
    const SettingsInstanceId& m_instance;
    const FeatureChangeId& m_change;
};

}  // namespace

SettingsNotificationManager::SettingsNotificationManager(const SettingsInstanceId& instance,
                                                         FeatureChangeObserverManager* featureChanges,
                                                         EventObserverManager* events)
    : m_instance(instance), m_pFeatureChanges(featureChanges), m_pEvents(events) {}

SettingsNotificationManager::SettingsNotificationManager(const SettingsNotificationManager& other)
    : IObserver(other),
      m_instance(other.m_instance),
      m_pFeatureChanges(other.m_pFeatureChanges),
      m_pEvents(other.m_pEvents),
      m_queued(other.m_queued) {}

SettingsNotificationManager::~SettingsNotificationManager() = default;

bool SettingsNotificationManager::IsNotifyingObservers() const {
    return m_uDisableCount == 0 && m_pFeatureChanges && m_pFeatureChanges->HasObservers();
}

bool SettingsNotificationManager::IsCollectingNotifications() const {
    return m_pFeatureChanges && m_pFeatureChanges->HasObservers() && (m_uDisableCount == 0 || m_bKeep);
}

void SettingsNotificationManager::DisableNotifications(bool keep) {
    ++m_uDisableCount;
    m_bKeep = keep;
}

void SettingsNotificationManager::EnableNotifications() {
    if (m_uDisableCount == 0) return;
    if (--m_uDisableCount == 0) m_bKeep = true;
}

const SettingsNotificationManager::PathPtr& SettingsNotificationManager::TriggerPath() const {
    if (!m_triggerPath.Get()) m_triggerPath = PathPtr(new FeatureIdWithContext(FeatureId(kDeferredTriggerFeature)));
    return m_triggerPath;
}

void SettingsNotificationManager::DeferNotifications() {
    ++m_uDeferCount;
    if (m_bDeferralRegistered) return;
    m_bDeferralRegistered = true;
    if (m_pFeatureChanges)
        m_pFeatureChanges->RegisterObserver(*this, m_instance, TriggerPath(), DataModelIds::FEAT_CHANGE_VALUE_CHANGED,
                                            kDeferredTriggerPriority);
}

void SettingsNotificationManager::ResumeNotifications() {
    if (m_uDeferCount == 0) return;
    if (--m_uDeferCount != 0) return;
    const bool waiting = std::any_of(m_deferred.begin(), m_deferred.end(),
                                     [](const Sets::value_type& entry) { return !entry.second.IsEmpty(); });
    if (waiting) AddFeatureChangeNotification({TriggerPath()}, DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
}

void SettingsNotificationManager::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change || change->GetFeatureChangeId() != DataModelIds::FEAT_CHANGE_VALUE_CHANGED) continue;
        if (m_uDeferCount != 0) continue;
        ZLR_EXECUTION_CONTEXT(ECIE_SENDING_DEFERRED_NOTIFICATIONS_FROM_EARLIER_CHANGES, CZString());
        for (Sets::value_type& entry : m_deferred) {
            if (entry.second.IsEmpty()) continue;
            // The deferred paths are handed over as they are, not copied.
            SetOfSettingIds released;
            released.Swap(entry.second);
            const bool notifying = IsNotifyingObservers();
            if (notifying || IsCollectingNotifications()) QueueCopy(released, entry.first, notifying, true);
        }
    }
}

void SettingsNotificationManager::AddFeatureChangeNotification(const std::vector<PathPtr>& paths,
                                                               const FeatureChangeId& change) {
    if (m_pFeatureChanges && !paths.empty()) m_pFeatureChanges->AddNotification(m_instance, paths, change);
}

void SettingsNotificationManager::RevokeFeatureChangeNotification(const SettingIdWithContext& path,
                                                                  const FeatureChangeId& change) {
    if (m_pFeatureChanges) m_pFeatureChanges->RevokeNotification(m_instance, path, change);
}

void SettingsNotificationManager::Queue(const SetOfSettingIds& paths, const FeatureChangeId& change, bool idsReady) {
    const bool notifying = IsNotifyingObservers();
    if (!notifying && !IsCollectingNotifications()) return;
    SetOfSettingIds copy;
    if (idsReady) {
        copy.InsertSettings(paths);
        QueueCopy(copy, change, notifying, true);
        return;
    }
    // Without ready ids the copy is made in one pass over the set, sharing
    // the queued paths it meets (while deferring, nothing is queued here).
    static const SetOfSettingIds kNone;
    SetOfSettingIds* queued = nullptr;
    if (m_uDeferCount == 0) {
        queued = &m_queued[change];
        queued->RemoveUnsharedIds();
    }
    CopyForQueue fill(queued ? *queued : kNone, !notifying, copy);
    paths.ForEach(fill);
    QueueCopy(copy, change, notifying, true, queued != nullptr);
}

void SettingsNotificationManager::QueueCopy(SetOfSettingIds& copy, const FeatureChangeId& change, bool notifying,
                                            bool idsReady, bool synced) {
    if (!notifying) {
        IsNotListOfCollections filter;
        copy.ForEachConditionallyRemove(filter);
    }
    if (copy.IsEmpty()) return;
    if (!idsReady) copy.EnsureParentListOfValuesHaveItemIds();
    if (m_uDeferCount > 0) {
        m_deferred[change].InsertSettings(copy);
        return;
    }
    SetOfSettingIds& queued = m_queued[change];
    if (!synced) queued.RemoveUnsharedIds();  // a synced copy's queue was pruned as it was made
    // A copy holding the queued objects of its queued paths, or going into an
    // empty set, goes in as it is: nothing to sync.
    if (synced || queued.IsEmpty())
        queued.InsertSettings(copy);
    else
        queued.InsertSettingsAndSyncSource(copy);
    Sets::iterator deferred = m_deferred.find(change);
    if (deferred != m_deferred.end() && !deferred->second.IsEmpty()) deferred->second.RemoveSettingsIfInThisSet(copy);
    // Sent from the copy itself, in its order: it is this call's own, so
    // nothing an observer does meanwhile changes it.
    if (!m_pFeatureChanges) return;
    SendEach send(*m_pFeatureChanges, m_instance, change);
    copy.ForEach(send);
}

void SettingsNotificationManager::QueueOne(const PathPtr& path, const FeatureChangeId& change) {
    if (m_uDeferCount > 0) {
        m_deferred[change].InsertSetting(path);
        return;
    }
    SetOfSettingIds& queued = m_queued[change];
    queued.RemoveUnsharedIds();
    // The queued object of an equal path is the one sent, as a synced copy's.
    const PathPtr sent = queued.InsertOrFind(path);
    Sets::iterator deferred = m_deferred.find(change);
    if (deferred != m_deferred.end() && !deferred->second.IsEmpty()) deferred->second.RemoveSetting(*sent);
    if (m_pFeatureChanges) m_pFeatureChanges->AddNotification(m_instance, sent, change);
}

void SettingsNotificationManager::ReportSettingChange(const SettingIdWithContext& path,
                                                      const FeatureChangeId& change) {
    if (!IsNotifyingObservers() && !(IsCollectingNotifications() && path.IsListOfValuesOfListOfAttributes())) return;
    // One clone, given its parent items at once, is the copy Queue would
    // make of a set holding the path (the items leave the path a list of
    // collections or not, as it was), so the filter QueueCopy applies when
    // not notifying keeps it.
    QueueOne(CopyWithParentItems(path), change);
}

void SettingsNotificationManager::ReportSettingChanges(const SetOfSettingIds& paths, const FeatureChangeId& change) {
    if ((IsNotifyingObservers() || IsCollectingNotifications()) && !paths.IsEmpty()) Queue(paths, change, false);
}

bool SettingsNotificationManager::PruneQueued() {
    bool any = false;
    for (Sets::value_type& entry : m_queued) {
        entry.second.RemoveUnsharedIds();
        any = any || !entry.second.IsEmpty();
    }
    for (const Sets::value_type& entry : m_deferred) any = any || !entry.second.IsEmpty();
    return any;
}

void SettingsNotificationManager::ReportListItemsDeleted(const SettingIdWithContext& list, const ItemIds& deleted,
                                                         unsigned oldCount) {
    if (deleted.empty()) return;
    if (m_pEvents && m_instance == SettingsInstanceId(DataModelIds::SETTINGS_CURRENT)) {
        if (const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(&list)) {
            ItemIds parameter(deleted);
            m_pEvents->ProcessEventNotification(EventWithFeatureNotification(
                EventId(DataModelIds::EVENT_SETTINGS_LIST_ITEMS_DELETED), *feature, &parameter));
        }
    }
    if (!IsNotifyingObservers() && !IsCollectingNotifications()) return;
    if (!PruneQueued()) return;

    std::vector<unsigned> sorted;
    sorted.reserve(deleted.size());
    for (const ListOfValuesItemId& item : deleted) sorted.push_back(item.GetItemIndex());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    Renumbering renumbering;
    for (unsigned i = sorted.front(); i < oldCount; ++i) {
        const size_t below = std::lower_bound(sorted.begin(), sorted.end(), i) - sorted.begin();
        if (below < sorted.size() && sorted[below] == i) continue;
        renumbering[i] = i - static_cast<unsigned>(below);
    }
    PathPtr listPath = CopyWithParentItems(list);

    for (Sets::value_type& entry : m_queued) {
        if (entry.second.IsEmpty()) continue;
        SettingsNotificationRemover remover(*this, entry.first, listPath, sorted, true);
        entry.second.ForEachConditionallyRemove(remover);
    }
    for (Sets::value_type& entry : m_deferred) {
        if (entry.second.IsEmpty()) continue;
        SettingsNotificationRemover remover(*this, entry.first, listPath, sorted, false);
        entry.second.ForEachConditionallyRemove(remover);
    }
    Renumber(m_queued, listPath, renumbering, true);
    Renumber(m_deferred, listPath, renumbering, false);
}

void SettingsNotificationManager::ReportAllListItemsDeleted(const SettingIdWithContext& list, unsigned count) {
    ItemIds all;
    for (unsigned i = 0; i < count; ++i) all.emplace_back(i);
    ReportListItemsDeleted(list, all, count);
}

void SettingsNotificationManager::ReportListItemsReordered(const SettingIdWithContext& list, const ItemMoves& moves) {
    if (m_pEvents) {
        if (const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(&list)) {
            ItemMoves parameter(moves);
            m_pEvents->ProcessEventNotification(EventWithFeatureNotification(
                EventId(DataModelIds::EVENT_SETTINGS_LIST_ITEMS_REORDERED), *feature, &parameter));
        }
    }
    if ((!IsNotifyingObservers() && !IsCollectingNotifications()) || moves.empty()) return;
    if (!PruneQueued()) return;
    Renumbering renumbering;
    for (const auto& move : moves) renumbering[move.first.GetItemIndex()] = move.second.GetItemIndex();
    PathPtr listPath = CopyWithParentItems(list);
    Renumber(m_queued, listPath, renumbering, true);
    Renumber(m_deferred, listPath, renumbering, false);
}

// Deferred paths have no notification yet: they are renumbered in place and
// sent only when the deferral is released.
void SettingsNotificationManager::Renumber(Sets& sets, const PathPtr& list, const Renumbering& renumbering,
                                           bool send) {
    if (renumbering.empty()) return;
    for (Sets::value_type& entry : sets) {
        if (entry.second.IsEmpty()) continue;
        SettingsNotificationReorderer reorderer(*this, entry.first, list, renumbering, send);
        SetOfSettingIds replaced;
        entry.second.ForEach(reorderer, replaced);
        if (replaced.IsEmpty()) continue;
        entry.second.InsertSettingsAndSyncSource(replaced);
        if (!send) continue;
        std::vector<PathPtr> vector;
        replaced.PopulateVector(vector);
        AddFeatureChangeNotification(vector, entry.first);
    }
}

void SettingsNotificationManager::RevokeNotificationsForSettings(const SetOfSettingIds& paths,
                                                                 const FeatureChangeId& change) {
    PruneQueued();
    for (Sets* sets : {&m_queued, &m_deferred})
        for (Sets::value_type& entry : *sets)
            if (entry.first.IsEqualWithWildcards(change)) entry.second.RemoveSettingsIfInThisSet(paths);
    SettingsNotificationRevoker revoker(*this, change);
    paths.ForEach(revoker);
}

bool SettingsNotificationManager::IsDeferredNotificationWaiting(const SettingIdWithContext& path,
                                                                const FeatureChangeId& change) const {
    Sets::const_iterator found = m_deferred.find(change);
    if (found == m_deferred.end() || found->second.IsEmpty()) return false;
    return found->second.Contains(*CopyWithParentItems(path));
}

SettingsNotificationRemover::SettingsNotificationRemover(SettingsNotificationManager& manager,
                                                         const FeatureChangeId& change, PathPtr list,
                                                         std::vector<unsigned> deleted, bool revoke)
    : m_manager(manager), m_change(change), m_list(std::move(list)), m_deleted(std::move(deleted)), m_bRevoke(revoke) {
    const SettingIdWithContext::Checksums& checksums = m_list->GetSettingIdWithContextVectorChecksum();
    m_bListHasFirst = !checksums.empty();
    if (m_bListHasFirst) m_uListFirst = checksums[0];
}

bool SettingsNotificationRemover::operator()(PathPtr& path) const {
    // Most paths are not below the list at all: the checksums of their
    // first components tell (equal components have equal checksums).
    if (m_bListHasFirst) {
        const SettingIdWithContext::Checksums& mine = path->GetSettingIdWithContextVectorChecksum();
        if (!mine.empty() && mine[0] != m_uListFirst) return false;
    }
    const ListOfValuesItemId* item = ItemAfter(*path, *m_list);
    if (!item) return !m_bItemRestricted && path->StartsWith(*m_list);
    if (!std::binary_search(m_deleted.begin(), m_deleted.end(), item->GetItemIndex())) return false;
    if (m_bRevoke) m_manager.RevokeFeatureChangeNotification(*path, m_change);
    return true;
}

SettingsNotificationReorderer::SettingsNotificationReorderer(SettingsNotificationManager& manager,
                                                             const FeatureChangeId& change, PathPtr list,
                                                             std::map<unsigned, unsigned> renumbering, bool revoke)
    : m_manager(manager),
      m_change(change),
      m_list(std::move(list)),
      m_renumbering(std::move(renumbering)),
      m_bRevoke(revoke) {}

bool SettingsNotificationReorderer::operator()(PathPtr& path) const {
    const ListOfValuesItemId* item = ItemAfter(*path, *m_list);
    if (!item) return false;
    auto found = m_renumbering.find(item->GetItemIndex());
    if (found == m_renumbering.end() || found->second == found->first) return false;
    if (m_bRevoke) m_manager.RevokeFeatureChangeNotification(*path, m_change);
    SettingIdWithContextIndexChanger changer(*m_list, found->second, false);
    return changer(path);
}

void SettingsNotificationRevoker::operator()(const PathPtr& path) const {
    m_manager.RevokeFeatureChangeNotification(*path, m_change);
}

DisableSettingsNotifications::DisableSettingsNotifications(SettingsNotificationManager& settings)
    : m_settings(settings), m_uCount(1) {
    m_settings.DisableNotifications(false);
}

DisableSettingsNotifications::~DisableSettingsNotifications() {
    for (; m_uCount > 0; --m_uCount) m_settings.EnableNotifications();
}

DeferSettingsNotifications::DeferSettingsNotifications(SettingsNotificationManager& settings)
    : m_settings(settings), m_uCount(1) {
    m_settings.DeferNotifications();
}

DeferSettingsNotifications::~DeferSettingsNotifications() {
    for (; m_uCount > 0; --m_uCount) m_settings.ResumeNotifications();
}
