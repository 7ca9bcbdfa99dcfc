// The reading half of AttributeTranslatorForXml: the entry operations of an
// import and the walk of the parsed DOM tree.
#include <algorithm>
#include <set>
#include <utility>
#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/CapabilityDictionary.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/translators/AttributeTranslatorForXml.h"
#include "datamodel/translators/AttributeFilterCreator.h"
#include "datamodel/translators/ImportDestinationSnapshot.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"

using namespace DataModelIds;

namespace {

// A printable ASCII unit other than the space: white space in no locale.
bool IsPlainMark(WCHAR unit) { return unit > 0x20 && unit < 0x7f; }

// Shortens the string it is given. The two end characters settle the common case: "abc" returns at
// once, while " abc", the empty text and a text that begins or ends outside plain ASCII go on to
// the library trims.
void TrimInPlace(CZString& text) {
    // Most names and values have nothing to trim: their ends tell.
    const int length = text.GetLength();
    if (length > 0 && IsPlainMark(text[0]) && IsPlainMark(text[length - 1])) return;
    text.TrimLeft();
    text.TrimRight();
}

// Takes the text by value, so the caller's string keeps its white space. Use TrimInPlace where the
// original is no longer needed.
CZString Trimmed(CZString text) {
    TrimInPlace(text);
    return text;
}

// Nodes that are not elements answer false before any attribute is asked of them. On false the
// caller must treat the value as absent, not as empty.
bool GetAttributeText(XmlDomNode& element, const CZString& name, CZString& value) {
    return element.isElementNode() && element.GetAttribute(name, value);
}

// The attribute names every element is asked for, made once.
const CZString& SyntaxName() {
    // A function-local static is built at the first call and lives until the program ends, so the
    // returned reference may be kept and no string is made per element.
    static const CZString name(u"syntax");
    return name;
}
const CZString& SpaceName() {
    static const CZString name(u"xml:space");
    return name;
}
const CZString& TypeName() {
    static const CZString name(u"type");
    return name;
}

// Reads just the first child, which for a simple element is its text node. An element without
// children gives the empty string, so callers can't tell it from one holding empty text.
CZString FirstChildValue(XmlDomNode& element) {
    std::unique_ptr<XmlDomNode> child = element.getFirstChild();
    return child && *child ? child->getNodeValue() : CZString();
}

// Serves CountNewOptionKeywords, which sees the syntax as text, while ConvertToAttributeValue uses
// the enum form below. The two must accept the same syntaxes; otherwise the count would look up
// another spelling of a value than the import does.
bool IsNormalisedSyntax(const CZString& syntax) {
    return syntax.Compare(u"integer") == 0 || syntax.Compare(u"enum") == 0 || syntax.Compare(u"rangeOfInteger") == 0;
}

// IsNormalisedSyntax of the text that names the syntax (each text names one).
bool IsNormalisedSyntax(CpssSyntax::CpssSyntaxEnum named) {
    return named == CpssSyntax::ECPSS_INTEGER || named == CpssSyntax::ECPSS_ENUM || named == CpssSyntax::ECPSS_RANGE;
}

// (name, text) of the child elements that have a first child.
std::vector<std::pair<CZString, CZString>> GetIntegerNameValuePairs(XmlDomNode& element) {
    std::vector<std::pair<CZString, CZString>> pairs;
    pairs.reserve(4);  // bounds, or a resolution's three
    for (std::unique_ptr<XmlDomNode> child = element.getFirstChild(); child && *child; child = child->getNextSibling()) {
        // Text between the child elements, such as the line breaks of an indented document, is a
        // node of its own and is passed over here.
        if (!child->isElementNode()) continue;
        std::unique_ptr<XmlDomNode> first = child->getFirstChild();
        // An empty child element yields no pair, so GetNamedValues leaves the caller's string for
        // that name as it was, which is empty for the callers here.
        if (!first || !*first) continue;
        pairs.emplace_back(Trimmed(child->getNodeName()), Trimmed(first->getNodeValue()));
    }
    return pairs;
}

// Fills the wanted strings from the child elements whose names match. Order in the document does
// not matter, unknown names are ignored, and when a name occurs twice the later one wins because
// it overwrites the earlier.
void GetNamedValues(XmlDomNode& element, std::initializer_list<std::pair<const char16_t*, CZString*>> wanted) {
    for (const std::pair<CZString, CZString>& pair : GetIntegerNameValuePairs(element))
        for (const std::pair<const char16_t*, CZString*>& slot : wanted)
            if (pair.first.Compare(slot.first) == 0) *slot.second = pair.second;
}

// The feature of that name, or null (one look-up).
const FeatureDictionaryRow* FindFeatureNamed(const CZString& name) {
    // An empty name is answered without asking the dictionary. Callers read null as "not a
    // feature".
    return name.IsEmpty() ? nullptr : DataModelDictionaries::GetFeatureDictionary().FindFeature(name);
}

// Whether the version-stamp filter of the kind may take the element whose
// (trimmed) name found that row: one named after a stamp feature, or after a
// context feature (it may stand for its parent feature). Capabilities and
// other features it refuses.
bool MayNameStampFeature(const FeatureDictionaryRow* row, int kind) {
    if (!row) return false;
    // The row found by name answers for the feature (no second look-up).
    if (row->GetProperty(FeatureDictionaryRow::PROP_PARENT_FEATURE) == PFE_CPSS_CONTEXT_PARENT) return true;
    return DriverVersionAttributes::IsDriverVersionAttributeFeature(FeatureId(row->GetFeatureEnum()), kind);
}

// The value of the feature that keyword names, or null (one look-up).
const ValueDictionaryRow* FindValueNamed(const FeatureId& feature, const CZString& keyword) {
    return DataModelDictionaries::GetValueDictionary().FindValue(feature.GetFeatureEnum(), keyword);
}

bool CapabilityNameExists(const CZString& name) {
    return DataModelDictionaries::GetCapabilityDictionary().FindCapability(name) != nullptr;
}

}  // namespace

