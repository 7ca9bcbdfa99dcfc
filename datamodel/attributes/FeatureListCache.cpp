/*
 * Keeps one SharedFeatureIdSet per setting path in m_entries. Look-ups wrap the caller's path in a
 * BorrowedKey, so a path is cloned only when an entry is stored. GetFeatureIdSet fills an entry
 * from a list once; RebuildFeatureIdSet and RemoveFeatureId then edit the stored entry through
 * FindOrStore. Nothing here watches the lists, so a caller that changes one has to remove or
 * refresh the entry.
 */
#include "datamodel/attributes/FeatureListCache.h"
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/OptionValue.h"

FeatureListCache::FeatureListCache(const CZString&) {}

FeatureListCache::~FeatureListCache() = default;

// The reference points into the map and stays valid until that entry is erased.
SharedFeatureIdSet& FeatureListCache::FindOrStore(const SettingIdWithContext& path) {
    auto found = m_entries.find(BorrowedKey(path).Get());
    if (found != m_entries.end()) return found->second;
    return m_entries.emplace(PathPtr(path.Clone().release()), SharedFeatureIdSet()).first->second;
}

SharedFeatureIdSet FeatureListCache::GetFeatureIdSet(const SettingIdWithContext& path, const ListOfValues* list) {
    auto found = m_entries.find(BorrowedKey(path).Get());
    // A hit ignores the list. The empty set stored for a null list is therefore also the answer to
    // a later call that does pass a list, until the entry is removed.
    if (found != m_entries.end()) return found->second;
    SharedFeatureIdSet computed;
    if (list) {
        for (unsigned i = 0; i < list->GetNumItems(); ++i) {
            const AttributeValue* value = list->GetAttributeByIndex(i).GetAttributeValue();
            // This test has to come before the cast to OptionValue below.
            if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_OPTION) continue;
            const OptionValue& option = static_cast<const OptionValue&>(*value);
            if (option.GetValue().GetAttributeIdType() != AttributeId::AIDE_FEATURE) continue;
            computed.GetSetRef().insert(SharedFeatureIdSet::FeatureIdPtr(new FeatureId(option.GetFeatureIdValue())));
        }
    }
    m_entries.emplace(PathPtr(path.Clone().release()), computed);
    return computed;
}

SharedFeatureIdSet FeatureListCache::GetFeatureIdSet(const Settings&, const SettingIdWithContext& path,
                                                     const ListOfValues* list) {
    return GetFeatureIdSet(path, list);
}

SharedFeatureIdSet FeatureListCache::GetCachedFeatureIdSet(const SettingIdWithContext& path) const {
    auto found = m_entries.find(BorrowedKey(path).Get());
    // A miss looks the same as a stored empty set; Contains tells them apart.
    return found != m_entries.end() ? found->second : SharedFeatureIdSet();
}

bool FeatureListCache::Contains(const SettingIdWithContext& path) const {
    return m_entries.count(BorrowedKey(path).Get()) != 0;
}

void FeatureListCache::Remove(const SettingIdWithContext& path) { m_entries.erase(BorrowedKey(path).Get()); }

SharedFeatureIdSet FeatureListCache::RebuildFeatureIdSet(const SettingIdWithContext& path, const Features& features) {
    SharedFeatureIdSet& entry = FindOrStore(path);
    entry.GetSetRef().insert(features.begin(), features.end());
    return entry;
}

SharedFeatureIdSet FeatureListCache::RemoveFeatureId(const SettingIdWithContext& path, const FeatureId& feature) {
    SharedFeatureIdSet& entry = FindOrStore(path);
    // The false gives a key that does not own the caller's feature.
    entry.GetSetRef().erase(SharedFeatureIdSet::FeatureIdPtr(&feature, false));
    return entry;
}

SharedFeatureIdSet FeatureListCache::RefreshFeatureIdSet(const SettingIdWithContext& path, const Features& features) {
    // Without the removal the old features would stay beside the new ones, because
    // RebuildFeatureIdSet only adds.
    Remove(path);
    return RebuildFeatureIdSet(path, features);
}

void FeatureListCache::RemoveStartingWith(const SettingIdWithContext& prefix) {
    // erase returns the next position, since an erased iterator cannot be advanced.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first->StartsWith(prefix))
            it = m_entries.erase(it);
        else
            ++it;
    }
}
