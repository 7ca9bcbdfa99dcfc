// The data-model manager's translators: its filter creation, the
// capability-document translators and the attribute-bytes list translator
// of the capabilities it makes (their callers own them), and the job-ticket
// source made with the manager.
#include "datamodel/manager/DataModelManager.h"

#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/AttributeFilterCreator.h"
#include "datamodel/translators/PrintZpifDataSource.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "utilities/ground/ExecutionContext.h"

void ManagerPartDeleter::operator()(PrintZpifDataSource* part) const { delete part; }

void DataModelManager::MakePrintZpifSource() { m_printZpifSource.reset(new PrintZpifDataSource()); }

DataSource* DataModelManager::GetPrintZpifSource() { return m_printZpifSource.get(); }

std::unique_ptr<AttributeFilter> DataModelManager::CreateAttributeFilter(
    DataModelIds::FeaturesParticipatingInFormatEnum participating, DataModelIds::IncludeOrExcludeContextsEnum contexts,
    DataModelIds::IncludeOrExcludeFeaturesEnum features) const {
    // The capabilities manager's policies carry the manager's mode.
    return AttributeFilterCreator(GetFeaturePoliciesRef()).CreateAttributeFilter(participating, contexts, features);
}

std::unique_ptr<ZcapTranslator> DataModelManager::CreateZcapTranslator(
    ZcapTranslator::ZcapContentsOfInterestEnum contents, const std::vector<CZString>& names, const ValueId& operation,
    DefaultSettingsEnum level, ZcapTranslator::ZcapFullyPopulateOnImportEnum populate) {
    DefaultSettings& defaults = GetPrivateDefaultSettings();
    return std::unique_ptr<ZcapTranslator>(new ZcapTranslator(
        contents, names, operation, populate, m_upgradeServices, GetSpecialPagesServicesIfAvailable(), *this,
        GetFeaturePoliciesRef(), GetPrivateCapabilitiesManager().GetCapabilitiesSettingsRef(),
        defaults.GetSettings(level), defaults.GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL),
        defaults.GetSettings(DEFAULT_SETTINGS_PRINTER), GetCurrentSettingsRef()));
}

void DataModelManager::ImportZsdfDocument(const ByteBuffer& document, const std::vector<CZString>& names,
                                          const ValueId& value, AttributeTranslator::SourceOfTranslatorDataEnum source,
                                          AttributeTranslator::ImportListOfValuesActionEnum action) {
    ZLR_EXECUTION_CONTEXT(ECIE_IMPORT_ZSDF, CZString(u"DataModelManager::ImportZsdfDocument"));
    CreateZcapTranslator(ZcapTranslator::EZCAP_ZSDF, names, value, DEFAULT_SETTINGS_ACTIVE,
                         ZcapTranslator::EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT)
        ->ImportFromBuffer(document, source, action);
}

std::unique_ptr<ZcapTranslator> DataModelManager::GetZcapTranslator(int contents) {
    return CreateZcapTranslator(static_cast<ZcapTranslator::ZcapContentsOfInterestEnum>(contents), {},
                                ValueId(DataModelIds::VALUE_ANY), DEFAULT_SETTINGS_STANDARD,
                                ZcapTranslator::EZCAP_FULLY_POPULATE_ON_IMPORT);
}

std::unique_ptr<AttributeBytesListTranslator> DataModelManager::GetAttributeBytesListTranslatorForCapabilities(
    DataModelIds::FeaturesParticipatingInFormatEnum participating) {
    return std::unique_ptr<AttributeBytesListTranslator>(new AttributeBytesListTranslator(
        CreateAttributeFilter(participating, DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE),
        GetPrivateCapabilitiesManager().GetCapabilitiesSettingsRef(), &m_upgradeServices));
}

std::unique_ptr<AttributeBytesListTranslator> DataModelManager::GetAttributeBytesListTranslatorForActiveDefaults(
    DataModelIds::FeaturesParticipatingInFormatEnum participating) {
    return GetAttributeBytesListTranslatorForDefaults(participating);
}
