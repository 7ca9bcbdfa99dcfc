/*
 * Writes settings out as an XML document and defines the order in which their elements stand.
 * ExportToBuffer fills the root element of a template, mends the line breaks of the finished bytes
 * and hands them over last. ExportAttributeList and ExportAttributeInstance call each other down
 * the tree: the first gathers, sorts and thins the members, the second filters one member and
 * builds its element. The sorting leans on per-thread tables of feature names and ranks, which are
 * emptied when the feature dictionary's serial changes. Whole numbers are formatted by a
 * per-thread flag that ExportToBuffer sets for its own duration.
 */
#include "datamodel/translators/AttributeTranslatorForXml.h"
#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/translators/XmlOutputEscapedZcptBufferCallback.h"
#include "datamodel/translators/ZelorDomDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/xmlparser/XmlOutputDocument.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds;

namespace {

// The serialiser ends the lines it adds itself (after the declaration and
// the document type) with LF alone; the documents' lines all end as the
// templates separate theirs, with CR LF.
void LineBreaksAsCrLf(ByteBuffer& bytes) {
    const unsigned char* data = bytes.data();
    const size_t size = bytes.size();
    // Counting first lets a buffer with no lone LF return untouched and gives the exact size of
    // the new one. For "a\nb\r\nc" the count is 1, so 6 bytes become 7.
    size_t lone = 0;
    for (const unsigned char* at = data; (at = static_cast<const unsigned char*>(
                                              std::memchr(at, '\n', static_cast<size_t>(data + size - at)))) != nullptr;
         ++at)
        if (at == data || at[-1] != '\r') ++lone;
    if (lone == 0) return;
    ByteBuffer out;
    out.reserve(size + lone);
    size_t done = 0;
    for (size_t i = 0; i < size; ++i) {
        // An LF already preceded by CR is left to be copied with its stretch, which keeps CR LF
        // from becoming CR CR LF. The test of i comes first because an LF at index 0 has no byte
        // before it.
        if (data[i] != '\n' || (i > 0 && data[i - 1] == '\r')) continue;
        out.insert(out.end(), data + done, data + i);
        out.push_back('\r');
        // The next stretch starts at the LF itself, not after it, so the LF is copied right behind
        // the CR just added.
        done = i;
    }
    out.insert(out.end(), data + done, data + size);
    bytes.swap(out);
}

// The length of a carriage return's character reference at that place, else 0.
size_t CrReferenceAt(const unsigned char* data, size_t size, size_t at) {
    // Both the decimal and the hexadecimal spelling are matched, byte for byte. The caller must
    // keep at no greater than size, since size - at is unsigned and would wrap.
    static const char* const kForms[] = {"&#13;", "&#xD;"};
    for (const char* form : kForms) {
        const size_t length = std::strlen(form);
        if (size - at >= length && std::memcmp(data + at, form, length) == 0) return length;
    }
    return 0;
}

// The serialiser writes the carriage return of each inserted line break as a
// character reference; between tags (where only the inserted white space
// stands, since blank text never survives a reading) it goes back to CR: a
// stretch after a '>' of white space and references alone, holding at least
// one reference and ending at a '<'.
void UnescapeLineBreaksBetweenTags(ByteBuffer& bytes, size_t from) {
    const unsigned char* data = bytes.data();
    const size_t size = bytes.size();
    ByteBuffer out;
    // The result can't outgrow the input, because each replacement turns five bytes into one.
    out.reserve(size);
    size_t done = 0;  // bytes before it are in out
    size_t search = from;
    while (search < size) {
        const unsigned char* tag =
            static_cast<const unsigned char*>(std::memchr(data + search, '>', size - search));
        if (tag == nullptr) break;
        const size_t start = static_cast<size_t>(tag - data) + 1;
        if (start >= size) break;
        // Moving the search on before the tests means that each continue below resumes behind this
        // '>', so the loop always advances.
        search = start;
        if (data[start] == '<') continue;
        size_t end = start;
        bool hasReference = false;
        while (end < size) {
            const unsigned char c = data[end];
            if (c == '\n' || c == '\t' || c == ' ' || c == '\r') {
                ++end;
            } else if (size_t length = CrReferenceAt(data, size, end)) {
                end += length;
                hasReference = true;
            } else {
                break;
            }
        }
        // Rejected stretches are not copied here; they stay between done and the next accepted
        // stretch and go out unchanged. In "<v>a&#13;b</v>" the scan stops at 'a' without a
        // reference, so the reference inside the text survives.
        if (!hasReference || end >= size || data[end] != '<') continue;
        out.insert(out.end(), data + done, data + start);
        // Only references change and the other white space is copied as it stands: "<a>&#13;\n
        // <b>" becomes "<a>\r\n <b>".
        for (size_t i = start; i < end;) {
            if (size_t length = CrReferenceAt(data, size, i)) {
                out.push_back('\r');
                i += length;
            } else {
                out.push_back(data[i++]);
            }
        }
        done = search = end;
    }
    // An accepted stretch ends behind a '>', so done is above zero after any replacement; zero
    // means that the buffer can stay as it is.
    if (done == 0) return;
    out.insert(out.end(), data + done, data + size);
    bytes.swap(out);
}

// Whether the thread's language writes whole numbers in the plain integer
// form (digits alone): asked once when an export starts, -1 outside one.
thread_local int t_plainWholeNumbers = -1;

// Sets the thread's flag for one export and puts the former value back on leaving, also when an
// exception passes through. Because the old value is restored rather than -1, an export started
// inside another leaves the outer one's setting intact.
class PlainWholeNumbersScope {
public:
    PlainWholeNumbersScope() : m_saved(t_plainWholeNumbers) {
        // The flag is 1 when the number code accepts "0" as its own integer text, else 0. Asking
        // once spares the question for each number written.
        t_plainWholeNumbers = Number::IsOwnIntegerText(CZString(u"0"), true) ? 1 : 0;
    }
    ~PlainWholeNumbersScope() { t_plainWholeNumbers = m_saved; }
    PlainWholeNumbersScope(const PlainWholeNumbersScope&) = delete;
    PlainWholeNumbersScope& operator=(const PlainWholeNumbersScope&) = delete;

private:
    int m_saved;
};

// As the formatter writes a whole number (no places, localised); in the
// plain form the digits are written here.
CZString FormatWhole(int value) {
    // Both 0 and -1 take the general formatter, so a call made outside an export still gives a
    // correct text, only by the longer way.
    if (t_plainWholeNumbers != 1)
        return Number(static_cast<LONG>(value)).GetStringValue(0, 0.499999, false, false, true);
    return Number::PlainIntegerText(value);
}
// A text read as a number and written whole; an integer already in its own
// form stays as it is.
CZString FormatWhole(const CZString& text) {
    // The shortcut needs the flag as well as a text already in integer form. Anything else is
    // parsed and rounded to no decimal places by Number.
    if (t_plainWholeNumbers == 1 && Number::IsOwnIntegerText(text, false)) return text;
    return Number(text).GetStringValue(0, 0.499999, false, false, true);
}
// A value's text as GetAsCpssString gives it.
CZString CpssText(const AttributeValue& value) {
    // The exact typeid test keeps classes derived from IntegerValue out of the shortcut, so that
    // their own GetAsCpssString still decides the text.
    if (value.GetAttributeValueType() == AttributeValue::AVTE_INTEGER && typeid(value) == typeid(IntegerValue))
        return FormatWhole(static_cast<const IntegerValue&>(value).GetValue());
    return value.GetAsCpssString();
}

// The names every element is written with, made once.
const CZString& Named(int which) {
    // The array is indexed by the enum that follows, so both must keep the same order and length:
    // kValue is 3 and the fourth entry is "value". The strings are static, which keeps the
    // returned references valid.
    static const CZString names[] = {CZString(u"syntax"), CZString(u"xml:space"), CZString(u"preserve"),
                                     CZString(u"value"),  CZString(u"integer"),   CZString(u"lower-bound"),
                                     CZString(u"upper-bound"), CZString(u"cross-feed"), CZString(u"feed-direction"),
                                     CZString(u"units")};
    return names[which];
}
// These are positions in the array of Named; a new name must be put at the same place in both.
enum { kSyntax, kSpace, kPreserve, kValue, kInteger, kLowerBound, kUpperBound, kCrossFeed, kFeedDirection, kUnits };

// The job-level context is turned away before its leaf setting is asked for. A capability never
// matches, even when its unique name is the one sought.
bool IsFeatureNamed(const SettingIdWithContext& context, const char16_t* name) {
    if (context.IsFeatJob()) return false;
    const SettingId& leaf = context.GetSetting();
    return leaf.GetAttributeIdType() == AttributeId::AIDE_FEATURE && leaf.GetUniqueName().Compare(name) == 0;
}

// The id kind is tested before the cast to FeatureId, and a missing value counts as no list.
bool IsMediaColList(const Attribute& member) {
    const AttributeId& id = *member.GetAttributeIdPtr();
    return id.GetAttributeIdType() == AttributeId::AIDE_FEATURE &&
           static_cast<const FeatureId&>(id).GetUniqueName().Compare(u"media-col") == 0 &&
           member.GetAttributeValue() && member.GetAttributeValue()->IsList();
}

// Declared ahead because the ordering types below need them; the definitions stand with the output
// order, in the second unnamed namespace, which is the same one within this source.
int FeatureOf(const AttributeId& id);
bool IsFeatureOrCapability(AttributeId::AttributeIdEnum kind);
bool LessByText(const CZString& a, const CZString& b);
const CZString& CpssNameOf(int feature);
std::size_t NameRankOf(int feature);
std::uint64_t NameRankChanges();

// A member of a list in document order: the attribute, with the place of
// the feature's name in the order of names (NameRankOf) fetched once
// instead of comparing the names on every comparison.
struct OrderedMember {
    explicit OrderedMember(const Attribute* member)
        : attribute(member),
          named(IsFeatureOrCapability(member->GetAttributeIdPtr()->GetAttributeIdType())),
          feature(named ? FeatureOf(*member->GetAttributeIdPtr()) : 0),
          rank(named ? NameRankOf(feature) : 0) {}

