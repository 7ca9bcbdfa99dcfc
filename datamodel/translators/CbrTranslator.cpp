#include "datamodel/translators/CbrTranslator.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/translators/ZpifDomDocument.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"

CbrTranslator::CbrTranslator(std::unique_ptr<AttributeFilter> filter, const IAttributeFilterCreator& creator,
                             const FeaturePolicies& policies, TranslatorUpgradeServices& upgrade,
                             Settings& restrictions)
    : AttributeTranslatorForXml(std::move(filter), creator, policies, &upgrade, nullptr, true),
      m_restrictions(restrictions) {}

CbrTranslator::~CbrTranslator() = default;

std::unique_ptr<ImportState> CbrTranslator::CreateImportState(std::unique_ptr<AttributeFilter> filter) {
    return std::unique_ptr<ImportState>(new SingleSettingsImportState(this, std::move(filter), m_restrictions,
                                                                      m_restrictions.GetRootListOfAttributes(),
                                                                      m_restrictions.GetRootListOfAttributes()));
}

std::unique_ptr<SettingIdWithContext> CbrTranslator::GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                                   const AttributeId& id, bool first,
                                                                                   bool) const {
    return m_restrictions.MakeSettingIdWithContext(parent, id, first);
}

void CbrTranslator::ExportToDomDocument(ZelorDomDocument& document, XmlDomElement& root) const {
    ZLR_EXECUTION_CONTEXT(ECIE_CBR_TRANSLATOR, CZString(u"CbrTranslator::ExportToDomDocument"));
    ExportAttributeList(m_restrictions, m_restrictions.GetRootListOfAttributes(), GetFilter(), FeatureIdWithContext(),
                        document, root, E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION, true, true);
}

void CbrTranslator::GetXmlValidationDetails(bool& validate, CZString& dtd) const {
    validate = false;
    dtd = CZString();
}

void CbrTranslator::GetXmlTemplate(ByteBuffer& bytes) const {
    static const char kTemplate[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<GetPrintContextBasedRestrictionsResponse cpss-version=\"2.06\" version=\"2.0\" xml:lang=\"en-US\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"> </GetPrintContextBasedRestrictionsResponse>";
    bytes.assign(kTemplate, kTemplate + sizeof(kTemplate) - 1);
}

DriverVersionAttributes::KindOfDriverDataEnum CbrTranslator::GetKindOfDriverData() const {
    return DriverVersionAttributes::KODD_CBRS;
}

std::unique_ptr<ZelorDomDocument> CbrTranslator::CreateZelorDomDocument(std::unique_ptr<XmlDomDocument> document,
                                                                        bool indent) const {
    return std::unique_ptr<ZelorDomDocument>(new ZpifDomDocument(std::move(document), indent));
}
