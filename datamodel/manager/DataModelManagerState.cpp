// DataModelManager: export and import of the data-model state and the
// read-only model made from it.
#include "datamodel/manager/DataModelManager.h"

#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/translators/DataModelState.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/attributebytes/PersistentAttributes.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/registry/RegistryKey.h"

using namespace DataModelIds;

namespace {

// Registry values and state buffers are outside data, possibly of an older
// driver.
const auto kOutsideData = AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION;

}  // namespace

DataModelState DataModelManager::GetDataModelState() {
    return DataModelState(GetPrivateCapabilitiesManager().GetCapabilitiesSettingsRef(), GetCurrentSettingsRef(),
                          GetPrivateDefaultSettings(), *this, &m_upgradeServices);
}

void DataModelManager::ExportDataModelState(ByteBuffer& out, FeaturesParticipatingInFormatEnum participating,
                                            IncludeOrExcludeContextsEnum contexts,
                                            IncludeOrExcludeFeaturesEnum features, SecretScope scope) {
    AttributeBytesNameSpaces container;
    GetDataModelState().ExportDataModelNameSpaces(container, {participating, contexts, features}, scope);
    out.clear();
    container.GetAttributeBytesNameSpacesState(out);
}

void DataModelManager::ImportDataModelState(const ByteBuffer& state, AttributeTranslator::SourceOfTranslatorDataEnum source,
                                            AttributeTranslator::ImportListOfValuesActionEnum action,
                                            FeaturesParticipatingInFormatEnum participating,
                                            IncludeOrExcludeContextsEnum contexts,
                                            IncludeOrExcludeFeaturesEnum features) {
    const AttributeBytesNameSpaces container(state, nullptr);
    GetDataModelState().ImportDataModelNameSpaces(container, source, action, {participating, contexts, features});
}

std::unique_ptr<DataModelManager> DataModelManager::CreateReadOnlyDataModelFromStateData(
    const ByteBuffer& state, DataModelModeEnum mode, const CZString& dataFilesRootPath, ProductStringLoader& strings,
    ApplicationFeatureServicesBase* application, AttributeTranslator::SourceOfTranslatorDataEnum source,
    FeaturesParticipatingInFormatEnum participating, IncludeOrExcludeContextsEnum contexts,
    IncludeOrExcludeFeaturesEnum features) {
    // Read-only, as its name says.
    std::unique_ptr<DataModelManager> model(
        new DataModelManager(mode, dataFilesRootPath, strings, application, true, false));
    model->PopulateFromStateData(state, source, AttributeTranslator::E_ACTION_REPLACE, participating, contexts,
                                 features);
    return model;
}

void DataModelManager::PopulateFromStateData(const ByteBuffer& state,
                                             AttributeTranslator::SourceOfTranslatorDataEnum source,
                                             AttributeTranslator::ImportListOfValuesActionEnum action,
                                             FeaturesParticipatingInFormatEnum participating,
                                             IncludeOrExcludeContextsEnum contexts,
                                             IncludeOrExcludeFeaturesEnum features) {
    ZLR_EXECUTION_CONTEXT(ECIE_DM_POPULATE_FROM_STATE_DATA, CZString());
    // Held until the end, and released also when the import throws.
    MassSetScope hold(*this);
    ImportDataModelState(state, source, action, participating, contexts, features);
    GetPrivateDefaultSettings().FinishInitialization();
    GetPrivateCapabilitiesManager().EnableCapabilityCopyToContexts();
    hold.End();
}

void DataModelManager::ExportDataModelState(RegistryKey& key, const CZString& valueName,
                                            FeaturesParticipatingInFormatEnum participating,
                                            IncludeOrExcludeContextsEnum contexts,
                                            IncludeOrExcludeFeaturesEnum features, SecretScope scope) {
    ByteBuffer state;
    ExportDataModelState(state, participating, contexts, features, scope);
    key.SetBytesValue(valueName, state);
}

void DataModelManager::ImportDataModelState(const RegistryKey& key, const CZString& valueName,
                                            AttributeTranslator::ImportListOfValuesActionEnum action,
                                            FeaturesParticipatingInFormatEnum participating,
                                            IncludeOrExcludeContextsEnum contexts,
                                            IncludeOrExcludeFeaturesEnum features) {
    if (!key.DoesValueExist(valueName)) return;
    const ByteBuffer state = key.GetBytesValue(valueName, ByteBuffer());
    if (state.empty()) return;
    ImportDataModelState(state, kOutsideData, action, participating, contexts, features);
}

