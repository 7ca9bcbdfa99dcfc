#pragma once
// FeatureListCache: per settings instance, the feature sets of the
// list-of-features settings, by setting path (exact path order: item
// indexes count). The results share the cached sets. Entries are never
// evicted.
#include <map>
#include <set>
#include "utilities/ground/CZString.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/attributes/SharedFeatureIdSet.h"

class Settings;

class FeatureListCache {
public:
    using Features = SharedFeatureIdSet::Set;

    // The name identifies the cache in diagnostics only; it is not kept.
    explicit FeatureListCache(const CZString& name);
    FeatureListCache(const FeatureListCache&) = delete;
    FeatureListCache& operator=(const FeatureListCache&) = delete;
    ~FeatureListCache();

    // The cached set for the path; on a miss the set of the features that
    // the list's option items hold (empty for no list), stored under a
    // clone of the path.
    SharedFeatureIdSet GetFeatureIdSet(const SettingIdWithContext& path, const ListOfValues* list);
    // The same for a list of that settings instance (defined with Settings).
    SharedFeatureIdSet GetFeatureIdSet(const Settings& settings, const SettingIdWithContext& path,
                                       const ListOfValues* list);
    // The cached set, or a new empty one; stores nothing.
    SharedFeatureIdSet GetCachedFeatureIdSet(const SettingIdWithContext& path) const;
    bool Contains(const SettingIdWithContext& path) const;
    void Remove(const SettingIdWithContext& path);
    // Drops the entries of the path and of every path inside it.
    void RemoveStartingWith(const SettingIdWithContext& prefix);
    bool IsEmpty() const { return m_entries.empty(); }
    // Adds the features to the path's set (created empty on a miss).
    SharedFeatureIdSet RebuildFeatureIdSet(const SettingIdWithContext& path, const Features& features);
    SharedFeatureIdSet RemoveFeatureId(const SettingIdWithContext& path, const FeatureId& feature);
    // A fresh set holding exactly the features.
    SharedFeatureIdSet RefreshFeatureIdSet(const SettingIdWithContext& path, const Features& features);

private:
    using PathPtr = SharedPtr<SettingIdWithContext>;
    using BorrowedKey = PathPtr::Borrowed;
    SharedFeatureIdSet& FindOrStore(const SettingIdWithContext& path);

    std::map<PathPtr, SharedFeatureIdSet> m_entries;
};
