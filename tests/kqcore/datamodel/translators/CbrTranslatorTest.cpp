/*
 * Checks the XML side of the restrictions translator: its fixed template, data kind and validation
 * details, then an export whose text is searched and read back. A fixture pairs one settings
 * object with a translator bound to it, so values set in the settings appear in the export and
 * imported values land there.
 */
#include <gtest/gtest.h>

#include <string>
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/translators/CbrTranslator.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "tests/kqcore/XmllintCheck.h"

namespace cbr_translator_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

using X = AttributeTranslatorForXml;

FeatureIdWithContext P(const char16_t* name) { return FeatureIdWithContext(FeatureId(CZString(name))); }

struct Restrictions {
    // The filter is handed over by unique_ptr, while the policies it points to stay with s.
    Restrictions()
        : translator(std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(&s.policies, IOECONTEXT_INCLUSIVE)),
                     s.creator, s.policies, s.upgrade, s.settings) {}
    std::string Export() {
        ByteBuffer out;
        translator.ExportToBuffer(out, X::E_RAW_XML_OUTPUT, true);
        return std::string(out.begin(), out.end());
    }
    // Must stay declared before translator: members are initialised in declaration order, and the
    // translator's constructor arguments are taken from s.
    TestXmlSettings s;
    CbrTranslator translator;
};

}  // namespace

TEST(CbrTranslatorTest, TemplateAndKind) {
    Restrictions r;
    ByteBuffer bytes;
    r.translator.GetXmlTemplate(bytes);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse "
              "cpss-version=\"2.06\" version=\"2.0\" xml:lang=\"en-US\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"> </GetPrintContextBasedRestrictionsResponse>",
              std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(DriverVersionAttributes::KODD_CBRS, r.translator.GetKindOfDriverData());
    // Both start with the opposite of the expected result, so the test passes only if the call
    // writes them.
    bool validate = true;
    CZString dtd(u"x");
    r.translator.GetXmlValidationDetails(validate, dtd);
    EXPECT_FALSE(validate);
    EXPECT_TRUE(dtd.IsEmpty());
}

TEST(CbrTranslatorTest, AttributesSitUnderTheRootEmptyStringsLeftOutEmptyListsWritten) {
    Restrictions r;
    r.s.settings.SetIntegerValue(P(u"copies"), 3);
    r.s.settings.SetStringValue(P(u"job-name"), CZString());
    r.s.settings.SetValue(P(u"pages-per-subset"), std::unique_ptr<AttributeValue>(new ListOfValues()));
    const std::string xml = r.Export();
    EXPECT_NE(std::string::npos, xml.find("<GetPrintContextBasedRestrictionsResponse ")) << xml;
    EXPECT_NE(std::string::npos, xml.find(" cpss-version=\"2.06\" version=\"2.0\"")) << xml;
    // The match includes the line break and a single tab, so it fails if copies is nested deeper
    // than directly under the root.
    EXPECT_NE(std::string::npos, xml.find("\r\n\t<copies syntax=\"integer\">3</copies>")) << "no wrapper: " << xml;
    EXPECT_EQ(std::string::npos, xml.find("job-name")) << "an empty string is left out";
    EXPECT_NE(std::string::npos, xml.find("<pages-per-subset")) << "an empty list is written";
    ExpectXmllintReads(xml, "restrictions");

    // A second fixture with its own settings, so the 3 read below can come only from the XML and
    // not from the value set before the export.
    Restrictions reader;
    reader.translator.ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(xml.data()),
                                                  static_cast<unsigned long>(xml.size())),
                                       AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                       AttributeTranslator::E_ACTION_REPLACE);
    int copies = 0;
    EXPECT_EQ(1, reader.s.settings.GetIntegerValue(P(u"copies"), copies));
    EXPECT_EQ(3, copies);
}

}  // namespace cbr_translator_test
