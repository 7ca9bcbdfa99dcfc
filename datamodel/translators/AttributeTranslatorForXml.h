#pragma once
// AttributeTranslatorForXml: writes the attributes of a Settings instance
// as an XML document and reads such documents back, in the one grammar of
// every data-model document: one element per attribute, named after its
// feature or capability ("value" for an item of a list of values), with a
// "syntax" marker; ranges and resolutions as child elements; lists and
// collections nested. Derived translators give the template, the DTD, the
// category elements, the document object and the kind of version stamp.
//
// An import is all or nothing: a failure leaves the destination as it was
// and reports nothing. One import creates at most kMaxRunTimeValuesPerImport
// (AttributeTranslator) run-time values for unknown keywords; a document
// asking more fails with ZpifParseException code 5 before any is created
// (the document is counted once, when the first would be).
#include <cstdint>
#include <memory>
#include <vector>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"
#include "datamodel/specialpages/SpecialPageSummaryItem.h"
#include "datamodel/translators/AttributeTranslator.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"

class Attribute;
class FeatureDictionaryRow;
class FeaturePolicies;
class IAttributeFilterCreator;
class MicrosoftXmlParser;
class Settings;
class SpecialPagesServices;
class TranslatorUpgradeServices;
class XmlDomDocument;
class XmlDomElement;
class XmlDomNode;
class ZelorDomDocument;

class KQCORE_API AttributeTranslatorForXml : public AttributeTranslator {
public:
    enum XmlEncodingEnum : int { E_RAW_XML_OUTPUT = 1, E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT = 2 };
    enum ExpandInsertsAndExceptionsEnum : int {
        E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION = 9,
        E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS = 10,
    };
    enum ValidationEnum : int { E_PARSE_WITHOUT_VALIDATION = 1, E_PARSE_WITH_VALIDATION = 2 };

    // upgrade and specialPages may be null. featureNamesFirst: a name that
    // is both a feature's and a capability's is read as the feature.
    AttributeTranslatorForXml(std::unique_ptr<AttributeFilter> filter, const IAttributeFilterCreator& creator,
                              const FeaturePolicies& policies, TranslatorUpgradeServices* upgrade,
                              SpecialPagesServices* specialPages, bool featureNamesFirst);
    ~AttributeTranslatorForXml() override;

    // Appends the document to out.
    void ExportToBuffer(ByteBuffer& out, XmlEncodingEnum encoding, bool indent) const;
    void ExportFile(const CZString& path, XmlEncodingEnum encoding, bool indent) const;
    void ImportFromBuffer(const ByteBuffer& buffer, SourceOfTranslatorDataEnum source,
                          ImportListOfValuesActionEnum action);
    void ImportFile(const CZString& path, SourceOfTranslatorDataEnum source, ImportListOfValuesActionEnum action);

    // The longest text (UTF-16 units, after trimming) an element may carry
    // for a value of the setting, by the setting's own syntax: 255 for an
    // option named by keyword, enumeration, media type or name (RFC 8011's
    // keyword and name), kMaxStringValueLength for one named by uri and for
    // every string (text, name, uri); twice that in hexadecimal digits for
    // an octet string; 255 for the text of a number, boolean, date-time or
    // resolution. A longer text fails the import with ZpifParseException
    // code 5, the destination as it was.
    static unsigned GetMaxValueTextLength(const SettingId& setting);
    // The same, the setting's syntax given (setting.GetSyntax()).
    static unsigned GetMaxValueTextLength(const SettingId& setting, AttributeValue::AttributeValueEnum syntax);
    // The most characters a string feature takes when its capabilities name
    // no length range (StringCapability's default).
    static constexpr unsigned kMaxStringValueLength = 1024;

    static CZString GetDebugDisplayString(XmlEncodingEnum encoding);
    static CZString GetDebugDisplayString(ExpandInsertsAndExceptionsEnum expand);