// Gives the one spelling under which a number is looked up and stored, so that different spellings
// of the same number meet the same value. Text already in that form is returned unchanged; the
// rest is parsed and printed by Number.
CZString AttributeTranslatorForXml::Normalised(const CZString& text) const {
    // Number::IsOwnIntegerText(text, true), the language asked once per import.
    if (Number::IsOwnIntegerText(text, false) && IsIntegerFormPlain()) return text;
    return Number(text).GetStringValue(0, 0.499999, false, false, true);
}

// Appends a row during the version pass, in document order. FindFeatureRowNamed relies on that
// order, so rows must not be sorted or inserted elsewhere.
void AttributeTranslatorForXml::KeepFeatureRowNamed(const CZString& name, const FeatureDictionaryRow* row) {
    // A name no feature has is asked again: a feature of that name may come.
    if (!row) return;
    // The room is set aside once, at the first row, to spare repeated growth while the version
    // pass appends. It is no limit: more rows simply make the vector grow.
    if (m_namedRows.empty()) m_namedRows.reserve(128);
    m_namedRows.push_back(NamedRow{name, row});
}

// Answers from the rows kept by the version pass, moving a cursor forward so that a walk in the
// same order finds its row in a few steps. The result is the same as that of a fresh look-up; only
// the cost differs.
const FeatureDictionaryRow* AttributeTranslatorForXml::FindFeatureRowNamed(const CZString& name) const {
    // The walk asks in the version pass's order; an element it passes over
    // (one without a syntax) leaves a kept row behind, so a few are looked
    // past.
    constexpr std::size_t kLookedPast = 4;
    // The window starts at the cursor and ends at the last kept row at the latest. With the cursor
    // at 5 and twenty rows kept, rows 5 to 8 are tried; a hit at 7 moves the cursor to 8.
    const std::size_t end = std::min(m_namedRows.size(), m_nextNamedRow + kLookedPast);
    for (std::size_t at = m_nextNamedRow; at < end; ++at) {
        if (m_namedRows[at].name.c_str() != name.c_str()) continue;
        // The rows are pointers into the feature dictionary. When its serial differs from the one
        // noted at the start of the version pass, they may no longer hold, so the kept row is
        // dropped in favour of a fresh look-up.
        if (m_namedRowsSerial != IdDictionaryAccess::FeatureDictionarySerial()) break;
        m_nextNamedRow = at + 1;
        return m_namedRows[at].row;
    }
    // A miss leaves the cursor where it was, so one element the version pass did not visit does
    // not cost the following elements their kept rows.
    return FindFeatureNamed(name);
}

// Turns a syntax text into its enum and remembers the answer for the rest of the document, since
// the same few texts recur on nearly every element. An unknown text gives
// ECPSS_DERIVE_FROM_VALUE_SYNTAX, which ImportDomNodeInstance takes as the sign to skip the
// element.
CpssSyntax::CpssSyntaxEnum AttributeTranslatorForXml::SyntaxNamed(const CZString& text) {
    constexpr std::size_t kMostKept = 16;
    for (const NamedSyntax& kept : m_namedSyntaxes)
        if (kept.text.c_str() == text.c_str()) return kept.named;
    CpssSyntax::CpssSyntaxEnum named = CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX;
    // The call writes its result through the second argument, so after a failure the variable is
    // set back and can't carry a half-made answer into the kept list.
    if (!CpssSyntax::IsValidSyntaxString(text, named)) named = CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX;
    if (m_namedSyntaxes.empty()) m_namedSyntaxes.reserve(kMostKept);
    // Once sixteen texts are kept, further ones are converted anew each time. This bounds both the
    // memory and the linear search above for a document full of invented syntaxes; unknown texts
    // are kept as well.
    if (m_namedSyntaxes.size() < kMostKept) m_namedSyntaxes.push_back(NamedSyntax{text, named});
    return named;
}

// Works in two modes. During an import the state starts as unknown, and the first answer is stored
// and reused. Outside an import the state is E_INTEGER_FORM_NOT_KEPT, so the question is asked
// afresh on each call and a change of language is noticed.
bool AttributeTranslatorForXml::IsIntegerFormPlain() const {
    if (m_integerForm == E_INTEGER_FORM_PLAIN || m_integerForm == E_INTEGER_FORM_OTHER)
        return m_integerForm == E_INTEGER_FORM_PLAIN;
    // "0" is the plain text of a number: only the language's form decides.
    const bool plain = Number::IsOwnIntegerText(CZString(u"0"), true);
    // The answer is stored only from the unknown state. Storing it from E_INTEGER_FORM_NOT_KEPT
    // would freeze the form beyond the import that asked.
    if (m_integerForm == E_INTEGER_FORM_UNKNOWN) m_integerForm = plain ? E_INTEGER_FORM_PLAIN : E_INTEGER_FORM_OTHER;
    return plain;
}

// Reads the whole file as raw bytes and hands them on unchanged. A failure to read is thrown from
// here, outside the try block of ImportFromBuffer, so it is not turned into a ZpifParseException
// by that method.
void AttributeTranslatorForXml::ImportFile(const CZString& path, SourceOfTranslatorDataEnum source,
                                           ImportListOfValuesActionEnum action) {
    ByteBuffer bytes;
    SimpleFile(path, SimpleFile::RawBytes).ReadTheFile(bytes);
    ImportFromBuffer(bytes, source, action);
}