    // The constructor computes rank from feature and both from named, and members are initialised
    // in the order declared here, so this order must not change.
    const Attribute* attribute;
    bool named;
    int feature;
    // Holds a copy of the rank at the time it was fetched and means something only when named is
    // true. It may be compared only with ranks fetched under the same state of the rank table.
    std::size_t rank;
};

// XmlOutputAttributeComparator's order over the members.
struct OrderedMemberLess {
    bool operator()(const OrderedMember& a, const OrderedMember& b) const {
        // Ranks decide only between different features. Members of one feature, such as a
        // capability and the feature itself, and list items go to the full comparison, which knows
        // their finer order.
        if (a.named && b.named && a.feature != b.feature) {
            // The job-level feature stands ahead of every other feature whatever its name, so it
            // is settled before the ranks are looked at. XmlOutputAttributeComparator::LessThan
            // has the same rule and the two must agree.
            if (a.feature == FEATURE_JOB_LEVEL) return true;
            if (b.feature == FEATURE_JOB_LEVEL) return false;
            return a.rank < b.rank;
        }
        return XmlOutputAttributeComparator::LessThan(*a.attribute, *b.attribute);
    }
};

}  // namespace

AttributeTranslatorForXml::AttributeTranslatorForXml(std::unique_ptr<AttributeFilter> filter,
                                                     const IAttributeFilterCreator& creator,
                                                     const FeaturePolicies& policies,
                                                     TranslatorUpgradeServices* upgrade,
                                                     SpecialPagesServices* specialPages, bool featureNamesFirst)
    : AttributeTranslator(std::move(filter)), m_creator(creator), m_policies(policies), m_pUpgrade(upgrade),
      m_pSpecialPages(specialPages), m_bFeatureNamesFirst(featureNamesFirst) {}