PersistentAttributes DataModelManager::ExportDataModelPersistentAttributes(
    FeaturesParticipatingInFormatEnum participating, IncludeOrExcludeContextsEnum contexts,
    IncludeOrExcludeFeaturesEnum features, SecretScope scope) {
    AttributeBytesNameSpaces container;
    GetDataModelState().ExportDataModelNameSpaces(container, {participating, contexts, features}, scope);
    return PersistentAttributes(container);
}

void DataModelManager::ImportDataModelPersistentAttributes(const PersistentAttributes& attributes,
                                                           AttributeTranslator::SourceOfTranslatorDataEnum source,
                                                           AttributeTranslator::ImportListOfValuesActionEnum action,
                                                           FeaturesParticipatingInFormatEnum participating,
                                                           IncludeOrExcludeContextsEnum contexts,
                                                           IncludeOrExcludeFeaturesEnum features) {
    GetDataModelState().ImportDataModelNameSpaces(attributes.GetAttributeBytesNameSpaces(), source, action,
                                                  {participating, contexts, features});
}

std::unique_ptr<AttributeBytesListTranslator> DataModelManager::CreateAttributeBytesListTranslator(
    int instance, int level, FeaturesParticipatingInFormatEnum participating, IncludeOrExcludeContextsEnum contexts,
    IncludeOrExcludeFeaturesEnum features) {
    return GetDataModelState().CreateAttributeBytesListTranslator(instance, level, {participating, contexts, features});
}

void DataModelManager::ExportAttributeBytesRawListToRegistryKey(RegistryKey& key, const CZString& valueName,
                                                                const AttributeBytesListTranslator& translator,
                                                                SecretScope scope) {
    const AttributeBytesRawList list = SecretSettingsProtection::Protect(translator.ExportSettings(), scope);
    if (list.IsEmpty()) return;
    key.SetBytesValue(valueName, list.GetAttributeBytesRawListState());
}

void DataModelManager::ImportAttributeBytesRawListFromRegistryKey(
    const RegistryKey& key, const CZString& valueName, AttributeBytesListTranslator& translator,
    AttributeTranslator::ImportListOfValuesActionEnum action) {
    AttributeBytesIndexedList list;
    if (key.DoesValueExist(valueName)) {
        const ByteBuffer bytes = key.GetBytesValue(valueName, ByteBuffer());
        if (!bytes.empty()) list.ImportFromRawList(AttributeBytesRawList(bytes));
    }
    translator.ImportSettings(SecretSettingsProtection::Reveal(list), kOutsideData, action);
}

void DataModelManager::ExportZcapFile(const CZString& path, ZcapTranslator::ZcapContentsOfInterestEnum contents,
                                      DefaultSettingsEnum level) {
    CreateZcapTranslator(contents, {}, ValueId(VALUE_ANY), level, ZcapTranslator::EZCAP_FULLY_POPULATE_ON_IMPORT)
        ->ExportFile(path, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
}

void DataModelManager::ImportZcapFile(const CZString& path, ZcapTranslator::ZcapContentsOfInterestEnum contents,
                                      AttributeTranslator::ImportListOfValuesActionEnum action,
                                      DefaultSettingsEnum level,
                                      ZcapTranslator::ZcapFullyPopulateOnImportEnum populate) {
    CreateZcapTranslator(contents, {}, ValueId(VALUE_ANY), level, populate)->ImportFile(path, kOutsideData, action);
}

void DataModelManager::ExportZcapXmlToRegistryKey(RegistryKey& key, const CZString& valueName,
                                                  ZcapTranslator::ZcapContentsOfInterestEnum contents,
                                                  DefaultSettingsEnum level) {
    ByteBuffer document;
    CreateZcapTranslator(contents, {}, ValueId(VALUE_ANY), level, ZcapTranslator::EZCAP_FULLY_POPULATE_ON_IMPORT)
        ->ExportToBuffer(document, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
    if (!document.empty()) key.SetBytesValue(valueName, document);
}

void DataModelManager::ImportZcapXmlFromRegistryKey(const RegistryKey& key, const CZString& valueName,
                                                    ZcapTranslator::ZcapContentsOfInterestEnum contents,
                                                    AttributeTranslator::ImportListOfValuesActionEnum action,
                                                    DefaultSettingsEnum level,
                                                    ZcapTranslator::ZcapFullyPopulateOnImportEnum populate) {
    // A missing value is not an error; an empty document would be one.
    if (!key.DoesValueExist(valueName)) return;
    const ByteBuffer document = key.GetBytesValue(valueName, ByteBuffer());
    if (document.empty()) return;
    CreateZcapTranslator(contents, {}, ValueId(VALUE_ANY), level, populate)
        ->ImportFromBuffer(document, kOutsideData, action);
}
