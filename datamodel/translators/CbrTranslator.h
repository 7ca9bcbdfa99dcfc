#pragma once
// CbrTranslator: the printer's context-based restriction document, read into
// and written from the settings instance that holds restrictions. The
// attributes are the direct children of the root element; there are no
// category elements. Empty lists are written, empty strings are not.
#include <memory>
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/translators/AttributeTranslatorForXml.h"

class CbrTranslator : public AttributeTranslatorForXml {
public:
    CbrTranslator(std::unique_ptr<AttributeFilter> filter, const IAttributeFilterCreator& creator,
                  const FeaturePolicies& policies, TranslatorUpgradeServices& upgrade, Settings& restrictions);
    ~CbrTranslator() override;

    std::unique_ptr<ImportState> CreateImportState(std::unique_ptr<AttributeFilter> filter) override;
    std::unique_ptr<SettingIdWithContext> GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                        const AttributeId& id, bool first,
                                                                        bool second) const override;
    void ExportToDomDocument(ZelorDomDocument& document, XmlDomElement& root) const override;
    void GetXmlValidationDetails(bool& validate, CZString& dtd) const override;
    void GetXmlTemplate(ByteBuffer& bytes) const override;
    DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const override;
    bool IsDocumentCategory(const CZString&) const override { return false; }
    bool AllowEmptyListsToBeExported() const override { return true; }
    bool AllowEmptyStringValuesToBeExported() const override { return false; }
    std::unique_ptr<ZelorDomDocument> CreateZelorDomDocument(std::unique_ptr<XmlDomDocument> document,
                                                             bool indent) const override;

private:
    Settings& m_restrictions;
};
