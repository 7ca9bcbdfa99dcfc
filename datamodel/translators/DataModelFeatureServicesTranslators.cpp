// The translators the feature services make (attribute-bytes lists, job
// tickets), each over the filter of a purpose or one handed in; the caller
// owns what it gets.
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"

#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/ZpifTranslator.h"

std::unique_ptr<ZpifTranslator> DataModelFeatureServices::GetZpifTranslator(
    DataModelIds::FeaturesParticipatingInFormatEnum purpose) {
    return GetZpifTranslator(CreateAttributeFilter(purpose, DataModelIds::IOECONTEXT_EXCLUSIVE,
                                                   DataModelIds::IOEFE_INCLUSIVE));
}

std::unique_ptr<ZpifTranslator> DataModelFeatureServices::GetZpifTranslator(std::unique_ptr<AttributeFilter> filter) {
    return std::unique_ptr<ZpifTranslator>(new ZpifTranslator(
        GetCapabilitiesRef(), *this, GetFeaturePoliciesRef(), GetUpgradeServicesRef(),
        GetSpecialPagesServicesIfAvailable(), GetDataFilesRootPath(), std::move(filter), GetCurrentSettingsRef()));
}

std::unique_ptr<AttributeBytesListTranslator> DataModelFeatureServices::GetAttributeBytesListTranslator(
    std::unique_ptr<AttributeFilter> filter) {
    return std::unique_ptr<AttributeBytesListTranslator>(
        new AttributeBytesListTranslator(std::move(filter), GetCurrentSettingsRef(), &GetTranslatorUpgradeServicesRef()));
}

std::unique_ptr<AttributeBytesListTranslator> DataModelFeatureServices::GetAttributeBytesListTranslator(
    DataModelIds::FeaturesParticipatingInFormatEnum participating,
    DataModelIds::IncludeOrExcludeContextsEnum contextFilter, DataModelIds::IncludeOrExcludeFeaturesEnum featureFilter) {
    return GetAttributeBytesListTranslator(CreateAttributeFilter(participating, contextFilter, featureFilter));
}

std::unique_ptr<AttributeBytesListTranslator> DataModelFeatureServices::GetAttributeBytesListTranslatorForDefaults(
    DataModelIds::FeaturesParticipatingInFormatEnum participating) {
    return GetAttributeBytesListTranslatorForDefaultSettings(participating, DEFAULT_SETTINGS_ACTIVE);
}

std::unique_ptr<AttributeBytesListTranslator> DataModelFeatureServices::GetAttributeBytesListTranslatorForDefaultSettings(
    DataModelIds::FeaturesParticipatingInFormatEnum participating, DefaultSettingsEnum level) {
    return std::unique_ptr<AttributeBytesListTranslator>(new AttributeBytesListTranslator(
        CreateAttributeFilter(participating, DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE),
        GetDefaultSettingsRef().GetSettings(level), &GetTranslatorUpgradeServicesRef()));
}
