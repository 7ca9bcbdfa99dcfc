#pragma once
// ImportState: the state of one import. SingleSettingsImportState is the
// state of an import into one Settings object: the filter clone of the
// import, the destination, the change sets collected by kind, the parents
// to unspecify when the data does not mention them, and the list-of-features
// and time-zone bookkeeping of the translator framework.
#include <map>
#include <memory>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/SharedFeatureIdSet.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/WeightedCacheMap.h"

class Attribute;
class AttributeTranslator;
class ListOfAttributes;
class ListValue;
class Settings;
class SingleSettingsImportState;

class KQCORE_API ImportState {
public:
    virtual ~ImportState();
    virtual void Reset() = 0;
    // The single-settings states the import writes through (for keeping
    // the destinations aside until it has succeeded).
    virtual std::vector<SingleSettingsImportState*> GetSingleSettingsStates() { return {}; }

protected:
    ImportState() = default;
    ImportState(const ImportState&) = delete;
    ImportState& operator=(const ImportState&) = delete;
};

struct SettingPathLess {
    bool operator()(const SetOfSettingIds::PathPtr& a, const SetOfSettingIds::PathPtr& b) const {
        return a->ConceptuallyLessThan(*b);
    }
};

class SingleSettingsImportState : public ImportState {
public:
    using PathPtr = SetOfSettingIds::PathPtr;
    using SetPtr = std::shared_ptr<SetOfSettingIds>;
    using ParentMap = WeightedCacheMap<PathPtr, ListValue*, SettingPathLess>;
    using FeatureListMap = WeightedCacheMap<PathPtr, SharedFeatureIdSet, SettingPathLess>;

    // A whole-settings import.
    SingleSettingsImportState(AttributeTranslator* translator, std::unique_ptr<AttributeFilter> filter,
                              Settings& settings, ListOfAttributes& root, ListValue& destination);
    // An import below the root (importer, intersecter); the context is cloned.
    SingleSettingsImportState(AttributeTranslator* translator, std::unique_ptr<AttributeFilter> filter,
                              Settings& settings, ListOfAttributes& root, const FeatureIdWithContext& context,
                              bool singleList, ListValue& destination);
    ~SingleSettingsImportState() override;
    void Reset() override {}
    std::vector<SingleSettingsImportState*> GetSingleSettingsStates() override { return {this}; }

    AttributeFilter& GetFilter() const { return *m_filter; }
    Settings& GetSettings() const { return m_settings; }
    ListOfAttributes& GetRootList() const { return m_root; }
    ListValue& GetDestinationList() const { return m_destination; }
    const FeatureIdWithContext& GetImportContext() const { return *m_context; }
    bool IsSingleList() const { return m_bSingleList; }
    // Before anything is imported (a prescan narrowing the import).
    void ReplaceFilter(std::unique_ptr<AttributeFilter> filter);
    bool GetChangeFlag() const { return m_bChangeFlag; }
    void SetChangeFlag(bool flag) { m_bChangeFlag = flag; }

    SetOfSettingIds& ValueChanged() { return *m_valueChanged; }
    SetOfSettingIds& FeatureImported() { return *m_featureImported; }
    SetOfSettingIds& ParentSpecifiedOrCreated() { return *m_parentSpecified; }
    SetOfSettingIds& SupportedChanged() { return *m_supportedChanged; }
    SetOfSettingIds& RequiredChanged() { return *m_requiredChanged; }
    SetOfSettingIds& UserDefinableChanged() { return *m_userDefinableChanged; }
    SetOfSettingIds& SupportedFeatureSet() { return *m_supportedFeatureSet; }
    // The settings preparation made unspecified.
    SetOfSettingIds& PreparedUnspecified() { return m_preparedUnspecified; }

    ParentMap& GetParentsToUnspecify() { return m_parentsToUnspecify; }
    FeatureListMap& GetOriginalFeatureLists() { return m_originalFeatureLists; }
    FeatureListMap& GetNewFeatures() { return m_newFeatures; }
    SharedFeatureIdSet::Set& GetImportedFeatures() { return m_importedFeatures; }
    std::vector<Attribute*>& GetDateTimeAttributes() { return m_dateTimes; }
    Attribute*& GetTimeZoneAttribute() { return m_pTimeZone; }
    // Lists of values emptied by preparation, with their old item counts;
    // their removal is reported with the other changes.
    std::vector<std::pair<PathPtr, unsigned>>& GetEmptiedLists() { return m_emptiedLists; }

    // The six reported sets by their change kinds.
    std::map<FeatureChangeId, SetPtr> GetChangeSetsByKind() const;

private:
    void SetUp();

    std::unique_ptr<AttributeFilter> m_filter;
    AttributeTranslator* m_pTranslator;
    SetPtr m_valueChanged, m_featureImported, m_parentSpecified, m_supportedChanged, m_requiredChanged,
        m_userDefinableChanged, m_supportedFeatureSet;
    SetOfSettingIds m_preparedUnspecified;
    ParentMap m_parentsToUnspecify;
    FeatureListMap m_originalFeatureLists;
    FeatureListMap m_newFeatures;
    SharedFeatureIdSet::Set m_importedFeatures;
    std::vector<Attribute*> m_dateTimes;
    Attribute* m_pTimeZone = nullptr;
    std::vector<std::pair<PathPtr, unsigned>> m_emptiedLists;
    bool m_bChangeFlag = true;
    Settings& m_settings;
    ListOfAttributes& m_root;
    std::unique_ptr<FeatureIdWithContext> m_context;
    bool m_bSingleList;
    ListValue& m_destination;
};