AttributeTranslatorForXml::~AttributeTranslatorForXml() = default;

CZString AttributeTranslatorForXml::GetDebugDisplayString(XmlEncodingEnum encoding) {
    switch (encoding) {
        case E_RAW_XML_OUTPUT: return CZString(u"E_RAW_XML_OUTPUT");
        case E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT: return CZString(u"E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT");
    }
    return CZString(u"UNKNOWN!");
}

CZString AttributeTranslatorForXml::GetDebugDisplayString(ExpandInsertsAndExceptionsEnum expand) {
    switch (expand) {
        case E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION: return CZString(u"E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION");
        case E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS: return CZString(u"E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS");
    }
    return CZString(u"UNKNOWN!");
}

// The upgrade services are given out only for settings whose owner pointer is that very object.
// For other settings, or when the translator was made without services, the result is null and
// callers must expect it.
TranslatorUpgradeServices* AttributeTranslatorForXml::GetUpgradeServicesFor(const Settings& settings) const {
    return m_pUpgrade && settings.GetOwnersPointer() == m_pUpgrade ? m_pUpgrade : nullptr;
}

// ExportAttributeInstance asks here which element a new one is appended to. This version answers
// with the given parent, whatever the id or level.
XmlDomElement& AttributeTranslatorForXml::GetParentNode(ZelorDomDocument&, XmlDomElement& parent, bool,
                                                        const AttributeId&) const {
    return parent;
}

void AttributeTranslatorForXml::PrescanDomTreeToTailorImport(XmlDomDocument&, XmlDomNode&,
                                                             const DriverVersionAttributes&, ImportState&) {}

std::unique_ptr<MicrosoftXmlParser> AttributeTranslatorForXml::CreateParser(ValidationEnum validation) const {
    try {
        bool validate = false;
        CZString dtd;
        // The DTD is looked up only when validation is asked for; otherwise the parser gets an
        // empty text and a false flag.
        if (validation == E_PARSE_WITH_VALIDATION) GetXmlValidationDetails(validate, dtd);
        return std::unique_ptr<MicrosoftXmlParser>(new MicrosoftXmlParser(dtd, validate));
    } catch (const ZpifParseException&) {
        // A parse exception goes on unchanged so that its own error code survives; only exceptions
        // of other types are turned into the initialisation error.
        throw;
    } catch (...) {
        ZLR_THROW_ZPIF(ZpifParseException::XMLEXCEPTION_DURING_ZPXML_INITIALIZATION,
                       u"the XML parser cannot be made: %s", ZelorExceptionSupport::CurrentExceptionText().c_str());
    }
}

// ---- export

void AttributeTranslatorForXml::ExportToBuffer(ByteBuffer& out, XmlEncodingEnum encoding, bool indent) const {
    ZLR_EXECUTION_CONTEXT(ECIE_ATTRIBUTE_TRANSLATOR_FOR_XML, CZString(u"ExportToBuffer"));
    // Must stand before anything is formatted and last until the document is complete, because
    // FormatWhole reads the flag at each number.
    const PlainWholeNumbersScope plainWholeNumbers;
    try {
        ByteBuffer bytes;
        GetXmlTemplate(bytes);
        ByteBuffer raw;
        // The document is written without a libxml2 tree where the template
        // allows (a UTF-8 declaration and an empty root), else through one.
        if (std::unique_ptr<XmlOutputDocument> output = XmlOutputDocument::FromTemplate(bytes.data(), bytes.size())) {
            // The reference and the root are taken before output is moved into the wrapper, since
            // output is null afterwards. The document is serialised while the wrapper still
            // exists.
            XmlOutputDocument& document = *output;
            std::unique_ptr<XmlDomElement> root = document.getDocumentElement();
            std::unique_ptr<ZelorDomDocument> wrapper = CreateZelorDomDocument(std::move(output), indent);
            ExportToDomDocument(*wrapper, *root);
            document.Serialise(raw);
        } else {
            // The template itself is parsed without validation; here it is only the frame that
            // receives the exported elements.
            std::unique_ptr<MicrosoftXmlParser> parser = CreateParser(E_PARSE_WITHOUT_VALIDATION);
            parser->parse(bytes.data(), static_cast<UINT>(bytes.size()));
            std::unique_ptr<XmlDomDocument> document = parser->getDocument();
            std::unique_ptr<XmlDomElement> root = document->getDocumentElement();
            // Two cases are caught: no element object at all, and an element object that tests as
            // empty. Either would leave nothing to append to.
            if (!root || !*root) {
                ZLR_THROW_ZPIF(ZpifParseException::PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT,
                               u"the export template has no root element");
            }
            std::unique_ptr<ZelorDomDocument> wrapper = CreateZelorDomDocument(std::move(document), indent);
            ExportToDomDocument(*wrapper, *root);
            XmlOutputBufferCallback sink(raw, false);
            parser->convertToXmlStream(sink);
        }
        // The whole document is made before anything reaches out, so a
        // failure writes nothing; the PJL sink then gets the finished text,
        // indentation line breaks already back to CR LF.
        if (indent) UnescapeLineBreaksBetweenTags(raw, 0);
        // Has to follow the unescaping. Run first, it would see the LF of "&#13;\n" behind a ';'
        // and add a CR, and the later unescaping would make that CR CR LF.
        LineBreaksAsCrLf(raw);
        if (encoding == E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT) {
            XmlOutputEscapedZcptBufferCallback pjl(out, false);
            pjl.HandleOutput(raw.data(), static_cast<UINT>(raw.size()));
            pjl.DoProcessingAtEndOfXmlOutput();
        } else {
            // The bytes are appended, so whatever the caller already had in out stays in front of
            // the document.
            out.insert(out.end(), raw.begin(), raw.end());
        }
    } catch (const ZpifParseException&) {
        // Errors raised deeper in the export arrive here already as parse exceptions with their
        // own text; passing them on keeps them from being wrapped a second time.
        throw;
    } catch (...) {
        ZLR_THROW_ZPIF(ZpifParseException::DOMEXCEPTION_DURING_NODE_CREATION, u"an XML node cannot be made: %s",
                       ZelorExceptionSupport::CurrentExceptionText().c_str());
    }
}

