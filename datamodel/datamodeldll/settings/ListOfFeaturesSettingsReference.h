#pragma once
// ListOfFeaturesSettingsReference: a read-only view of a stored list whose
// items are option values holding feature ids, with the feature set cached
// for membership tests. Without a stored list it answers as for an empty
// list. It must not outlive its settings instance.
#include <memory>
#include <vector>
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/attributes/SharedFeatureIdSet.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"

class Settings;

class ListOfFeaturesSettingsReference {
public:
    ListOfFeaturesSettingsReference(const Settings& settings, const SettingIdWithContext& path);
    // The list is not owned; null: none.
    ListOfFeaturesSettingsReference(const Settings& settings, const SettingIdWithContext& path,
                                    ListOfValues* list, bool flag);
    ListOfFeaturesSettingsReference(const ListOfFeaturesSettingsReference& other);
    ListOfFeaturesSettingsReference& operator=(const ListOfFeaturesSettingsReference& other);
    ~ListOfFeaturesSettingsReference();

    bool IsEmpty() const { return m_pList->IsEmpty(); }
    unsigned GetSize() const { return m_pList->GetNumItems(); }
    const SharedFeatureIdSet& GetAsSharedFeatureIdSet() const;
    bool IsFeatureIdInList(const FeatureId& feature) const;
    bool IsFeatureIdInList(const SharedPtr<const FeatureId>& feature) const;
    // In item order.
    void GetVectorOfFeatures(std::vector<FeatureId>& out) const;
    const ListOfValues& GetListOfValuesRef() const { return *m_pList; }
    const SettingIdWithContext& GetSettingIdWithContext() const { return *m_path; }
    bool GetFlag() const { return m_bFlag; }
    void Dump() const {}
    void AssertIsValid() const {}

private:
    friend class Settings;
    // Erases the first item of that feature; the cached set is dropped.
    bool RemoveFeatureIdFromList(const FeatureId& feature);

    const Settings* m_pSettings;
    std::unique_ptr<SettingIdWithContext> m_path;
    SharedPtr<ListOfValues> m_spEmpty;
    ListOfValues* m_pList;
    bool m_bFlag;
    mutable bool m_bCacheValid = false;
    mutable SharedFeatureIdSet m_cached;
};
