#pragma once
// SettingsIntersecter: keeps, in one list of attributes, only what it has in
// common with another list, through an import state whose changes are
// reported at the end. A setting whose value differs from its
// counterpart, or that has none, is made unspecified unless the policies
// forbid it (a list item, a list that is not a managed parent, a required
// feature below the root); then the difference is reported as remaining.
#include <memory>
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/AttributeTranslator.h"

class FeaturePolicies;
class Settings;

class SettingsIntersecter : public AttributeTranslator {
public:
    // policies may be null: then no list is a managed parent and no feature
    // is required. list is the list changed, standing at context; not owned.
    SettingsIntersecter(std::unique_ptr<AttributeFilter> filter, const FeaturePolicies* policies,
                        const Settings& settings, const SettingIdWithContext& context, ListValue* list);
    SettingsIntersecter(const SettingsIntersecter&) = delete;
    SettingsIntersecter& operator=(const SettingsIntersecter&) = delete;
    ~SettingsIntersecter() override;

    // Only the merge action is built; other must be given. True when a
    // difference remains.
    bool IntersectSettings(const ListValue* other, ImportListOfValuesActionEnum action);

    std::unique_ptr<ImportState> CreateImportState(std::unique_ptr<AttributeFilter> filter) override;
    std::unique_ptr<SettingIdWithContext> GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                        const AttributeId& id, bool,
                                                                        bool) const override;

    // The settings made unspecified by the last intersection.
    const SetOfSettingIds& GetChangedSettings() const { return m_changed; }

private:
    bool IntersectList(SingleSettingsImportState& state, ImportListOfValuesActionEnum action,
                       const SettingIdWithContext& context, const ListValue* other, ListValue& list);
    bool IntersectAttribute(SingleSettingsImportState& state, ImportListOfValuesActionEnum action,
                            const SettingIdWithContext& context, const ListValue* other, Attribute& attribute);
    bool MayUnspecify(const SettingIdWithContext& context, const SettingIdWithContext& setting,
                      const Attribute& attribute) const;

    const FeaturePolicies* m_pPolicies;
    const Settings& m_settings;
    std::unique_ptr<SettingIdWithContext> m_context;
    ListValue* m_pList;
    SetOfSettingIds m_changed;
};
