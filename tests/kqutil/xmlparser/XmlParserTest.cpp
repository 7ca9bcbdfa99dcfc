#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/xmlparser/MicrosoftDom.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZpifParseException.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"

namespace xml_parser_test {

namespace {

using kqtest::W;

std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }

CZString WindowsPath(const std::string& linuxPath) { return CZString(PlatformLinuxPathToWindows(linuxPath).c_str()); }

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

void ParseText(ZelorXmlParser& parser, const std::string& xml) {
    std::string copy = xml;
    parser.parse(reinterpret_cast<unsigned char*>(&copy[0]), static_cast<UINT>(copy.size()));
}

// The code of the ZpifParseException the parse raises; -1 when none.
int ParseCode(ZelorXmlParser& parser, const std::string& xml) {
    try {
        ParseText(parser, xml);
        return -1;
    } catch (const ZpifParseException& e) {
        return e.GetCode();
    }
}

MicrosoftDomParseError ParseError(ZelorXmlParser& parser) {
    return dynamic_cast<MicrosoftDomDocument&>(*parser.getDocument()).getParseError();
}

std::string RootName(ZelorXmlParser& parser) {
    auto root = parser.getDocument()->getDocumentElement();
    if (!*root) return "";
    return kqtest::N(root->getAsDomNode()->getNodeName().c_str());
}

// Records what the parser hands over.
class RecordingSink : public XmlOutputCallback {
public:
    explicit RecordingSink(bool legible) : XmlOutputCallback(legible) {}
    void HandleOutput(unsigned char* const bytes, UINT count) override {
        ++outputs;
        text.append(reinterpret_cast<const char*>(bytes), count);
    }
    void DoProcessingAtEndOfXmlOutput() override { ++ends; }
    std::string text;
    int outputs = 0;
    int ends = 0;
};

std::string Serialise(ZelorXmlParser& parser, bool legible) {
    RecordingSink sink(legible);
    parser.convertToXmlStream(sink);
    EXPECT_EQ(1, sink.outputs);
    EXPECT_EQ(1, sink.ends);
    return sink.text;
}

std::u16string CurrentDirectory() {
    WCHAR buffer[1024];
    DWORD length = GetCurrentDirectoryW(1024, buffer);
    return std::u16string(buffer, length);
}

// Makes a folder current for the scope.
class CurrentDirectoryScope {
public:
    explicit CurrentDirectoryScope(const std::string& linuxPath) : m_original(CurrentDirectory()) {
        EXPECT_TRUE(SetCurrentDirectoryW(WindowsPath(linuxPath).c_str()));
    }
    ~CurrentDirectoryScope() { SetCurrentDirectoryW(m_original.c_str()); }

private:
    std::u16string m_original;
};

const char kBillionLaughs[] =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n"
    "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
    "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
    "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
    "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
    "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n"
    "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">\n"
    "<!ENTITY j \"&i;&i;&i;&i;&i;&i;&i;&i;&i;&i;\">\n"
    "]>\n<r a=\"&j;\">&j;</r>";

}  // namespace

TEST(XmlParserTest, InputThatChangesNothing) {
    kqtest::TempFolder folder;
    MicrosoftXmlParser parser(CZString(u"xxx"), false);
    ParseText(parser, "<first/>");

    EXPECT_FALSE(parser.parse(WindowsPath(folder.Path() + "/missing.xml")));
    EXPECT_FALSE(parser.parse(WindowsPath(folder.Path())));  // a folder is no file
    WriteFile(folder.Path() + "/empty.xml", "");
    EXPECT_TRUE(parser.parse(WindowsPath(folder.Path() + "/empty.xml")));
    unsigned char byte = '<';
    parser.parse(&byte, 0);
    parser.parse(nullptr, 5);
    EXPECT_EQ("first", RootName(parser));

    WriteFile(folder.Path() + "/second.xml", "<second/>");
    EXPECT_TRUE(parser.parse(WindowsPath(folder.Path() + "/second.xml")));
    EXPECT_EQ("second", RootName(parser));
}

