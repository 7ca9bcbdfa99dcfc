#include "datamodel/translators/SettingsImporter.h"

#include "datamodel/datamodeldll/Settings.h"
#include "utilities/debuggingandexceptions/ExecutionContext.h"
#include "utilities/debuggingandexceptions/Exceptions.h"
#include "utilities/debuggingandexceptions/ThrowSupport.h"

SettingsImporter::SettingsImporter(std::unique_ptr<AttributeFilter> filter, Settings& target)
    : AttributeTranslator(std::move(filter)), m_target(target) {}

SettingsImporter::~SettingsImporter() = default;

void SettingsImporter::ImportSettings(const Settings& source, SourceOfTranslatorDataEnum kind,
                                      ImportListOfValuesActionEnum action) {
    ZLR_EXECUTION_CONTEXT(ECIE_SETTINGS_IMPORTER, CZString());
    if (kind != E_INTERNAL_DATA_CURRENT_VERSION || action != E_ACTION_REPLACE)
        ZLR_THROW(ExceptionInvalidArgument, u"unsupported import: data kind %d, list action %d", static_cast<int>(kind),
                  static_cast<int>(action));
    const ListOfAttributes& root = source.GetRootListOfAttributes();
    const FeatureIdWithContext context;
    for (std::unique_ptr<ListValueIterator> it = root.GetIterator(); root.IsValid(*it); root.Increment(*it)) {
        const Attribute* member = root.GetAttribute(*it);
        if (!member->GetAttributeValue()) continue;
        std::unique_ptr<SettingIdWithContext> path =
            m_target.MakeSettingIdWithContext(context, *member->GetAttributeIdPtr(), false);
        if (!path) continue;
        if (!GetFilter().IsPassAll() && !GetFilter().IsIncludedInImport(*path, member->GetAttributeValue()->IsList()))
            continue;
        m_target.SetValue(*path, member->GetAttributeValue()->Clone());
    }
}

std::unique_ptr<ImportState> SettingsImporter::CreateImportState(std::unique_ptr<AttributeFilter> filter) {
    return std::unique_ptr<ImportState>(new SingleSettingsImportState(
        this, std::move(filter), m_target, m_target.GetRootListOfAttributes(), m_target.GetRootListOfAttributes()));
}

std::unique_ptr<SettingIdWithContext> SettingsImporter::GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                                      const AttributeId& id, bool,
                                                                                      bool) const {
    return m_target.MakeSettingIdWithContext(parent, id, false);
}
