#include "datamodel/translators/DataModelState.h"

#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/AttributeFilterCreator.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"

using namespace DataModelIds;

namespace {

// The settings lists of the container in the order they are written.
struct Row {
    LONG nameSpace;
    int instance;
    int level;
};
const Row kRows[] = {
    {SETTINGS_CAPABILITIES, SETTINGS_CAPABILITIES, 0},
    {SETTINGS_CURRENT, SETTINGS_CURRENT, 0},
    {1, SETTINGS_DEFAULT, DEFAULT_SETTINGS_STANDARD},
    {2, SETTINGS_DEFAULT, DEFAULT_SETTINGS_OVERRIDDEN},
    {3, SETTINGS_DEFAULT, DEFAULT_SETTINGS_SUPPLEMENTAL},
    {4, SETTINGS_DEFAULT, DEFAULT_SETTINGS_PRINTER},
};
const LONG kActiveLevelNameSpace = 0;

}  // namespace

DataModelState::DataModelState(Settings& capabilities, Settings& current, DefaultSettings& defaults,
                               const IAttributeFilterCreator& filters, TranslatorUpgradeServices* upgrade)
    : m_capabilities(capabilities), m_current(current), m_defaults(defaults), m_filters(filters),
      m_pUpgrade(upgrade) {}

Settings& DataModelState::ResolveSettings(int instance, int level) const {
    switch (instance) {
        case SETTINGS_CURRENT: return m_current;
        case SETTINGS_DEFAULT:
            if (level < DEFAULT_SETTINGS_ACTIVE || level > DEFAULT_SETTINGS_PRINTER)
                ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
            return m_defaults.GetSettings(static_cast<DefaultSettingsEnum>(level));
        case SETTINGS_CAPABILITIES: return m_capabilities;
        case SETTINGS_SUPPLEMENTAL_DEFAULT: return m_defaults.GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL);
        case SETTINGS_PRINTER_DEFAULT: return m_defaults.GetSettings(DEFAULT_SETTINGS_PRINTER);
        default: ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    }
}

std::unique_ptr<AttributeBytesListTranslator> DataModelState::CreateAttributeBytesListTranslator(
    int instance, int level, const Filter& filter) const {
    Settings& settings = ResolveSettings(instance, level);
    return std::unique_ptr<AttributeBytesListTranslator>(new AttributeBytesListTranslator(
        m_filters.CreateAttributeFilter(filter.participating, filter.contexts, filter.features), settings,
        instance == SETTINGS_CAPABILITIES ? nullptr : m_pUpgrade));
}

AttributeBytesRawList DataModelState::ExportAttributeBytesRawList(
    int instance, int level, const Filter& filter, SecretSettingsProtection::SecretScopeEnum scope) const {
    return SecretSettingsProtection::Protect(CreateAttributeBytesListTranslator(instance, level, filter)->ExportSettings(),
                                             scope);
}

void DataModelState::ImportAttributeBytesList(const AttributeBytesRawList& list, Source source, Action action,
                                              int instance, int level, const Filter& filter) {
    CreateAttributeBytesListTranslator(instance, level, filter)
        ->ImportSettings(SecretSettingsProtection::Reveal(list), source, action);
}

void DataModelState::ExportDataModelNameSpaces(AttributeBytesNameSpaces& container, const Filter& filter,
                                               SecretSettingsProtection::SecretScopeEnum scope) const {
    container = AttributeBytesNameSpaces();
    for (const Row& row : kRows)
        container.SetNameSpaceAttributes(AttributeBytesNameSpacesId(row.nameSpace),
                                         ExportAttributeBytesRawList(row.instance, row.level, filter, scope));
    AttributeBytesRawList level;
    level.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(0),
                                           AttributeBytesIntegerValue(m_defaults.GetActiveDefaultsLevel(), true)));
    container.SetNameSpaceAttributes(AttributeBytesNameSpacesId(kActiveLevelNameSpace), level);
}

void DataModelState::ImportDataModelNameSpaces(const AttributeBytesNameSpaces& container, Source source,
                                               Action action, const Filter& filter) {
    for (const Row& row : kRows) {
        const AttributeBytesNameSpacesId id(row.nameSpace);
        if (!container.Exists(id)) continue;
        AttributeBytesRawList list;
        container.GetNameSpaceAttributes(id, list);
        // The capabilities are the driver's own data, never upgraded.
        const Source kind = row.instance == SETTINGS_CAPABILITIES ? static_cast<Source>(5) : source;
        ImportAttributeBytesList(list, kind, action, row.instance, row.level, filter);
    }
    const AttributeBytesNameSpacesId levelId(kActiveLevelNameSpace);
    if (!container.Exists(levelId)) return;
    AttributeBytesRawList raw;
    container.GetNameSpaceAttributes(levelId, raw);
    AttributeBytesIndexedList indexed;
    indexed.ImportFromRawList(raw);
    const AttributeBytes* level = indexed.GetAttributeBytesPtr(AttributeBytesFeatureId(0));
    if (!level || level->GetAttributeBytesValue().GetAttributeBytesValueType() != AttributeBytesValue::ABVTE_INTEGER)
        return;
    const LONG value = static_cast<const AttributeBytesIntegerValue&>(level->GetAttributeBytesValue()).GetValue();
    // Only the standard and the overridden defaults can be the active level.
    if (value == DEFAULT_SETTINGS_STANDARD || value == DEFAULT_SETTINGS_OVERRIDDEN)
        m_defaults.SetActiveDefaults(static_cast<DefaultSettingsEnum>(value), false);
}
