/*
 * Keeps setting paths unique by content while letting several sets hold the same path object.
 * Lookups wrap a plain path in a borrowed key, so that the pointer-based hash and comparison can
 * be used without cloning it. Insertion comes in two forms, one sharing the caller's pointer and
 * one storing a clone, and the copy operations build on the cloning form. Removal while iterating
 * goes on from the iterator that erase returns.
 */
#include "datamodel/attributes/SetOfSettingIds.h"

SetOfSettingIds::SetOfSettingIds() = default;

SetOfSettingIds::SetOfSettingIds(const SetOfSettingIds& other) { InsertCopyOfSettings(other); }

SetOfSettingIds& SetOfSettingIds::operator=(const SetOfSettingIds& other) {
    // Without this test, clearing the set would destroy the elements about to be copied.
    if (this == &other) return *this;
    m_set.clear();
    InsertCopyOfSettings(other);
    return *this;
}

SetOfSettingIds::~SetOfSettingIds() = default;

bool SetOfSettingIds::Contains(const SettingIdWithContext& path) const {
    return m_set.count(BorrowedKey(path).Get()) != 0;
}

const SetOfSettingIds::PathPtr* SetOfSettingIds::Find(const SettingIdWithContext& path) const {
    const Set::const_iterator found = m_set.find(BorrowedKey(path).Get());
    return found != m_set.end() ? &*found : nullptr;
}

void SetOfSettingIds::InsertSetting(const PathPtr& path) { m_set.insert(path); }

void SetOfSettingIds::InsertSetting(const SettingIdWithContext& path) {
    // The lookup comes first so that a path already present costs no clone.
    if (!Contains(path)) m_set.insert(PathPtr(path.Clone().release()));
}

void SetOfSettingIds::InsertSettings(const SetOfSettingIds& other) {
    if (this == &other) return;
    for (const PathPtr& path : other.m_set) m_set.insert(path);
}

void SetOfSettingIds::InsertCopyOfSettings(const SetOfSettingIds& other) {
    if (this == &other) return;
    for (const PathPtr& path : other.m_set) InsertSetting(*path);
}

void SetOfSettingIds::InsertSettingsAndSyncSource(SetOfSettingIds& source) {
    if (this == &source) return;
    Set synced;
    // The insert yields the element now held here, either the older equal one or the path just
    // added. Collecting these gives the source the same objects.
    for (const PathPtr& path : source.m_set) synced.insert(*m_set.insert(path).first);
    source.m_set.swap(synced);
}

bool SetOfSettingIds::RemoveSetting(const SettingIdWithContext& path) {
    return m_set.erase(BorrowedKey(path).Get()) != 0;
}

void SetOfSettingIds::RemoveEachThatStartsWith(const SettingIdWithContext& prefix) {
    for (auto it = m_set.begin(); it != m_set.end();) it = (*it)->StartsWith(prefix) ? m_set.erase(it) : ++it;
}

void SetOfSettingIds::RemoveSettingsIfInThisSet(const SetOfSettingIds& other) {
    if (this == &other) {
        m_set.clear();
        return;
    }
    for (auto it = m_set.begin(); it != m_set.end();) it = other.Contains(**it) ? m_set.erase(it) : ++it;
}

void SetOfSettingIds::RemoveUnsharedIds() {
    // A count of 1 is this set's own pointer.
    for (auto it = m_set.begin(); it != m_set.end();) it = it->GetReferenceCount() < 2 ? m_set.erase(it) : ++it;
}

void SetOfSettingIds::ForEach(SettingIdWithContextOperator& op) const {
    for (const PathPtr& path : m_set) op(path);
}

void SetOfSettingIds::ForEachConditionallyRemove(SettingIdWithContextOperator& op) {
    for (auto it = m_set.begin(); it != m_set.end();) {
        // Set elements are const because their hash depends on them, so the operator gets a copy
        // of the pointer that it may re-point.
        PathPtr copy = *it;
        it = op(copy) ? m_set.erase(it) : ++it;
    }
}

void SetOfSettingIds::ForEach(SettingIdWithContextOperator& op, SetOfSettingIds& target) {
    // Inserting into the set being walked could rehash it and invalidate the iterator.
    if (this == &target) return;
    for (auto it = m_set.begin(); it != m_set.end();) {
        PathPtr copy = *it;
        if (op(copy)) {
            // When the target already holds an equal path it keeps its own object, and the element
            // still leaves this set.
            target.m_set.insert(copy);
            it = m_set.erase(it);
        } else {
            ++it;
        }
    }
}

void SetOfSettingIds::PopulateVector(std::vector<PathPtr>& out) const { out.assign(m_set.begin(), m_set.end()); }

bool SetOfSettingIds::EnsureParentListOfValuesHaveItemIds() {
    bool result = true;
    // There is no early exit, because each path has to receive its missing items.
    for (const PathPtr& path : m_set)
        if (!path->EnsureParentListOfValuesHaveItemIds()) result = false;
    if (result) return true;
    // Changed paths hash anew (and may now equal another).
    Set changed;
    for (auto it = m_set.begin(); it != m_set.end(); it = m_set.erase(it)) changed.insert(*it);
    m_set.swap(changed);
    return false;
}