void AttributeTranslatorForXml::ExportFile(const CZString& path, XmlEncodingEnum encoding, bool indent) const {
    ByteBuffer bytes;
    ExportToBuffer(bytes, encoding, indent);
    // The file object is made only after the export has returned, so a failed export does not
    // touch the file.
    SimpleFile(path, SimpleFile::RawBytes).WriteTheFile(bytes);
}

// Writes the members of one list below parent: they are gathered, put in document order, stripped
// of members the order holds equal, and each handed to ExportAttributeInstance, which comes back
// here for a member that is itself a list.
void AttributeTranslatorForXml::ExportAttributeList(const Settings& settings, const ListValue& list,
                                                    const AttributeFilter& filter,
                                                    const SettingIdWithContext& context, ZelorDomDocument& document,
                                                    XmlDomElement& parent, ExpandInsertsAndExceptionsEnum expand,
                                                    bool isTopLevel, bool closeCategories) const {
    // Page exceptions and inserts go to the printer resolved page by page.
    if (expand == E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS && m_pSpecialPages && !list.IsEmpty() &&
        context.GetNumberOfComponents() > 0 && context.GetSetting().GetAttributeIdType() == AttributeId::AIDE_FEATURE) {
        // The conditions before this make sure that the context has a component and that its leaf
        // is a feature; a top-level context with no component has no setting to ask.
        const DataModelIds::tagFeatureEnum feature = context.GetSetting().GetFeatureEnum();
        if (feature == DataModelIds::SpecialPageIds::kPageOverrides || feature == DataModelIds::SpecialPageIds::kInsertSheet) {
            ExportExceptionsOrInserts(settings, list, filter, context,
                                      feature == DataModelIds::SpecialPageIds::kPageOverrides
                                          ? SpecialPageSummaryItem::ORDER_EXCEPTION
                                          : SpecialPageSummaryItem::ORDER_INSERT,
                                      document, parent, isTopLevel, closeCategories);
            // The special-pages export has taken over the whole list, its members and levels
            // included, so the general path must not write it again.
            return;
        }
    }
    // Read before the first OrderedMember is made, so that any shift of ranks while gathering is
    // noticed. Say "b" is gathered first with rank 0, then "a" is new and also gets 0 while b
    // moves to 1: without a fresh fetch both would hold 0 and one would be dropped as equal.
    const std::uint64_t ranksBefore = NameRankChanges();
    std::vector<OrderedMember> members;
    members.reserve(list.GetNumItems());
    // In this one list the media-col lists are opened up: their members are taken as if they stood
    // directly in the database list, and the media-col itself gets no element. Only one level is
    // opened.
    const bool inDatabase = IsFeatureNamed(context, u"media-col-database");
    for (std::unique_ptr<ListValueIterator> it = list.GetIterator(); list.IsValid(*it); list.Increment(*it)) {
        const Attribute* member = list.GetAttribute(*it);
        if (!member) continue;
        if (inDatabase && IsMediaColList(*member)) {
            const ListValue& inner = member->GetAttributeValue()->GetListValue();
            for (std::unique_ptr<ListValueIterator> in = inner.GetIterator(); inner.IsValid(*in); inner.Increment(*in))
                if (const Attribute* nested = inner.GetAttribute(*in)) members.emplace_back(nested);
            continue;
        }
        members.emplace_back(member);
    }
    // A name first ranked while the members were gathered moved the ranks
    // after it: then every member takes its rank again before they are
    // compared.
    if (NameRankChanges() != ranksBefore)
        for (OrderedMember& member : members)
            if (member.named) member.rank = NameRankOf(member.feature);
    // In order, and of members the order holds equal the first alone (as a
    // set of them keeps it).
    const OrderedMemberLess less;
    // The sort must be stable, because among equal members the one that came first in the list is
    // the one to survive. A1, B, A2 becomes A1, A2, B, and the loop below then skips A2.
    std::stable_sort(members.begin(), members.end(), less);
    document.BeginChildLevel(parent);
    const OrderedMember* kept = nullptr;
    for (const OrderedMember& member : members) {
        // Since the members are sorted, one comparison with the last kept member is enough: if
        // that one is not less, the two are equal. Lists exported inside this loop may rank new
        // names, but the ranks stored here were brought up to date together and still compare
        // correctly with each other.
        if (kept && !less(*kept, member)) continue;
        kept = &member;
        ExportAttributeInstance(settings, *member.attribute, filter, context, document, parent, expand, isTopLevel,
                                closeCategories);
    }
    // Closes the level opened before the loop, also for an empty list. The two calls must stay
    // paired on the same parent.
    document.EndChildLevel(parent, closeCategories);
}