TEST(XmlParserTest, MalformedInputRaisesCodeTwoWithTheErrorDetails) {
    struct Case {
        const char* xml;
        LONG line;
        const char* srcText;
        const char* reason;  // a part of the reason
    } cases[] = {
        {"<r>\n  <a x=\"1\">\n</r>", 3, "</r>", "mismatch"},
        {"<r a='1' a='2'/>", 1, "<r a='1' a='2'/>", "redefined"},
        {"<?xml version=\"1.0\"?>\n<r>&undefined;</r>", 2, "<r>&undefined;</r>", "undefined"},
        {"<p:r/>", 1, "<p:r/>", "prefix"},
        {"<r/><s/>", 1, "<r/><s/>", "Extra content"},
        {"<r>\n<a>&#0;</a></r>", 2, "<a>&#0;</a></r>", "value 0"},
        {"not xml", 1, "not xml", "Start tag expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        MicrosoftXmlParser parser(CZString(u"xxx"), false);
        ParseText(parser, "<previous/>");
        EXPECT_EQ(ZpifParseException::ERROR_REPORTED_DURING_PARSE, ParseCode(parser, c.xml));
        MicrosoftDomParseError error = ParseError(parser);
        EXPECT_NE(0, error.errorCode);
        EXPECT_EQ(c.line, error.line);
        EXPECT_GT(error.linepos, 0);
        EXPECT_EQ(W(c.srcText), S(error.srcText));
        std::string xml = c.xml;
        size_t lineStart = xml.rfind('\n', static_cast<size_t>(error.filepos > 0 ? error.filepos - 1 : 0));
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        EXPECT_EQ(xml.find(c.srcText), lineStart);  // filepos lies on the reported line
        EXPECT_NE(std::string::npos, kqtest::N(error.reason.c_str()).find(c.reason)) << kqtest::N(error.reason.c_str());
        EXPECT_EQ("", RootName(parser));  // a failed parse leaves no usable document
    }

    MicrosoftDomParseError error;
    error.errorCode = 76;
    error.url = CZString(u"C:\\d\\x.dtd");
    error.reason = CZString(u"why");
    error.srcText = CZString(u"<r>");
    error.line = 3;
    error.linepos = 5;
    error.filepos = 20;
    EXPECT_EQ(u"MSXML Parse Error in 'C:\\d\\x.dtd' on line 3 and column 5 (20 from start of file)\r\n\t<r>\r\n"
              u"Error Code 76/0x4c: Reason=why",
              S(MicrosoftDomDocument::formatParseErrorDisplayString(error)));
    EXPECT_EQ(u"No MSXML Parse Error reported (error code = 0)",
              S(MicrosoftDomDocument::formatParseErrorDisplayString(MicrosoftDomParseError())));
}

TEST(XmlParserTest, ExternalEntitiesAndTypeDefinitionsAreNeverRead) {
    kqtest::TempFolder folder;
    const std::string secretPath = folder.Path() + "/secret.txt";
    WriteFile(secretPath, "TOPSECRET");
    WriteFile(folder.Path() + "/evil.dtd", "<!ENTITY leak SYSTEM \"" + secretPath + "\"><!ATTLIST r x CDATA \"TOPSECRET\">");
    const std::string documents[] = {
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + secretPath + "\">]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + secretPath + "\">]><r a=\"x\">&e;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + secretPath + "\"> %p;]><r/>",
        "<!DOCTYPE r SYSTEM \"" + folder.Path() + "/evil.dtd\"><r>&leak;</r>",
        "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\"><r/>",
    };
    for (bool validate : {false, true}) {
        for (const std::string& xml : documents) {
            SCOPED_TRACE(xml + (validate ? " validating" : ""));
            MicrosoftXmlParser parser(WindowsPath(folder.Path() + "/doc.xml"), validate);
            int code = ParseCode(parser, xml);
            EXPECT_TRUE(code == -1 || code == ZpifParseException::ERROR_REPORTED_DURING_PARSE) << code;
            if (code == -1) {
                EXPECT_EQ(std::string::npos, Serialise(parser, false).find("TOPSECRET"));
                auto root = parser.getDocument()->getDocumentElement()->getAsDomNode();
                EXPECT_EQ(u"", S(root->GetTextValue()));
                CZString value;
                EXPECT_FALSE(root->GetAttribute(CZString(u"x"), value));
            }
            EXPECT_EQ(std::string::npos, kqtest::N(ParseError(parser).srcText.c_str()).find("TOPSECRET"));
            EXPECT_EQ(std::string::npos, kqtest::N(ParseError(parser).reason.c_str()).find("TOPSECRET"));
        }
    }
}

TEST(XmlParserTest, EntityExpansionIsBounded) {
    MicrosoftXmlParser parser(CZString(u"xxx"), false);
    EXPECT_EQ(ZpifParseException::ERROR_REPORTED_DURING_PARSE, ParseCode(parser, kBillionLaughs));
    EXPECT_NE(0, ParseError(parser).errorCode);
    EXPECT_FALSE(ParseError(parser).reason.IsEmpty());
}

TEST(XmlParserTest, ValidationAgainstTheTypeDefinitionBesideTheSystemIdentifier) {
    kqtest::TempFolder dtdFolder;
    kqtest::TempFolder elsewhere;
    WriteFile(dtdFolder.Path() + "/settings.dtd",
              "<!ELEMENT settings (item*)>\n<!ELEMENT item (#PCDATA)>\n<!ATTLIST item name CDATA #REQUIRED>\n");
    kqtest::TempFolder outside;
    WriteFile(outside.Path() + "/other.dtd", "<!ELEMENT settings ANY>");
    const CZString systemId = WindowsPath(dtdFolder.Path() + "/settings.dtd");
    CurrentDirectoryScope current(elsewhere.Path());
    const std::u16string before = CurrentDirectory();

    struct Case {
        std::string xml;
        bool valid;
    } cases[] = {
        {"<!DOCTYPE settings SYSTEM \"settings.dtd\"><settings><item name=\"a\">1</item></settings>", true},
        {"<!DOCTYPE settings SYSTEM \"./settings.dtd\"><settings/>", true},
        {"<!DOCTYPE settings SYSTEM \"settings.dtd\"><settings><item>1</item></settings>", false},
        {"<!DOCTYPE settings SYSTEM \"settings.dtd\"><settings><other/></settings>", false},
        {"<!DOCTYPE settings SYSTEM \"missing.dtd\"><settings/>", false},
        {"<settings/>", false},  // nothing to validate against
        {"<!DOCTYPE settings SYSTEM \"" + outside.Path() + "/other.dtd\"><settings><x/></settings>", false},
        {"<!DOCTYPE settings SYSTEM \"../" + outside.Path().substr(outside.Path().rfind('/') + 1) +
             "/other.dtd\"><settings><x/></settings>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        MicrosoftXmlParser parser(systemId, true);
        int code = ParseCode(parser, c.xml);
        if (c.valid) {
            EXPECT_EQ(-1, code);
            EXPECT_EQ("settings", RootName(parser));
            MicrosoftDomParseError error;
            EXPECT_TRUE(dynamic_cast<MicrosoftDomDocument&>(*parser.getDocument()).validate(error));
        } else {
            EXPECT_EQ(ZpifParseException::ERROR_REPORTED_DURING_PARSE, code);
            EXPECT_NE(0, ParseError(parser).errorCode);
            EXPECT_FALSE(ParseError(parser).reason.IsEmpty());
        }
        EXPECT_EQ(before, CurrentDirectory());
    }

    // The same documents are not checked without validation.
    MicrosoftXmlParser lenient(systemId, false);
    EXPECT_EQ(-1, ParseCode(lenient, cases[3].xml));
    // ...and validating such a document later never loads its type definition.
    MicrosoftDomParseError error;
    EXPECT_FALSE(dynamic_cast<MicrosoftDomDocument&>(*lenient.getDocument()).validate(error));
    EXPECT_NE(0, error.errorCode);
}

TEST(XmlParserTest, OutputPlainAndIndented) {
    kqtest::TempFolder folder;
    MicrosoftXmlParser parser(CZString(u"xxx"), false);
    ParseText(parser, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a=\"1\">\n  <b>t\xC3\xA9</b>\n  <c/>\n</r>\r\n");

    const std::string plain = Serialise(parser, false);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\"><b>t\xC3\xA9</b><c/></r>", plain);
    const std::string indented = Serialise(parser, true);
    EXPECT_EQ("<r a=\"1\">\n  <b>t\xC3\xA9</b>\n  <c/>\n</r>", indented);
    RecordingSink direct(false);
    parser.convertToFormattedXmlStream(direct);
    EXPECT_EQ(indented, direct.text);

    // Both forms are well-formed XML that reads back to the same document.
    for (bool legible : {false, true}) {
        const std::string& text = legible ? indented : plain;
        const std::string path = folder.Path() + "/saved.xml";
        WriteFile(path, text);
        if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
            EXPECT_EQ(0, std::system(("xmllint --noout --nonet '" + path + "'").c_str())) << text;
        }
        MicrosoftXmlParser reread(CZString(u"xxx"), false);
        ASSERT_TRUE(reread.parse(WindowsPath(path)));
        EXPECT_EQ(text, Serialise(reread, legible));
    }

    // A document in UTF-16 is saved in UTF-16, still without a final line break.
    std::u16string wide = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<r/>\n";
    std::string utf16("\xFF\xFE", 2);
    for (char16_t ch : wide) utf16.append({static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)});
    ParseText(parser, utf16);
    std::string saved = Serialise(parser, false);
    ASSERT_GE(saved.size(), 4u);
    EXPECT_EQ(std::string("\xFF\xFE<\0", 4), saved.substr(0, 4));
    EXPECT_EQ(std::string(">\0", 2), saved.substr(saved.size() - 2));
    EXPECT_EQ("<r/>", Serialise(parser, true));
}