// Parses the document, saves the destination, reads the version stamp in a first walk and imports
// the settings in a second. Any exception inside the try block restores the saved destination and
// leaves as a ZpifParseException, so a caller has one type to handle for a refused document.
void AttributeTranslatorForXml::ImportFromBuffer(const ByteBuffer& buffer, SourceOfTranslatorDataEnum source,
                                                 ImportListOfValuesActionEnum action) {
    ZLR_EXECUTION_CONTEXT(ECIE_ATTRIBUTE_TRANSLATOR_FOR_XML_PARSING, CZString(u"ImportFromBuffer"));
    // The language's integer form is asked once for the whole document.
    struct KeptIntegerForm {
        IntegerFormEnum& form;
        // Constructor and destructor bracket the import, so the kept form is given up on every way
        // out, a thrown exception included.
        explicit KeptIntegerForm(IntegerFormEnum& kept) : form(kept) { form = E_INTEGER_FORM_UNKNOWN; }
        ~KeptIntegerForm() { form = E_INTEGER_FORM_NOT_KEPT; }
    } keptIntegerForm(m_integerForm);
    // The names' rows and the syntax texts go with the document.
    struct KeptRows {
        std::vector<NamedRow>& rows;
        std::vector<NamedSyntax>& syntaxes;
        // Both lists are emptied on every exit. The rows point into a dictionary that may change
        // between imports, so they must not outlive this call.
        ~KeptRows() {
            rows.clear();
            syntaxes.clear();
        }
    } keptRows{m_namedRows, m_namedSyntaxes};
    std::unique_ptr<ImportState> state = CreateImportState(GetFilter().Clone());
    // Null when the state is not for a single settings object. The upgrade notification further
    // down is then left out, while the walks still receive the state itself.
    SingleSettingsImportState* single = dynamic_cast<SingleSettingsImportState*>(state.get());
    const std::vector<SingleSettingsImportState*> destinations = state->GetSingleSettingsStates();
    // The upgrade services are taken from the first destination alone. With no destinations the
    // pointer is null, and the steps that need it are skipped.
    TranslatorUpgradeServices* upgrade =
        destinations.empty() ? nullptr : GetUpgradeServicesFor(destinations.front()->GetSettings());
    // Declared outside the try block so that the handlers can reach it. It stays null until the
    // document has been parsed, which tells them that there is nothing to restore yet.
    std::unique_ptr<ImportDestinationSnapshot> snapshot;
    try {
        std::unique_ptr<MicrosoftXmlParser> parser = CreateParser(E_PARSE_WITH_VALIDATION);
        // The parser, the document and the nodes are destroyed in reverse order of declaration, so
        // each goes before the object it came from. Keep that order when moving these lines.
        std::unique_ptr<XmlDomDocument> document =
            parser->parseForReading(buffer.data(), static_cast<UINT>(buffer.size()));
        std::unique_ptr<XmlDomElement> rootElement = document->getDocumentElement();
        if (!rootElement || !*rootElement)
            ZLR_THROW_ZPIF(ZpifParseException::PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT,
                           u"the imported document has no root element");
        std::unique_ptr<XmlDomNode> root = rootElement->getAsDomNode();
        // The unknown keywords are counted when the first would be created.
        m_pUncountedRoot = root.get();
        // The limit on new values applies to one document, so the count starts again here. The
        // version walk and the main walk share it.
        m_uRunTimeValuesCreated = 0;
        // Must come before the first step that can change a destination, and before the version
        // walk too. Whatever changes earlier than this can't be brought back by Restore.
        snapshot.reset(new ImportDestinationSnapshot(*state, upgrade, GetKindOfDriverData()));
        // The stamp has to be known first, since both the prescan and the main import take it as
        // an argument.
        const DriverVersionAttributes version = CollectVersionInformationFromDomTree(source, *document, *root);
        {
            // The stamp's text is made only when the context is read.
            ZLR_EXECUTION_CONTEXT_DEFERRED(ECIE_ATTRIBUTE_TRANSLATOR_FOR_XML_PARSING, [&version] {
                return version.GetMultiLineDisplayString(DriverVersionAttributes::DSOE_MULTI_LINE, 1);
            });
            PrescanDomTreeToTailorImport(*document, *root, version, *state);
            PrepareDestinationForImport(source, action, *state);
            ImportDomTreeIntoDestinations(*document, *root, version, source, action, *state);
        }
        ReportImportChanges(*state);
        // Runs only after everything else has succeeded, so observers are not told of an import
        // that fails in the walk. The set is filled in ImportDomNodeInstance, and only for a
        // source that may be an old version.
        if (upgrade && single && !single->FeatureImported().IsEmpty()) {
            // The notifications share the paths of the import's own set.
            std::vector<TranslatorUpgradeServices::SettingPtr> imported;
            single->FeatureImported().PopulateVector(imported);
            upgrade->AddUpgradeNotification(single->GetSettings().GetSettingsInstanceId(), imported);
            upgrade->NotifyUpgradeObservers();
        }
    } catch (const ZpifParseException&) {
        // The pointer refers to a node owned inside the try block, which is already destroyed when
        // a handler runs. It is cleared first so that nothing can follow it.
        m_pUncountedRoot = nullptr;
        if (snapshot) snapshot->Restore();
        // Rethrown as it is, which keeps the reason and message given where the failure was found.
        // Other exceptions are wrapped by the handler below.
        throw;
    } catch (...) {
        m_pUncountedRoot = nullptr;
        if (snapshot) snapshot->Restore();
        ZLR_THROW_ZPIF(ZpifParseException::ERROR_REPORTED_DURING_PARSE, u"the document cannot be imported: %s",
                       ZelorExceptionSupport::CurrentExceptionText().c_str());
    }
    // Reached on success. The pointer is still set if the document named no unknown value, because
    // only the first such value clears it.
    m_pUncountedRoot = nullptr;
}

