/*
 * Keeps one record per feature key, queues changed records under the priorities of their
 * observers, and hands them to the engine strongest first when a priority is run. Change
 * notifications mark the record, queue it, and pass the change on to the collections around it
 * and, for some parent features, to the records below it. When list items are deleted or moved,
 * the records are renumbered in place of being made anew. The record map, the pending sets and the
 * sync marks share the same records, so a key may change only while its record is out of all of
 * them.
 */
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"

#include <algorithm>
#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/features/ContextFeatureInfo.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {

// Priorities below this one synchronise features; from it on constraints run.
constexpr int kFirstConstraintPriority = 26009;

bool IsListItem(const AttributeId& id) { return id.GetAttributeIdType() == AttributeId::AIDE_LISTITEM; }

}  // namespace

bool IConstraintEngineMkIIHost::RecordKeyLess::operator()(const FeatureInfoSharedPtr& a,
                                                          const FeatureInfoSharedPtr& b) const {
    // The order depends on the record's key, so a key that changed inside such a set would leave
    // the record where searches no longer find it.
    return a->GetKey().ConceptuallyLessThan(b->GetKey());
}

size_t IConstraintEngineMkIIHost::ConstrainableFeatureHash::operator()(
    const std::shared_ptr<ConstrainableFeature>& feature) const {
    // Packs the include flag into the lowest bit: feature number 7 gives 15 for include and 14
    // otherwise. Features that differ in something else share a hash and are told apart by the
    // equality.
    return static_cast<size_t>(feature->GetFeatureId().GetFeatureEnum()) * 2 +
           (feature->GetIncludeOrExcludeEnum() == DataModelIds::SET_INCLUDE ? 1 : 0);
}

bool IConstraintEngineMkIIHost::ConstrainableFeatureEqual::operator()(
    const std::shared_ptr<ConstrainableFeature>& a, const std::shared_ptr<ConstrainableFeature>& b) const {
    return *a == *b;
}

// A new host has no engine but does not count as detached, so until one is set records are created
// with a null engine. It also starts in the user phase, so the first changes count as the user's.
IConstraintEngineMkIIHost::IConstraintEngineMkIIHost()
    : m_engine(nullptr), m_pendingChanges(0), m_userPhase(true), m_syncPhase(true), m_detached(false) {}

IConstraintEngineMkIIHost::~IConstraintEngineMkIIHost() = default;

void IConstraintEngineMkIIHost::SetConstraintEngine(IConstraintEngineMkIIContext* engine) {
    m_engine = engine;
    m_detached = false;
}

void IConstraintEngineMkIIHost::DetachConstraintEngine(IConstraintEngineMkIIContext* engine) {
    // A late call from an engine that has already been replaced must not drop the records of the
    // current one.
    if (engine != m_engine) return;
    m_engine = nullptr;
    m_detached = true;
    m_pending.clear();
    // Counting this as a change keeps a run in progress from using an order made before the
    // detaching.
    ++m_pendingChanges;
    m_syncMarked.clear();
    m_constrainableFeatures.clear();
    // Records refer to the engine's constraints; taken out key by key so a
    // record released here finds the map consistent.
    FeatureInfoMap records;
    records.swap(m_records);
    records.clear();
}

// One lower_bound serves both as the search and as the insertion hint. A detached host still
// answers for records it holds but creates none, and callers must expect an empty pointer even
// with create set.
FeatureInfoSharedPtr IConstraintEngineMkIIHost::GetFeatureInfo(const FeatureIdWithContext& feature, bool create) {
    auto found = m_records.lower_bound(feature);
    if (found != m_records.end() && !m_records.key_comp()(feature, found->first)) return found->second;
    if (!create || m_detached) return nullptr;
    FeatureInfoSharedPtr record = FeatureInfo::Create(feature, m_engine);
    // A syntax without records: nothing is stored, and callers treat the
    // feature as standing for nothing.
    if (!record) return nullptr;
    // Stored at the place the search found (making a record adds none).
    m_records.emplace_hint(found, feature, record);
    // A key that ends in an item of a single list, or that has no non-zero item, is registered
    // itself. Other keys, such as a member below item 3, ask for their generic record instead. The
    // record is already in the map here, so a lookup of its key made meanwhile finds it.
    bool itemOfOneList = feature.GetNumberOfListOfValuesOfListOfAttributes() == 1 &&
                         IsListItem(feature.GetLeafAttributeId());
    if (itemOfOneList || !feature.ContainsNonZeroListOfValuesItemId())
        RegisterFeatureForChanges(*record);
    else
        record->GetGenericFeatureInfo();
    if (FeatureInfoSharedPtr jobLevel = record->GetJobLevelFeatureInfo()) jobLevel->AddDependentRecord(record);
    record->GetOwningFeatureInfo();
    return record;
}