TEST(XmlParserTest, SinkFailuresBecomeCodeThreeUnlessAlreadyParseExceptions) {
    class FailingSink : public XmlOutputCallback {
    public:
        explicit FailingSink(bool parseException) : m_parseException(parseException) {}
        void HandleOutput(unsigned char* const, UINT) override {
            if (m_parseException) ZLR_THROW_ZPIF(ZpifParseException::HANDLEOUTPUT_METHOD_FAILED_IN_WRITECHARS, u"");
            ZLR_THROW_EMPTY(ExceptionOutOfMemory);
        }

    private:
        bool m_parseException;
    };
    MicrosoftXmlParser parser(CZString(u"xxx"), false);
    ParseText(parser, "<r/>");
    for (bool legible : {false, true}) {
        for (bool parseException : {false, true}) {
            SCOPED_TRACE(std::to_string(legible) + std::to_string(parseException));
            FailingSink sink(parseException);
            sink.SetXmlStreamLegibility(legible);
            try {
                parser.convertToXmlStream(sink);
                ADD_FAILURE() << "no exception";
            } catch (const ZpifParseException& e) {
                EXPECT_EQ(parseException ? ZpifParseException::HANDLEOUTPUT_METHOD_FAILED_IN_WRITECHARS
                                         : ZpifParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                          e.GetCode());
                if (!parseException) {
                    EXPECT_EQ(legible ? u"MicrosoftXmlParser::convertToFormattedXmlStream"
                                      : u"MicrosoftXmlParser::convertToXmlStream",
                              S(e.GetExceptionLocationFunctionName()));
                }
            }
        }
    }
}

}  // namespace xml_parser_test
