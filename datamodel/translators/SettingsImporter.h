#pragma once
// SettingsImporter: copies into a settings instance every top-level setting
// of another that its filter admits, each through the target's own writers
// (so the target checks, creates and announces as for any write).
#include <memory>
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "datamodel/translators/AttributeFilter.h"
#include "datamodel/translators/AttributeTranslator.h"

class Settings;

class KQCORE_API SettingsImporter : public AttributeTranslator {
public:
    SettingsImporter(std::unique_ptr<AttributeFilter> filter, Settings& target);
    SettingsImporter(const SettingsImporter&) = delete;
    SettingsImporter& operator=(const SettingsImporter&) = delete;
    ~SettingsImporter() override;

    // Only current-version data replacing lists is imported here.
    void ImportSettings(const Settings& source, SourceOfTranslatorDataEnum kind, ImportListOfValuesActionEnum action);

    std::unique_ptr<ImportState> CreateImportState(std::unique_ptr<AttributeFilter> filter) override;
    std::unique_ptr<SettingIdWithContext> GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                        const AttributeId& id, bool,
                                                                        bool) const override;

private:
    Settings& m_target;
};
