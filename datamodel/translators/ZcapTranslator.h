#pragma once
// ZcapTranslator: ZCAP documents, which carry a printer's capabilities with
// default settings, or a list of settings such as paper stocks, or answer a
// request to the printer (the ZSDF kind). Five settings instances take part
// (capabilities, default settings, supplemental defaults, printer defaults,
// current settings), each in its own category element; which of them a
// document holds is the contents of interest. A device document's import is
// narrowed by the request it answers (job list: the requested features of
// the current settings; printer attributes: requested features and
// capabilities). Capabilities imported may be filled in completely before
// the defaults are read.
#include <memory>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/translators/AttributeTranslatorForXml.h"
#include "datamodel/translators/ZcapImportState.h"

class ZcapDomDocument;

// The contents and population choices are ZcapKinds'.
class ZcapTranslator : public AttributeTranslatorForXml, public ZcapKinds {
public:

    // specialPages may be null (no expansion of inserts and page exceptions
    // in the default sections). operationId 5001: the operation the
    // document records applies.
    ZcapTranslator(ZcapContentsOfInterestEnum contents, const std::vector<CZString>& requestedAttributes,
                   const ValueId& operationId, ZcapFullyPopulateOnImportEnum fullyPopulate,
                   TranslatorUpgradeServices& upgrade, SpecialPagesServices* specialPages,
                   const IAttributeFilterCreator& creator, const FeaturePolicies& policies, Settings& capabilities,
                   Settings& defaults, Settings& supplementalDefaults, Settings& printerDefaults, Settings& current);
    ~ZcapTranslator() override;

    void FullyPopulateCapabilities();
    // Imports one category element below node (the node itself for an
    // empty name); a missing element imports nothing.
    void TryToImportDomTreeIntoAnAttributeList(const CZString& categoryName, XmlDomDocument& document,
                                               XmlDomNode& node, const DriverVersionAttributes& version,
                                               SourceOfTranslatorDataEnum source, ImportListOfValuesActionEnum action,
                                               SingleSettingsImportState& state, bool unspecifyParents);

    static CZString GetDebugDisplayString(ZcapContentsOfInterestEnum contents);
    static CZString GetDebugDisplayStringForFullyPopulatePolicy(ZcapFullyPopulateOnImportEnum policy);
    // The category element of a section (2 to 6); empty for another number.
    static CZString GetCategoryName(int category);

    void ReportImportChanges(ImportState& state) override;
    std::unique_ptr<ImportState> CreateImportState(std::unique_ptr<AttributeFilter> filter) override;
    std::unique_ptr<SettingIdWithContext> GetUpdatedContextForAttribute(const SettingIdWithContext& parent,
                                                                        const AttributeId& id, bool first,
                                                                        bool second) const override;
    void PrepareDestinationForImport(SourceOfTranslatorDataEnum source, ImportListOfValuesActionEnum action,
                                     ImportState& state) override;
    void ExportToDomDocument(ZelorDomDocument& document, XmlDomElement& root) const override;
    void GetXmlValidationDetails(bool& validate, CZString& dtd) const override;
    void GetXmlTemplate(ByteBuffer& bytes) const override;
    DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const override;
    bool IsDocumentCategory(const CZString& name) const override;
    bool AllowEmptyListsToBeExported() const override { return true; }
    bool AllowEmptyStringValuesToBeExported() const override { return true; }
    std::unique_ptr<ZelorDomDocument> CreateZelorDomDocument(std::unique_ptr<XmlDomDocument> document,
                                                             bool indent) const override;
    XmlDomElement& GetParentNode(ZelorDomDocument& document, XmlDomElement& parent, bool isTopLevel,
                                 const AttributeId& id) const override;
    void PrescanDomTreeToTailorImport(XmlDomDocument& document, XmlDomNode& root,
                                      const DriverVersionAttributes& version, ImportState& state) override;
    void ImportDomTreeIntoDestinations(XmlDomDocument& document, XmlDomNode& root,
                                       const DriverVersionAttributes& version, SourceOfTranslatorDataEnum source,
                                       ImportListOfValuesActionEnum action, ImportState& state) override;

private:
    struct Destination {
        std::unique_ptr<AttributeFilter> filter;
        Settings* settings;
    };
    void ExportSection(ZcapDomDocument& document, XmlDomElement& root, int destination,
                       ExpandInsertsAndExceptionsEnum expand, bool closeCategories) const;
    // A custom filter over ids for the destination (both set-ups).
    std::unique_ptr<AttributeFilter> MakeCustomFilter(const std::vector<DriverVersionAttributes::SharedAttributeId>& ids, int matchMode,
                                                      unsigned depth) const;

    ZcapContentsOfInterestEnum m_eContents;
    std::vector<CZString> m_requestedAttributes;
    ValueId m_operationId;
    ZcapFullyPopulateOnImportEnum m_eFullyPopulate;
    Destination m_destinations[ZcapImportState::kDestinationCount];
};