// Replaces the caller's pointer with an equal feature already held, so equal features end up as
// one object and only the first is initialised.
void IConstraintEngineMkIIHost::ShareConstrainableFeature(std::shared_ptr<ConstrainableFeature>& feature) {
    if (!feature) return;
    auto found = m_constrainableFeatures.find(feature);
    if (found != m_constrainableFeatures.end()) {
        feature = *found;
        return;
    }
    m_constrainableFeatures.insert(feature);
    feature->Initialize(m_engine);
}

// Queues the record once under each observer priority; queuing it again before its turn leaves a
// single entry. The flag passed to ScheduleAtPriority tells whether the set for that priority was
// just created.
void IConstraintEngineMkIIHost::ScheduleFeatureInfo(const FeatureInfoSharedPtr& record) {
    if (!record) return;
    std::vector<unsigned> priorities;
    record->GetObserverPriorities(priorities);
    for (unsigned p : priorities) {
        int priority = static_cast<int>(p);
        std::shared_ptr<RecordSet>& pending = m_pending[priority];
        bool fresh = !pending;
        if (fresh) pending = MakeSmallShared<RecordSet>();
        if (priority < kFirstConstraintPriority) {
            record->SetFeatureSync();
            m_syncMarked.insert(record);
        }
        pending->insert(record);
        ++m_pendingChanges;
        ScheduleAtPriority(priority, fresh);
    }
}

void IConstraintEngineMkIIHost::RunConstraintsAtPriority(int priority) {
    auto found = m_pending.find(priority);
    // The local pointer keeps the set alive if the engine detaches, and m_pending is cleared,
    // while a constraint runs.
    std::shared_ptr<RecordSet> pending = found != m_pending.end() ? found->second : nullptr;
    // The first run at a constraint priority ends the user phase even when nothing is pending
    // there, so changes reported afterwards are not marked as the user's. The sync marks are
    // withdrawn before any priority is read for ordering.
    if (priority >= kFirstConstraintPriority) {
        m_userPhase = false;
        m_syncPhase = false;
        RecordSet marked;
        marked.swap(m_syncMarked);
        for (const FeatureInfoSharedPtr& record : marked) record->SetNonFeatureSync();
    } else {
        m_syncPhase = true;
    }
    if (!pending) return;
    // Each turn takes the strongest record, the first in the set's order
    // among equals. The records are put in that order once, their
    // priorities read in the set's order as a search of the set reads them;
    // the order holds while no priority changes and the set loses only what
    // the turns take (a population changes neither).
    std::vector<RecordSet::iterator> order;
    size_t next = 0;
    std::uint64_t orderedAtPriorities = 0;
    std::uint64_t orderedAtPending = 0;
    while (!pending->empty()) {
        // The order holds iterators into the set, and RekeyRecords erases elements from it. The
        // changed count forces a rebuild before such a stale iterator could be used.
        if (next == order.size() || FeatureInfo::PriorityChanges() != orderedAtPriorities ||
            m_pendingChanges != orderedAtPending) {
            order.clear();
            next = 0;
            // Asking for each priority here computes those not yet known, in the set's order, so
            // that the sort only reads them.
            for (auto it = pending->begin(); it != pending->end(); ++it) {
                (*it)->GetPriority();
                order.push_back(it);
            }
            std::stable_sort(order.begin(), order.end(), [](RecordSet::iterator a, RecordSet::iterator b) {
                return (*a)->GetPriority() > (*b)->GetPriority();
            });
            // Read after the sort because computing a priority also counts as a change; a count
            // taken earlier would make the order look outdated on the next turn.
            orderedAtPriorities = FeatureInfo::PriorityChanges();
            orderedAtPending = m_pendingChanges;
        }
        const RecordSet::iterator strongest = order[next++];
        // The copy keeps the record alive once its entry is erased. Erasing before the run lets a
        // constraint that changes this feature again queue it for another turn at the same
        // priority.
        FeatureInfoSharedPtr record = *strongest;
        pending->erase(strongest);
        // Before the run, constraints whose trigger still holds keep their registrations; after
        // it, the rest are released without that exception.
        record->ReleaseRectifyingConstraints(true);
        if (m_engine) m_engine->RunConstraintsOfFeature(record, priority);
        record->ReleaseRectifyingConstraints(false);
    }
    // Searched again because the run may have altered m_pending. The set is dropped only if it is
    // still the one drained here.
    found = m_pending.find(priority);
    if (found != m_pending.end() && found->second == pending && pending->empty()) m_pending.erase(found);
}

