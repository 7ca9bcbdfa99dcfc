/*
 * Drives the XML translator in both directions, from settings to text and from text back into
 * settings. Most tests create a TestXmlSettings, take a translator bound to it, import a small
 * document wrapped by Doc, and then read the settings or export them again. Where an import must
 * fail, an export taken beforehand is the reference for an unchanged model, and a Recorder emptied
 * beforehand shows whether any change was reported. Refusals arrive as ZpifParseException, and the
 * tests compare its code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/PageSizeValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "tests/kqcore/datamodel/translators/TranslatorTestSupport.h"
#include "tests/support/DefinitionText.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "datamodel/ground/FeatureIds.h"

namespace attribute_translator_for_xml_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

using T = AttributeTranslator;
using X = AttributeTranslatorForXml;

FeatureIdWithContext P(const char16_t* name) { return FeatureIdWithContext(FeatureId(CZString(name))); }
// The two-name form addresses a member inside a collection: P(u"media-col", u"media-type") is the
// media-type below media-col, not the top-level feature of that name.
FeatureIdWithContext P(const char16_t* parent, const char16_t* name) {
    return FeatureIdWithContext(P(parent), FeatureId(CZString(name)));
}
// The path goes list, item, member, so Item(u"media-col-database", 1, u"media-col") leads to the
// media-col of the item with index 1.
FeatureIdWithContext Item(const char16_t* list, unsigned index, const char16_t* member) {
    FeatureIdWithContext path{FeatureId{CZString(list)}, ListOfValuesItemId(index)};
    path.PushFeature(FeatureId(CZString(member)));
    return path;
}
// A member of an item of "media-col-database", below the item's "media-col".
FeatureIdWithContext DatabaseItem(unsigned index, const char16_t* member) {
    // The settings hold one level more than the XML shows: the path is database, item, media-col,
    // member, while the text has the member directly inside the item's value element.
    FeatureIdWithContext path = Item(u"media-col-database", index, u"media-col");
    path.PushFeature(FeatureId(CZString(member)));
    return path;
}

std::string Text(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }
ByteBuffer Bytes(const std::string& text) {
    // The length is passed along with the pointer, so the buffer holds just the string's bytes and
    // no terminator.
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size()));
}
// The body is pasted in as it stands, without escaping, so a caller can also pass markup that is
// not well formed.
std::string Doc(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><zdrv-settings>" + body + "</zdrv-settings>";
}

std::string Export(TestXmlTranslator& translator, bool indent) {
    ByteBuffer out;
    translator.ExportToBuffer(out, X::E_RAW_XML_OUTPUT, indent);
    return Text(out);
}

// The defaults replace lists and treat the data as internal and current, which announces no
// upgrade. Tests of adding, merging or upgrading pass their own arguments.
void Import(TestXmlTranslator& translator, const std::string& xml, T::ImportListOfValuesActionEnum action = T::E_ACTION_REPLACE,
            T::SourceOfTranslatorDataEnum source = T::E_INTERNAL_DATA_CURRENT_VERSION) {
    translator.ImportFromBuffer(Bytes(xml), source, action);
}

// Zero means that nothing was thrown. Only ZpifParseException is turned into a code; an exception
// of another type passes through and fails the test.
int ImportCode(TestXmlTranslator& translator, const std::string& xml) {
    try {
        Import(translator, xml);
    } catch (const ZpifParseException& e) {
        return e.GetCode();
    }
    return 0;
}

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

ValueId NewValue(const char16_t* feature, const char16_t* keyword) {
    const FeatureId id{CZString(feature)};
    // Values are registered through static calls rather than in a settings object, so an earlier
    // test may already have created this keyword. Asking first avoids creating it a second time.
    if (ValueId::DoesValueIdExist(id, CZString(keyword))) return ValueId::GetValueIdForStringValue(id, CZString(keyword));
    return ValueId::CreateNewValue(id, CZString(keyword), VALUE_ANY);
}

// One setting of every value kind the dictionary offers, lists and
// collections included.
void FillEveryKind(Settings& s) {
    s.SetIntegerValue(P(u"copies"), 3);
    // Leading, doubled and trailing spaces are there to be lost if the export left out
    // xml:space="preserve" or the import trimmed regardless.
    s.SetStringValue(P(u"job-name"), CZString(u"  two  words "));
    s.SetResolutionValue(P(u"printer-resolution"), 600, 1200, 3);
    s.SetBooleanValue(P(u"zdrv-secure-saved-job"), true);
    s.SetDimensionValue(P(u"forms-x-image-shift"), Dimension(12.5, Dimension::MILLIMETERS));
    ByteBuffer secret;
    // The zero byte would cut the value short if it were handled as a terminated string, and 0xff
    // is not valid in UTF-8, so the bytes survive only if they are encoded as data.
    for (unsigned char b : {0x00, 0x7f, 0xff, 0x41}) secret.push_back(b);
    s.SetBytesValue(P(u"job-password"), secret);
    UtcTime when;
    // ASSERT_TRUE needs a function returning void and leaves only this one, so the caller would go
    // on with the settings filled so far.
    ASSERT_TRUE(when.SetWithIso8601String(CZString(u"2026-03-04T05:06:07Z")));
    s.SetDateTimeValue(P(u"job-hold-until-time"), when);
    s.SetOptionValue(P(u"output-bin"), ValueId::GetValueIdForStringValue(FeatureId(CZString(u"output-bin")), CZString(u"top")));
    s.SetListOfRangesOfInteger(P(u"page-ranges"), {RangeOfInteger(1, 3), RangeOfInteger(7, 9)});
    s.SetOptionValue(P(u"media-col", u"media-type"), NewValue(u"media-type", u"stationery"));
    // Two items with different members make the round trip prove that items stay apart and keep
    // their places.
    s.SetOptionValue(DatabaseItem(0, u"media-type"), NewValue(u"media-type", u"labels"));
    s.SetOptionValue(DatabaseItem(1, u"media-type"), NewValue(u"media-type", u"transparency"));
}

// ---- export, import and the real peer

TEST(AttributeTranslatorForXmlTest, EveryValueKindSurvivesExportAndImportFlatAndIndentedAndXmllintReadsThem) {
    // The shell's exit status tells whether the tool is there. Outside CI a missing xmllint drops
    // only the xmllint calls, and the round trips still run.
    const bool haveXmllint = std::system("command -v xmllint >/dev/null 2>&1") == 0;
    if (!haveXmllint && InCi()) FAIL() << "xmllint (libxml2-utils) is needed in CI";
    TestXmlSettings a;
    FillEveryKind(a.settings);
    std::unique_ptr<TestXmlTranslator> translator = a.MakeTranslator();
    const std::string flat = Export(*translator, false);
    const std::string indented = Export(*translator, true);
    // Four characters are compared from the position of "?>", so the declaration must be followed
    // by exactly CR LF.
    EXPECT_EQ(0u, flat.compare(flat.find("?>"), 4, "?>\r\n")) << "the declaration's line ends in CR LF";
    // The search starts four characters after "?>" began, which steps over the declaration's own
    // line break; any later newline fails the check.
    EXPECT_EQ(std::string::npos, flat.find('\n', flat.find("?>") + 4)) << "a flat document has no line breaks";
    // Top-level settings stand one tab deep. The trailing tab and "<" make sure that the next
    // element starts a line of its own at the same depth.
    EXPECT_NE(std::string::npos, indented.find(">\r\n\t<copies syntax=\"integer\">3</copies>\r\n\t<"));
    EXPECT_NE(std::string::npos, indented.find("<job-name syntax=\"name\" xml:space=\"preserve\">  two  words </job-name>"));
    EXPECT_NE(std::string::npos, indented.find("\r\n\t\t<cross-feed syntax=\"integer\">600</cross-feed>"));
    EXPECT_NE(std::string::npos, indented.find("\r\n\t</printer-resolution>"));
    // The import puts this level back, so the text and the stored tree differ here on purpose.
    EXPECT_EQ(std::string::npos, flat.find("media-col syntax=\"collection\"><media-type syntax=\"keyword\">labels"))
        << "the stored media-col level of a database item is not written";

    int index = 0;
    // The four rounds combine flat or indented text with a file written by ExportFile or by the
    // test itself. The running index gives each round its own file, 0 to 3.
    for (bool indent : {false, true}) {
        for (bool viaFile : {false, true}) {
            const std::u16string path = kqtest::W(("C:\\xml-" + std::to_string(index++) + ".zpf").c_str());
            if (viaFile) translator->ExportFile(CZString(path.c_str()), X::E_RAW_XML_OUTPUT, indent);
            else kqtest::PutFile(path, indent ? indented : flat);
            if (viaFile) {
                // ExportFile and ExportToBuffer must give the same bytes for the same indent flag.
                EXPECT_EQ(indent ? indented : flat, kqtest::GetFile(path));
            }
            if (haveXmllint) {
                EXPECT_EQ(0, std::system(("xmllint --noout '" + kqtest::LinuxPath(path) + "'").c_str()));
            }
            // The reader starts from new settings, so whatever it exports must have come out of
            // the file.
            TestXmlSettings b;
            std::unique_ptr<TestXmlTranslator> reader = b.MakeTranslator();
            reader->ImportFile(CZString(path.c_str()), T::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, T::E_ACTION_REPLACE);
            // The comparison is with the flat text even when the file was indented, so white space
            // used for layout must not have become part of a value.
            EXPECT_EQ(flat, Export(*reader, false));
            // Comparing the trees as well covers what the text leaves out, such as the media-col
            // level inside a database item.
            EXPECT_TRUE(b.settings.GetRootListOfAttributes().IsEqual(a.settings.GetRootListOfAttributes()));
        }
    }
}

// Several pairs are tried both ways round, since an ordering must answer false for at least one
// direction. Capabilities of one feature have an order of their own: supported features, required
// features, user definable, supported values, and then the feature itself.
TEST(AttributeTranslatorForXmlTest, OutputOrderPutsTheJobFirstThenNamesWithCapabilitiesBeforeTheirFeature) {
    auto feature = [](const char16_t* name) { return Attribute(FeatureId(CZString(name)), IntegerValue(1)); };
    auto capability = [](const char16_t* name, CapabilityTypeEnum type) {
        // The id is built from the feature's enum value and a capability type, so the capability
        // shares its feature's identity and differs in the type alone.
        return Attribute(CapabilityId(FeatureId(CZString(name)).GetFeatureEnum(), type), IntegerValue(1));
    };
    // List items are ordered by their value, not by their index: items 0 and 2 that both hold 9
    // are not less in either direction, so they count as equal. The export drops repeated items in
    // the same sense.
    auto item = [](unsigned index, int value) { return Attribute(ListOfValuesItemId(index), IntegerValue(value)); };
    const Attribute job(FeatureId(FEATURE_JOB_LEVEL), IntegerValue(1));
    struct Case {
        Attribute a, b;
        bool less;
    };
    const Case cases[] = {
        {job, feature(u"copies"), true},
        {feature(u"copies"), job, false},
        {feature(u"copies"), feature(u"job-name"), true},
        {capability(u"copies", CAPTYPE_SUPPORTED_VALUES), feature(u"copies"), true},
        {feature(u"copies"), capability(u"copies", CAPTYPE_SUPPORTED_VALUES), false},
        {capability(u"copies", CAPTYPE_SUPPORTED_FEATURES), capability(u"copies", CAPTYPE_REQUIRED_FEATURES), true},
        {capability(u"copies", CAPTYPE_REQUIRED_FEATURES), capability(u"copies", CAPTYPE_USER_DEFINABLE), true},
        {capability(u"copies", CAPTYPE_USER_DEFINABLE), capability(u"copies", CAPTYPE_SUPPORTED_VALUES), true},
        {item(0, 10), item(1, 9), true},  // by text: "10" before "9"
        {item(0, 9), item(2, 9), false},
        {item(2, 9), item(0, 9), false},
    };
    // The loop runs over references into the array, so the pointer difference printed on failure
    // is the index of the case.
    for (const Case& c : cases)
        EXPECT_EQ(c.less, XmlOutputAttributeComparator::LessThan(c.a, c.b)) << &c - cases;
    // An attribute whose id is a value is neither a feature, a capability nor a list item. There
    // is no rank for it, and the comparator throws instead of returning an arbitrary order.
    const Attribute value(ValueId(VALUE_ANY), IntegerValue(1));
    EXPECT_THROW(XmlOutputAttributeComparator::LessThan(value, value), ExceptionInappropriateAttributeId);
}

// Whole numbers (integers, a resolution's parts, a range's bounds) are
// written as the thread's language writes an integer: digits alone in the
// plain form, through the form otherwise. A suite of its own: it changes
// the process's text tables.
TEST(SettingsXmlWholeNumbersTest, WrittenInTheLanguagesIntegerForm) {
    // The forms are printf patterns: "%I64d %%" applied to -12 gives "-12 %", the doubled percent
    // sign standing for one. Three numbers are checked because an integer, a resolution part and a
    // range bound are different kinds of value.
    const struct {
        const char* language;
        const char* form;
        const char* copies;  // -12
        const char* crossFeed;  // 600
        const char* lower;  // 7
    } cases[] = {
        {"xa", "%I64d", "-12", "600", "7"},
        {"xb", "[%I64d]", "[-12]", "[600]", "[7]"},
        {"xc", "%I64d %%", "-12 %", "600 %", "7 %"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("C:\\Lang\\") + c.language + "\\kqtxt.txt";
        kqtest::PutFile(kqtest::W(path.c_str()), std::string("34606\t") + c.form + "\n");
        // The table has to be loaded before the export, which looks the form up. If loading
        // failed, the text would follow some other form and the later checks would mislead, so the
        // test stops here.
        ASSERT_TRUE(TextResourceLoader::Initialize(CZString(kqtest::W(path.c_str()).c_str()), true)) << c.form;
        TestXmlSettings a;
        a.settings.SetIntegerValue(P(u"copies"), -12);
        a.settings.SetResolutionValue(P(u"printer-resolution"), 600, 1200, 3);
        a.settings.SetListOfRangesOfInteger(P(u"page-ranges"), {RangeOfInteger(7, 9)});
        const std::string flat = Export(*a.MakeTranslator(), false);
        // The opening and closing tags are part of the expected text, so "-12" in the plain form
        // cannot be satisfied by "[-12]" or "-12 %".
        EXPECT_NE(std::string::npos, flat.find(std::string("<copies syntax=\"integer\">") + c.copies + "</copies>"))
            << c.form << ": " << flat;
        EXPECT_NE(std::string::npos,
                  flat.find(std::string("<cross-feed syntax=\"integer\">") + c.crossFeed + "</cross-feed>"))
            << c.form << ": " << flat;
        EXPECT_NE(std::string::npos,
                  flat.find(std::string("<lower-bound syntax=\"integer\">") + c.lower + "</lower-bound>"))
            << c.form << ": " << flat;
    }
}

TEST(AttributeTranslatorForXmlTest, DuplicateItemsAreWrittenOnceAndStringsAndEmptyListsFollowTheSwitches) {
    TestXmlSettings a;
    const FeatureIdWithContext subsets = P(u"pages-per-subset");
    // An empty list is put in place first, so the item count that serves as the next index starts
    // at 0.
    a.settings.SetValue(subsets, std::unique_ptr<AttributeValue>(new ListOfValues()));
    for (int v : {9, 10, 9}) {
        // The current number of items is used as the index, which appends: 9, 10 and 9 go to items
        // 0, 1 and 2.
        FeatureIdWithContext item(FeatureId(CZString(u"pages-per-subset")), ListOfValuesItemId(a.settings.GetNumberOfListOfValuesItems(subsets)));
        a.settings.SetIntegerValue(item, v);
    }
    a.settings.SetStringValue(P(u"job-name"), CZString());
    std::unique_ptr<TestXmlTranslator> translator = a.MakeTranslator();
    const std::string xml = Export(*translator, false);
    // The items come out ordered by text, "10" before "9", and the second 9 is left out although
    // the settings hold three items.
    EXPECT_NE(std::string::npos,
              xml.find("<pages-per-subset syntax=\"1setOf\"><value syntax=\"integer\">10</value><value syntax=\"integer\">9</value></pages-per-subset>"))
        << xml;
    EXPECT_NE(std::string::npos, xml.find("<job-name syntax=\"name\" xml:space=\"preserve\"></job-name>")) << xml;

    // Turns both switches off and inherits everything else, so differences from the usual
    // translator come from these two answers.
    class Strict : public TestXmlTranslator {
    public:
        using TestXmlTranslator::TestXmlTranslator;
        bool AllowEmptyListsToBeExported() const override { return false; }
        bool AllowEmptyStringValuesToBeExported() const override { return false; }
    };
    a.settings.DeleteAllListOfValuesItems(subsets);
    // Works on the same settings, policies and creator as the first translator.
    Strict strict(a.settings, a.policies, a.creator, &a.upgrade);
    ByteBuffer out;
    strict.ExportToBuffer(out, X::E_RAW_XML_OUTPUT, false);
    EXPECT_EQ(std::string::npos, Text(out).find("pages-per-subset"));
    EXPECT_EQ(std::string::npos, Text(out).find("job-name"));
    // The list is still in the settings without items, so its absence from the strict export came
    // from the switch and not from the deletion.
    EXPECT_NE(std::string::npos, Export(*translator, false).find("<pages-per-subset syntax=\"1setOf\"/>"));
}

TEST(AttributeTranslatorForXmlTest, AValueWithoutASyntaxFailsTheExportWithCode6) {
    TestXmlSettings a;
    // The attribute is added straight to the root list, because this value has no XML syntax and
    // the point is to get such a value into the tree under an ordinary feature.
    a.settings.GetRootListOfAttributes().AddAttribute(
        std::unique_ptr<Attribute>(new Attribute(FeatureId(CZString(u"copies")), std::unique_ptr<AttributeValue>(new PageSizeValue()))));
    std::unique_ptr<TestXmlTranslator> translator = a.MakeTranslator();
    ByteBuffer out;
    try {
        translator->ExportToBuffer(out, X::E_RAW_XML_OUTPUT, false);
        // Reached only if nothing was thrown. FAIL() records the failure and returns, so the catch
        // block does not hide it.
        FAIL() << "exported";
    } catch (const ZpifParseException& e) {
        EXPECT_EQ(ZpifParseException::DOMEXCEPTION_DURING_NODE_CREATION, e.GetCode());
    }
}

// ---- import

TEST(AttributeTranslatorForXmlTest, ImportSkipsWhatItDoesNotKnowAndTrimsUnlessPreserved) {
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    // Four elements are skipped without an error: an unknown feature, an unknown syntax, a missing
    // syntax attribute, and "Integer", since the syntax name is case-sensitive. The padded "
    // integer " is accepted and its text trimmed, so copies ends at 3 and neither 5 nor 6 is
    // taken.
    Import(*translator, Doc("<no-such-feature syntax=\"integer\">4</no-such-feature>"
                            "<copies syntax=\"no-such-syntax\">5</copies>"
                            "<job-name>no syntax</job-name>"
                            "<copies syntax=\"Integer\">6</copies>"
                            "<copies syntax=\" integer \">  3 </copies>"
                            "<job-name syntax=\"name\" xml:space=\"preserve\">  kept  </job-name>"
                            "<output-bin syntax=\"keyword\">  top\t</output-bin>"));
    int copies = 0;
    CZString name;
    ValueId bin;
    // The getters return 1 for a specified value. The merge test further down gets 2 for a member
    // that was prepared but not mentioned in the document.
    EXPECT_EQ(1, b.settings.GetIntegerValue(P(u"copies"), copies));
    EXPECT_EQ(3, copies);
    EXPECT_EQ(1, b.settings.GetStringValue(P(u"job-name"), name));
    EXPECT_EQ(CZString(u"  kept  "), name);
    EXPECT_EQ(1, b.settings.GetOptionValue(P(u"output-bin"), bin));
    // The keyword is trimmed of blanks and the tab before it is looked up; otherwise it would have
    // become a new run-time value instead of the known "top".
    EXPECT_EQ(CZString(u"top"), bin.GetAsCpssString());
}

TEST(AttributeTranslatorForXmlTest, UnknownKeywordsBecomeRunTimeValuesWithinTheBoundOfOneImport) {
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    const FeatureId bin(CZString(u"output-bin"));
    Import(*translator, Doc("<output-bin syntax=\"name\">tray-from-outside</output-bin>"));
    ASSERT_TRUE(ValueId::DoesValueIdExist(bin, CZString(u"tray-from-outside")));
    ValueId value;
    EXPECT_EQ(1, b.settings.GetOptionValue(P(u"output-bin"), value));
    // Tells a value made during the import from one the dictionary already had.
    EXPECT_TRUE(value.IsDynamicallyGeneratedAttributeId());
    // The export adds xml:space="preserve", which the input did not carry, so spaces in such a
    // name would survive another import.
    EXPECT_NE(std::string::npos, Export(*translator, false).find("<output-bin syntax=\"name\" xml:space=\"preserve\">tray-from-outside</output-bin>"));

    std::string many;
    // The loop includes the bound itself, which makes one keyword more than allowed, numbered from
    // 0 to kMaxRunTimeValuesPerImport.
    for (unsigned i = 0; i <= X::kMaxRunTimeValuesPerImport; ++i)
        many += "<media-col syntax=\"collection\"><media-type syntax=\"keyword\">hostile-" + std::to_string(i) +
                "</media-type></media-col>";
    EXPECT_EQ(ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION, ImportCode(*translator, Doc(many)));
    // Not even the first keyword may be left registered. Registered values outlast the settings
    // object, so a refused document that left some behind would let them pile up from import to
    // import.
    EXPECT_FALSE(ValueId::DoesValueIdExist(FeatureId(CZString(u"media-type")), CZString(u"hostile-0")));
    // The value from the earlier, accepted import stays, since a refusal touches only what its own
    // document brought.
    EXPECT_EQ(1, b.settings.GetOptionValue(P(u"output-bin"), value));

    // Known values imported before the first unknown one go back too; the
    // counted unknowns include those after it.
    const std::string before = Export(*translator, false);
    EXPECT_EQ(ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION,
              ImportCode(*translator, Doc("<copies syntax=\"integer\">7</copies>" + many)));
    EXPECT_FALSE(ValueId::DoesValueIdExist(FeatureId(CZString(u"media-type")), CZString(u"hostile-0")));
    EXPECT_EQ(before, Export(*translator, false));

    // The bound itself imports.
    std::string bound;
    // Stops one short of the bound's index, so exactly as many new keywords are made as one import
    // may create.
    for (unsigned i = 0; i < X::kMaxRunTimeValuesPerImport; ++i)
        bound += "<media-col syntax=\"collection\"><media-type syntax=\"keyword\">bound-" + std::to_string(i) +
                 "</media-type></media-col>";
    // The keyword created at the start of the test does not count here, because the bound holds
    // for each import and not for the whole process.
    Import(*translator, Doc(bound));
    // The last keyword has the number kMaxRunTimeValuesPerImport - 1, and its presence shows that
    // the import went through to the end.
    EXPECT_TRUE(ValueId::DoesValueIdExist(FeatureId(CZString(u"media-type")),
                                          CZString(std::to_string(X::kMaxRunTimeValuesPerImport - 1).insert(0, "bound-").c_str())));
}

// A value's text is bounded by its feature's syntax: a string (text, name,
// uri) takes kMaxStringValueLength characters, an option keyword 255, an
// octet string twice the string bound in hexadecimal digits. A longer one
// refuses the whole document with code 5 and leaves the model as it was;
// the bound itself imports.
TEST(AttributeTranslatorForXmlTest, AValueLongerThanItsSyntaxAllowsRefusesTheDocument) {
    EXPECT_EQ(X::kMaxStringValueLength, X::GetMaxValueTextLength(FeatureId(CZString(u"job-name"))));        // name
    EXPECT_EQ(X::kMaxStringValueLength, X::GetMaxValueTextLength(FeatureId(CZString(u"job-sheet-message"))));  // text
    EXPECT_EQ(X::kMaxStringValueLength, X::GetMaxValueTextLength(FeatureId(CZString(u"web-link-homepage"))));  // uri
    EXPECT_EQ(255u, X::GetMaxValueTextLength(FeatureId(CZString(u"media-type"))));                            // keyword
    // Each byte is written as two hexadecimal digits, so a password as long as the string bound
    // needs twice as many characters.
    EXPECT_EQ(2 * X::kMaxStringValueLength, X::GetMaxValueTextLength(FeatureId(CZString(u"job-password"))));  // octets
    EXPECT_EQ(255u, X::GetMaxValueTextLength(FeatureId(CZString(u"copies"))));                                // integer

    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    Import(*translator, Doc("<copies syntax=\"integer\">2</copies><job-name syntax=\"name\">kept</job-name>"));
    const std::string before = Export(*translator, false);
    Recorder recorder(b.changes);
    // Takes out the notifications of the first import, so the later calls see only what a refused
    // document caused.
    recorder.Deliver();
    const size_t bound = X::kMaxStringValueLength;
    struct Case {
        std::string body;
        const char* what;
    };
    // The text case has exactly the bound in letters plus one space, which counts because the
    // element is marked as preserved. The octet string goes over by two digits, one whole byte, so
    // its length stays even and only the bound can be the reason for the refusal.
    const Case refused[] = {
        {"<job-name syntax=\"name\">" + std::string(bound + 1, 'n') + "</job-name>", "a name one over"},
        {"<job-sheet-message syntax=\"text\" xml:space=\"preserve\">" + std::string(bound, 't') + " </job-sheet-message>",
         "a preserved text one over"},
        {"<media-col syntax=\"collection\"><media-type syntax=\"keyword\">" + std::string(256, 'k') +
             "</media-type></media-col>",
         "a keyword one over, inside a collection"},
        {"<job-password syntax=\"octetString\">" + std::string(2 * bound + 2, 'a') + "</job-password>",
         "an octet string one over"},
        {"<copies syntax=\"integer\">7</copies><job-name syntax=\"name\">" + std::string(8 * 1024 * 1024, 'x') +
             "</job-name>",
         "an 8 MB name after a good value"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION, ImportCode(*translator, Doc(c.body))) << c.what;
        EXPECT_EQ(before, Export(*translator, false)) << c.what;
        // An import that set values and then put them back must stay silent too: observers are not
        // told about changes that did not last.
        EXPECT_TRUE(recorder.Deliver().empty()) << c.what;
    }
    // The refused keyword must not have been registered as a run-time value either.
    EXPECT_FALSE(ValueId::DoesValueIdExist(FeatureId(CZString(u"media-type")), CZString(std::string(256, 'k').c_str())));

    // At the bound, and trimmed to it: imported.
    Import(*translator, Doc("<job-name syntax=\"name\">  " + std::string(bound, 'n') + "  </job-name>"
                            "<media-col syntax=\"collection\"><media-type syntax=\"keyword\">" + std::string(255, 'k') +
                            "</media-type></media-col>"
                            "<job-password syntax=\"octetString\">" + std::string(2 * bound, 'a') + "</job-password>"));
    CZString name;
    EXPECT_EQ(1, b.settings.GetStringValue(P(u"job-name"), name));
    EXPECT_EQ(static_cast<int>(bound), name.GetLength());
    ValueId type;
    EXPECT_EQ(1, b.settings.GetOptionValue(P(u"media-col", u"media-type"), type));
    // All 255 characters are stored, so a keyword at the bound is not cut.
    EXPECT_EQ(255, type.GetAsCpssString().GetLength());
}

TEST(AttributeTranslatorForXmlTest, MediaColDatabaseItemsGetTheirMediaColLevelBack) {
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    // The document has the shape the export writes: the media-type stands directly in the item's
    // value element, with no media-col around it.
    Import(*translator, Doc("<media-col-database syntax=\"1setOf\">"
                            "<value syntax=\"collection\"><media-type syntax=\"keyword\">labels</media-type></value>"
                            "<value syntax=\"collection\"><media-type syntax=\"keyword\">stationery</media-type></value>"
                            "</media-col-database>"));
    ValueId type;
    EXPECT_EQ(1, b.settings.GetOptionValue(DatabaseItem(1, u"media-type"), type));
    EXPECT_EQ(CZString(u"stationery"), type.GetAsCpssString());
    // Looks into the stored tree itself besides asking by path, to show that the added level is
    // really there.
    const Attribute* database = b.settings.GetRootListOfAttributes().FindAttribute(FeatureId(CZString(u"media-col-database")));
    ASSERT_TRUE(database);
    const ListValue& items = database->GetAttributeValue()->GetListValue();
    ASSERT_EQ(2u, items.GetNumItems());
    EXPECT_TRUE(items.GetAttributeByIndex(0).GetAttributeValue()->GetListValue().FindAttribute(FeatureId(CZString(u"media-col"))));
}

TEST(AttributeTranslatorForXmlTest, ListActionsReplaceAddAndMerge) {
    // The items are numbered from 1, so a shorter list repeats the start of a longer one: items(2)
    // holds 1 and 2, which items(5) holds too. Merging depends on this overlap.
    auto items = [](int count) {
        std::string xml = "<pages-per-subset syntax=\"1setOf\">";
        for (int i = 0; i < count; ++i) xml += "<value syntax=\"integer\">" + std::to_string(i + 1) + "</value>";
        return Doc(xml + "</pages-per-subset>");
    };
    const FeatureIdWithContext subsets = P(u"pages-per-subset");
    struct Case {
        T::ImportListOfValuesActionEnum action;
        int before, imported;
        unsigned after;
    };
    // With five items present and two imported, replacing leaves 2, adding gives 5 + 2 = 7 with
    // the repeated numbers kept, and merging leaves 5. Merging two into a single item gives 2, as
    // only the second is new.
    for (const Case& c : {Case{T::E_ACTION_REPLACE, 5, 2, 2}, Case{T::E_ACTION_ADD, 5, 2, 7},
                          Case{T::E_ACTION_MERGE, 5, 2, 5}, Case{T::E_ACTION_MERGE, 1, 2, 2}}) {
        TestXmlSettings b;
        std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
        // This import always replaces, which sets up the starting count in new settings.
        Import(*translator, items(c.before));
        Recorder recorder(b.changes);
        recorder.Deliver();
        Import(*translator, items(c.imported), c.action);
        EXPECT_EQ(c.after, b.settings.GetNumberOfListOfValuesItems(subsets)) << c.action;
        // In the other merge case an item is really added, so silence is expected only here.
        if (c.action == T::E_ACTION_MERGE && c.after == 5u) {
            EXPECT_TRUE(recorder.Deliver().empty()) << "merging items already there changes nothing";
        }
    }
}

TEST(AttributeTranslatorForXmlTest, OneChildSetMergesIntoTheOnlyCollection) {
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    Import(*translator, Doc("<media-col-database syntax=\"1setOf\"><value syntax=\"collection\">"
                            "<media-type syntax=\"keyword\">labels</media-type></value></media-col-database>"));
    const std::string second = Doc("<media-col-database syntax=\"1setOf\"><value syntax=\"collection\">"
                                   "<media-key syntax=\"keyword\">plain-paper</media-key></value></media-col-database>");
    // The list and the document each hold a single collection, so the merge fills item 0 with the
    // media-key instead of adding an item.
    Import(*translator, second, T::E_ACTION_MERGE);
    EXPECT_EQ(1u, b.settings.GetNumberOfListOfValuesItems(P(u"media-col-database")));
    ValueId key, type;
    EXPECT_EQ(1, b.settings.GetOptionValue(DatabaseItem(0, u"media-key"), key));
    EXPECT_EQ(2, b.settings.GetOptionValue(DatabaseItem(0, u"media-type"), type)) << "prepared, then not mentioned";
    // The same document with the add action always brings its own item, which makes two.
    Import(*translator, second, T::E_ACTION_ADD);
    EXPECT_EQ(2u, b.settings.GetNumberOfListOfValuesItems(P(u"media-col-database")));
}

TEST(AttributeTranslatorForXmlTest, AbsentAdmittedSettingsEndUnspecifiedAndUnchangedOnesAreNotReported) {
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    Import(*translator, Doc("<copies syntax=\"integer\">2</copies><job-name syntax=\"name\">a</job-name>"));
    Recorder recorder(b.changes);
    recorder.Deliver();
    // Leaves out job-name on purpose. A setting that the import covers but the document does not
    // mention loses its specified flag, while copies keeps the value 2 it already had.
    Import(*translator, Doc("<copies syntax=\"integer\">2</copies>"));
    EXPECT_TRUE(b.settings.IsSpecified(P(u"copies")));
    EXPECT_FALSE(b.settings.IsSpecified(P(u"job-name")));
    // Exactly one notification is expected, the one for job-name. Copies was imported again with
    // the same value and must not be reported. The feature number is looked up, so the test does
    // not depend on it.
    const std::string jobName = "22003:F" + std::to_string(FeatureId(CZString(u"job-name")).GetFeatureEnum());
    EXPECT_EQ(std::vector<std::string>{jobName}, recorder.Deliver());
}

TEST(AttributeTranslatorForXmlTest, TheDocumentsTimeZoneOffsetIsGivenToItsDateTimes) {
    const std::string when = "<job-hold-until-time syntax=\"dateTime\">2026-03-04T05:06:07Z</job-hold-until-time>";
    for (bool withOffset : {false, true}) {
        TestXmlSettings b;
        std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
        // The offset element comes after the date, so the translator cannot simply apply the
        // offsets it has met so far while it converts the elements in order.
        Import(*translator, Doc(when + (withOffset ? "<time-zone-offset syntax=\"integer\">120</time-zone-offset>" : "")));
        UtcTime time, written;
        ASSERT_TRUE(written.SetWithIso8601String(CZString(u"2026-03-04T05:06:07Z")));
        ASSERT_EQ(1, b.settings.GetDateTimeValue(P(u"job-hold-until-time"), time));
        // With the offset, the zone must be known and equal to 120. Without it, that combination
        // must not occur.
        EXPECT_EQ(withOffset, time.IsOriginalTimeZoneKnown() && time.GetOriginalTimeZoneOffset() == 120);
        // The offset is kept beside the time as its original zone and is not added to it, so
        // 05:06:07Z stays the same instant in both rounds.
        EXPECT_EQ(written.GetAsTime64(), time.GetAsTime64()) << "the instant is kept";
        const std::string again = Export(*translator, false);
        // An offset applied once on the way out or in would show up as a shift in this second
        // pass.
        Import(*translator, again);
        ASSERT_EQ(1, b.settings.GetDateTimeValue(P(u"job-hold-until-time"), time));
        EXPECT_EQ(written.GetAsTime64(), time.GetAsTime64()) << "a second round trip moves nothing";
    }
}

TEST(AttributeTranslatorForXmlTest, OnlyOutsideDataIsAnnouncedForTheUpgrade) {
    // Counts the announcements that imported data is ready for upgrade.
    struct ReadyForUpgrade : IObserver {
        int count = 0;
        void ProcessNotification(const INotification&, unsigned) override { ++count; }
        void Dump(bool) const override {}
    };
    for (T::SourceOfTranslatorDataEnum source : {T::E_INTERNAL_DATA_CURRENT_VERSION, T::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION}) {
        TestXmlSettings b;
        ReadyForUpgrade ready;
        // The observer must be registered before the import, because the announcement is made
        // while the import runs.
        b.upgrade.RegisterForUpgradeEvent(ready, DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
        std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
        Import(*translator, Doc("<copies syntax=\"integer\">2</copies><job-name syntax=\"name\">a</job-name>"),
               T::E_ACTION_REPLACE, source);
        const bool outside = source == T::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION;
        EXPECT_EQ(outside ? 1 : 0, ready.count);
        // For internal data no upgrade runs, so the stamp is still there after the import.
        EXPECT_EQ(outside, b.upgrade.GetImportedDriverVersionAttributes().Get() == nullptr)
            << "the stamp is dropped once the upgrade observers ran";
        // The services hold on to the observer, which is a local declared after the settings and
        // destroyed before them. It is taken off first so that no reference to it remains.
        b.upgrade.UnregisterForUpgradeEvent(ready, DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

TEST(AttributeTranslatorForXmlTest, TheVersionStampIsReadBeforeTheDestinationIsPrepared) {
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    // Feature 629 (the creator's PDL version) is part of the job-ticket stamp.
    const FeatureId stampFeature(FeatureIds::kCreatorVersionPdl);
    // The document gives this element the text syntax, so the feature has to be a string for the
    // import to take it.
    ASSERT_EQ(AttributeValue::AVTE_STRING, stampFeature.GetSyntax());
    // The element name is taken from the feature itself, which keeps the document in step with the
    // dictionary.
    const std::string name = kqtest::N(stampFeature.GetUniqueName().c_str());
    Import(*translator, Doc("<" + name + " syntax=\"text\">5.2</" + name + ">"));
    // The default source is internal data, which leaves the stamp in place after the import, so it
    // can be read here.
    ASSERT_NE(nullptr, b.upgrade.GetImportedDriverVersionAttributes().Get());
    EXPECT_EQ(CZString(u"5.2"), b.upgrade.GetImportedDriverVersionAttributes()->GetCreatorVersionPdl());
}

// The stamp is read from the top-level elements of the stamp's kind alone,
// wherever they stand among the others; a stamp feature of another kind or
// one nested in another feature's collection is not part of it.
TEST(AttributeTranslatorForXmlTest, TheVersionStampTakesItsOwnTopLevelElementsOnly) {
    // Builds an element from the feature number alone and always with the text syntax, which is
    // why the asserts check that the features are strings.
    auto element = [](int feature, const std::string& text) {
        const std::string name = kqtest::N(FeatureId(static_cast<tagFeatureEnum>(feature)).GetUniqueName().c_str());
        return "<" + name + " syntax=\"text\">" + text + "</" + name + ">";
    };
    // 624 and 629 stamp job tickets (this translator's kind); 543 stamps
    // attribute bytes and stored settings only.
    ASSERT_EQ(AttributeValue::AVTE_STRING, FeatureId(FeatureIds::kCreatorVersionAttributes).GetSyntax());
    ASSERT_EQ(AttributeValue::AVTE_STRING, FeatureId(FeatureIds::kZdrvPrinterProductUid).GetSyntax());
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    // Each stamp feature is tried in a different situation: 543 at the top level but of another
    // kind, 629 inside media-col, and 624 at the top level between ordinary settings. Only 624 may
    // reach the stamp.
    Import(*translator, Doc("<copies syntax=\"integer\">2</copies>" + element(543, "product") +
                            "<media-col syntax=\"collection\">" + element(629, "nested") + "</media-col>" +
                            "<job-name syntax=\"name\">a</job-name>" + element(624, "7.1") +
                            "<sides syntax=\"keyword\">one-sided</sides>"));
    ASSERT_NE(nullptr, b.upgrade.GetImportedDriverVersionAttributes().Get());
    const DriverVersionAttributes& stamp = *b.upgrade.GetImportedDriverVersionAttributes();
    EXPECT_EQ(CZString(u"7.1"), stamp.GetCreatorVersionAttributes());
    EXPECT_EQ(CZString(), stamp.GetCreatorVersionPdl()) << "nested in another feature's collection";
    EXPECT_EQ(CZString(), stamp.GetPrinterProductUID()) << "a stamp of another kind";
    int copies = 0;
    EXPECT_EQ(1, b.settings.GetIntegerValue(P(u"copies"), copies));
    EXPECT_EQ(2, copies) << "the import itself takes every element";
}

// ---- failures

// The parser bounds an element's attributes (libxml2's cost grows with
// their square): one past the bound refuses the document with code 2 in one
// line naming the cause, so do 100,000, and the settings stay as they were;
// the bound itself imports.
TEST(AttributeTranslatorForXmlTest, AnElementWithAttributesPastTheParsersBoundRefusesTheDocument) {
    // The syntax attribute counts as the first, so the loop starts at 1: copies(3) has syntax, a1
    // and a2.
    const auto copies = [](unsigned attributes) {
        std::string xml = "<copies syntax=\"integer\"";
        for (unsigned i = 1; i < attributes; ++i) xml += " a" + std::to_string(i) + "=\"v\"";
        return Doc(xml + ">7</copies>");
    };
    const unsigned bound = MicrosoftXmlParser::kMaxAttributesPerElement;
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    Import(*translator, Doc("<copies syntax=\"integer\">2</copies>"));
    const std::string before = Export(*translator, false);
    Recorder recorder(b.changes);
    recorder.Deliver();
    for (unsigned attributes : {bound + 1, 100000u}) {
        SCOPED_TRACE(attributes);
        try {
            Import(*translator, copies(attributes));
            // Unlike FAIL(), this lets the test go on, so the second size is tried and the
            // settings are still compared.
            ADD_FAILURE() << "imported";
        } catch (const ZpifParseException& e) {
            EXPECT_EQ(ZpifParseException::ERROR_REPORTED_DURING_PARSE, e.GetCode());
            const std::string message = kqrules::Narrow(e.GetExceptionMesage());
            // The expected message spells out 256, while the document is built from
            // kMaxAttributesPerElement. If the constant changes, this text has to change with it.
            EXPECT_NE(std::string::npos, message.find("the element 'copies' has more than 256 attributes")) << message;
            EXPECT_EQ(std::string::npos, message.find_first_of("\r\n")) << message;
        }
        EXPECT_EQ(before, Export(*translator, false));
        EXPECT_TRUE(recorder.Deliver().empty());
    }
    // The surplus attributes mean nothing to the translator and are ignored, and copies goes from
    // 2 to 7.
    Import(*translator, copies(bound));
    int value = 0;
    EXPECT_EQ(1, b.settings.GetIntegerValue(P(u"copies"), value));
    EXPECT_EQ(7, value);
}

TEST(AttributeTranslatorForXmlTest, FailuresCarryTheirCodesAndLeaveTheDestinationAsItWas) {
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    // The starting values cover a number, a string and a list, so that an incomplete restoration
    // would show in the next export.
    Import(*translator, Doc("<copies syntax=\"integer\">2</copies><job-name syntax=\"name\">a</job-name>"
                            "<pages-per-subset syntax=\"1setOf\"><value syntax=\"integer\">4</value></pages-per-subset>"));
    const std::string before = Export(*translator, false);
    Recorder recorder(b.changes);
    recorder.Deliver();
    struct Case {
        std::string xml;
        int code;
    };
    // The three codes belong to different stages: text that breaks off cannot be parsed, empty
    // text yields no document, and the last one parses but holds a date that cannot be converted.
    // By then copies had already been set to 7 and must be 2 again afterwards.
    const Case cases[] = {
        {"<zdrv-settings><copies", ZpifParseException::ERROR_REPORTED_DURING_PARSE},
        {"", ZpifParseException::PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT},
        // the middle element fails to convert, after the first was placed
        {Doc("<copies syntax=\"integer\">7</copies>"
             "<job-hold-until-time syntax=\"dateTime\">not a time</job-hold-until-time>"
             "<pages-per-subset syntax=\"1setOf\"><value syntax=\"integer\">8</value></pages-per-subset>"),
         ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, ImportCode(*translator, c.xml)) << c.xml;
        EXPECT_EQ(before, Export(*translator, false)) << c.xml;
        EXPECT_TRUE(recorder.Deliver().empty()) << c.xml;
    }
}

// What the export does not show is put back as well: an unspecified
// member, each member's specified flag (the preparation took them all),
// the lists' items and the root's own flag.
TEST(AttributeTranslatorForXmlTest, AFailedImportPutsBackEveryMemberAndFlagOfTheRoot) {
    TestXmlSettings b;
    std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
    Import(*translator, Doc("<copies syntax=\"integer\">2</copies><job-name syntax=\"name\">a</job-name>"
                            "<zdrv-ms-copies syntax=\"integer\">4</zdrv-ms-copies>"
                            "<pages-per-subset syntax=\"1setOf\"><value syntax=\"integer\">4</value>"
                            "<value syntax=\"integer\">6</value></pages-per-subset>"));
    ListOfAttributes& root = b.settings.GetRootListOfAttributes();
    Attribute* msCopies = root.FindAttribute(FeatureId(CZString(u"zdrv-ms-copies")));
    ASSERT_TRUE(msCopies && msCopies->GetAttributeValue());
    // Gives the root a member that is present but unspecified, the state the exported text cannot
    // show.
    msCopies->GetAttributeValue()->SetIsSpecified(false);
    // The copy is owned here and kept only refers into it, so before has to live as long as the
    // comparison runs.
    const std::unique_ptr<AttributeValue> before = root.Clone();
    const ListOfAttributes& kept = static_cast<const ListOfAttributes&>(*before);

    // The document changes copies and the unspecified zdrv-ms-copies, replaces a list and brings a
    // member the root did not have, job-sheet-message. The failing date stands last, so all of
    // these have to be undone.
    EXPECT_EQ(ZpifParseException::DOMEXCEPTION_DURING_NODE_CONVERSION,
              ImportCode(*translator, Doc("<copies syntax=\"integer\">7</copies><zdrv-ms-copies syntax=\"integer\">9</zdrv-ms-copies>"
                                          "<pages-per-subset syntax=\"1setOf\"><value syntax=\"integer\">8</value>"
                                          "</pages-per-subset><job-sheet-message syntax=\"text\">new</job-sheet-message>"
                                          "<job-hold-until-time syntax=\"dateTime\">not a time</job-hold-until-time>")));
    EXPECT_EQ(kept.IsSpecified(), root.IsSpecified());
    // The loop walks the old members only and would not notice an extra one. Equal counts together
    // with finding each old member rule that out.
    ASSERT_EQ(kept.GetNumItems(), root.GetNumItems()) << "no member added or lost";
    for (std::unique_ptr<ListValueIterator> it = kept.GetIterator(); kept.IsValid(*it); kept.Increment(*it)) {
        const Attribute* was = kept.GetAttribute(*it);
        // Members are matched by id, so a different order in the root would not count as a
        // difference.
        const Attribute* now = root.FindAttribute(*was->GetAttributeIdPtr());
        const std::string name = kqrules::Narrow(was->GetAttributeIdPtr()->GetAsCpssString());
        ASSERT_TRUE(now && now->GetAttributeValue()) << name;
        // The flag is compared on its own, which gives a clearer message than a failed comparison
        // of the whole value.
        EXPECT_EQ(was->GetAttributeValue()->IsSpecified(), now->GetAttributeValue()->IsSpecified()) << name;
        EXPECT_TRUE(was->GetAttributeValue()->IsEqual(*now->GetAttributeValue())) << name;
    }
    // Checks the literal 2 as well, so the result does not rest on the comparison with the copy
    // alone.
    std::unique_ptr<AttributeValue> copies = root.FindAttribute(FeatureId(CZString(u"copies")))->GetAttributeValue()->Clone();
    EXPECT_EQ(2, static_cast<IntegerValue&>(*copies).GetValue());
    EXPECT_FALSE(root.FindAttribute(FeatureId(CZString(u"zdrv-ms-copies")))->GetAttributeValue()->IsSpecified());
}

TEST(AttributeTranslatorForXmlTest, HostileDocumentsEndInAParseErrorOrACleanImportAndReadNoFile) {
    // An external entity that was resolved would bring these words into job-name, and the export
    // would then show them.
    kqtest::PutFile(kqtest::W("C:\\secret.txt"), "top-secret-words");
    const std::string secret = kqtest::LinuxPath(kqtest::W("C:\\secret.txt"));
    std::string deep;
    // The elements are opened 5000 deep and never closed, so the document is malformed as well as
    // deeply nested.
    for (int i = 0; i < 5000; ++i) deep += "<media-col syntax=\"collection\">";
    // The second case grows tenfold with each entity: a has 10 characters, f has 1,000,000, and
    // ten references to f would make 10,000,000. The bytes ff fe are a UTF-16 byte order mark,
    // followed by a single byte, half a code unit. The last two are well formed but give features
    // a syntax or a number that does not fit.
    const std::string cases[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE zdrv-settings [<!ENTITY x SYSTEM \"file://" + secret +
            "\">]><zdrv-settings><job-name syntax=\"text\">&x;</job-name></zdrv-settings>",
        "<?xml version=\"1.0\"?><!DOCTYPE z [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
        "<zdrv-settings><job-name syntax=\"text\">&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;</job-name></zdrv-settings>",
        Doc(deep),
        "\xff\xfe<",
        Doc("<copies syntax=\"collection\"><copies syntax=\"1setOf\"><value syntax=\"collection\"/></copies></copies>"),
        Doc("<printer-resolution syntax=\"resolution\"><units syntax=\"integer\">x</units></printer-resolution>"),
    };
    for (const std::string& xml : cases) {
        TestXmlSettings b;
        std::unique_ptr<TestXmlTranslator> translator = b.MakeTranslator();
        try {
            // Both outcomes are accepted, a refusal or an import. An exception of any other type
            // is not caught and fails the test.
            Import(*translator, xml);
        } catch (const ZpifParseException&) {
        }
        // Only the start of the document is printed, since the nested case is far too long for a
        // message.
        EXPECT_EQ(std::string::npos, Export(*translator, false).find("top-secret")) << xml.substr(0, 80);
    }
}

// A number without an enumerator, such as 4 for the list action, gives "UNKNOWN!" instead of an
// empty name, so a log line stays readable.
TEST(AttributeTranslatorForXmlTest, DebugNamesOfTheEnumerations) {
    EXPECT_EQ(CZString(u"E_ACTION_MERGE"), T::GetDebugDisplayString(T::E_ACTION_MERGE));
    EXPECT_EQ(CZString(u"UNKNOWN!"), T::GetDebugDisplayString(static_cast<T::ImportListOfValuesActionEnum>(4)));
    EXPECT_EQ(CZString(u"E_EXTERNAL_DATA_MAY_BE_OLD_VERSION"), T::GetDebugDisplayString(T::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION));
    EXPECT_EQ(CZString(u"UNKNOWN!"), T::GetDebugDisplayString(static_cast<T::SourceOfTranslatorDataEnum>(7)));
    EXPECT_EQ(CZString(u"E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT"), X::GetDebugDisplayString(X::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT));
    EXPECT_EQ(CZString(u"UNKNOWN!"), X::GetDebugDisplayString(static_cast<X::XmlEncodingEnum>(3)));
    EXPECT_EQ(CZString(u"E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS"), X::GetDebugDisplayString(X::E_EXPORT_EXPAND_INSERTS_AND_EXCEPTIONS));
}

}  // namespace

}  // namespace attribute_translator_for_xml_test
