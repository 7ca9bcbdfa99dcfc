// The settings XML import through the node table against the same import
// through the libxml2 tree (a comment after the root makes a document take
// the tree and changes nothing it holds): the full settings set with hostile
// strings, flat and indented, the committed documents of the settings and
// data-model fuzz targets and hand-written hostile texts import to the same
// settings, or are refused with the same code and leave nothing behind;
// the documents the table does not read take the tree as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/kqcore/FullXmlSettings.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/ZpifParseException.h"
#include "utilities/xmlparser/XmlOutputDocument.h"

namespace settings_xml_table_read_test {

using namespace kqcoretest;

namespace {

using X = AttributeTranslatorForXml;

struct Result {
    bool accepted = false;
    int code = 0;
    ByteBuffer exported;  // the destination after the import, or after the refusal
};

// Imported over a destination that already holds a value.
Result Import(const ByteBuffer& bytes) {
    TestXmlSettings target;
    target.settings.SetStringValue(FeatureIdWithContext(FeatureId(CZString(u"job-name"))), CZString(u"before"));
    std::unique_ptr<TestXmlTranslator> translator = target.MakeTranslator();
    Result result;
    try {
        translator->ImportFromBuffer(bytes, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                     AttributeTranslator::E_ACTION_REPLACE);
        result.accepted = true;
    } catch (const ZpifParseException& error) {
        result.code = static_cast<int>(error.GetCode());
    }
    translator->ExportToBuffer(result.exported, X::E_RAW_XML_OUTPUT, false);
    return result;
}

ByteBuffer ThroughTree(ByteBuffer bytes) {
    static const char kComment[] = "<!---->";
    bytes.insert(bytes.end(), kComment, kComment + sizeof(kComment) - 1);
    return bytes;
}

ByteBuffer Bytes(const std::string& text) {
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size()));
}

// A document the table does not read takes the tree as it did before.
void ExpectAlike(const ByteBuffer& bytes) {
    if (!XmlOutputDocument::Read(bytes.data(), bytes.size())) return;
    const Result table = Import(bytes);
    const Result tree = Import(ThroughTree(bytes));
    EXPECT_EQ(table.accepted, tree.accepted);
    EXPECT_EQ(table.code, tree.code);
    EXPECT_EQ(std::string(table.exported.begin(), table.exported.end()),
              std::string(tree.exported.begin(), tree.exported.end()));
}

}  // namespace

TEST(SettingsXmlTableReadTest, FullSettingsSetImportsAlikeThroughTableAndTree) {
    TestXmlSettings source;
    FullXmlSettings({CZString(u"a<b>&c\"d'e"), CZString(u"\r\n\t"), CZString(u"  spaced  "),
                     CZString(u"caf\u00e9 \U0001F600"), CZString(u"]]> &amp; &#13;"), CZString(u"")})
        .Fill(source.settings);
    std::unique_ptr<TestXmlTranslator> translator = source.MakeTranslator();
    for (bool indent : {false, true}) {
        SCOPED_TRACE(indent ? "indented" : "flat");
        ByteBuffer document;
        translator->ExportToBuffer(document, X::E_RAW_XML_OUTPUT, indent);
        // The table reads it: the import does not take the tree.
        ASSERT_NE(XmlOutputDocument::Read(document.data(), document.size()), nullptr);
        ASSERT_EQ(XmlOutputDocument::Read(ThroughTree(document).data(), document.size() + 7), nullptr);
        EXPECT_TRUE(Import(document).accepted);
        ExpectAlike(document);
    }
}

TEST(SettingsXmlTableReadTest, CorporaAndHostileTextsImportAlikeThroughTableAndTree) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string texts[] = {
        // A list of collections gets its level put in.
        head + "<zdrv-settings><media-col-database syntax=\"1setOf\"><value syntax=\"collection\"><media-type "
               "syntax=\"keyword\">labels</media-type></value></media-col-database></zdrv-settings>",
        // Blanks, preserved or trimmed; references in values.
        head + "<zdrv-settings>\n <job-name syntax=\"name\" xml:space=\"preserve\">  a&amp;b  </job-name>\n"
               " <copies syntax=\"integer\"> 3 </copies>\n</zdrv-settings>",
        head + "<zdrv-settings><job-name syntax=\"name\">&#x20;&#9;</job-name><copies syntax=\"  integer\t\">2"
               "</copies></zdrv-settings>",
        // What the table leaves to the tree, inside values.
        head + "<zdrv-settings><job-name syntax=\"name\"><!--c-->x</job-name></zdrv-settings>",
        head + "<zdrv-settings><job-name syntax=\"name\"><![CDATA[<x>]]></job-name></zdrv-settings>",
        head + "<zdrv-settings><job-name syntax=\"name\"><?pi x?>y</job-name></zdrv-settings>",
        "<!DOCTYPE zdrv-settings [<!ENTITY e \"z\"><!ATTLIST copies syntax CDATA \"integer\">]><zdrv-settings>"
        "<job-name syntax=\"name\">&e;</job-name><copies>4</copies></zdrv-settings>",
        head + "<zdrv-settings><job-name syntax=\"na&#109;e\" xml:id=\"n\">x</job-name></zdrv-settings>",
        // Namespaces, an unknown syntax, an over-long value, malformed bytes.
        head + "<zdrv-settings xmlns:x=\"urn:x\"><x:copies syntax=\"integer\">5</x:copies><copies x:syntax=\"integer\">"
               "6</copies></zdrv-settings>",
        head + "<zdrv-settings><copies syntax=\"bogus\">5</copies></zdrv-settings>",
        head + "<zdrv-settings><job-name syntax=\"name\">" + std::string(2000, 'n') + "</job-name></zdrv-settings>",
        head + "<zdrv-settings><copies syntax=\"integer\">5</copies>",
        head + "<zdrv-settings><job-name syntax=\"name\">x</job-name></zdrv-settings><zdrv-settings/>",
    };
    int n = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(n++);
        ExpectAlike(Bytes(text));
    }
    for (const char* target : {"settingsxml", "xmldocument"}) {
        for (const kqtest::CorpusInput& input : kqtest::FuzzCorpus(target)) {
            SCOPED_TRACE(input.name);
            // The data-model documents' first byte chooses their translator.
            const bool chooser = std::string(target) == "xmldocument";
            if (chooser && input.bytes.empty()) continue;
            const size_t skip = chooser ? 1 : 0;
            ExpectAlike(ByteBuffer(input.bytes.data() + skip, static_cast<unsigned long>(input.bytes.size() - skip)));
        }
    }
}

}  // namespace settings_xml_table_read_test