// Returns a copy in the set's order, not by strength; a record whose turn has begun is no longer
// in it.
std::vector<FeatureInfoSharedPtr> IConstraintEngineMkIIHost::GetPendingRecords(int priority) const {
    auto found = m_pending.find(priority);
    if (found == m_pending.end()) return {};
    return std::vector<FeatureInfoSharedPtr>(found->second->begin(), found->second->end());
}

void IConstraintEngineMkIIHost::ValueChanged(const FeatureInfoSharedPtr& record) {
    record->OnValueChanged();
    ScheduleFeatureInfo(record);
}

void IConstraintEngineMkIIHost::OnValuesChanged(const std::vector<std::shared_ptr<FeatureIdWithContext>>& settings) {
    for (const std::shared_ptr<FeatureIdWithContext>& setting : settings) {
        if (!setting) continue;
        const FeatureIdWithContext& s = *setting;
        FeatureInfoSharedPtr record;
        auto found = m_records.find(s);
        if (found != m_records.end()) {
            record = found->second;
        } else {
            if (m_detached) continue;
            record = FeatureInfo::Create(s, m_engine);
            // No record for this syntax: the change concerns no constraint.
            if (!record) continue;
            m_records[s] = record;
        }
        ContextFeatureInfo* context = record->GetKind() == FeatureInfo::FIK_CONTEXT
                                          ? static_cast<ContextFeatureInfo*>(record.get())
                                          : nullptr;
        // The item count before this change, to tell an emptied list.
        int keptBefore = context ? context->GetKeptListItemCount() : 0;
        record->OnValueChanged();
        // Marked before scheduling, so the priority already carries the user's intent when the
        // record is queued.
        if (m_userPhase) record->SetUserIntendedChange();
        ScheduleFeatureInfo(record);
        OwnersChanged(s);

        const FeatureId& feature = s.GetFeatureId();
        bool list = feature.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES;
        if (!feature.IsParentFeature() || !(record->IsValueScopeRoot() || list)) continue;
        if (m_engine) m_engine->OnListOfCollectionsChanged(GetFeatureInfo(s, true));
        // The records are gathered first and told afterwards, so no notification runs while the
        // map is being walked.
        std::vector<FeatureInfoSharedPtr> below;
        if (!list) {
            for (auto it = m_records.upper_bound(s); it != m_records.end(); ++it)
                if (it->first.StartsWith(s) && !it->first.IsEqual(s)) below.push_back(it->second);
        } else if (context && context->GetListItemCount() == 0 && keptBefore > 0) {
            // Only a list that became empty gets here. With 3 items kept before, the records at
            // and below items 0, 1 and 2 are told that their values changed.
            for (int i = 0; i < keptBefore; ++i) {
                FeatureIdWithContext item(s);
                item.PushListOfValuesItemId(ListOfValuesItemId(static_cast<unsigned>(i)));
                for (auto it = m_records.upper_bound(s); it != m_records.end(); ++it)
                    if (it->first.StartsWith(item)) below.push_back(it->second);
            }
        }
        for (const FeatureInfoSharedPtr& r : below) ValueChanged(r);
    }
}

