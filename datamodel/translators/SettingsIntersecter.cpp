#include "datamodel/translators/SettingsIntersecter.h"

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"

SettingsIntersecter::SettingsIntersecter(std::unique_ptr<AttributeFilter> filter, const FeaturePolicies* policies,
                                         const Settings& settings, const SettingIdWithContext& context,
                                         ListValue* list)
    : AttributeTranslator(std::move(filter)), m_pPolicies(policies), m_settings(settings), m_context(context.Clone()),
      m_pList(list) {}

SettingsIntersecter::~SettingsIntersecter() = default;

bool SettingsIntersecter::IntersectSettings(const ListValue* other, ImportListOfValuesActionEnum action) {
    ZLR_EXECUTION_CONTEXT(ECIE_SETTINGS_INTERSECTOR, CZString());
    if (!other || !m_pList) ZLR_THROW(ExceptionInvalidArgument, u"intersection without both lists");
    if (action != E_ACTION_MERGE)
        ZLR_THROW(ExceptionInvalidArgument, u"unsupported intersection: list action %d", static_cast<int>(action));
    m_changed = SetOfSettingIds();
    std::unique_ptr<ImportState> base = CreateImportState(GetFilter().Clone());
    SingleSettingsImportState* state = dynamic_cast<SingleSettingsImportState*>(base.get());
    if (!state) return false;
    const bool remains = IntersectList(*state, action, *m_context, other, *m_pList);
    ReportImportChanges(*state);
    return remains;
}

bool SettingsIntersecter::IntersectList(SingleSettingsImportState& state, ImportListOfValuesActionEnum action,
                                        const SettingIdWithContext& context, const ListValue* other, ListValue& list) {
    bool remains = false;
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it))
        if (Attribute* attribute = list.GetAttribute(*it))
            if (IntersectAttribute(state, action, context, other, *attribute)) remains = true;
    return remains;
}

bool SettingsIntersecter::IntersectAttribute(SingleSettingsImportState& state, ImportListOfValuesActionEnum action,
                                             const SettingIdWithContext& context, const ListValue* other,
                                             Attribute& attribute) {
    AttributeValue* value = attribute.GetAttributeValue();
    if (!value || (!value->IsList() && !value->IsSpecified())) return false;
    const AttributeId& id = *attribute.GetAttributeIdPtr();
    std::unique_ptr<SettingIdWithContext> setting = GetUpdatedContextForAttribute(context, id, true, false);
    if (!setting) return false;
    if (!GetFilter().IsPassAll() && !GetFilter().IsIncludedInImport(*setting, value->IsList())) return false;

    bool differs;
    if (value->IsList()) {
        ListValue& list = value->GetListValue();
        bool existed = false;
        std::unique_ptr<ListValue> none;
        const ListValue* counterpart =
            other ? GetOrCreateChildAttributeList(const_cast<ListValue&>(*other), other->GetNumItems(), id,
                                                  list.GetAttributeValueType(), action, false, existed, false, none)
                  : nullptr;
        if (counterpart && counterpart->GetAttributeValueType() != list.GetAttributeValueType()) counterpart = nullptr;
        const bool features = PrepareToImportListOfFeatures(state.GetSettings(), state, *setting, list);
        if (list.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES && action == E_ACTION_REPLACE)
            PrepareToReplaceListOfValues(state, *setting, list, features);
        differs = !counterpart || IntersectList(state, action, *setting, counterpart, list) ||
                  (!counterpart->IsSpecified() && list.IsSpecified());
        if (features) DoPostProcessingForImportOfListOfFeatures(state, *setting);
    } else {
        const Attribute* counterpart = other ? other->FindAttribute(id) : nullptr;
        const AttributeValue* counterValue = counterpart ? counterpart->GetAttributeValue() : nullptr;
        differs = !counterValue || !counterValue->IsEqual(*value);
    }
    if (!differs) return false;
    if (!MayUnspecify(context, *setting, attribute)) return true;
    if (value->IsSpecified()) {
        value->SetIsSpecified(false);
        m_changed.InsertSetting(*setting);
        if (AreNotificationsWanted(state.GetSettings(), *setting)) state.ValueChanged().InsertSetting(*setting);
    }
    return false;
}

bool SettingsIntersecter::MayUnspecify(const SettingIdWithContext& context, const SettingIdWithContext& setting,
                                       const Attribute& attribute) const {
    if (attribute.GetAttributeIdPtr()->GetAttributeIdType() == AttributeId::AIDE_LISTITEM) return false;
    const FeatureIdWithContext* feature = setting.GetSettingIdType() == AttributeId::AIDE_FEATURE
                                              ? dynamic_cast<const FeatureIdWithContext*>(&setting)
                                              : nullptr;
    if (attribute.GetAttributeValue()->IsList() && !(feature && m_pPolicies && m_pPolicies->IsManagedParent(*feature)))
        return false;
    if (feature && m_pPolicies && m_pPolicies->IsRequired(*feature, true) && !context.IsFeatJob()) return false;
    return true;
}

std::unique_ptr<ImportState> SettingsIntersecter::CreateImportState(std::unique_ptr<AttributeFilter> filter) {
    // The intersected list is changed in place, so the settings are too.
    Settings& settings = const_cast<Settings&>(m_settings);
    const FeatureIdWithContext* context = dynamic_cast<const FeatureIdWithContext*>(m_context.get());
    return std::unique_ptr<ImportState>(new SingleSettingsImportState(
        this, std::move(filter), settings, settings.GetRootListOfAttributes(),
        context ? *context : FeatureIdWithContext(), true,
        m_pList ? *m_pList : static_cast<ListValue&>(settings.GetRootListOfAttributes())));
}

std::unique_ptr<SettingIdWithContext> SettingsIntersecter::GetUpdatedContextForAttribute(
    const SettingIdWithContext& parent, const AttributeId& id, bool, bool) const {
    return m_settings.MakeSettingIdWithContext(parent, id, true);
}