// Builds the element for one attribute while it is still detached and appends it only when it got
// content. An attribute that is left out therefore leaves no trace in the document.
void AttributeTranslatorForXml::ExportAttributeInstance(const Settings& settings, const Attribute& attribute,
                                                        const AttributeFilter& filter,
                                                        const SettingIdWithContext& parentContext,
                                                        ZelorDomDocument& document, XmlDomElement& parent,
                                                        ExpandInsertsAndExceptionsEnum expand, bool isTopLevel,
                                                        bool closeCategories) const {
    const AttributeValue* value = attribute.GetAttributeValue();
    if (!value) return;
    // Unspecified values appear only when the filter passes everything or is a special case.
    if (!value->IsSpecified() && !filter.IsPassAll() && !filter.IsSpecialCase()) return;
    try {
        const AttributeId& id = *attribute.GetAttributeIdPtr();
        std::unique_ptr<SettingIdWithContext> context = GetUpdatedContextForAttribute(parentContext, id, true, false);
        // A null context means that the translator keeps no place for this attribute, so it is
        // left out without an error.
        if (!context) return;
        // A filter that passes all is not asked about single settings; the others decide by the
        // updated path, not by the attribute's own id.
        if (!filter.IsPassAll() && !filter.IsIncludedInExport(*context, value->IsList())) return;
        XmlDomElement& target = GetParentNode(document, parent, isTopLevel, id);
        // The starting value is only a placeholder: CreateElementNodeForAttribute overwrites it,
        // and the scalar branch below reads the result.
        CpssSyntax syntax(CpssSyntax::ECPSS_KEYWORD);
        std::unique_ptr<XmlDomElement> element =
            CreateElementNodeForAttribute(document.GetDomDocument(), id, context->GetSetting(), *value, syntax);
        bool added = false;
        switch (value->GetAttributeValueType()) {
            case AttributeValue::AVTE_LISTOFVALUES:
            case AttributeValue::AVTE_LISTOFATTRIBUTES: {
                ExportAttributeList(settings, value->GetListValue(), filter, *context, document, *element, expand, false,
                                    false);
                // The members may all have been filtered out, so the child nodes are counted after
                // the recursion. A list left without any is dropped unless empty lists are
                // allowed.
                added = element->getAsDomNode()->getNumChildNodes() > 0 || AllowEmptyListsToBeExported();
                break;
            }
            case AttributeValue::AVTE_OPTION:
            case AttributeValue::AVTE_INTEGER:
            case AttributeValue::AVTE_DIMENSION:
            case AttributeValue::AVTE_STRING:
            case AttributeValue::AVTE_BOOLEAN:
            case AttributeValue::AVTE_BYTES:
            case AttributeValue::AVTE_DATETIME: {
                CZString text = CpssText(*value);
                // The type of the value and the syntax written can differ: a single value under a
                // range syntax is given as a range of one, so 5 becomes lower-bound 5 and
                // upper-bound 5. A text that is empty after formatting gets no element.
                if (syntax.GetLeafSyntax().GetCpssSyntaxEnum() == CpssSyntax::ECPSS_RANGE) {
                    text = FormatWhole(text);
                    if (!text.IsEmpty()) {
                        CreateAndAddRangeElements(document, *element, text, text);
                        added = true;
                    }
                } else if (value->GetAttributeValueType() != AttributeValue::AVTE_STRING || !text.IsEmpty() ||
                           AllowEmptyStringValuesToBeExported()) {
                    // Only an empty string can be held back by the condition above. An empty text
                    // of another type still gets its element.
                    element->appendChild(*document.GetDomDocument().createTextNode(text));
                    added = true;
                }
                break;
            }
            case AttributeValue::AVTE_RANGEOFINTEGER: {
                const RangeOfIntegerValue& range = static_cast<const RangeOfIntegerValue&>(*value);
                CreateAndAddRangeElements(document, *element, FormatWhole(range.GetLowerBound()),
                                          FormatWhole(range.GetUpperBound()));
                added = true;
                break;
            }
            case AttributeValue::AVTE_RANGEOFDIMENSION: {
                const RangeOfDimensionValue& range = static_cast<const RangeOfDimensionValue&>(*value);
                // Dimension bounds are first turned into their CPSS text and then written whole,
                // so the text overload of FormatWhole is the one used.
                CreateAndAddRangeElements(document, *element,
                                          FormatWhole(DimensionValue::FormatCpssDimension(range.GetLowerBound())),
                                          FormatWhole(DimensionValue::FormatCpssDimension(range.GetUpperBound())));
                added = true;
                break;
            }
            case AttributeValue::AVTE_RESOLUTION: {
                const ResolutionValue& resolution = static_cast<const ResolutionValue&>(*value);
                CreateAndAddResolutionElements(document, *element, FormatWhole(resolution.GetCrossFeedDirection()),
                                               FormatWhole(resolution.GetFeedDirection()),
                                               FormatWhole(resolution.GetUnits()));
                added = true;
                break;
            }
            // ConvertToCpssSyntax handles the same value types as this switch and throws for
            // others while the element is made, before this point. A new type therefore has to be
            // added in both places.
            default: break;
        }
        if (!added) return;
        // Called only once the element is sure to go in, and directly before the append, so that
        // nothing is prepared for a child that never comes.
        document.PrepareForChild(target);
        target.appendChild(*element);
    } catch (const ZpifParseException&) {
        throw;
    } catch (...) {
        ZLR_THROW_ZPIF(ZpifParseException::DOMEXCEPTION_DURING_NODE_CREATION, u"an XML node cannot be made: %s",
                       ZelorExceptionSupport::CurrentExceptionText().c_str());
    }
}