// A member's change may specify the collections it stands in without a
// change of their own: their records read the value again, and count as
// changed where it went from unspecified to specified or back.
void IConstraintEngineMkIIHost::OwnersChanged(const FeatureIdWithContext& setting) {
    // Walks outwards from the direct parent; an owner without a record is skipped, but the walk
    // continues to those further out.
    for (std::unique_ptr<FeatureIdWithContext> owner = setting.GetImmediateParentContext();
         owner && owner->GetNumberOfComponents() > 0; owner = owner->GetImmediateParentContext()) {
        auto found = m_records.find(*owner);
        if (found == m_records.end()) continue;
        const FeatureInfoSharedPtr record = found->second;
        // Must be read before InvalidateValue, or there would be no earlier state to compare with.
        const bool before = record->IsValueSpecified();
        record->InvalidateValue();
        if (record->IsValueSpecified() != before) ValueChanged(record);
    }
}

void IConstraintEngineMkIIHost::OnCapabilitiesChanged(const FeatureIdWithContext& setting) {
    auto found = m_records.find(setting);
    if (found == m_records.end()) return;
    FeatureInfoSharedPtr record = found->second;
    // The record is queued whether or not the refresh reports a difference.
    record->RefreshCapabilities();
    ScheduleFeatureInfo(record);
}

// Marks from the previous user change are cleared from every record before the phase opens, so
// only features changed from now on count as user intended.
void IConstraintEngineMkIIHost::BeginUserChange() {
    if (m_engine) m_engine->ResetRunCounters();
    for (const auto& entry : m_records) entry.second->SetNonUserIntendedChange();
    m_userPhase = true;
}

void IConstraintEngineMkIIHost::ForgetRememberedValues() {
    if (!m_anyRemembered) return;
    m_anyRemembered = false;
    for (const auto& entry : m_records) entry.second->ForgetRememberedValue();
}

// Gives the item number that the key has directly below the list, or -1 when the key lies
// elsewhere, is the list itself, or has something other than a list item there. For a list of one
// component, the component at index 1 is examined, so a member below item 3 answers 3.
int IConstraintEngineMkIIHost::ItemAtListLevel(const FeatureIdWithContext& key, const FeatureIdWithContext& list) {
    if (!key.StartsWith(list)) return -1;
    size_t position = list.GetNumberOfComponents();
    size_t index = 0;
    for (SettingIdWithContextIterator it = key.GetIterator(); it.MoreAttributeIds(); ++index) {
        const AttributeId& id = it.GetNext();
        if (index == position)
            return IsListItem(id) ? static_cast<int>(static_cast<const ListOfValuesItemId&>(id).GetItemIndex()) : -1;
    }
    return -1;
}

void IConstraintEngineMkIIHost::RekeyRecords(const FeatureIdWithContext& list, const std::vector<Rekey>& rekeys) {
    // Out of every key-ordered container first: a new key may equal a key
    // not yet moved, and sets must not see a key change under them.
    std::vector<std::vector<int>> pendingOf(rekeys.size());
    std::vector<bool> synced(rekeys.size(), false);
    for (size_t i = 0; i < rekeys.size(); ++i) {
        const FeatureInfoSharedPtr& record = rekeys[i].record;
        // Sets emptied here stay in m_pending, so the reinsertion below finds them under the same
        // priority.
        for (auto& entry : m_pending)
            if (entry.second->erase(record)) pendingOf[i].push_back(entry.first);
        ++m_pendingChanges;
        synced[i] = m_syncMarked.erase(record) > 0;
        m_records.erase(record->GetKey());
    }
    // The dependants' keys change together, as the records' keys do.
    std::map<FeatureInfo*, FeatureInfo::KeyChanges> dependantChanges;
    for (const Rekey& rekey : rekeys) {
        // A copy is needed, since the record's own key changes in the next step.
        FeatureIdWithContext old = rekey.record->GetKey();
        if (rekey.absolute)
            rekey.record->SetListItemId(list, ListOfValuesItemId(static_cast<unsigned>(rekey.number)));
        else
            rekey.record->ShiftListItemId(list, rekey.number);
        if (FeatureInfoSharedPtr jobLevel = rekey.record->GetJobLevelFeatureInfo())
            dependantChanges[jobLevel.get()].push_back(std::make_pair(old, rekey.record->GetKey()));
    }
    // Applied in one pass per job-level record. If items 1 and 2 swap, replacing one after the
    // other would turn 1 into 2 and then both into 1.
    for (const auto& entry : dependantChanges) entry.first->ReplaceDependantKeys(entry.second);
    for (size_t i = 0; i < rekeys.size(); ++i) {
        const FeatureInfoSharedPtr& record = rekeys[i].record;
        m_records[record->GetKey()] = record;
        for (int priority : pendingOf[i]) m_pending[priority]->insert(record);
        if (synced[i]) m_syncMarked.insert(record);
    }
}

