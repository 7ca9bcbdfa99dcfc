#pragma once
// SettingsImporter: copies settings from one settings tree into another
// inside the data model (a whole Settings object, or one list of attributes,
// into a Settings object or one list below its root), with the filter,
// import state and framework steps of every import; ids and values are
// cloned. The changes are reported once at the end.
#include <memory>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/AttributeTranslator.h"

class ListOfAttributes;
class Settings;

class SettingsImporter : public AttributeTranslator {
public:
    // Into the whole settings.
    SettingsImporter(std::unique_ptr<AttributeFilter> filter, Settings& target);
    // Into the list at context (not owned).
    SettingsImporter(std::unique_ptr<AttributeFilter> filter, Settings& target, const FeatureIdWithContext& context,
                     bool singleList, ListOfAttributes* destination);
    SettingsImporter(const SettingsImporter&) = delete;
    SettingsImporter& operator=(const SettingsImporter&) = delete;
    ~SettingsImporter() override;

    // keepDestination: the destination is not prepared (lists are merged into).
    void ImportSettings(const Settings& source, SourceOfTranslatorDataEnum kind, ImportListOfValuesActionEnum action,
                        bool keepDestination = false);
    void ImportSettings(const ListOfAttributes& source, SourceOfTranslatorDataEnum kind,
                        ImportListOfValuesActionEnum action, bool keepDestination = false);

    std::unique_ptr<ImportState> CreateImportState(std::unique_ptr<AttributeFilter> filter) override;
    std::unique_ptr<SettingIdWithContext> GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                        const AttributeId& id, bool,
                                                                        bool) const override;

private:
    void ImportList(SourceOfTranslatorDataEnum kind, ImportListOfValuesActionEnum action, bool keepDestination,
                    SingleSettingsImportState& state, const SettingIdWithContext& context, const ListValue& source,
                    bool forceChanged, bool insideImportedParent, bool isListOfFeatures, ListValue& destination);
    void ImportAttribute(SourceOfTranslatorDataEnum kind, ImportListOfValuesActionEnum action, bool keepDestination,
                         SingleSettingsImportState& state, const SettingIdWithContext& context,
                         const Attribute& attribute, bool forceChanged, bool insideImportedParent,
                         bool isListOfFeatures, ListValue& destination);

    Settings& m_target;
    FeatureIdWithContext m_context;
    bool m_bSingleList;
    ListOfAttributes* m_pDestination;
};