// True only for the three capability types that name features, and only when the setting is a list
// of options written as a 1setOf keyword. The kind is tested first because the cast to
// CapabilityId relies on it.
bool AttributeTranslatorForXml::IsListOfFeaturesCapability(const SettingId& setting) {
    if (setting.GetAttributeIdType() != AttributeId::AIDE_CAPABILITY) return false;
    const CapabilityTypeEnum type = static_cast<const CapabilityId&>(setting).GetCapabilityTypeEnum();
    if (type != CAPTYPE_SUPPORTED_FEATURES && type != CAPTYPE_REQUIRED_FEATURES && type != CAPTYPE_USER_DEFINABLE)
        return false;
    return setting.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES &&
           setting.GetSyntax() == AttributeValue::AVTE_OPTION &&
           setting.GetCpssSyntax().GetCpssSyntaxEnum() == CpssSyntax::ECPSS_1SETOF_KEYWORD;
}

// Picks the syntax attribute from the value's type. The setting has a say only for options and
// strings, whose syntax can't be told from the value alone.
CpssSyntax AttributeTranslatorForXml::ConvertToCpssSyntax(const SettingId& setting, const AttributeValue& value) {
    switch (value.GetAttributeValueType()) {
        case AttributeValue::AVTE_OPTION: {
            // The items of such a capability are names of features, so they are keywords whatever
            // the setting's own syntax would yield.
            if (IsListOfFeaturesCapability(setting)) return CpssSyntax::ECPSS_KEYWORD;
            // A value made at run time can call for another syntax than one the dictionary knows.
            // Strings below are treated like the run-time case.
            const bool runTime = static_cast<const OptionValue&>(value).GetValue().IsDynamicallyGeneratedAttributeId();
            return setting.GetCpssSyntax().GetSimpleSyntax(runTime);
        }
        case AttributeValue::AVTE_INTEGER:
        case AttributeValue::AVTE_DIMENSION: return CpssSyntax::ECPSS_INTEGER;
        case AttributeValue::AVTE_STRING: return setting.GetCpssSyntax().GetSimpleSyntax(true);
        case AttributeValue::AVTE_BOOLEAN: return CpssSyntax::ECPSS_BOOLEAN;
        case AttributeValue::AVTE_RANGEOFINTEGER:
        case AttributeValue::AVTE_RANGEOFDIMENSION: return CpssSyntax::ECPSS_RANGE;
        case AttributeValue::AVTE_RESOLUTION: return CpssSyntax::ECPSS_RESOLUTION;
        case AttributeValue::AVTE_LISTOFVALUES: return CpssSyntax::ECPSS_1SETOF;
        case AttributeValue::AVTE_LISTOFATTRIBUTES: return CpssSyntax::ECPSS_COLLECTION;
        case AttributeValue::AVTE_BYTES: return CpssSyntax::ECPSS_OCTETSTRING;
        case AttributeValue::AVTE_DATETIME: return CpssSyntax::ECPSS_DATETIME;
        default: break;
    }
    // Reached only by a value type without a case above.
    ZLR_THROW_EMPTY(ExceptionUnhandledSyntax);
}

// The id gives the element's name and the setting gives its syntax. They differ for list items,
// which are all called "value" and take their syntax from the setting that the updated context
// ends in.
std::unique_ptr<XmlDomElement> AttributeTranslatorForXml::CreateElementNodeForAttribute(
    XmlDomDocument& document, const AttributeId& id, const SettingId& setting, const AttributeValue& value,
    CpssSyntax& out) const {
    CZString name;
    switch (id.GetAttributeIdType()) {
        case AttributeId::AIDE_FEATURE:
        case AttributeId::AIDE_CAPABILITY: name = static_cast<const SettingId&>(id).GetUniqueName(); break;
        case AttributeId::AIDE_LISTITEM: name = Named(kValue); break;
        default: ZLR_THROW_EMPTY(ExceptionInappropriateAttributeId);
    }
    // Also the caller's result: ExportAttributeInstance uses it to choose between plain text and
    // range elements.
    out = ConvertToCpssSyntax(setting, value);
    std::unique_ptr<XmlDomElement> element = document.createElement(name);
    element->setAttribute(Named(kSyntax), out.GetSyntaxString());
    if (out.RequiresCpssSpacePreserve()) element->setAttribute(Named(kSpace), Named(kPreserve));
    return element;
}

