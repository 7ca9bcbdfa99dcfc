#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/datamodeldll/settings/Settings.h"

namespace {

const FeatureId* ItemFeatureId(const Attribute* item) {
    const OptionValue* option = item ? dynamic_cast<const OptionValue*>(item->GetAttributeValue()) : nullptr;
    if (!option || option->GetValue().GetAttributeIdType() != AttributeId::AIDE_FEATURE) return nullptr;
    return &static_cast<const FeatureId&>(option->GetValue());
}

}  // namespace

ListOfFeaturesSettingsReference::ListOfFeaturesSettingsReference(const Settings& settings,
                                                                 const SettingIdWithContext& path)
    : ListOfFeaturesSettingsReference(settings, path, nullptr, false) {}

ListOfFeaturesSettingsReference::ListOfFeaturesSettingsReference(const Settings& settings,
                                                                 const SettingIdWithContext& path, ListOfValues* list,
                                                                 bool flag)
    : m_pSettings(&settings),
      m_path(path.Clone()),
      m_spEmpty(new ListOfValues()),
      m_pList(list ? list : m_spEmpty.Get()),
      m_bFlag(flag) {}

ListOfFeaturesSettingsReference::ListOfFeaturesSettingsReference(const ListOfFeaturesSettingsReference& other)
    : m_pSettings(other.m_pSettings),
      m_path(other.m_path->Clone()),
      m_spEmpty(other.m_spEmpty),
      m_pList(other.m_pList),
      m_bFlag(other.m_bFlag),
      m_bCacheValid(other.m_bCacheValid),
      m_cached(other.m_cached) {}

ListOfFeaturesSettingsReference& ListOfFeaturesSettingsReference::operator=(
    const ListOfFeaturesSettingsReference& other) {
    if (this == &other) return *this;
    m_pSettings = other.m_pSettings;
    m_path = other.m_path->Clone();
    m_spEmpty = other.m_spEmpty;
    m_pList = other.m_pList;
    m_bFlag = other.m_bFlag;
    m_bCacheValid = other.m_bCacheValid;
    m_cached = other.m_cached;
    return *this;
}

ListOfFeaturesSettingsReference::~ListOfFeaturesSettingsReference() = default;

const SharedFeatureIdSet& ListOfFeaturesSettingsReference::GetAsSharedFeatureIdSet() const {
    if (!m_bCacheValid) {
        m_cached = m_pSettings->GetFeatureListCache().GetFeatureIdSet(*m_pSettings, *m_path, m_pList);
        m_bCacheValid = true;
    }
    return m_cached;
}

bool ListOfFeaturesSettingsReference::IsFeatureIdInList(const FeatureId& feature) const {
    return GetAsSharedFeatureIdSet().IsFeatureIdInSet(feature);
}

bool ListOfFeaturesSettingsReference::IsFeatureIdInList(const SharedPtr<const FeatureId>& feature) const {
    return GetAsSharedFeatureIdSet().IsFeatureIdInSet(*feature);
}

void ListOfFeaturesSettingsReference::GetVectorOfFeatures(std::vector<FeatureId>& out) const {
    out.reserve(out.size() + m_pList->GetNumItems());
    for (unsigned i = 0; i < m_pList->GetNumItems(); ++i)
        if (const FeatureId* feature = ItemFeatureId(m_pList->FindAttributeByIndex(i))) out.push_back(*feature);
}

bool ListOfFeaturesSettingsReference::RemoveFeatureIdFromList(const FeatureId& feature) {
    for (unsigned i = 0; i < m_pList->GetNumItems(); ++i) {
        const FeatureId* item = ItemFeatureId(m_pList->FindAttributeByIndex(i));
        if (!item || item->GetFeatureEnum() != feature.GetFeatureEnum()) continue;
        m_pList->DeleteAttributeByIndex(i);
        m_bCacheValid = false;
        return true;
    }
    return false;
}
