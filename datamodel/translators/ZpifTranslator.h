#pragma once
// ZpifTranslator: the current settings as a ZPIF job ticket (plain XML, or
// "@PJL ZCPT " lines with the encoding E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT)
// and back. Top-level attributes go into the ticket's category elements by
// the category table; the client-default features, when the printer
// supports "client-default-attributes-col", into that collection. A
// translator for settings files (filter purpose FPE_ZPIF_FILE_FEATURES)
// never writes the job and accounting passwords.
#include <memory>
#include "datamodel/attributes/SharedFeatureIdSet.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/translators/AttributeTranslatorForXml.h"

class ICapabilitiesIntegrator;

class KQCORE_API ZpifTranslator : public AttributeTranslatorForXml {
public:
    enum eZpifCategory : int { E_NO_CATEGORY = 1, E_JOB_TEMPLATE_ATTRIBUTE = 2, E_OPERATION_ATTRIBUTE = 3 };

    // specialPages may be null (no expansion of inserts and page exceptions).
    ZpifTranslator(ICapabilitiesIntegrator& capabilities, const IAttributeFilterCreator& creator,
                   const FeaturePolicies& policies, TranslatorUpgradeServices& upgrade,
                   SpecialPagesServices* specialPages, const CZString& dataFilesRootPath,
                   std::unique_ptr<AttributeFilter> filter, Settings& currentSettings);
    ~ZpifTranslator() override;

    const CZString& GetDtdPath() const { return m_sDtdPath; }
    eZpifCategory GetZPIFCategory(const CZString& keyword) const;
    // Kept out of settings files: the passwords and passcodes.
    static bool IsSecretKeyword(const CZString& keyword);

    std::unique_ptr<ImportState> CreateImportState(std::unique_ptr<AttributeFilter> filter) override;
    std::unique_ptr<SettingIdWithContext> GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                        const AttributeId& id, bool first,
                                                                        bool second) const override;
    // The path shares the member's own feature id.
    std::unique_ptr<SettingIdWithContext> GetUpdatedContextForMember(const SettingIdWithContext& parent,
                                                                     const Attribute& member, bool first,
                                                                     bool second) const override;
    AttributeFilter::FeatureDecisionEnum DecideImportOfMember(const AttributeFilter& filter,
                                                              const SettingIdWithContext& parent,
                                                              const Attribute& member, bool isList) const override;
    void ExportToDomDocument(ZelorDomDocument& document, XmlDomElement& root) const override;
    void GetXmlValidationDetails(bool& validate, CZString& dtd) const override;
    void GetXmlTemplate(ByteBuffer& bytes) const override;
    DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const override;
    bool IsDocumentCategory(const CZString& name) const override;
    bool AllowEmptyListsToBeExported() const override { return false; }
    bool AllowEmptyStringValuesToBeExported() const override { return false; }
    std::unique_ptr<ZelorDomDocument> CreateZelorDomDocument(std::unique_ptr<XmlDomDocument> document,
                                                             bool indent) const override;
    XmlDomElement& GetParentNode(ZelorDomDocument& document, XmlDomElement& parent, bool isTopLevel,
                                 const AttributeId& id) const override;
    // The document carries the covers but not "zdrv-cover-options", which
    // says which covers the job has: the option is set from the covers it
    // carries before their members are imported.
    void PrescanDomTreeToTailorImport(XmlDomDocument& document, XmlDomNode& root,
                                      const DriverVersionAttributes& version, ImportState& state) override;

private:
    bool IsFileExport() const;

    ICapabilitiesIntegrator& m_capabilities;
    CZString m_sDtdPath;
    Settings& m_settings;
    bool m_bClientDefaultsSupported = false;
    SharedFeatureIdSet m_clientDefaultFeatures;
};