// The syntax is fixed to integer, so the text must already be a formatted whole number; nothing is
// checked or converted here.
void AttributeTranslatorForXml::CreateAndAddSimpleElement(ZelorDomDocument& document, XmlDomElement& parent,
                                                          const CZString& name, const CZString& text) const {
    std::unique_ptr<XmlDomElement> element = document.GetDomDocument().createElement(name);
    element->setAttribute(Named(kSyntax), Named(kInteger));
    element->appendChild(*document.GetDomDocument().createTextNode(text));
    document.PrepareForChild(parent);
    parent.appendChild(*element);
}

// Fills an element made for a range: bounds 1 and 10 give a lower-bound child with 1, then an
// upper-bound child with 10. The bounds are written as given, without comparing them.
void AttributeTranslatorForXml::CreateAndAddRangeElements(ZelorDomDocument& document, XmlDomElement& parent,
                                                          const CZString& lower, const CZString& upper) const {
    document.BeginChildLevel(parent);
    CreateAndAddSimpleElement(document, parent, Named(kLowerBound), lower);
    CreateAndAddSimpleElement(document, parent, Named(kUpperBound), upper);
    document.EndChildLevel(parent, false);
}

void AttributeTranslatorForXml::CreateAndAddResolutionElements(ZelorDomDocument& document, XmlDomElement& parent,
                                                               const CZString& crossFeed, const CZString& feed,
                                                               const CZString& units) const {
    document.BeginChildLevel(parent);
    CreateAndAddSimpleElement(document, parent, Named(kCrossFeed), crossFeed);
    CreateAndAddSimpleElement(document, parent, Named(kFeedDirection), feed);
    CreateAndAddSimpleElement(document, parent, Named(kUnits), units);
    document.EndChildLevel(parent, false);
}

// ---- output order

namespace {

// Gives the three feature-listing capabilities fixed places ahead of the rest. All others share 3,
// so the caller needs a second criterion to separate them.
int CapabilityRank(CapabilityTypeEnum type) {
    switch (type) {
        case CAPTYPE_SUPPORTED_FEATURES: return 0;
        case CAPTYPE_REQUIRED_FEATURES: return 1;
        case CAPTYPE_USER_DEFINABLE: return 2;
        default: return 3;
    }
}

// The id must be a feature or a capability, since anything that is not a capability is cast to
// FeatureId unchecked. A capability yields the feature it belongs to, which makes it sort beside
// that feature.
int FeatureOf(const AttributeId& id) {
    if (id.GetAttributeIdType() == AttributeId::AIDE_CAPABILITY)
        return static_cast<const CapabilityId&>(id).GetFeatureId().GetFeatureEnum();
    return static_cast<const FeatureId&>(id).GetFeatureEnum();
}

bool IsFeatureOrCapability(AttributeId::AttributeIdEnum kind) {
    return kind == AttributeId::AIDE_FEATURE || kind == AttributeId::AIDE_CAPABILITY;
}

bool LessByText(const CZString& a, const CZString& b) { return a.Compare(b.c_str()) < 0; }

// The CPSS name of a feature number, kept per thread for the dictionary in
// use (the output order compares names many times per list).
const CZString& CpssNameOf(int feature) {
    thread_local std::uint64_t serial = 0;
    thread_local std::unordered_map<int, CZString> names;
    const std::uint64_t current = IdDictionaryAccess::FeatureDictionarySerial();
    // Feature numbers are looked up in the dictionary in use, so names kept under another serial
    // could be wrong and are dropped together.
    if (current != serial) {
        names.clear();
        serial = current;
    }
    std::unordered_map<int, CZString>::iterator found = names.find(feature);
    if (found == names.end())
        found = names.emplace(feature, FeatureId(static_cast<tagFeatureEnum>(feature)).GetAsCpssString()).first;
    // The map keeps its entries in place when it grows, so a reference stays good while further
    // names are added, as when two names are fetched for one comparison. It ends when the map is
    // cleared.
    return found->second;
}

// Counts the changes of this thread's ranks (a name put in, the table
// emptied for another dictionary).
thread_local std::uint64_t t_nameRankChanges = 0;

std::uint64_t NameRankChanges() { return t_nameRankChanges; }

// The place of a feature's CPSS name among the names of the features asked
// for so far on this thread (for the dictionary in use): ranks compare as
// LessByText compares the names, features of one name share a rank. A name
// not seen before is put in its place once and the ranks after it move up.
std::size_t NameRankOf(int feature) {
    struct Ranks {
        std::uint64_t serial = 0;
        std::vector<CZString> names;                 // distinct, in LessByText order
        std::unordered_map<int, std::size_t> ranks;  // feature -> index in names
    };
    thread_local Ranks state;
    const std::uint64_t current = IdDictionaryAccess::FeatureDictionarySerial();
    if (current != state.serial) {
        state.names.clear();
        state.ranks.clear();
        state.serial = current;
        // Emptying the table counts as a change as well, because ranks handed out before belong to
        // the other dictionary.
        ++t_nameRankChanges;
    }
    std::unordered_map<int, std::size_t>::iterator found = state.ranks.find(feature);
    if (found != state.ranks.end()) return found->second;
    const CZString name = CpssNameOf(feature);
    std::vector<CZString>::iterator at = std::lower_bound(state.names.begin(), state.names.end(), name, LessByText);
    const std::size_t rank = static_cast<std::size_t>(at - state.names.begin());
    // lower_bound gives the first name not less than the new one; if the new one is less than
    // that, or there is none, it is not in the table yet. Otherwise the feature joins the rank of
    // the equal name and no rank moves.
    if (at == state.names.end() || LessByText(name, *at)) {
        state.names.insert(at, name);
        // With names a, c at ranks 0 and 1, a new b gets rank 1 and the feature of c moves to 2.
        for (std::pair<const int, std::size_t>& entry : state.ranks)
            if (entry.second >= rank) ++entry.second;
        // Counted for each new name, even one put at the end that moves nothing; this costs the
        // list export no more than fetching its ranks again.
        ++t_nameRankChanges;
    }
    // Added after the shifting loop, which would otherwise raise the new feature's own rank by
    // one.
    state.ranks.emplace(feature, rank);
    return rank;
}

// Orders two items of a list of values. Equality matters as much as order here, because the export
// writes only the first of items that compare equal.
bool LessItems(const Attribute& a, const Attribute& b) {
    const AttributeValue* va = a.GetAttributeValue();
    const AttributeValue* vb = b.GetAttributeValue();
    // An item without a value comes before one with a value, and two without are equal.
    if (!va || !vb) return va == nullptr && vb != nullptr;
    const AttributeValue::AttributeValueEnum ta = va->GetAttributeValueType();
    const AttributeValue::AttributeValueEnum tb = vb->GetAttributeValueType();
    if (ta == AttributeValue::AVTE_OPTION && tb == AttributeValue::AVTE_OPTION) {
        const AttributeId& ia = static_cast<const OptionValue*>(va)->GetValue();
        const AttributeId& ib = static_cast<const OptionValue*>(vb)->GetValue();
        const AttributeId::AttributeIdEnum ka = ia.GetAttributeIdType();
        const AttributeId::AttributeIdEnum kb = ib.GetAttributeIdType();
        const bool known = [](AttributeId::AttributeIdEnum k) {
            return k == AttributeId::AIDE_FEATURE || k == AttributeId::AIDE_VALUE || k == AttributeId::AIDE_CAPABILITY;
        }(ka) && (kb == AttributeId::AIDE_FEATURE || kb == AttributeId::AIDE_VALUE || kb == AttributeId::AIDE_CAPABILITY);
        // Options may hold only feature, value or capability ids; with any other kind the
        // comparison throws instead of making up an order.
        if (!known) ZLR_THROW_EMPTY(ExceptionInappropriateAttributeId);
        // Equal ids are settled without making their texts.
        if (ka == kb && ia.IsEqual(ib)) return false;
        return LessByText(ia.GetAsCpssString(), ib.GetAsCpssString());
    }
    const bool bothStrings = ta == AttributeValue::AVTE_STRING && tb == AttributeValue::AVTE_STRING;
    // Strings and nested lists are ordered by their item ids and not by content, so two strings of
    // the same text are not taken for one as long as their ids compare as different.
    if (bothStrings || (va->IsList() && vb->IsList())) {
        const ListOfValuesItemId& ia = static_cast<const ListOfValuesItemId&>(*a.GetAttributeIdPtr());
        const ListOfValuesItemId& ib = static_cast<const ListOfValuesItemId&>(*b.GetAttributeIdPtr());
        return ia.LessThan(ib);
    }
    // The remaining types, and items of mixed types, compare as text: the integer 10 comes before
    // 9, and two items with the value 5 count as equal.
    return LessByText(va->GetAsCpssString(), vb->GetAsCpssString());
}

}  // namespace