    virtual void ExportToDomDocument(ZelorDomDocument& document, XmlDomElement& root) const = 0;
    virtual void GetXmlValidationDetails(bool& validate, CZString& dtd) const = 0;
    virtual void GetXmlTemplate(ByteBuffer& bytes) const = 0;
    virtual DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const = 0;
    // name: an element's name, trimmed.
    virtual bool IsDocumentCategory(const CZString& name) const = 0;
    virtual bool AllowEmptyListsToBeExported() const { return true; }
    virtual bool AllowEmptyStringValuesToBeExported() const { return true; }
    virtual std::unique_ptr<ZelorDomDocument> CreateZelorDomDocument(std::unique_ptr<XmlDomDocument> document,
                                                                     bool indent) const = 0;
    virtual XmlDomElement& GetParentNode(ZelorDomDocument& document, XmlDomElement& parent, bool isTopLevel,
                                         const AttributeId& id) const;
    virtual void PrescanDomTreeToTailorImport(XmlDomDocument& document, XmlDomNode& root,
                                              const DriverVersionAttributes& version, ImportState& state);
    virtual void ImportDomTreeIntoDestinations(XmlDomDocument& document, XmlDomNode& root,
                                               const DriverVersionAttributes& version,
                                               SourceOfTranslatorDataEnum source,
                                               ImportListOfValuesActionEnum action, ImportState& state);

protected:
    // ImportDomTree's stampKind: every element of the list is offered to the
    // filter; else a driver-data kind, and only elements named after a
    // version-stamp feature of that kind are (the version stamp's filter
    // refuses the rest).
    static constexpr int kEveryElement = -1;
    void ExportAttributeList(const Settings& settings, const ListValue& list, const AttributeFilter& filter,
                             const SettingIdWithContext& context, ZelorDomDocument& document, XmlDomElement& parent,
                             ExpandInsertsAndExceptionsEnum expand, bool isTopLevel, bool closeCategories) const;
    std::unique_ptr<XmlDomElement> CreateElementNodeForAttribute(XmlDomDocument& document, const AttributeId& id,
                                                                 const SettingId& setting,
                                                                 const AttributeValue& value, CpssSyntax& out) const;
    void ImportDomTree(const AttributeFilter& filter, SourceOfTranslatorDataEnum source,
                       ImportListOfValuesActionEnum action, SingleSettingsImportState& state,
                       const SettingIdWithContext& parentContext, XmlDomDocument& document, XmlDomNode& node,
                       bool forceChanged, bool insideImportedParent, bool isListOfFeatures, ListValue& parentList,
                       int stampKind = kEveryElement);
    DriverVersionAttributes CollectVersionInformationFromDomTree(SourceOfTranslatorDataEnum source,
                                                                 XmlDomDocument& document, XmlDomNode& root);

    // Whether the settings have these translator's upgrade services.
    TranslatorUpgradeServices* GetUpgradeServicesFor(const Settings& settings) const;
    const FeaturePolicies& GetFeaturePolicies() const { return m_policies; }
    const IAttributeFilterCreator& GetFilterCreator() const { return m_creator; }
    // The syntax written for a value of the setting.
    static CpssSyntax ConvertToCpssSyntax(const SettingId& setting, const AttributeValue& value);
    // A supported, required or user-definable features capability.
    static bool IsListOfFeaturesCapability(const SettingId& setting);

private:
    std::unique_ptr<MicrosoftXmlParser> CreateParser(ValidationEnum validation) const;
    void ExportAttributeInstance(const Settings& settings, const Attribute& attribute, const AttributeFilter& filter,
                                 const SettingIdWithContext& parentContext, ZelorDomDocument& document,
                                 XmlDomElement& parent, ExpandInsertsAndExceptionsEnum expand, bool isTopLevel,
                                 bool closeCategories) const;
    // One "page-overrides" item per page range, or one "insert-sheet" item
    // per position, with the pages written in; written from a copy of the
    // list, so the settings stay as they are.
    void ExportExceptionsOrInserts(const Settings& settings, const ListValue& list, const AttributeFilter& filter,
                                   const SettingIdWithContext& context, SpecialPageSummaryItem::OrderEnum order,
                                   ZelorDomDocument& document, XmlDomElement& parent, bool isTopLevel,
                                   bool closeCategories) const;
    void CreateAndAddSimpleElement(ZelorDomDocument& document, XmlDomElement& parent, const CZString& name,
                                   const CZString& text) const;
    void CreateAndAddRangeElements(ZelorDomDocument& document, XmlDomElement& parent, const CZString& lower,
                                   const CZString& upper) const;
    void CreateAndAddResolutionElements(ZelorDomDocument& document, XmlDomElement& parent, const CZString& crossFeed,
                                        const CZString& feed, const CZString& units) const;

