/*
 * Exports settings through ZpifTranslator and checks the resulting XML, its PJL-wrapped form and,
 * in some tests, the settings read back from it. A Ticket holds capabilities, settings and a
 * translator built from them; a test fills s.settings, calls Export and searches the returned
 * text. Top-level features are sorted into wrapper elements by category, while members of a
 * collection travel inside that collection. For the PJL form, Unwrap takes the line prefixes off
 * again so that the rest can be compared with the raw export.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/ValueIds.h"
#include "datamodel/translators/XmlOutputEscapedZcptBufferCallback.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "tests/kqcore/XmllintCheck.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/Exceptions.h"

namespace zpif_translator_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

using X = AttributeTranslatorForXml;

FeatureId F(const char16_t* name) { return FeatureId(CZString(name)); }
FeatureIdWithContext P(const char16_t* name) { return FeatureIdWithContext(F(name)); }

// A ZPIF filter whose policies let every feature through, for one purpose.
class EverythingZpif : public ZpifAttributeFilter {
public:
    // The purpose still reaches the base class, so a print ticket and a settings file can differ
    // although both overrides below return true.
    EverythingZpif(const FeaturePolicies& policies, FeaturesParticipatingInFormatEnum purpose)
        : ZpifAttributeFilter(policies, purpose, IOECONTEXT_EXCLUSIVE, IOEFE_INCLUSIVE) {}
    bool IsIncludedInExport(const SettingIdWithContext&, bool) const override { return true; }
    bool IsIncludedInImport(const SettingIdWithContext&, bool) const override { return true; }
    // Copies through the derived type. A copy made as the base type would lose the two overrides,
    // and with them the rule that every feature passes.
    std::unique_ptr<AttributeFilter> Clone() const override {
        return std::unique_ptr<AttributeFilter>(new EverythingZpif(*this));
    }
};

struct Ticket {
    explicit Ticket(FeaturesParticipatingInFormatEnum purpose = FPE_ZPIF_PRINT_FEATURES, bool clientDefaults = false) {
        // The collection is added at the empty context, the top level, and copies is then added
        // beneath the collection. Both are in place before the translator is built from the same
        // capabilities.
        if (clientDefaults) {
            services.GetCapabilitiesRef().AddSupportedFeatures(FeatureIdWithContext(),
                                                               {F(u"client-default-attributes-col")}, true);
            services.GetCapabilitiesRef().AddSupportedFeatures(P(u"client-default-attributes-col"), {F(u"copies")},
                                                               true);
        }
        translator.reset(new ZpifTranslator(services.GetCapabilitiesRef(), s.creator, s.policies, s.upgrade, nullptr,
                                            CZString(u"C:\\data"),
                                            std::unique_ptr<AttributeFilter>(new EverythingZpif(s.policies, purpose)),
                                            s.settings));
    }
    // The header goes into the buffer before the export, and the returned text starts with it
    // because the translator appends. With the default empty header the buffer starts empty, which
    // in the PJL encoding decides whether the first line gets a prefix.
    std::string Export(X::XmlEncodingEnum encoding = X::E_RAW_XML_OUTPUT, const std::string& header = "") {
        ByteBuffer out(reinterpret_cast<const unsigned char*>(header.data()), static_cast<unsigned long>(header.size()));
        translator->ExportToBuffer(out, encoding, true);
        return std::string(out.begin(), out.end());
    }

    // The services and settings stand before the translator that is built from them, so they are
    // destroyed after it.
    CapabilitiesTestServices services;
    TestXmlSettings s;
    std::unique_ptr<ZpifTranslator> translator;
};

// The XML inside the PJL lines: every "@PJL ZCPT " after a line break (and
// at the start, when the buffer was empty) and the final CR LF removed.
std::string Unwrap(const std::string& pjl, bool prefixFirst) {
    const std::string prefix = "@PJL ZCPT ";
    std::string body = pjl;
    EXPECT_GE(body.size(), 2u);
    EXPECT_EQ("\r\n", body.substr(body.size() - 2));
    // No prefix follows the last line break, so it is cut off first; the loop below demands a
    // prefix after each break it meets.
    body.resize(body.size() - 2);
    std::string out;
    size_t i = 0;
    if (prefixFirst) {
        EXPECT_EQ(0u, body.compare(0, prefix.size(), prefix));
        i = prefix.size();
    }
    while (i < body.size()) {
        const char c = body[i++];
        out += c;
        // CR LF counts as one break: the LF is copied along with its CR and the prefix is looked
        // for after the pair. A CR or LF on its own is a break too. For example, "a\r\n@PJL ZCPT
        // b" becomes "a\r\nb".
        if (c == '\r' && i < body.size() && body[i] == '\n') out += body[i++];
        if (c == '\r' || c == '\n') {
            EXPECT_EQ(0u, body.compare(i, prefix.size(), prefix)) << "a line without the prefix at " << i;
            i += prefix.size();
        }
    }
    return out;
}

TEST(ZpifTranslatorTest, TemplateDtdAndWrappers) {
    Ticket t;
    ByteBuffer bytes;
    t.translator->GetXmlTemplate(bytes);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE zpif SYSTEM \"zpif-v02072.dtd\">\r\n"
              "<zpif version=\"1.0\" cpss-version=\"2.07\" xml:lang=\"en-US\"></zpif>",
              std::string(bytes.begin(), bytes.end()));
    // Starts as true so that the check below proves the call wrote to it.
    bool validate = true;
    CZString dtd;
    t.translator->GetXmlValidationDetails(validate, dtd);
    EXPECT_FALSE(validate);
    // The path is the data directory given to the constructor, then DTDs, then the file name that
    // the template's document type carries.
    EXPECT_EQ(0, dtd.Compare(u"C:\\data\\DTDs\\zpif-v02072.dtd"));
    EXPECT_EQ(DriverVersionAttributes::KODD_ZPIF, t.translator->GetKindOfDriverData());
    EXPECT_EQ(ZpifTranslator::E_OPERATION_ATTRIBUTE, t.translator->GetZPIFCategory(CZString(u"host-address-col")));
    EXPECT_EQ(ZpifTranslator::E_JOB_TEMPLATE_ATTRIBUTE, t.translator->GetZPIFCategory(CZString(u"ouput-device")));
    // Names are compared with their case: Copies has no category, while copies is exported under
    // the job-template attributes in the next test.
    EXPECT_EQ(ZpifTranslator::E_NO_CATEGORY, t.translator->GetZPIFCategory(CZString(u"Copies")));
}

TEST(ZpifTranslatorTest, TopLevelFeaturesLandInTheirCategories) {
    Ticket only;
    only.s.settings.SetIntegerValue(P(u"copies"), 2);
    const std::string a = only.Export();
    EXPECT_NE(std::string::npos, a.find("<job-template-attributes>\r\n\t\t<copies syntax=\"integer\">2</copies>"))
        << a;
    // A wrapper element is made only when a feature needs it. Copies is a job-template attribute,
    // so no operation wrapper may appear, not even an empty one.
    EXPECT_EQ(std::string::npos, a.find("zpif-operation-attributes"));
    ExpectXmllintReads(a, "copies");

    Ticket both;
    both.s.settings.SetIntegerValue(P(u"copies"), 2);
    both.s.settings.SetStringValue(P(u"job-name"), CZString(u"report"));
    // This feature and the list below are set, but to values with nothing in them, so their
    // absence from the export comes from the empty value and not from a missing call.
    both.s.settings.SetStringValue(P(u"requesting-user-name"), CZString());
    both.s.settings.SetValue(P(u"pages-per-subset"), std::unique_ptr<AttributeValue>(new ListOfValues()));
    const std::string b = both.Export();
    EXPECT_NE(std::string::npos, b.find("<zpif-operation-attributes>\r\n\t\t<job-name")) << b;
    EXPECT_NE(std::string::npos, b.find("<job-template-attributes>"));
    EXPECT_EQ(std::string::npos, b.find("requesting-user-name")) << "an empty string is left out";
    EXPECT_EQ(std::string::npos, b.find("pages-per-subset")) << "an empty list is left out";
    ExpectXmllintReads(b, "both");

    // Read back through the wrappers.
    Ticket reader;
    reader.translator->ImportFromBuffer(ByteBuffer(reinterpret_cast<const unsigned char*>(b.data()), static_cast<unsigned long>(b.size())), AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                        AttributeTranslator::E_ACTION_REPLACE);
    int copies = 0;
    // The reader has settings of its own that nothing else fills, so the 2 found here can only
    // have come through the exported text.
    EXPECT_EQ(1, reader.s.settings.GetIntegerValue(P(u"copies"), copies));
    EXPECT_EQ(2, copies);
    EXPECT_TRUE(reader.s.settings.IsSpecified(P(u"job-name")));
}

TEST(ZpifTranslatorTest, ClientDefaultFeaturesGoInsideTheirCollection) {
    Ticket t(FPE_ZPIF_PRINT_FEATURES, true);
    t.s.settings.SetIntegerValue(P(u"copies"), 4);
    const std::string xml = t.Export();
    // Each search starts where the previous one matched, so the three opening tags must follow one
    // another. A failed search passes npos on and the later ones fail as well, which is why the
    // assertions can wait until all three are done.
    const size_t wrapper = xml.find("<job-template-attributes>");
    const size_t collection = xml.find("<client-default-attributes-col", wrapper);
    const size_t copies = xml.find("<copies", collection);
    ASSERT_NE(std::string::npos, wrapper) << xml;
    ASSERT_NE(std::string::npos, collection) << xml;
    EXPECT_NE(std::string::npos, copies) << xml;
    ExpectXmllintReads(xml, "client-defaults");
}

TEST(ZpifTranslatorTest, AStrayTopLevelFeatureStopsTheExportAndWritesNothing) {
    Ticket t;
    // This feature has a category and the next one has none. One feature that fits does not save
    // the export: the other stops all of it.
    t.s.settings.SetIntegerValue(P(u"copies"), 4);
    t.s.settings.SetBooleanValue(P(u"zdrv-device-excel-formid-fallback"), true);
    // Three bytes stand in the buffer beforehand. The size must still be 3 after the exception, so
    // not even the XML declaration may have been appended before the category was found to be
    // missing.
    ByteBuffer out(reinterpret_cast<const unsigned char*>("HDR"), 3ul);
    try {
        t.translator->ExportToBuffer(out, X::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT, true);
        ADD_FAILURE() << "no exception";
    } catch (const ZpifParseException& e) {
        EXPECT_EQ(ZpifParseException::NO_CATEGORY_FOR_ZPIF_ATTRIBUTE, e.GetCode());
    }
    EXPECT_EQ(3u, out.size());
}

// A LAN-fax job's send speed and quality are members of its fax collection:
// they travel in the ticket inside it, under the job-template attributes.
TEST(ZpifTranslatorTest, TheFaxSendSpeedAndQualityTravelInsideTheFaxCollection) {
    Ticket t;
    // Both contexts start at the collection, and PushFeature adds a level below it, giving
    // fax-out-col with send-speed inside and fax-out-col with output-quality inside.
    FeatureIdWithContext speed = P(u"fax-out-col"), quality = P(u"fax-out-col");
    speed.PushFeature(F(u"send-speed"));
    quality.PushFeature(F(u"output-quality"));
    t.s.settings.SetOptionValue(speed, ValueId(F(u"send-speed"), CZString(u"super-g3")));
    t.s.settings.SetOptionValue(quality, ValueId(F(u"output-quality"), CZString(u"fine")));
    std::string xml;
    // A top-level feature without a category makes the export throw, as in the test before.
    // Members are carried by their collection, so nothing may be thrown here.
    ASSERT_NO_THROW(xml = t.Export());
    const size_t templates = xml.find("<job-template-attributes>");
    const size_t fax = xml.find("<fax-out-col", templates);
    ASSERT_NE(std::string::npos, templates) << xml;
    ASSERT_NE(std::string::npos, fax) << xml;
    // The closing tag bounds the search: each member has to be found between the collection's
    // opening tag and this position, so the same text further on does not count.
    const size_t end = xml.find("</fax-out-col>", fax);
    for (const char* member : {"<send-speed", "super-g3", "<output-quality", "fine"}) {
        const size_t at = xml.find(member, fax);
        EXPECT_TRUE(at != std::string::npos && at < end) << member << "\n" << xml;
    }
    ExpectXmllintReads(xml, "fax");
}

TEST(ZpifTranslatorTest, PjlLinesIntoAnEmptyBufferAndAfterAHeader) {
    Ticket t;
    t.s.settings.SetIntegerValue(P(u"copies"), 2);
    t.s.settings.SetStringValue(P(u"job-name"), CZString(u"report"));
    const std::string raw = t.Export();
    const std::string pjl = t.Export(X::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the prefix and the declaration.
    EXPECT_EQ(0u, pjl.rfind("@PJL ZCPT <?xml", 0));
    EXPECT_NE(std::string::npos, pjl.find("\n@PJL ZCPT <!DOCTYPE"));
    // The two forms may differ only in the prefixes and the final CR LF; with those removed the
    // bytes must be equal.
    EXPECT_EQ(raw, Unwrap(pjl, true));
    ExpectXmllintReads(Unwrap(pjl, true), "pjl");
    // Every line ends as the template separates its lines: CR LF, the
    // declaration's and the document type's too.
    for (const std::string& document : {raw, pjl}) {
        for (size_t at = document.find('\n'); at != std::string::npos; at = document.find('\n', at + 1)) {
            // Neither document starts with a line feed, so there is always a character before the
            // one found.
            EXPECT_EQ('\r', document[at - 1]) << "a line ending in LF alone at " << at << ":\n" << document;
        }
    }

    const std::string header = "\x1b%-12345X@PJL JOB\r\n";
    // The buffer is no longer empty, so the first XML line follows the header without a prefix,
    // and prefixes begin with the second line. Unwrap is told not to expect one at the front.
    const std::string after = t.Export(X::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT, header);
    EXPECT_EQ(0u, after.rfind(header + "<?xml", 0));
    EXPECT_EQ(raw, Unwrap(after.substr(header.size()), false));
}

// Before, only CR LF got the prefix and nothing else was escaped: a lone LF
// or CR or an ESC in a value ended the comment line and the rest ran as PJL.
TEST(ZpifTranslatorTest, HostileValuesNeverBreakAPjlLine) {
    // The values cover a lone LF, a lone CR, the pair, an ESC and other control characters. The
    // tab in the last one is the only character among these controls that may remain inside a
    // line.
    const std::u16string hostile[] = {
        u"a\n@PJL SET COPIES=99",
        u"a\r@PJL SET COPIES=99",
        u"a\r\n@PJL SET COPIES=99",
        u"a\x1b%-12345X@PJL RESET",
        u"a\x01\x07\x7f\tb",
    };
    for (const std::u16string& value : hostile) {
        Ticket t;
        t.s.settings.SetStringValue(P(u"job-name"), CZString(value.c_str()));
        t.s.settings.SetStringValue(P(u"requesting-user-name"), CZString(value.c_str()));
        const std::string pjl = t.Export(X::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT);
        SCOPED_TRACE(pjl);
        for (char c : pjl) {
            // Plain char may be signed, and bytes from 0x80 up would then compare as negative. As
            // unsigned they pass the 0x20 test; 0x7f is refused, and below 0x20 only tab, CR and
            // LF are let through.
            const unsigned char u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u >= 0x20 ? u != 0x7f : (u == '\t' || u == '\r' || u == '\n')) << int(u);
        }
        Unwrap(pjl, true);  // checks every line break
        // The words @PJL SET may still stand inside a line as part of the value; they may not
        // follow directly on a line feed.
        EXPECT_EQ(std::string::npos, pjl.find("\n@PJL SET")) << "a line of PJL of its own";
    }
}

TEST(ZpifTranslatorTest, SettingsFilesHoldNoSecretsTicketsDo) {
    const char16_t* publicSecrets[] = {u"job-password", u"job-accounting-user-passcode", u"job-billing-passcode"};
    const char16_t* privateSecrets[] = {u"zdrv-job-accounting-user-id-passcode", u"zdrv-job-billing-id-passcode"};
    const unsigned char secret[] = {'s', '3', 'c', 'r', 'e', 't'};
    for (FeaturesParticipatingInFormatEnum purpose : {FPE_ZPIF_FILE_FEATURES, FPE_ZPIF_PRINT_FEATURES}) {
        const bool file = purpose == FPE_ZPIF_FILE_FEATURES;
        SCOPED_TRACE(file);
        Ticket t(purpose);
        // An ordinary feature that both purposes export. Finding it below shows that a missing
        // secret was left out on its own and not because the export was empty.
        t.s.settings.SetIntegerValue(P(u"copies"), 1);
        for (const char16_t* name : publicSecrets) t.s.settings.SetBytesValue(P(name), ByteBuffer(secret, 6ul));
        // The private twins have no ticket category; a print ticket would
        // refuse them, so only the file export is given them.
        if (file)
            for (const char16_t* name : privateSecrets) t.s.settings.SetStringValue(P(name), CZString(u"s3cret"));
        const std::string xml = t.Export();
        for (const char16_t* name : publicSecrets) {
            const std::string element = "<" + kqtest::N(reinterpret_cast<const WCHAR*>(name));
            // One comparison serves both purposes: in a settings file the element must be missing,
            // in a print ticket it must be there.
            EXPECT_EQ(file, xml.find(element) == std::string::npos) << element << xml;
        }
        // This holds for the print ticket too: its secret elements are present, but the six bytes
        // do not appear in them as readable text.
        EXPECT_EQ(std::string::npos, xml.find("s3cret"));
        if (file) {
            // All names with passcode in them are covered by this one search, the two public ones
            // as well as the private twins.
            EXPECT_EQ(std::string::npos, xml.find("passcode")) << xml;
        }
        EXPECT_NE(std::string::npos, xml.find("<copies"));
        ExpectXmllintReads(xml, file ? "file" : "print");
    }
}

// A settings file carrying a front cover, read into settings that hold the
// cover's collection unspecified (as a fresh queue does) or not at all: the
// cover ends specified, with its members, and is written again.
TEST(ZpifTranslatorTest, ACollectionTheSettingsFileCarriesEndsSpecified) {
    // type and media start as copies of cover, so the pushes leave cover itself unchanged. They
    // end as cover-front with cover-type inside, and cover-front with media-col and then
    // media-type inside.
    FeatureIdWithContext cover = P(u"cover-front"), type = cover, media = cover;
    type.PushFeature(F(u"cover-type"));
    media.PushFeature(F(u"media-col"));
    media.PushFeature(F(u"media-type"));
    std::string file;
    {
        Ticket written(FPE_ZPIF_FILE_FEATURES);
        written.s.settings.SetOptionValue(type, ValueId(ValueIds::kCoverType_PrintNone));
        written.s.settings.SetOptionValue(media, ValueId(ValueIds::kMediaType_Cardstock));
        file = written.Export();
    }
    ASSERT_NE(file.find("<cover-front"), std::string::npos) << file;
    for (const bool heldUnspecified : {true, false}) {
        SCOPED_TRACE(heldUnspecified);
        Ticket t(FPE_ZPIF_FILE_FEATURES);
        if (heldUnspecified) {
            // Setting a member first makes the collection exist, and the next call then marks it
            // unspecified. The value differs from the one in the file, so reading
            // kCoverType_PrintNone below proves that the import replaced it.
            t.s.settings.SetOptionValue(type, ValueId(ValueIds::kCoverType_PrintFront));
            t.s.settings.SetIsSpecified(cover, false);
            ASSERT_FALSE(t.s.settings.IsSpecified(cover));
        }
        t.translator->ImportFromBuffer(
            ByteBuffer(reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size())),
            X::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, X::E_ACTION_REPLACE);
        EXPECT_TRUE(t.s.settings.IsSpecified(cover));
        ValueId value;
        EXPECT_EQ(t.s.settings.GetOptionValue(media, value), 1);
        EXPECT_EQ(value.GetValueEnum(), ValueIds::kMediaType_Cardstock);
        EXPECT_EQ(t.s.settings.GetOptionValue(type, value), 1);
        EXPECT_EQ(value.GetValueEnum(), ValueIds::kCoverType_PrintNone);
        EXPECT_NE(t.Export().find("cardstock"), std::string::npos);
    }
}

TEST(ZpifTranslatorTest, PjlSinkChunks) {
    ByteBuffer out;
    {
        XmlOutputEscapedZcptBufferCallback sink(out, false);
        // The CR ends this chunk and its LF opens the next, so the sink has to remember the CR
        // between calls. Treating each chunk alone would put a prefix between the two.
        unsigned char a[] = {'<', 'a', '>', '\r'};
        unsigned char b[] = {'\n', '<', 'b', '/', '>', '\x1b'};
        // An empty chunk writes nothing, not even the prefix of the first line.
        sink.HandleOutput(a, 0);
        EXPECT_TRUE(out.empty());
        sink.HandleOutput(a, 4);
        sink.HandleOutput(b, 6);
        sink.DoProcessingAtEndOfXmlOutput();
    }
    // The ESC at the end of the second chunk is gone, and the closing CR LF is one that neither
    // chunk holds.
    EXPECT_EQ("@PJL ZCPT <a>\r\n@PJL ZCPT <b/>\r\n", std::string(out.begin(), out.end()));
}

}  // namespace

}  // namespace zpif_translator_test