// The full order for the output: job level first, then features by CPSS name, with the
// capabilities of a feature ahead of the feature itself. OrderedMemberLess takes a shortcut for
// different features and must give the same answer as this.
bool XmlOutputAttributeComparator::LessThan(const Attribute& a, const Attribute& b) {
    const AttributeId& ia = *a.GetAttributeIdPtr();
    const AttributeId& ib = *b.GetAttributeIdPtr();
    const AttributeId::AttributeIdEnum ka = ia.GetAttributeIdType();
    const AttributeId::AttributeIdEnum kb = ib.GetAttributeIdType();
    if (IsFeatureOrCapability(ka) && IsFeatureOrCapability(kb)) {
        const int fa = FeatureOf(ia);
        const int fb = FeatureOf(ib);
        if (fa != fb) {
            // The features are known to differ here, so at most one of them is the job level and
            // the order stays consistent when a and b are swapped.
            if (fa == FEATURE_JOB_LEVEL) return true;
            if (fb == FEATURE_JOB_LEVEL) return false;
            return LessByText(CpssNameOf(fa), CpssNameOf(fb));
        }
        if (ka != kb) return ka == AttributeId::AIDE_CAPABILITY;
        // Two attributes of the same feature are equal, which is what makes the export keep only
        // the first of them.
        if (ka == AttributeId::AIDE_FEATURE) return false;
        const CapabilityTypeEnum ta = static_cast<const CapabilityId&>(ia).GetCapabilityTypeEnum();
        const CapabilityTypeEnum tb = static_cast<const CapabilityId&>(ib).GetCapabilityTypeEnum();
        const int ra = CapabilityRank(ta), rb = CapabilityRank(tb);
        // Capability types that share rank 3 fall back to their enum values, so two different
        // types on one feature never count as equal and neither is lost.
        return ra != rb ? ra < rb : ta < tb;
    }
    if (ka == kb && ka == AttributeId::AIDE_LISTITEM) return LessItems(a, b);
    // Bare value ids have no defined order among themselves, so a list holding two of them to
    // compare ends in an exception.
    if (ka == kb && ka == AttributeId::AIDE_VALUE) ZLR_THROW_EMPTY(ExceptionInappropriateAttributeId);
    // Reached by ids of different kinds, such as a feature beside a list item, and by other equal
    // kinds not handled above; only their texts decide.
    return LessByText(ia.GetAsCpssString(), ib.GetAsCpssString());
}
