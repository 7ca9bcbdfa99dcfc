/*
 * Checks how a ZcapTranslator writes capability documents from five settings instances and reads
 * them back. The Zcap fixture owns the settings, the services they need and the translator; tests
 * fill the settings directly and then go through Export() and Import(). Often one fixture produces
 * the XML and a second, fresh one reads it, so whatever arrives came through the document. What is
 * written or accepted depends on the contents kind, requested names, operation and populate policy
 * given to the fixture's constructor.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "tests/kqcore/XmllintCheck.h"
#include "utilities/ground/Exceptions.h"

namespace zcap_translator_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

using Z = ZcapTranslator;
using X = AttributeTranslatorForXml;

FeatureIdWithContext P(const char16_t* name) { return FeatureIdWithContext(FeatureId(CZString(name))); }
// Takes the feature as a raw number and casts it, so a wrong number compiles and simply addresses
// another capability. The context says where the feature sits; an empty FeatureIdWithContext means
// it is not nested in a collection.
CapabilityIdWithContext Cap(const FeatureIdWithContext& context, int feature, CapabilityTypeEnum type) {
    return CapabilityIdWithContext(context, CapabilityId(tagFeatureEnum(feature), type));
}
const CapabilityIdWithContext kCopiesSupported = Cap(FeatureIdWithContext(), 43, CAPTYPE_INT_RANGE);

ByteBuffer Bytes(const std::string& text) {
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size()));
}

// The five settings instances of a data model and a translator over them.
struct Zcap {
    // Each call gives a separate instance, but all of them point at the fixture's two observer
    // managers and its upgrade services. It runs inside the member initialisers, so it may only
    // use members declared above the settings.
    Settings Make() {
        return Settings(SettingsContext(SETTINGS_TEMP, &changes, &events, nullptr, nullptr, &upgrade, true,
                                        IOECONTEXT_INCLUSIVE, true, false, 0));
    }
    // With the default arguments the translator gets no requested names and VALUE_ANY as the
    // operation, which the tests treat as "no request". The five settings arguments share one
    // type, so the compiler would not notice two of them swapped; keep them in the order
    // capabilities, defaults, supplemental, printer, current.
    explicit Zcap(Z::ZcapContentsOfInterestEnum contents,
                  Z::ZcapFullyPopulateOnImportEnum populate = Z::EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT,
                  const std::vector<CZString>& requested = {}, int operation = VALUE_ANY)
        : translator(contents, requested, ValueId(tagValueEnum(operation)), populate, upgrade, nullptr, creator,
                     policies, capabilities, defaults, supplemental, printer, current) {}
    // Exports indented, which is why the tests look for line breaks between elements and search
    // for tags instead of comparing whole documents.
    std::string Export() {
        ByteBuffer out;
        translator.ExportToBuffer(out, X::E_RAW_XML_OUTPUT, true);
        return std::string(out.begin(), out.end());
    }
    void Import(const std::string& xml) {
        translator.ImportFromBuffer(Bytes(xml), AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                    AttributeTranslator::E_ACTION_REPLACE);
    }

    // The order of these members matters, because they are constructed from top to bottom: creator
    // takes policies, Make() hands out the addresses of changes, events and upgrade, and
    // translator takes all five settings. Moving one above something it uses would pass on an
    // object that is not constructed yet.
    FeatureChangeObserverManager changes{CZString(u"zcap test")};
    EventObserverManager events{CZString(u"zcap test events")};
    NoCapabilityPolicies policies;
    AttributeFilterCreator creator{policies};
    TranslatorUpgradeServices upgrade;
    Settings capabilities = Make(), defaults = Make(), supplemental = Make(), printer = Make(), current = Make();
    ZcapTranslator translator;
};

// Gives -1 for every status other than 1, so -1 in an expectation means "no value here". A test
// must not store -1 itself, as the two cases would look the same.
int IntegerOf(const Settings& settings, const SettingIdWithContext& path) {
    int value = -1;
    return settings.GetIntegerValue(path, value) == 1 ? value : -1;
}

}  // namespace

TEST(ZcapTranslatorTest, TemplateNamesAndKind) {
    Zcap z(Z::EZCAP_DRIVER);
    ByteBuffer bytes;
    z.translator.GetXmlTemplate(bytes);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><zcap version=\"2.0\" cpss-version=\"2.05\" "
              "xml:lang=\"en-US\"> </zcap>",
              std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(DriverVersionAttributes::KODD_ZSDF, z.translator.GetKindOfDriverData());
    EXPECT_EQ(CZString(u"EZCAP_USER_STOCKS"), Z::GetDebugDisplayString(Z::EZCAP_USER_STOCKS));
    // 9 is forced in by a cast to reach the fallback for a value without a name.
    EXPECT_EQ(CZString(u"UNKNOWN!"), Z::GetDebugDisplayString(Z::ZcapContentsOfInterestEnum(9)));
    EXPECT_EQ(CZString(u"EZCAP_FULLY_POPULATE_ON_IMPORT"),
              Z::GetDebugDisplayStringForFullyPopulatePolicy(Z::EZCAP_FULLY_POPULATE_ON_IMPORT));
    // The number 1 has no name here although EZCAP_FULLY_POPULATE_ON_IMPORT has one, so the policy
    // must not be built from a bool or a literal 1.
    EXPECT_EQ(CZString(u"UNKNOWN!"), Z::GetDebugDisplayStringForFullyPopulatePolicy(Z::ZcapFullyPopulateOnImportEnum(1)));
    EXPECT_EQ(CZString(u"printer-defaults"), Z::GetCategoryName(5));
    // An index without a category gives an empty string, not the "UNKNOWN!" of the display
    // functions.
    EXPECT_TRUE(Z::GetCategoryName(7).IsEmpty());
}

TEST(ZcapTranslatorTest, DriverSectionsInOrderWithEmptyStringsAndNoElementForEmptyDefaults) {
    Zcap z(Z::EZCAP_DRIVER);
    z.capabilities.SetRangeOfIntegerValue(kCopiesSupported, 1, 999);
    z.supplemental.SetIntegerValue(P(u"copies"), 2);
    z.supplemental.SetStringValue(P(u"job-name"), CZString());
    // The current settings get a value only so that their absence from a driver document, checked
    // below, means they were left out and were not merely empty.
    z.current.SetIntegerValue(P(u"copies"), 7);
    const std::string xml = z.Export();
    const size_t caps = xml.find("<capabilities-attributes>");
    const size_t supplemental = xml.find("<supplemental-defaults>");
    // Both positions are asserted before use because they are the starting points of later
    // searches. Searching for "copies-supported" from caps and for "<job-name" from supplemental
    // shows that neither stands only before its section.
    ASSERT_NE(std::string::npos, caps) << xml;
    ASSERT_NE(std::string::npos, supplemental) << xml;
    EXPECT_LT(caps, supplemental);
    EXPECT_NE(std::string::npos, xml.find("copies-supported", caps));
    EXPECT_EQ(std::string::npos, xml.find("default-settings-attributes")) << "empty defaults have no element";
    EXPECT_EQ(std::string::npos, xml.find("current-settings"));
    EXPECT_NE(std::string::npos, xml.find("<job-name", supplemental)) << "an empty string is written: " << xml;
    // Inserted line breaks stay plain CR LF, also before the closing tags.
    EXPECT_EQ(std::string::npos, xml.find("&#")) << xml;
    EXPECT_NE(std::string::npos, xml.find("\r\n</zcap>")) << xml;
    ExpectXmllintReads(xml, "driver");
}

TEST(ZcapTranslatorTest, UserStocksExportOnlyTheUserStockFeaturesOfTheCurrentSettings) {
    Zcap z(Z::EZCAP_USER_STOCKS);
    z.capabilities.SetRangeOfIntegerValue(kCopiesSupported, 1, 999);
    z.current.SetStringValue(P(u"media-info"), CZString(u"blue paper"));  // in any stock list
    // An ordinary setting beside the stock one: both are in the current settings, and only
    // media-info may reach the document.
    z.current.SetIntegerValue(P(u"copies"), 2);
    const std::string xml = z.Export();
    EXPECT_NE(std::string::npos, xml.find("<current-settings>")) << xml;
    EXPECT_NE(std::string::npos, xml.find("blue paper"));
    EXPECT_EQ(std::string::npos, xml.find("capabilities-attributes"));
    // Without a closing bracket this also matches "<copies-supported", so it rules out the
    // capability as well as the setting.
    EXPECT_EQ(std::string::npos, xml.find("<copies"));
    ExpectXmllintReads(xml, "user-stocks");
}

TEST(ZcapTranslatorTest, ImportsEachCategoryIntoItsSettings) {
    Zcap source(Z::EZCAP_PRINTER);
    source.capabilities.SetRangeOfIntegerValue(kCopiesSupported, 1, 50);
    source.printer.SetIntegerValue(P(u"copies"), 3);
    // A third value, different from the printer's 3, so that a mix-up of the two sections would
    // show as 9 in the wrong place.
    source.current.SetIntegerValue(P(u"copies"), 9);
    const std::string xml = source.Export();
    EXPECT_NE(std::string::npos, xml.find("<printer-defaults>")) << xml;
    ExpectXmllintReads(xml, "printer");

    Zcap z(Z::EZCAP_PRINTER);
    z.Import(xml);
    int lower = 0, upper = 0;
    // The getters return a status, not the value: in these tests 1 goes with a value that was
    // found and 3 with a capability that is not there. The bounds come back through the two
    // references.
    EXPECT_EQ(1, z.capabilities.GetRangeOfIntegerValue(kCopiesSupported, lower, upper));
    EXPECT_EQ(50, upper);
    EXPECT_EQ(3, IntegerOf(z.printer, P(u"copies")));
    EXPECT_EQ(-1, IntegerOf(z.current, P(u"copies")));
    // The copies range was imported into these settings, yet the plain copies setting is still
    // absent: a capability and the setting of the same feature are separate entries.
    EXPECT_EQ(-1, IntegerOf(z.capabilities, P(u"copies")));

    // A printer-stock document without current settings imports nothing.
    Zcap stocks(Z::EZCAP_PRINTER_STOCKS);
    stocks.current.SetStringValue(P(u"media-info"), CZString(u"kept"));
    stocks.Import(xml);
    EXPECT_EQ(-1, IntegerOf(stocks.current, P(u"copies")));
    EXPECT_EQ(-1, IntegerOf(stocks.printer, P(u"copies")));
}

TEST(ZcapTranslatorTest, DeviceDocumentsAreNarrowedByTheRequestTheyAnswer) {
    Zcap source(Z::EZCAP_ZSDF);
    source.capabilities.SetRangeOfIntegerValue(kCopiesSupported, 1, 50);
    source.current.SetIntegerValue(P(u"copies"), 4);
    source.current.SetStringValue(P(u"job-name"), CZString(u"report"));
    // This one document goes into all four targets below, so their different results come only
    // from the operation and the names given to each constructor.
    const std::string xml = source.Export();
    ExpectXmllintReads(xml, "zsdf");

    // The job-list request: the requested features of the current settings.
    Zcap jobs(Z::EZCAP_ZSDF, Z::EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT, {CZString(u"job-name")}, 8751);
    jobs.Import(xml);
    EXPECT_TRUE(jobs.current.IsSpecified(P(u"job-name")));
    EXPECT_EQ(-1, IntegerOf(jobs.current, P(u"copies")));
    int lower = 0, upper = 0;
    // The document holds the range 1 to 50, but the job-list request keeps it out, hence status 3
    // where the other targets get 1.
    EXPECT_EQ(3, jobs.capabilities.GetRangeOfIntegerValue(kCopiesSupported, lower, upper));

    // Without requested names, given or recorded, the job list's filter
    // holds "job-object-attributes" alone.
    Zcap unnamed(Z::EZCAP_ZSDF, Z::EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT, {}, 8751);
    unnamed.Import(xml);
    EXPECT_FALSE(unnamed.current.IsSpecified(P(u"job-name")));
    EXPECT_EQ(-1, IntegerOf(unnamed.current, P(u"copies")));

    // The printer-attributes request: requested features and capabilities.
    Zcap attributes(Z::EZCAP_ZSDF, Z::EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT,
                    {CZString(u"copies"), CZString(u"copies-supported")}, 8752);
    attributes.Import(xml);
    EXPECT_EQ(4, IntegerOf(attributes.current, P(u"copies")));
    EXPECT_FALSE(attributes.current.IsSpecified(P(u"job-name")));
    EXPECT_EQ(1, attributes.capabilities.GetRangeOfIntegerValue(kCopiesSupported, lower, upper));
    EXPECT_EQ(50, upper);

    // No request: both destinations take the document.
    Zcap all(Z::EZCAP_ZSDF);
    all.Import(xml);
    EXPECT_EQ(4, IntegerOf(all.current, P(u"copies")));
    EXPECT_EQ(1, all.capabilities.GetRangeOfIntegerValue(kCopiesSupported, lower, upper));
}

// The operation a device document answers, read from the document's own
// version stamp, narrows its import as a given one does.
TEST(ZcapTranslatorTest, TheDocumentsOwnStampNarrowsItsImport) {
    // The stamp is an ordinary option setting in the source's current settings, so the export
    // carries it into the document. The target is built without an operation and can learn of it
    // only from there.
    const FeatureIdWithContext operation(FeatureId(tagFeatureEnum(655)));
    for (bool stamped : {false, true}) {
        Zcap source(Z::EZCAP_ZSDF);
        source.current.SetIntegerValue(P(u"copies"), 4);
        // The printer-attributes request, without requested names: nothing.
        if (stamped) source.current.SetOptionValue(operation, ValueId(tagValueEnum(8752)));
        const std::string xml = source.Export();
        Zcap target(Z::EZCAP_ZSDF);
        target.Import(xml);
        // Stamped with 8752 and with no requested names, copies=4 is filtered out and reads as -1.
        // Without the stamp nothing narrows the import and 4 arrives.
        EXPECT_EQ(stamped ? -1 : 4, IntegerOf(target.current, P(u"copies"))) << (stamped ? "stamped" : "unstamped");
    }
}

TEST(ZcapTranslatorTest, CapabilitiesAreFullyPopulatedOnImport) {
    Zcap source(Z::EZCAP_DRIVER);
    Settings& c = source.capabilities;
    // The lists describe the nesting: the job level supports 43 and 210, and 210 supports 175. The
    // range 1 to 30 of feature 175 is stored once, with an empty context, and not under any
    // collection.
    c.SetListOfFeatureIds(Cap(FeatureIdWithContext(), FEATURE_JOB_LEVEL, CAPTYPE_SUPPORTED_FEATURES),
                          {FeatureId(tagFeatureEnum(43)), FeatureId(tagFeatureEnum(210))});
    c.SetListOfFeatureIds(Cap(FeatureIdWithContext(), 210, CAPTYPE_SUPPORTED_FEATURES), {FeatureId(tagFeatureEnum(175))});
    c.SetRangeOfIntegerValue(Cap(FeatureIdWithContext(), 175, CAPTYPE_INT_RANGE), 1, 30);
    source.defaults.SetIntegerValue(P(u"copies"), 1);
    const std::string xml = source.Export();
    ExpectXmllintReads(xml, "populate");

    // The source never stored anything under this nested path. A status of 1 for it therefore
    // means the import filled it in from the range given outside the collection; without that
    // policy it stays at 3.
    const CapabilityIdWithContext inMediaCol = Cap(P(u"media-col"), 175, CAPTYPE_INT_RANGE);
    int lower = 0, upper = 0;
    for (auto policy : {Z::EZCAP_FULLY_POPULATE_ON_IMPORT, Z::EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT}) {
        Zcap z(Z::EZCAP_DRIVER, policy);
        z.Import(xml);
        EXPECT_EQ(policy == Z::EZCAP_FULLY_POPULATE_ON_IMPORT ? 1 : 3,
                  z.capabilities.GetRangeOfIntegerValue(inMediaCol, lower, upper));
        // The default value arrives under both policies, so the policy's effect is seen in the
        // capabilities alone.
        EXPECT_EQ(1, IntegerOf(z.defaults, P(u"copies")));
    }
}

TEST(ZcapTranslatorTest, AFailedImportLeavesEveryDestinationAsItWas) {
    Zcap source(Z::EZCAP_PRINTER);
    source.capabilities.SetRangeOfIntegerValue(kCopiesSupported, 1, 50);
    // The printer settings need a value so that the section is written: the bad element goes in
    // before its closing tag, and if that tag were not found, insert() would throw
    // std::out_of_range.
    source.printer.SetIntegerValue(P(u"copies"), 3);
    std::string xml = source.Export();
    // The capabilities import; the printer defaults then hold an unreadable time.
    const std::string bad = "<job-hold-until-time syntax=\"dateTime\">not a time</job-hold-until-time>";
    xml.insert(xml.find("</printer-defaults>"), bad);

    Zcap z(Z::EZCAP_PRINTER);
    // The old values differ from the document's (5 against 50, and 2 against 3), so a part of the
    // import left behind would be visible.
    z.capabilities.SetRangeOfIntegerValue(kCopiesSupported, 1, 5);
    z.printer.SetIntegerValue(P(u"copies"), 2);
    EXPECT_THROW(z.Import(xml), ZpifParseException);
    int lower = 0, upper = 0;
    EXPECT_EQ(1, z.capabilities.GetRangeOfIntegerValue(kCopiesSupported, lower, upper));
    EXPECT_EQ(5, upper) << "the capabilities were put back";
    EXPECT_EQ(2, IntegerOf(z.printer, P(u"copies")));
}

// A product capability document's shapes as the product tables write them:
// the capabilities of a list collection's member, a lone range for a
// capability that is a set of ranges (inside the media collection), and a
// list feature's default of one value. Each imports into fresh settings
// with nothing declared before it, and reads back.
TEST(ZcapTranslatorTest, ProductDocumentShapesImportIntoFreshSettings) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><zcap version=\"2.0\" cpss-version=\"2.05\">";
    // Declares one feature as supported at the job level, inside the same document, because the
    // settings it goes into start with no declarations.
    const auto supported = [](const char* feature) {
        return std::string("<job-creation-attributes-supported syntax=\"1setOf\"><value syntax=\"keyword\">") + feature +
               "</value></job-creation-attributes-supported>";
    };
    struct Case {
        const char* name;
        std::string body;
        // Runs on the fixture after the import and reads the result through the settings, not
        // through a new export.
        std::function<void(Zcap&)> check;
    };
    const std::vector<Case> cases = {
        {"list collection member",
         "<capabilities-attributes>" + supported("pcl-paper-source-col") +
             "<pcl-paper-source-col-supported syntax=\"1setOf\"><value syntax=\"keyword\">paper-source-number</value>"
             "</pcl-paper-source-col-supported><pcl-paper-source-col syntax=\"collection\">"
             "<paper-source-number-supported syntax=\"1setOf\"><value syntax=\"keyword\">1</value>"
             "<value syntax=\"keyword\">20</value></paper-source-number-supported></pcl-paper-source-col>"
             "</capabilities-attributes>",
         [](Zcap& z) {
             std::vector<ValueId> values;
             EXPECT_EQ(1, z.capabilities.GetListOfValuesAsVector(
                              Cap(P(u"pcl-paper-source-col"), 191, CAPTYPE_SUPPORTED_VALUES), values));
             // An ASSERT in here returns from the lambda only, which works because it returns
             // void. It keeps values[1] from being read when fewer than two values arrived.
             ASSERT_EQ(2u, values.size());
             EXPECT_EQ(CZString(u"20"), values[1].GetValueName());
         }},
        {"lone range of a set of ranges",
         "<capabilities-attributes>" + supported("media-col") +
             "<media-col-supported syntax=\"1setOf\"><value syntax=\"keyword\">media-weight-metric</value>"
             "</media-col-supported><media-col syntax=\"collection\"><media-weight-metric-supported "
             "syntax=\"rangeOfInteger\"><lower-bound syntax=\"integer\">52</lower-bound><upper-bound "
             "syntax=\"integer\">300</upper-bound></media-weight-metric-supported></media-col>"
             "</capabilities-attributes>",
         [](Zcap& z) {
             std::vector<RangeOfInteger> ranges;
             // The document gives a bare rangeOfInteger and no 1setOf around it, yet the list
             // getter has to return exactly one range, 52 to 300.
             EXPECT_EQ(1, z.capabilities.GetListOfRangesOfIntegerValue(
                              Cap(P(u"media-col"), 179, CAPTYPE_LIST_OF_RANGES), ranges));
             ASSERT_EQ(1u, ranges.size());
             EXPECT_EQ(RangeOfInteger(52, 300), ranges[0]);
         }},
        {"list feature default of one value",
         "<capabilities-attributes>" + supported("finishings") +
             "<finishings-supported syntax=\"1setOf\"><value syntax=\"keyword\">3</value>"
             "<value syntax=\"keyword\">20</value></finishings-supported></capabilities-attributes>"
             "<default-settings-attributes><finishings syntax=\"1setOf\"><value syntax=\"keyword\">3</value>"
             "</finishings></default-settings-attributes>",
         [](Zcap& z) {
             std::vector<ValueId> values;
             // Read from the defaults, not the capabilities: the document names keyword 3 in both
             // sections, as one of the supported values and as the default.
             EXPECT_EQ(1, z.defaults.GetListOfValuesAsVector(P(u"finishings"), values));
             ASSERT_EQ(1u, values.size());
             EXPECT_EQ(CZString(u"3"), values[0].GetValueName());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that a feature declared by one document cannot help the
        // next one to import.
        Zcap z(Z::EZCAP_DRIVER);
        const std::string xml = head + c.body + "</zcap>";
        // Calls the translator directly because Zcap::Import() replaces and accepts old versions,
        // while these documents are merged as current internal data. If one throws, the assertion
        // ends the whole test and the remaining cases do not run.
        ASSERT_NO_THROW(z.translator.ImportFromBuffer(Bytes(xml), AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                                      AttributeTranslator::E_ACTION_MERGE));
        c.check(z);
    }
}

}  // namespace zcap_translator_test
