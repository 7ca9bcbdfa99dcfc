#pragma once
// SetOfSettingIds: an unordered set of setting paths held through shared
// pointers (at most one element per path), hashed by the path checksum.
// Elements may share their path objects with other sets and vectors.
// Iteration follows the hash table's order.
#include <unordered_set>
#include <vector>
#include "datamodel/attributes/SettingIdWithContextOperator.h"
#include "utilities/ground/SmallBlockCache.h"

class KQCORE_API SetOfSettingIds {
public:
    using PathPtr = SettingIdWithContextOperator::PathPtr;

    SetOfSettingIds();
    // Copies hold clones of the paths (no sharing).
    SetOfSettingIds(const SetOfSettingIds& other);
    SetOfSettingIds& operator=(const SetOfSettingIds& other);
    ~SetOfSettingIds();

    // Exchanges the elements, shared as they are (no clones).
    void Swap(SetOfSettingIds& other) { m_set.swap(other.m_set); }
    bool IsEmpty() const { return m_set.empty(); }
    unsigned GetSize() const { return static_cast<unsigned>(m_set.size()); }
    bool Contains(const SettingIdWithContext& path) const;
    // The element equal to the path, or null.
    const PathPtr* Find(const SettingIdWithContext& path) const;

    // Shares the path; nothing changes when an equal path is present.
    void InsertSetting(const PathPtr& path);
    // As InsertSetting; the element now held for the path (the equal one
    // present before, or the path).
    PathPtr InsertOrFind(const PathPtr& path) { return *m_set.insert(path).first; }
    // Inserts a clone.
    void InsertSetting(const SettingIdWithContext& path);
    void InsertSettings(const SetOfSettingIds& other);
    void InsertCopyOfSettings(const SetOfSettingIds& other);
    // Afterwards both sets share one object for every common path.
    void InsertSettingsAndSyncSource(SetOfSettingIds& source);

    bool RemoveSetting(const SettingIdWithContext& path);
    void RemoveEachThatStartsWith(const SettingIdWithContext& prefix);
    void RemoveSettingsIfInThisSet(const SetOfSettingIds& other);
    // Removes the paths no one else holds.
    void RemoveUnsharedIds();

    // The visiting form of the operator for every element.
    void ForEach(SettingIdWithContextOperator& op) const;
    // The re-pointing form; removes the elements for which it returns true.
    void ForEachConditionallyRemove(SettingIdWithContextOperator& op);
    // Moves the elements for which the re-pointing form returns true (as
    // re-pointed) into target; nothing when target is this set.
    void ForEach(SettingIdWithContextOperator& op, SetOfSettingIds& target);

    // Replaces the vector's contents by the elements, shared.
    void PopulateVector(std::vector<PathPtr>& out) const;
    // Inserts the missing parent list items into the path objects themselves;
    // true when none was missing.
    bool EnsureParentListOfValuesHaveItemIds();
    void Dump(bool) const {}

private:
    struct Hash {
        size_t operator()(const PathPtr& path) const { return path->GetSettingIdWithContextChecksum(); }
    };
    struct Equal {
        bool operator()(const PathPtr& a, const PathPtr& b) const { return a->IsEqual(*b); }
    };
    // Nodes from the per-thread cache of small blocks.
    using Set = std::unordered_set<PathPtr, Hash, Equal, SmallBlockAllocator<PathPtr>>;

    using BorrowedKey = PathPtr::Borrowed;

    Set m_set;
};