// Runs the ordinary tree walk against a temporary Settings object with a filter for the version
// stamp, then builds the stamp from what arrived there. The real destination receives nothing in
// this pass. As a by-product it fills the list of feature rows that the main walk uses.
DriverVersionAttributes AttributeTranslatorForXml::CollectVersionInformationFromDomTree(
    SourceOfTranslatorDataEnum source, XmlDomDocument& document, XmlDomNode& root) {
    ZLR_EXECUTION_CONTEXT(ECIE_IMPORT_DRIVER_VERSION_ATTRIBUTES_FROM_XML, CZString(u"CollectVersionInformationFromDomTree"));
    const DriverVersionAttributes::KindOfDriverDataEnum kind = GetKindOfDriverData();
    // List, cursor and serial belong together and are reset together. Rows kept under an older
    // serial would be refused by FindFeatureRowNamed.
    m_namedRows.clear();
    m_nextNamedRow = 0;
    m_namedRowsSerial = IdDictionaryAccess::FeatureDictionarySerial();
    std::unique_ptr<AttributeFilter> filter =
        m_creator.CreateAttributeFilter(FPE_DRIVER_VERSION_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    if (DriverVersionAttributeFilter* stamp = dynamic_cast<DriverVersionAttributeFilter*>(filter.get()))
        stamp->SetKindOfDriverData(kind);
    // Both managers are declared before the scratch settings, whose context holds pointers to
    // them, so they are destroyed after it.
    FeatureChangeObserverManager changes(CZString(u"AttributeTranslatorForXml FCOM for Version Info"));
    EventObserverManager events(CZString(u"AttributeTranslatorForXml EventOM for Version Info"));
    Settings scratch(SettingsContext(SETTINGS_TEMP, &changes, &events, nullptr, nullptr, nullptr, false,
                                     IOECONTEXT_INCLUSIVE, true, false, 0));
    // The filter is examined before its ownership moves into the import state below; after the
    // move the local pointer is empty. If it is of another type, kEveryElement turns off the early
    // test by name and the filter alone decides.
    const DriverVersionAttributeFilter* stamps = dynamic_cast<const DriverVersionAttributeFilter*>(filter.get());
    const int stampKind = stamps ? static_cast<int>(stamps->GetKindOfDriverData()) : kEveryElement;
    SingleSettingsImportState state(this, std::move(filter), scratch, scratch.GetRootListOfAttributes(),
                                    scratch.GetRootListOfAttributes());
    // Source of the values and target are both scratch here, and the replace action suits a list
    // that starts empty. Passing a stamp kind is what switches on the short cut in ImportDomTree.
    ImportDomTree(state.GetFilter(), source, E_ACTION_REPLACE, state, FeatureIdWithContext(), document, root, true,
                  true, false, scratch.GetRootListOfAttributes(), stampKind);
    // A document without a stamp leaves the scratch empty: every member reads
    // as unspecified, as a stamp of the kind made empty holds them.
    if (scratch.GetRootListOfAttributes().IsEmpty()) return DriverVersionAttributes(kind);
    return DriverVersionAttributes(scratch, kind);
}

// Handles a state for a single settings object and returns without doing anything for other kinds
// of state.
void AttributeTranslatorForXml::ImportDomTreeIntoDestinations(XmlDomDocument& document, XmlDomNode& root,
                                                              const DriverVersionAttributes& version,
                                                              SourceOfTranslatorDataEnum source,
                                                              ImportListOfValuesActionEnum action,
                                                              ImportState& base) {
    SingleSettingsImportState* state = dynamic_cast<SingleSettingsImportState*>(&base);
    if (!state) return;
    if (TranslatorUpgradeServices* upgrade = GetUpgradeServicesFor(state->GetSettings()))
        *upgrade->GetDriverVersionAttributes(GetKindOfDriverData()) = version;
    // The version walk has moved the cursor. This walk begins at the same root, so it must start
    // again at the first kept row to find the rows in step.
    m_nextNamedRow = 0;
    ImportDomTree(state->GetFilter(), source, action, *state, FeatureIdWithContext(), document, root,
                  state->GetChangeFlag(), state->GetChangeFlag(), false, state->GetSettings().GetRootListOfAttributes());
    // Must follow the walk: ImportDomTree takes each list it has finished out of the set of
    // parents to unspecify, and only then does the set show which ones the document did not
    // mention.
    UnspecifyTheseParents(*state);
    state->ValueChanged().InsertSettings(state->PreparedUnspecified());
}

// Imports the child elements of one node into one list and calls itself, directly for category
// elements and through ImportDomNodeInstance for nested lists. Elements without a syntax attribute
// are skipped together with all they contain.
void AttributeTranslatorForXml::ImportDomTree(const AttributeFilter& filter, SourceOfTranslatorDataEnum source,
                                              ImportListOfValuesActionEnum action, SingleSettingsImportState& state,
                                              const SettingIdWithContext& parentContext, XmlDomDocument& document,
                                              XmlDomNode& node, bool forceChanged, bool insideImportedParent,
                                              bool isListOfFeatures, ListValue& parentList, int stampKind) {
    bool changed = false, parentNotCreated = false;
    // The two flags set here, not the ones passed in, go to each child instance. They are worked
    // out once, before any child is imported.
    ProcessListValueSpecifiedState(state, parentContext, parentList, true, forceChanged, insideImportedParent, changed,
                                   parentNotCreated);
    // Both counts are taken before the loop. The item count therefore tells how long the list was
    // before this document added to it: a list of two that receives three more still reports 2 for
    // the last of them.
    const unsigned childCount = node.getNumChildNodes();
    const unsigned itemCount = parentList.GetNumItems();
    for (std::unique_ptr<XmlDomNode> child = node.getFirstChild(); child && *child; child = child->getNextSibling()) {
        if (!child->isElementNode()) continue;
        // The element's name, made once for every question asked of it.
        CZString name = child->getNodeName();
        TrimInPlace(name);
        // A category only groups elements. Its children go into the same list under the same
        // context, as if they stood directly in the parent, and the caller's original flags are
        // passed on.
        if (IsDocumentCategory(name)) {
            ImportDomTree(filter, source, action, state, parentContext, document, *child, forceChanged,
                          insideImportedParent, isListOfFeatures, parentList, stampKind);
            continue;
        }
        if (stampKind != kEveryElement) {
            // Only the version walk comes here. The row is kept before the test, so the main walk
            // also finds rows for elements refused in this pass. The children of a refused element
            // are not visited, and the main walk looks those up itself.
            const FeatureDictionaryRow* row = FindFeatureNamed(name);
            KeepFeatureRowNamed(name, row);
            if (!MayNameStampFeature(row, stampKind)) continue;
        }
        CZString syntax;
        if (!GetAttributeText(*child, SyntaxName(), syntax)) continue;
        ImportDomNodeInstance(filter, source, action, state, parentContext, document, *child, name, syntax, changed,
                              parentNotCreated, isListOfFeatures, childCount, itemCount, parentList);
    }
    // The document has named this list, so it must not be unspecified afterwards. Early removal is
    // not needed, as the set is read only when the whole walk is over.
    state.GetParentsToUnspecify().Remove(SetOfSettingIds::PathPtr::Borrowed(parentContext).Get());
}

// Takes one element from name to stored value: identifier, context, type, filter, text and then
// the value or nested list. What it doesn't recognise it skips by returning. An overlong text or
// an exception refuses the whole document instead.
void AttributeTranslatorForXml::ImportDomNodeInstance(const AttributeFilter& filter,
                                                      SourceOfTranslatorDataEnum source,
                                                      ImportListOfValuesActionEnum action,
                                                      SingleSettingsImportState& state,
                                                      const SettingIdWithContext& parentContext,
                                                      XmlDomDocument& document, XmlDomNode& element,
                                                      const CZString& name, const CZString& syntaxText,
                                                      bool forceChanged,
                                                      bool insideImportedParent, bool isListOfFeatures,
                                                      unsigned childCount, unsigned itemCount, ListValue& parentList) {
    try {
        std::unique_ptr<AttributeId> id = ConvertToAttributeId(parentList, element, name);
        // A name that is neither a feature nor a capability, or a value element outside a list of
        // values, is passed over with its subtree.
        if (!id) return;
        const CZString syntax = Trimmed(syntaxText);
        const CpssSyntax::CpssSyntaxEnum named = SyntaxNamed(syntax);
        // Shared: the set of imported settings keeps this path, not a copy.
        SetOfSettingIds::PathPtr context(GetUpdatedContextForAttribute(parentContext, *id, true, false).release());
        if (!context.Get() || context->IsFeatJob()) return;
        // For a list item the setting is the feature that encloses it, since an item has no name
        // of its own. The two special cases below depend on this.
        const SettingId& setting = context->GetSetting();
        if (id->GetAttributeIdType() == AttributeId::AIDE_LISTITEM &&
            setting.GetAttributeIdType() == AttributeId::AIDE_FEATURE &&
            setting.GetUniqueName().Compare(u"media-col-database") == 0) {
            // A document that already carries the level keeps it.
            std::unique_ptr<XmlDomNode> level = element.FindNamedChildElementNode(CZString(u"media-col"));
            // The level counts as present only if it is the sole child element. A media-col beside
            // other elements, or an item with no element at all, still gets a new one.
            const bool hasLevel = element.GetNumberOfElementNodes(nullptr) == 1 && level && *level;
            if (!hasLevel) {
                std::unique_ptr<XmlDomElement> level = document.createElement(CZString(u"media-col"));
                level->setAttribute(CZString(u"syntax"), CZString(u"collection"));
                // Changes the parsed tree itself: an item that held media-size directly now holds
                // media-col, which holds media-size. The nested walk below then meets the extra
                // collection like any other element, and a repeated walk finds it in place.
                element.insertNodeBetweenThisAndItsChildren(*level->getAsDomNode());
            }
        }
        AttributeValue::AttributeValueEnum type = AttributeValue::AVTE_UNSPECIFIED;
        // A syntax text that SyntaxNamed did not know ends here, and nothing of the element is
        // stored.
        if (named == CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX) return;
        // The setting's syntax, asked once for both questions below.
        const AttributeValue::AttributeValueEnum own = setting.GetSyntax();
        if (!ConvertToAttributeValueSyntax(own, named, type)) return;
        // The test for a list item stops the recursion. An item shares the setting of its list, so
        // without the test the inserted value element would be wrapped again, and its own child
        // after it, without end.
        if (type != AttributeValue::AVTE_LISTOFVALUES && id->GetAttributeIdType() != AttributeId::AIDE_LISTITEM &&
            setting.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES) {
            // A lone value or collection where the setting is a set of them:
            // the set of that one. The element keeps its syntax, so a second
            // destination finds it wrapped already.
            std::unique_ptr<XmlDomNode> wrapped = element.FindNamedChildElementNode(CZString(u"value"));
            if (!(element.GetNumberOfElementNodes(nullptr) == 1 && wrapped && *wrapped)) {
                std::unique_ptr<XmlDomElement> item = document.createElement(CZString(u"value"));
                item->setAttribute(SyntaxName(), syntax);
                element.insertNodeBetweenThisAndItsChildren(*item->getAsDomNode());
            }
            type = AttributeValue::AVTE_LISTOFVALUES;
        }
        const bool isList = type == AttributeValue::AVTE_LISTOFVALUES || type == AttributeValue::AVTE_LISTOFATTRIBUTES;
        // The filter is asked before anything is recorded or stored. Lists are announced as such,
        // because a list may have to be entered for the sake of something inside it.
        if (!filter.IsPassAll() && !filter.IsPathIncludedInImport(*context, isList)) return;
        Settings& settings = state.GetSettings();
        if (GetUpgradeServicesFor(settings) && source == E_EXTERNAL_DATA_MAY_BE_OLD_VERSION)
            state.FeatureImported().InsertSetting(context);
        CZString space;
        // White space at the ends counts only when the element itself says preserve. The attribute
        // is not looked for on enclosing elements, so an inner element has to repeat it.
        const bool preserve = GetAttributeText(element, SpaceName(), space) && space.Compare(u"preserve") == 0;
        CZString text = FirstChildValue(element);
        if (!preserve) TrimInPlace(text);
        // A value longer than its syntax allows refuses the document (the
        // caller restores the destination); its text goes no further.
        if (static_cast<unsigned>(text.GetLength()) > GetMaxValueTextLength(setting, own))
            ZLR_THROW_ZPIF(ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION, u"");
        // An option holds a single value, so one written as a range is read by its lower bound:
        // bounds 20 and 40 give the text "20". The upper bound is read but not used.
        if (type == AttributeValue::AVTE_OPTION && named == CpssSyntax::ECPSS_RANGE) {
            CZString lower, upper;
            GetNamedValues(element, {{u"lower-bound", &lower}, {u"upper-bound", &upper}});
            text = lower;
        }
        switch (type) {
            case AttributeValue::AVTE_RANGEOFINTEGER:
            case AttributeValue::AVTE_RANGEOFDIMENSION: {
                CZString lower, upper;
                GetNamedValues(element, {{u"lower-bound", &lower}, {u"upper-bound", &upper}});
                std::unique_ptr<AttributeValue> value;
                // A bound missing from the document arrives as an empty text. The dimension form
                // counts in hundredths of a millimetre, so "21000" stands for 210 mm.
                if (type == AttributeValue::AVTE_RANGEOFINTEGER)
                    value.reset(new RangeOfIntegerValue(lower, upper));
                else
                    value.reset(new RangeOfDimensionValue(lower, upper, Dimension::HUNDREDTHS_OF_MILLIMETERS));
                ImportNewAttribute(action, state, parentContext, parentList, context, forceChanged,
                                   insideImportedParent, isListOfFeatures, std::move(id), std::move(value));
                break;
            }
            case AttributeValue::AVTE_RESOLUTION: {
                CZString crossFeed, feed, units;
                // The three parts are found by name and may come in any order in the document, but
                // the constructor below needs them in this order.
                GetNamedValues(element, {{u"cross-feed", &crossFeed}, {u"feed-direction", &feed}, {u"units", &units}});
                ImportNewAttribute(action, state, parentContext, parentList, context, forceChanged,
                                   insideImportedParent, isListOfFeatures, std::move(id),
                                   std::unique_ptr<AttributeValue>(new ResolutionValue(crossFeed, feed, units)));
                break;
            }
            case AttributeValue::AVTE_LISTOFVALUES:
            case AttributeValue::AVTE_LISTOFATTRIBUTES: {
                bool existed = false;
                std::unique_ptr<ListValue> created;
                // Returns either a list already in the parent, with existed set, or a new one that
                // stays owned by created. The plain pointer serves both cases and does not own
                // anything.
                ListValue* child = GetOrCreateChildAttributeList(parentList, itemCount, *id, type, action,
                                                                 childCount == 1, existed, true, created);
                const bool features = PrepareToImportListOfFeatures(settings, state, *context, *child);
                const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(context.Get());
                if (existed) {
                    // Only a list that was there before can hold old items, so a new one needs no
                    // preparation. This has to happen before the nested walk, or the freshly
                    // imported items would be prepared along with the old ones.
                    if (type == AttributeValue::AVTE_LISTOFVALUES && action == E_ACTION_REPLACE)
                        PrepareToReplaceListOfValues(state, *context, *child, features);
                    if (feature && filter.IsManagedContextParentList(*feature))
                        PrepareAttributeListForImport(filter, source, action, state, *context, *child, false, true);
                }
                // A new list is filled before it is attached to its parent. If something inside it
                // throws, created deletes it and the parent never sees a half-filled list.
                ImportDomTree(filter, source, action, state, *context, document, element, forceChanged,
                              insideImportedParent, features, *child);
                if (existed) {
                    // The list is already attached and was filled in place, so the parent only
                    // needs to be marked as specified.
                    parentList.SetIsSpecified(true);
                } else {
                    // In a list of values the change belongs to the list as a whole: the parent's
                    // context is recorded as changed, not that of the item. Elsewhere the new
                    // list's own context is recorded.
                    const bool parentIsValues = parentList.GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES;
                    if (!insideImportedParent && AreNotificationsWanted(settings, *context)) {
                        if (!parentIsValues) state.ValueChanged().InsertSetting(*context);
                        state.ParentSpecifiedOrCreated().InsertSetting(*context);
                    }
                    std::unique_ptr<AttributeValue> owned(created.release());
                    // Ownership of the identifier and of the list passes to the parent here. Both
                    // local pointers are empty afterwards, so later lines may use only the
                    // contexts.
                    parentList.AddAttribute(std::unique_ptr<Attribute>(new Attribute(std::move(id), std::move(owned))));
                    if (parentIsValues && AreNotificationsWanted(settings, parentContext))
                        state.ValueChanged().InsertSetting(parentContext);
                }
                if (features) DoPostProcessingForImportOfListOfFeatures(state, *context);
                break;
            }
            default: {
                // The type goes by reference and may come back as an option for an integer
                // setting. A null result means that the text names nothing known, and the element
                // is left out without refusing the document.
                std::unique_ptr<AttributeValue> value = ConvertToAttributeValue(type, *context, named, text);
                if (value)
                    ImportNewAttribute(action, state, parentContext, parentList, context, forceChanged,
                                       insideImportedParent, isListOfFeatures, std::move(id), std::move(value));
                break;
            }
        }
    } catch (const ZpifParseException&) {
        // A failure deep in the tree passes through one such handler per level. Letting it through
        // unchanged keeps the first message instead of wrapping it again at each level.
        throw;
    } catch (...) {
        ZLR_THROW_ZPIF(ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION, u"an XML node cannot be imported: %s",
                       ZelorExceptionSupport::CurrentExceptionText().c_str());
    }
}

// Decides what an element stands for from its name, the list it stands in and its type attribute.
// Null tells the caller to skip the element.
std::unique_ptr<AttributeId> AttributeTranslatorForXml::ConvertToAttributeId(const ListValue& parentList,
                                                                             XmlDomNode& element,
                                                                             const CZString& name) const {
    if (name.Compare(u"value") == 0) {
        if (parentList.GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES) return nullptr;
        // The index is the current length of the list, so new items follow those already there: in
        // a list of three the next item gets index 3, in an empty one 0.
        return std::unique_ptr<AttributeId>(new ListOfValuesItemId(parentList.GetNumItems()));
    }
    if (name.IsEmpty()) return nullptr;
    // The name is looked up as a capability only where that can decide.
    if (!m_bFeatureNamesFirst && CapabilityNameExists(name)) return std::unique_ptr<AttributeId>(new CapabilityId(name));
    if (const FeatureDictionaryRow* row = FindFeatureRowNamed(name)) {
        CZString type;
        // A feature's name with a type that is not blank denotes a capability of that feature; a
        // missing or blank type means the feature itself.
        if (GetAttributeText(element, TypeName(), type)) {
            TrimInPlace(type);
            if (!type.IsEmpty()) return std::unique_ptr<AttributeId>(new CapabilityId(name, type));
        }
        return std::unique_ptr<AttributeId>(new FeatureId(row->GetFeatureEnum()));
    }
    if (m_bFeatureNamesFirst && CapabilityNameExists(name)) return std::unique_ptr<AttributeId>(new CapabilityId(name));
    return nullptr;
}

// Finds the identifier an option's text stands for. In a list of features the text must name an
// existing feature, and an unknown one gives null. For other settings an unknown text becomes a
// new value of the feature, within the limit per import.
std::unique_ptr<AttributeId> AttributeTranslatorForXml::ConvertToOptionAttributeId(
    const SettingIdWithContext& context, const CZString& text) {
    const SettingId& setting = context.GetSetting();
    if (IsListOfFeaturesCapability(setting)) {
        if (!FeatureId::DoesFeatureIdExist(text)) return nullptr;
        return std::unique_ptr<AttributeId>(new FeatureId(text));
    }
    const FeatureId feature(setting.GetFeatureEnum());
    if (const ValueDictionaryRow* row = FindValueNamed(feature, text))
        return std::unique_ptr<AttributeId>(new ValueId(row->GetValueEnum()));
    // Set only until the first unknown value turns up, so the costly walk over the whole document
    // runs at most once and not at all for a document with known values.
    if (XmlDomNode* root = m_pUncountedRoot) {
        // A document naming more unknown values than one import may add is
        // refused before the first is created.
        m_pUncountedRoot = nullptr;
        if (CountNewOptionKeywords(*root) > kMaxRunTimeValuesPerImport)
            ZLR_THROW_ZPIF(ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION,
                           u"the imported document names more than %u unknown values",
                           static_cast<unsigned>(kMaxRunTimeValuesPerImport));
    }
    // Counts the creations themselves, so the limit holds whatever the count in advance covered.
    // With a limit of N the first N pass and the next one throws before it is created.
    if (++m_uRunTimeValuesCreated > kMaxRunTimeValuesPerImport)
        ZLR_THROW_ZPIF(ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION,
                       u"the value \"%s\" of %s is one more than the %u unknown values an import may add",
                       text.c_str(), feature.GetNameForMessage().c_str(),
                       static_cast<unsigned>(kMaxRunTimeValuesPerImport));
    return std::unique_ptr<AttributeId>(new ValueId(ValueId::CreateNewValue(feature, text, VALUE_ANY)));
}

// Combines the syntax the document names with the setting's own one, because a named syntax such
// as integer fits several types. On false the type is left untouched and the caller skips the
// element.
bool AttributeTranslatorForXml::ConvertToAttributeValueSyntax(AttributeValue::AttributeValueEnum own,
                                                              CpssSyntax::CpssSyntaxEnum named,
                                                              AttributeValue::AttributeValueEnum& type) {
    if (named == CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX) return false;
    using AV = AttributeValue;
    switch (named) {
        case CpssSyntax::ECPSS_INTEGER:
            // An integer for a setting that is neither an integer nor an option is taken as a
            // dimension, which ConvertToAttributeValue then reads in hundredths of a millimetre.
            type = own == AV::AVTE_INTEGER ? AV::AVTE_INTEGER : own == AV::AVTE_OPTION ? AV::AVTE_OPTION : AV::AVTE_DIMENSION;
            return true;
        case CpssSyntax::ECPSS_BOOLEAN: type = AV::AVTE_BOOLEAN; return true;
        case CpssSyntax::ECPSS_KEYWORD:
        case CpssSyntax::ECPSS_NAME:
        // A setting of options looks the text up among its values; for the others these three
        // syntaxes are plain strings. Enumerations and media types below are options whatever the
        // setting says.
        case CpssSyntax::ECPSS_URI: type = own == AV::AVTE_OPTION ? AV::AVTE_OPTION : AV::AVTE_STRING; return true;
        case CpssSyntax::ECPSS_ENUM:
        case CpssSyntax::ECPSS_MIMEMEDIA: type = AV::AVTE_OPTION; return true;
        case CpssSyntax::ECPSS_TEXT: type = AV::AVTE_STRING; return true;
        case CpssSyntax::ECPSS_RANGE:
            // Follows the same rule as a single integer: the range is one of dimensions unless the
            // setting itself is a range of integers or an option.
            type = own == AV::AVTE_RANGEOFINTEGER ? AV::AVTE_RANGEOFINTEGER
                   : own == AV::AVTE_OPTION       ? AV::AVTE_OPTION
                                                  : AV::AVTE_RANGEOFDIMENSION;
            return true;
        case CpssSyntax::ECPSS_RESOLUTION: type = AV::AVTE_RESOLUTION; return true;
        case CpssSyntax::ECPSS_OCTETSTRING: type = AV::AVTE_BYTES; return true;
        case CpssSyntax::ECPSS_DATETIME: type = AV::AVTE_DATETIME; return true;
        case CpssSyntax::ECPSS_COLLECTION: type = AV::AVTE_LISTOFATTRIBUTES; return true;
        case CpssSyntax::ECPSS_1SETOF: type = AV::AVTE_LISTOFVALUES; return true;
        // Syntaxes without a case, ECPSS_KEYWORD_OR_NAME among them, are not imported.
        default: return false;
    }
}

// For callers that have not asked for the syntax yet. ImportDomNodeInstance already has it and
// calls the other form directly.
unsigned AttributeTranslatorForXml::GetMaxValueTextLength(const SettingId& setting) {
    return GetMaxValueTextLength(setting, setting.GetSyntax());
}

// Gives the longest text accepted for a setting, in characters. String, bytes and option settings
// are decided by their own syntax; for the remaining ones the leaf syntax decides, so that a set
// is judged by what its members hold.
unsigned AttributeTranslatorForXml::GetMaxValueTextLength(const SettingId& setting,
                                                          AttributeValue::AttributeValueEnum syntax) {
    const unsigned kIdentifier = 255;
    if (syntax == AttributeValue::AVTE_STRING) return kMaxStringValueLength;
    if (syntax == AttributeValue::AVTE_BYTES) return 2 * kMaxStringValueLength;
    const CpssSyntax::CpssSyntaxEnum leaf = setting.GetCpssSyntax().GetLeafSyntax().GetCpssSyntaxEnum();
    // A keyword, enumeration, media type or name that names a value.
    if (syntax == AttributeValue::AVTE_OPTION) return leaf == CpssSyntax::ECPSS_URI ? kMaxStringValueLength : kIdentifier;
    switch (leaf) {
        case CpssSyntax::ECPSS_TEXT:
        case CpssSyntax::ECPSS_NAME:
        case CpssSyntax::ECPSS_URI:
        case CpssSyntax::ECPSS_KEYWORD_OR_NAME:
        case CpssSyntax::ECPSS_COLLECTION:
        case CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX: return kMaxStringValueLength;
        case CpssSyntax::ECPSS_OCTETSTRING: return 2 * kMaxStringValueLength;
        default: return kIdentifier;
    }
}

std::unique_ptr<AttributeValue> AttributeTranslatorForXml::ConvertToAttributeValue(
    AttributeValue::AttributeValueEnum& type, const SettingIdWithContext& context, CpssSyntax::CpssSyntaxEnum named,
    const CZString& raw) {
    // Only the number-like syntaxes are respelled. A keyword or name is used exactly as read,
    // since respelling it as a number could turn it into another text.
    const CZString text = IsNormalisedSyntax(named) ? Normalised(raw) : raw;
    switch (type) {
        case AttributeValue::AVTE_OPTION: {
            std::unique_ptr<AttributeId> option = ConvertToOptionAttributeId(context, text);
            if (!option) return nullptr;
            return std::unique_ptr<AttributeValue>(new OptionValue(std::move(option)));
        }
        case AttributeValue::AVTE_INTEGER: {
            const FeatureId feature(context.GetSetting().GetFeatureEnum());
            // Some integer settings also have named values. The text as read is tried as such a
            // name first, and the type is switched to option on a hit. For "12" with no value of
            // that name, an IntegerValue is made instead.
            if (const ValueDictionaryRow* row = raw.IsEmpty() ? nullptr : FindValueNamed(feature, raw)) {
                type = AttributeValue::AVTE_OPTION;
                return std::unique_ptr<AttributeValue>(new OptionValue(ValueId(row->GetValueEnum())));
            }
            return std::unique_ptr<AttributeValue>(new IntegerValue(text));
        }
        case AttributeValue::AVTE_DIMENSION:
            // The number is taken as hundredths of a millimetre: "29700" is 297 mm.
            return std::unique_ptr<AttributeValue>(new DimensionValue(text, Dimension::HUNDREDTHS_OF_MILLIMETERS));
        case AttributeValue::AVTE_STRING: return std::unique_ptr<AttributeValue>(new StringValue(text));
        case AttributeValue::AVTE_BOOLEAN: return std::unique_ptr<AttributeValue>(new BooleanValue(text));
        case AttributeValue::AVTE_BYTES: return std::unique_ptr<AttributeValue>(new BytesValue(text));
        case AttributeValue::AVTE_DATETIME: return std::unique_ptr<AttributeValue>(new DateTimeValue(text));
        // Ranges, resolutions and lists are built by the caller and do not come here as values;
        // null makes the caller leave the element out.
        default: return nullptr;
    }
}

// Walks the whole document without creating anything and counts the distinct unknown values it
// names for option features. The filter is not consulted, so elements that an import would leave
// out are counted as well.
unsigned AttributeTranslatorForXml::CountNewOptionKeywords(XmlDomNode& root) const {
    // Keyed by feature and text, so a repeated value counts once: "x" named three times for one
    // feature is 1, and named for two features is 2.
    std::set<std::pair<int, CZString>> found;
    // Walks the elements with their nearest enclosing feature.
    struct Walker {
        const AttributeTranslatorForXml& translator;
        std::set<std::pair<int, CZString>>& found;
        void Walk(XmlDomNode& node, int enclosing) {
            for (std::unique_ptr<XmlDomNode> child = node.getFirstChild(); child && *child;
                 child = child->getNextSibling()) {
                if (!child->isElementNode()) continue;
                CZString name = child->getNodeName();
                TrimInPlace(name);
                CZString syntax;
                const bool hasSyntax = GetAttributeText(*child, SyntaxName(), syntax);
                TrimInPlace(syntax);
                // These are syntaxes that ConvertToAttributeValueSyntax can turn into an option. A
                // change to the options there calls for a look at this list.
                const bool optionText = hasSyntax && (syntax.Compare(u"keyword") == 0 || syntax.Compare(u"name") == 0 ||
                                                      syntax.Compare(u"uri") == 0 || syntax.Compare(u"enum") == 0 ||
                                                      syntax.Compare(u"mimeMediaType") == 0 ||
                                                      syntax.Compare(u"integer") == 0);
                const bool isList = hasSyntax && (syntax.Compare(u"1setOf") == 0 || syntax.Compare(u"collection") == 0);
                int feature = enclosing;
                // A value element belongs to the feature around it and inherits that number. Any
                // other element starts afresh with its own feature, or with 0, so that its values
                // are not credited to an outer feature.
                if (name.Compare(u"value") != 0) {
                    // The dictionary is asked only for elements that can hold an option or a list.
                    // The others get 0, which also keeps value elements below them out of the
                    // count.
                    const FeatureDictionaryRow* row = optionText || isList ? FindFeatureNamed(name) : nullptr;
                    feature = row ? row->GetFeatureEnum() : 0;
                }
                if (feature != 0 && optionText) {
                    const FeatureId id(static_cast<tagFeatureEnum>(feature));
                    if (id.GetSyntax() == AttributeValue::AVTE_OPTION) {
                        CZString text = Trimmed(FirstChildValue(*child));
                        // The same respelling as in ConvertToAttributeValue, so that two spellings
                        // of one number are not counted as two new values and a known number is
                        // recognised.
                        if (IsNormalisedSyntax(syntax)) text = translator.Normalised(text);
                        if (!ValueId::DoesValueIdExist(id, text)) found.emplace(feature, text);
                    }
                }
                // Goes down into each element, counted or not, because an option may lie at any
                // depth.
                Walk(*child, feature);
            }
        }
    } walker{*this, found};
    // The root itself is not examined. Its children start with no enclosing feature.
    walker.Walk(root, 0);
    return static_cast<unsigned>(found.size());
}
