#pragma once
// DataModelState: the data-model state container over the settings
// instances of one model: namespaces 23004 (capabilities), 23002 (current
// settings), 1 to 4 (the four default levels) and 0 (the active default
// level), each an attribute list written by an AttributeBytesListTranslator
// with one filter for the whole export. Secret settings are sealed for the
// store's scope on export and opened on import (SecretSettingsProtection).
// The data-model manager exports and imports its state through it.
#include <memory>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/settings/SecretSettingsProtection.h"
#include "datamodel/translators/AttributeTranslator.h"

class AttributeBytesListTranslator;
class AttributeBytesNameSpaces;
class IAttributeFilterCreator;
class Settings;
class TranslatorUpgradeServices;

class DataModelState {
public:
    using Source = AttributeTranslator::SourceOfTranslatorDataEnum;
    using Action = AttributeTranslator::ImportListOfValuesActionEnum;

    struct Filter {
        DataModelIds::FeaturesParticipatingInFormatEnum participating;
        DataModelIds::IncludeOrExcludeContextsEnum contexts;
        DataModelIds::IncludeOrExcludeFeaturesEnum features;
    };

    // None owned. upgrade: the upgrade services the imports of the current and
    // default settings report to (null: none).
    DataModelState(Settings& capabilities, Settings& current, DefaultSettings& defaults,
                   const IAttributeFilterCreator& filters, TranslatorUpgradeServices* upgrade);
    DataModelState(const DataModelState&) = delete;
    DataModelState& operator=(const DataModelState&) = delete;

    // The container is reset first.
    void ExportDataModelNameSpaces(AttributeBytesNameSpaces& container, const Filter& filter,
                                   SecretSettingsProtection::SecretScopeEnum scope) const;
    // Each namespace only when present; an import stops at the namespace
    // that failed, those before it imported.
    void ImportDataModelNameSpaces(const AttributeBytesNameSpaces& container, Source source, Action action,
                                   const Filter& filter);

    // The instance table: 23002 current, 23003 defaults of level 0 to 4,
    // 23004 capabilities, 23005 level 3, 23006 level 4; anything else raises
    // ExceptionIndexOutOfBounds.
    Settings& ResolveSettings(int instance, int level) const;
    std::unique_ptr<AttributeBytesListTranslator> CreateAttributeBytesListTranslator(int instance, int level,
                                                                                     const Filter& filter) const;

private:
    AttributeBytesRawList ExportAttributeBytesRawList(int instance, int level, const Filter& filter,
                                                      SecretSettingsProtection::SecretScopeEnum scope) const;
    void ImportAttributeBytesList(const AttributeBytesRawList& list, Source source, Action action, int instance,
                                  int level, const Filter& filter);

    Settings& m_capabilities;
    Settings& m_current;
    DefaultSettings& m_defaults;
    const IAttributeFilterCreator& m_filters;
    TranslatorUpgradeServices* m_pUpgrade;
};
