// The translators' answers to the data model's SettingsTranslation,
// installed when kqcore loads.
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/SettingsTranslation.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/AttributeFilterCreator.h"
#include "datamodel/translators/SettingsImporter.h"
#include "datamodel/translators/SettingsIntersecter.h"
#include "datamodel/translators/SettingsValidator.h"

namespace {

class SettingsTranslators : public SettingsTranslation {
public:
    void ImportSettings(const IAttributeFilterCreator& filters, DataModelIds::FeaturesParticipatingInFormatEnum purpose,
                        DataModelIds::IncludeOrExcludeContextsEnum contexts,
                        DataModelIds::IncludeOrExcludeFeaturesEnum features, const Settings& source,
                        Settings& target) override {
        SettingsImporter importer(filters.CreateAttributeFilter(purpose, contexts, features), target);
        importer.ImportSettings(source, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                AttributeTranslator::E_ACTION_REPLACE);
    }

    void CopySettings(const Settings& source, Settings& target) override {
        SettingsImporter importer(
            std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(nullptr, target.GetContextsKind())), target);
        importer.ImportSettings(source, SettingsImporter::E_INTERNAL_DATA_CURRENT_VERSION,
                                SettingsImporter::E_ACTION_REPLACE);
    }

    void IntersectList(const FeaturePolicies* policies, Settings& settings, const SettingIdWithContext& setting,
                       ListValue* list, const ListValue* supported) override {
        SettingsIntersecter intersecter(
            std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(policies, settings.GetContextsKind())),
            policies, settings, setting, list);
        intersecter.IntersectSettings(supported, AttributeTranslator::E_ACTION_MERGE);
    }

    void ImportDefaultSettings(DataModelFeatureServices& services, DataModelIds::FeaturesParticipatingInFormatEnum purpose,
                               DefaultSettingsEnum level, const AttributeBytesList& list) override {
        services.GetAttributeBytesListTranslatorForDefaultSettings(purpose, level)
            ->ImportSettings(list, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                             AttributeTranslator::E_ACTION_REPLACE);
    }

    void ValidateSettings(CapabilitiesManager& capabilities, const FeaturePolicies& policies, Settings& settings,
                          int mode, FeatureServices::EnforceRequiredFeaturesEnum enforce) override {
        SettingsValidator validator(capabilities,
                                    std::unique_ptr<AttributeFilter>(new SettingsValidationAttributeFilter(
                                        policies, DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE)),
                                    settings);
        validator.ValidateSettings(static_cast<SettingsValidator::SettingsValidatorModeEnum>(mode), enforce);
    }
};

// Installed by the run-time start-up code when the library loads and never
// destroyed: a model may still be released while the process ends.
struct SettingsTranslatorsInstallation {
    SettingsTranslatorsInstallation() { SettingsTranslation::Install(new SettingsTranslators); }
};

SettingsTranslatorsInstallation g_settingsTranslatorsInstallation;

}  // namespace