// Surviving items close the gaps, and records of deleted items are reused for the numbers freed at
// the end. With 5 items and 1 and 3 deleted, 2 becomes 1 and 4 becomes 2, while 3 becomes 5 - 1 -
// 1 = 3 and 1 becomes 5 - 0 - 1 = 4. Every number from 0 to 4 is thus still used once.
void IConstraintEngineMkIIHost::OnListItemsDeleted(const FeatureIdWithContext& list,
                                                   const std::vector<ListOfValuesItemId>& deleted) {
    const FeatureId& feature = list.GetFeatureId();
    if (feature.GetUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES ||
        feature.GetSyntax() != AttributeValue::AVTE_LISTOFATTRIBUTES)
        return;
    auto found = m_records.find(list);
    if (found == m_records.end() || found->second->GetKind() != FeatureInfo::FIK_CONTEXT) return;
    FeatureInfoSharedPtr listRecord = found->second;
    int n = static_cast<ContextFeatureInfo&>(*listRecord).GetKeptListItemCount();
    if (n == 0) return;
    if (m_engine) m_engine->OnListOfCollectionsChanged(listRecord);

    std::vector<unsigned> gone;
    for (const ListOfValuesItemId& item : deleted) gone.push_back(item.GetItemIndex());
    // The searches below need sorted numbers, and a duplicate would be counted twice: deleting
    // item 1 named twice would shift item 2 to 0 instead of 1.
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());

    std::vector<Rekey> rekeys;
    std::vector<FeatureInfoSharedPtr> recycled;
    for (const auto& entry : m_records) {
        int item = ItemAtListLevel(entry.first, list);
        if (item < 0) continue;
        // Deleted items before this one.
        int before = static_cast<int>(std::lower_bound(gone.begin(), gone.end(), unsigned(item)) - gone.begin());
        bool isGone = std::binary_search(gone.begin(), gone.end(), unsigned(item));
        if (isGone) {
            rekeys.push_back({entry.second, true, n - before - 1});
            recycled.push_back(entry.second);
        } else if (before > 0) {
            rekeys.push_back({entry.second, false, -before});
        }
    }
    RekeyRecords(list, rekeys);
    // Told only after the renumbering, so the reused records are queued under their new keys.
    for (const FeatureInfoSharedPtr& record : recycled) ValueChanged(record);
}

// Records move with their items and are not reported as changed. Each target must end up with one
// item only, because two records with equal keys would replace each other in the map. Swapping 0
// and 2 takes both moves, 0 to 2 and 2 to 0.
void IConstraintEngineMkIIHost::OnListItemsReordered(const FeatureIdWithContext& list,
                                                     const std::vector<ListItemMove>& moves) {
    auto found = m_records.find(list);
    if (found == m_records.end()) return;
    if (m_engine) m_engine->OnListOfCollectionsChanged(found->second);
    std::vector<Rekey> rekeys;
    for (const auto& entry : m_records) {
        int item = ItemAtListLevel(entry.first, list);
        if (item < 0) continue;
        // The first move naming the item decides; items without a move keep their number.
        for (const ListItemMove& move : moves)
            if (static_cast<int>(move.from) == item && move.from != move.to) {
                rekeys.push_back({entry.second, true, static_cast<int>(move.to)});
                break;
            }
    }
    RekeyRecords(list, rekeys);
}
