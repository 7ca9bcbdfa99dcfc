/*
 * Exports one settings model twice through a ZpifTranslator, first without and then with a
 * SpecialPagesServices, and compares the two XML texts by counting substrings. Export builds a new
 * translator for each call and the services pointer is the only thing that differs, so a
 * difference in the text comes from the expansion. The expanded text is also read by xmllint where
 * that tool is installed. A copy of the settings taken beforehand shows that exporting does not
 * write back into the model.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/AttributeFilterCreator.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqcore/SpecialPagesTestSupport.h"
#include "tests/support/TestSupport.h"

namespace attribute_translator_for_xml_special_pages_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after the last hit, so overlapping hits count too: "aa"
    // occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class AttributeTranslatorForXmlSpecialPagesTest : public ::testing::Test, public SpecialPagesFixture {
protected:
    // With a null pages the exceptions and insert positions come out as stored.
    std::string Export(SpecialPagesServices* pages) {
        const FeaturePolicies& policies = services.GetFeaturePoliciesRef();
        ZpifTranslator translator(services.GetCapabilitiesRef(), creator, policies, upgrade, pages, CZString(u"C:\\data"),
                                  std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(&policies, IOECONTEXT_EXCLUSIVE)),
                                  settings);
        ByteBuffer out;
        translator.ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
        return std::string(out.begin(), out.end());
    }
    void ExpectXmllintReads(const std::string& xml) {
        const char* ci = std::getenv("CI");
        const bool have = std::system("command -v xmllint >/dev/null 2>&1") == 0;
        // FAIL() leaves this helper only, so the calling test goes on with its other checks.
        // Outside CI a missing tool just skips the xmllint step.
        if (!have && ci && std::string(ci) == "true") FAIL() << "xmllint (libxml2-utils) is needed in CI";
        if (!have) return;
        const std::u16string path = kqtest::W("C:\\expanded.xml");
        kqtest::PutFile(path, xml);
        EXPECT_EQ(0, std::system(("xmllint --noout '" + kqtest::LinuxPath(path) + "'").c_str())) << xml;
    }

    AttributeFilterCreator creator{services.GetFeaturePoliciesRef()};
    TranslatorUpgradeServices upgrade;
};

TEST_F(AttributeTranslatorForXmlSpecialPagesTest, ExportsResolveEachRangeAndPositionAndLeaveTheSettingsAlone) {
    services.Support({sp::kPageOverrides, sp::kInsertSheet, FeatureIds::kSides});
    // The ranges are given out of page order and page 5 of the second exception falls between
    // them, so the order check at the end holds only if the export sorts across exceptions.
    WriteException(0, kSidesLong, {RangeOfInteger(7, 9), RangeOfInteger(2, 3)});
    WriteException(1, kSidesShort, {RangeOfInteger(5, 5)});
    WriteInsert(0, kSidesOne, {{4, 2, 0}, {8, 1, 0}});
    const Settings before(settings);
    SpecialPagesServices pages(Components(), settings);

    const std::string stored = Export(nullptr);
    EXPECT_EQ(1u, Count(stored, "<page-overrides")) << stored;
    EXPECT_EQ(2u, Count(stored, "<pages ")) << "as stored: two exceptions";
    // The four tabs pin the nesting depth, so an element of the same name at another depth is not
    // counted.
    EXPECT_EQ(0u, Count(stored, "\n\t\t\t\t<insert-after-page-number")) << "positions not resolved";

    const std::string expanded = Export(&pages);
    ExpectXmllintReads(expanded);
    EXPECT_EQ(1u, Count(expanded, "<page-overrides")) << expanded;
    EXPECT_EQ(1u, Count(expanded, "<insert-sheet")) << expanded;
    // The first exception gives two items, for 7-9 and 2-3, and the second gives one, for 5.
    EXPECT_EQ(3u, Count(expanded, "<pages ")) << "one item per range: " << expanded;
    // The items' own members, one level below the list's values.
    EXPECT_EQ(2u, Count(expanded, "\n\t\t\t\t<insert-after-page-number")) << "one item per position";
    EXPECT_EQ(1u, Count(expanded, "\n\t\t\t\t<insert-after-page-number syntax=\"integer\">8<")) << expanded;
    EXPECT_EQ(1u, Count(expanded, "\n\t\t\t\t<insert-count syntax=\"integer\">2<")) << expanded;
    // In page order: 2-3, then 5, then 7-9.
    const size_t first = expanded.find(">2<"), second = expanded.find(">5<"), third = expanded.find(">7<");
    EXPECT_TRUE(first < second && second < third) << expanded;
    EXPECT_TRUE(settings.GetRootListOfAttributes().IsEqual(before.GetRootListOfAttributes())) << "the settings are unchanged";
}

}  // namespace

}  // namespace attribute_translator_for_xml_special_pages_test