    // name: the element's name, trimmed.
    void ImportDomNodeInstance(const AttributeFilter& filter, SourceOfTranslatorDataEnum source,
                               ImportListOfValuesActionEnum action, SingleSettingsImportState& state,
                               const SettingIdWithContext& parentContext, XmlDomDocument& document,
                               XmlDomNode& element, const CZString& name, const CZString& syntaxText,
                               bool forceChanged,
                               bool insideImportedParent, bool isListOfFeatures, unsigned childCount,
                               unsigned itemCount, ListValue& parentList);
    std::unique_ptr<AttributeId> ConvertToAttributeId(const ListValue& parentList, XmlDomNode& element,
                                                      const CZString& name) const;
    std::unique_ptr<AttributeId> ConvertToOptionAttributeId(const SettingIdWithContext& context,
                                                            const CZString& text);
    // named: the syntax the element's (trimmed) syntax text names
    // (ECPSS_DERIVE_FROM_VALUE_SYNTAX for none).
    // own: the setting's syntax (SettingId::GetSyntax).
    static bool ConvertToAttributeValueSyntax(AttributeValue::AttributeValueEnum own, CpssSyntax::CpssSyntaxEnum named,
                                              AttributeValue::AttributeValueEnum& type);
    std::unique_ptr<AttributeValue> ConvertToAttributeValue(AttributeValue::AttributeValueEnum& type,
                                                            const SettingIdWithContext& context,
                                                            CpssSyntax::CpssSyntaxEnum named, const CZString& text);
    // The syntax a syntax text names, kept for the texts asked before: the
    // document makes each distinct short attribute value once, so a text's
    // address stands for it while it is held here.
    CpssSyntax::CpssSyntaxEnum SyntaxNamed(const CZString& text);
    // Distinct unknown option keywords the document names (a bound check
    // before anything is changed).
    unsigned CountNewOptionKeywords(XmlDomNode& root) const;
    // The text of a number in an integer syntax as this system writes it.
    CZString Normalised(const CZString& text) const;
    // Whether the language writes whole numbers as plain digits; asked once
    // per import from a buffer.
    bool IsIntegerFormPlain() const;

    const IAttributeFilterCreator& m_creator;
    const FeaturePolicies& m_policies;
    TranslatorUpgradeServices* m_pUpgrade;
    SpecialPagesServices* m_pSpecialPages;
    bool m_bFeatureNamesFirst;
    unsigned m_uRunTimeValuesCreated = 0;
    // The root of the document being imported until its unknown keywords
    // are counted (CountNewOptionKeywords), else null.
    XmlDomNode* m_pUncountedRoot = nullptr;
    // The language's integer form, kept during an import from a buffer.
    enum IntegerFormEnum { E_INTEGER_FORM_NOT_KEPT, E_INTEGER_FORM_UNKNOWN, E_INTEGER_FORM_PLAIN, E_INTEGER_FORM_OTHER };
    mutable IntegerFormEnum m_integerForm = E_INTEGER_FORM_NOT_KEPT;
    // The feature rows the version pass found for the names of the elements
    // it asked, in document order, for the walk to take instead of asking
    // the dictionary again: a name is the same string object in both (the
    // document makes each element's name once), held here, so that its
    // address stands for its text.
    struct NamedRow {
        CZString name;
        const FeatureDictionaryRow* row;
    };
    std::vector<NamedRow> m_namedRows;
    mutable std::size_t m_nextNamedRow = 0;
    std::uint64_t m_namedRowsSerial = 0;
    struct NamedSyntax {
        CZString text;
        CpssSyntax::CpssSyntaxEnum named;
    };
    std::vector<NamedSyntax> m_namedSyntaxes;
    const FeatureDictionaryRow* FindFeatureRowNamed(const CZString& name) const;
    void KeepFeatureRowNamed(const CZString& name, const FeatureDictionaryRow* row);
};

// The order of the attributes of one list in a document: "zdrv-job" first,
// then features by name with a feature's capabilities before it; list items
// by their values. Equal attributes are written once.
class KQCORE_API XmlOutputAttributeComparator {
public:
    static bool LessThan(const Attribute& a, const Attribute& b);
    bool operator()(const Attribute* a, const Attribute* b) const { return LessThan(*a, *b); }
};
