#include "datamodel/translators/SettingsImporter.h"

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"

SettingsImporter::SettingsImporter(std::unique_ptr<AttributeFilter> filter, Settings& target)
    : AttributeTranslator(std::move(filter)), m_target(target), m_bSingleList(false),
      m_pDestination(&target.GetRootListOfAttributes()) {}

SettingsImporter::SettingsImporter(std::unique_ptr<AttributeFilter> filter, Settings& target,
                                   const FeatureIdWithContext& context, bool singleList,
                                   ListOfAttributes* destination)
    : AttributeTranslator(std::move(filter)), m_target(target), m_context(context), m_bSingleList(singleList),
      m_pDestination(destination ? destination : &target.GetRootListOfAttributes()) {}

SettingsImporter::~SettingsImporter() = default;

std::unique_ptr<ImportState> SettingsImporter::CreateImportState(std::unique_ptr<AttributeFilter> filter) {
    return std::unique_ptr<ImportState>(new SingleSettingsImportState(this, std::move(filter), m_target,
                                                                      m_target.GetRootListOfAttributes(), m_context,
                                                                      m_bSingleList, *m_pDestination));
}

std::unique_ptr<SettingIdWithContext> SettingsImporter::GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                                      const AttributeId& id, bool,
                                                                                      bool) const {
    return m_target.MakeSettingIdWithContext(parent, id, false);
}

void SettingsImporter::ImportSettings(const Settings& source, SourceOfTranslatorDataEnum kind,
                                      ImportListOfValuesActionEnum action, bool keepDestination) {
    ZLR_EXECUTION_CONTEXT(ECIE_SETTINGS_IMPORTER, CZString(u"ImportSettings"));
    ImportSettings(source.GetRootListOfAttributes(), kind, action, keepDestination);
}

void SettingsImporter::ImportSettings(const ListOfAttributes& source, SourceOfTranslatorDataEnum kind,
                                      ImportListOfValuesActionEnum action, bool keepDestination) {
    ZLR_EXECUTION_CONTEXT(ECIE_SETTINGS_IMPORTER, CZString(u"ImportSettings"));
    std::unique_ptr<ImportState> base = CreateImportState(GetFilter().Clone());
    SingleSettingsImportState* state = dynamic_cast<SingleSettingsImportState*>(base.get());
    if (!state) return;
    if (!keepDestination) PrepareDestinationForImport(kind, action, *state);
    ImportList(kind, action, keepDestination, *state, m_context, source, state->IsSingleList(), state->IsSingleList(),
               false, state->GetDestinationList());
    UnspecifyTheseParents(*state);
    if (m_target.GetSupportedFeatureNotificationManager())
        UseSupportedFeatureNotificationManagerToAddNotifications(state->GetFilter(), *state);
    else
        state->ValueChanged().InsertSettings(state->SupportedFeatureSet());
    state->ValueChanged().InsertSettings(state->PreparedUnspecified());
    ReportImportChanges(*state);
}

void SettingsImporter::ImportList(SourceOfTranslatorDataEnum kind, ImportListOfValuesActionEnum action,
                                  bool keepDestination, SingleSettingsImportState& state,
                                  const SettingIdWithContext& context, const ListValue& source, bool forceChanged,
                                  bool insideImportedParent, bool isListOfFeatures, ListValue& destination) {
    const AttributeFilter& filter = state.GetFilter();
    if (source.IsSpecified() || filter.IsPassAll() ||
        filter.GetUnspecifiedValuesRule() != AttributeFilter::UVR_SPECIFIED_ONLY) {
        bool changed = false, parentNotCreated = false;
        ProcessListValueSpecifiedState(state, context, destination, source.IsSpecified(), forceChanged,
                                       insideImportedParent, changed, parentNotCreated);
        for (std::unique_ptr<ListValueIterator> it = source.GetIterator(); source.IsValid(*it); source.Increment(*it))
            if (const Attribute* attribute = source.GetAttribute(*it))
                ImportAttribute(kind, action, keepDestination, state, context, *attribute, changed, parentNotCreated,
                                isListOfFeatures, destination);
    }
    state.GetParentsToUnspecify().Remove(SetOfSettingIds::PathPtr::Borrowed(context).Get());
}

void SettingsImporter::ImportAttribute(SourceOfTranslatorDataEnum kind, ImportListOfValuesActionEnum action,
                                       bool keepDestination, SingleSettingsImportState& state,
                                       const SettingIdWithContext& context, const Attribute& attribute,
                                       bool forceChanged, bool insideImportedParent, bool isListOfFeatures,
                                       ListValue& destination) {
    const AttributeFilter& filter = state.GetFilter();
    const AttributeValue* value = attribute.GetAttributeValue();
    if (!value) return;
    const int rule = filter.GetUnspecifiedValuesRule();
    if (!value->IsSpecified() && !filter.IsPassAll() && rule == AttributeFilter::UVR_SPECIFIED_ONLY) return;
    const AttributeId& id = *attribute.GetAttributeIdPtr();
    std::unique_ptr<SettingIdWithContext> path = GetUpdatedContextForAttribute(context, id, true, false);
    if (!path) return;
    if (!filter.IsPassAll() && !filter.IsIncludedInImport(*path, value->IsList())) return;
    if (m_target.GetOwnersPointer() && kind == E_EXTERNAL_DATA_MAY_BE_OLD_VERSION)
        state.FeatureImported().InsertSetting(*path);
    if (!value->IsList()) {
        ImportNewAttribute(action, state, context, destination, SetOfSettingIds::PathPtr(path.release()),
                           forceChanged, insideImportedParent, isListOfFeatures, id.Clone(), value->Clone());
        return;
    }
    const ListValue& sourceList = value->GetListValue();
    if (!sourceList.IsSpecified() && rule != AttributeFilter::UVR_ALL &&
        !(rule != AttributeFilter::UVR_SPECIFIED_ONLY && sourceList.ContainsSpecifiedValue()))
        return;
    bool existed = false;
    std::unique_ptr<ListValue> created;
    ListValue* child = GetOrCreateChildAttributeList(destination, destination.GetNumItems(), id,
                                                     sourceList.GetAttributeValueType(), action,
                                                     sourceList.GetNumItems() == 1, existed, true, created);
    const bool features = PrepareToImportListOfFeatures(m_target, state, *path, *child);
    const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(path.get());
    if (existed) {
        if (child->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES && action == E_ACTION_REPLACE)
            PrepareToReplaceListOfValues(state, *path, *child, features);
        if (!keepDestination && feature && filter.IsManagedContextParentList(*feature))
            PrepareAttributeListForImport(filter, kind, action, state, *path, *child, false, true);
    }
    ImportList(kind, action, keepDestination, state, *path, sourceList, forceChanged, insideImportedParent, features,
               *child);
    if (child->IsSpecified() != sourceList.IsSpecified()) {
        child->SetIsSpecified(sourceList.IsSpecified());
        if (AreNotificationsWanted(m_target, *path)) state.ValueChanged().InsertSetting(*path);
    }
    if (!existed) {
        if (!insideImportedParent && AreNotificationsWanted(m_target, *path)) {
            state.ValueChanged().InsertSetting(*path);
            state.ParentSpecifiedOrCreated().InsertSetting(*path);
        }
        std::unique_ptr<AttributeValue> owned(created.release());
        destination.AddAttribute(std::unique_ptr<Attribute>(new Attribute(id.Clone(), std::move(owned))));
    }
    if (features) DoPostProcessingForImportOfListOfFeatures(state, *path);
}
