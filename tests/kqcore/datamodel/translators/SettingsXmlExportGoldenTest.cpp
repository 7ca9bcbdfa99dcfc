// The settings XML export against committed documents
// (tests/fixtures/xml-export/): a full settings set whose strings hold every
// character the escapes concern, flat and indented, and a print ticket with
// its categories and client defaults, raw and in PJL lines. The documents
// were written by the export that built them through libxml2's tree; a
// mismatch leaves the new document in the temporary folder to compare.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/FullXmlSettings.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "tests/support/TestSupport.h"

namespace settings_xml_export_golden_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

using X = AttributeTranslatorForXml;

// Markup characters, references, line breaks of every form, tabs, control
// characters, text beyond ASCII (a pair of surrogates and a lone one),
// blank and empty texts.
std::vector<CZString> HostileTexts() {
    const char16_t* texts[] = {
        u"a<b>&c\"d'e",    u"\r",          u"\n",           u"\t tab\t",   u"line1\r\nline2\nline3\rline4",
        u"caf\u00e9 \u6f22 \U0001F600", u"", u"  spaced  ", u"]]> &amp; &#13; &#xD;", u"\x01\x1f\x7f",
        u"\xD800x",        u"\r\n\t\t",   u"plain",
    };
    std::vector<CZString> out;
    for (const char16_t* text : texts) out.push_back(CZString(text));
    return out;
}

void ExpectGolden(const std::string& name, const ByteBuffer& bytes) {
    const std::string actual(bytes.begin(), bytes.end());
    std::ifstream in(std::string(KQ_XML_EXPORT_GOLDEN_DIR) + "/" + name, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.good() && actual == expected) return;
    const std::string written = (std::filesystem::temp_directory_path() / ("xml-export-" + name)).string();
    std::ofstream(written, std::ios::binary | std::ios::trunc) << actual;
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    ADD_FAILURE() << name << " differs from byte " << at << " (" << actual.size() << " bytes against "
                  << expected.size() << "); written to " << written << ": \""
                  << actual.substr(at > 40 ? at - 40 : 0, 120) << "\"";
}

// A ZPIF filter letting every feature through.
class EverythingZpif : public ZpifAttributeFilter {
public:
    explicit EverythingZpif(const FeaturePolicies& policies)
        : ZpifAttributeFilter(policies, FPE_ZPIF_PRINT_FEATURES, IOECONTEXT_EXCLUSIVE, IOEFE_INCLUSIVE) {}
    bool IsIncludedInExport(const SettingIdWithContext&, bool) const override { return true; }
    bool IsIncludedInImport(const SettingIdWithContext&, bool) const override { return true; }
    std::unique_ptr<AttributeFilter> Clone() const override {
        return std::unique_ptr<AttributeFilter>(new EverythingZpif(*this));
    }
};

FeatureId F(const char16_t* name) { return FeatureId(CZString(name)); }
FeatureIdWithContext P(const char16_t* name) { return FeatureIdWithContext(F(name)); }

}  // namespace

TEST(SettingsXmlExportGoldenTest, AFullSettingsSetIsWrittenAsTheCommittedDocuments) {
    TestXmlSettings source;
    FullXmlSettings(HostileTexts()).Fill(source.settings);
    std::unique_ptr<TestXmlTranslator> translator = source.MakeTranslator();
    for (bool indent : {false, true}) {
        ByteBuffer out;
        translator->ExportToBuffer(out, X::E_RAW_XML_OUTPUT, indent);
        ExpectGolden(indent ? "full-indented.xml" : "full-flat.xml", out);
    }
}

TEST(SettingsXmlExportGoldenTest, APrintTicketsCategoriesAndPjlLinesAreTheCommittedDocuments) {
    CapabilitiesTestServices services;
    services.GetCapabilitiesRef().AddSupportedFeatures(FeatureIdWithContext(), {F(u"client-default-attributes-col")},
                                                       true);
    services.GetCapabilitiesRef().AddSupportedFeatures(P(u"client-default-attributes-col"), {F(u"copies")}, true);
    TestXmlSettings s;
    s.settings.SetIntegerValue(P(u"copies"), 2);
    s.settings.SetStringValue(P(u"job-name"), CZString(u"a <report> & \"more\"\r\nline\ttwo \u00e9"));
    s.settings.SetStringValue(P(u"requesting-user-name"), CZString(u"\r\n\t"));
    s.settings.SetResolutionValue(P(u"printer-resolution"), 600, 1200, 3);
    s.settings.SetListOfRangesOfInteger(P(u"page-ranges"), {RangeOfInteger(1, 3), RangeOfInteger(7, 9)});
    ZpifTranslator translator(services.GetCapabilitiesRef(), s.creator, s.policies, s.upgrade, nullptr,
                              CZString(u"C:\\data"),
                              std::unique_ptr<AttributeFilter>(new EverythingZpif(s.policies)), s.settings);
    for (bool indent : {false, true}) {
        for (X::XmlEncodingEnum encoding : {X::E_RAW_XML_OUTPUT, X::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT}) {
            ByteBuffer out;
            translator.ExportToBuffer(out, encoding, indent);
            ExpectGolden(std::string("ticket-") + (indent ? "indented" : "flat") +
                             (encoding == X::E_RAW_XML_OUTPUT ? ".xml" : ".pjl"),
                         out);
        }
    }
}

}  // namespace settings_xml_export_golden_test
