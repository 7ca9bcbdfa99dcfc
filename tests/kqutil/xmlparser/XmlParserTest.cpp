/*
 * Runs the libxml2-backed parser on text and files and checks three things: the tree it leaves,
 * the error it records and the bytes it writes. Small helpers carry most tests: one parses and
 * turns a ZpifParseException into its code, others read back the root name or the stored error,
 * and a recording sink collects the output. Each parser object holds one current document, which a
 * later parse replaces, so the order of calls on it matters. Tests needing files use temporary
 * folders, and one changes the process's current folder for its scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/xmlparser/MicrosoftDom.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/xmlparser/XmlOutputDocument.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZpifParseException.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"

namespace xml_parser_test {

namespace {

using kqtest::W;

// Takes the length from the string itself, so a comparison would also notice characters after an
// embedded NUL.
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }

CZString WindowsPath(const std::string& linuxPath) { return CZString(PlatformLinuxPathToWindows(linuxPath).c_str()); }

// Binary mode keeps line breaks byte for byte, and the stream closes on return, so the content is
// on disk before a parser opens the path.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Works on a copy because parse wants a pointer to non-const bytes. Taking the address of element
// 0 is valid for an empty string too.
void ParseText(ZelorXmlParser& parser, const std::string& xml) {
    std::string copy = xml;
    parser.parse(reinterpret_cast<unsigned char*>(&copy[0]), static_cast<UINT>(copy.size()));
}

// The code of the ZpifParseException the parse raises; -1 when none.
int ParseCode(ZelorXmlParser& parser, const std::string& xml) {
    // Catches ZpifParseException alone; an exception of another type passes through and fails the
    // calling test.
    try {
        ParseText(parser, xml);
        return -1;
    } catch (const ZpifParseException& e) {
        return e.GetCode();
    }
}

// Also works after a failed parse, since the document object still exists then and carries the
// error. The error is returned by value because the document wrapper is released on return.
MicrosoftDomParseError ParseError(ZelorXmlParser& parser) {
    return dynamic_cast<MicrosoftDomDocument&>(*parser.getDocument()).getParseError();
}

// An empty result means there is no root element, which is how the tests recognise a document left
// unusable by a failed parse.
std::string RootName(ZelorXmlParser& parser) {
    auto root = parser.getDocument()->getDocumentElement();
    if (!*root) return "";
    return kqtest::N(root->getAsDomNode()->getNodeName().c_str());
}

// Records what the parser hands over.
class RecordingSink : public XmlOutputCallback {
public:
    // The flag goes to the base class and decides which form convertToXmlStream writes for this
    // sink.
    explicit RecordingSink(bool legible) : XmlOutputCallback(legible) {}
    void HandleOutput(unsigned char* const bytes, UINT count) override {
        ++outputs;
        // Appends rather than assigns, so output delivered in several pieces would still be
        // collected whole; the count of calls is checked separately.
        text.append(reinterpret_cast<const char*>(bytes), count);
    }
    void DoProcessingAtEndOfXmlOutput() override { ++ends; }
    std::string text;
    int outputs = 0;
    int ends = 0;
};

// Besides returning the text, checks that the whole document arrives in one call and that the end
// is announced once. EXPECT is used because ASSERT cannot return from a function with a result.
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
    // On success the returned length leaves out the terminating NUL, so it is exactly the length
    // of the string.
    return std::u16string(buffer, length);
}

// Makes a folder current for the scope.
class CurrentDirectoryScope {
public:
    // The old folder is read in the initialiser, before the body changes it. The current folder
    // belongs to the whole process, so this must not overlap with other code relying on it.
    explicit CurrentDirectoryScope(const std::string& linuxPath) : m_original(CurrentDirectory()) {
        EXPECT_TRUE(SetCurrentDirectoryW(WindowsPath(linuxPath).c_str()));
    }
    ~CurrentDirectoryScope() { SetCurrentDirectoryW(m_original.c_str()); }

private:
    std::u16string m_original;
};

// Each entity from b to j repeats the one before it ten times, so j stands for 10^9 copies of a's
// text from a few hundred bytes of input. It is used in an attribute and in content, two places
// where expansion happens.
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

    // A path that cannot be read returns false without throwing, and the document from the earlier
    // parse stays.
    EXPECT_FALSE(parser.parse(WindowsPath(folder.Path() + "/missing.xml")));
    EXPECT_FALSE(parser.parse(WindowsPath(folder.Path())));  // a folder is no file
    WriteFile(folder.Path() + "/empty.xml", "");
    // An empty file counts as success here, yet it does not replace the current document either.
    EXPECT_TRUE(parser.parse(WindowsPath(folder.Path() + "/empty.xml")));
    unsigned char byte = '<';
    parser.parse(&byte, 0);
    // The null pointer comes with a count of 5, so the pointer has to be checked before any byte
    // is read.
    parser.parse(nullptr, 5);
    EXPECT_EQ("first", RootName(parser));

    WriteFile(folder.Path() + "/second.xml", "<second/>");
    // Shows that the parser still takes new input after the calls that changed nothing.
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
        // Gives the parser a good document first, so the empty root name checked at the end proves
        // that the failed parse dropped it.
        ParseText(parser, "<previous/>");
        EXPECT_EQ(ZpifParseException::ERROR_REPORTED_DURING_PARSE, ParseCode(parser, c.xml));
        MicrosoftDomParseError error = ParseError(parser);
        EXPECT_NE(0, error.errorCode);
        EXPECT_EQ(c.line, error.line);
        EXPECT_GT(error.linepos, 0);
        EXPECT_EQ(W(c.srcText), S(error.srcText));
        std::string xml = c.xml;
        // Finds the start of the line holding filepos by looking back for a line break. In the
        // first case the second break is at offset 15, so any position within the last line gives
        // 16, which is where its source text begins; without a break the start is 0.
        size_t lineStart = xml.rfind('\n', static_cast<size_t>(error.filepos > 0 ? error.filepos - 1 : 0));
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        EXPECT_EQ(xml.find(c.srcText), lineStart);  // filepos lies on the reported line
        EXPECT_NE(std::string::npos, kqtest::N(error.reason.c_str()).find(c.reason)) << kqtest::N(error.reason.c_str());
        EXPECT_EQ("", RootName(parser));  // a failed parse leaves no usable document
    }

    MicrosoftDomParseError error;
    // The formatted text gives the code in decimal and in hexadecimal: 76 = 4 * 16 + 12, hence
    // 0x4c. The source line goes on a line of its own after a tab.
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
    // A default-constructed error has code 0, which selects the short message instead of the
    // detailed one.
    EXPECT_EQ(u"No MSXML Parse Error reported (error code = 0)",
              S(MicrosoftDomDocument::formatParseErrorDisplayString(MicrosoftDomParseError())));
}

TEST(XmlParserTest, ExternalEntitiesAndTypeDefinitionsAreNeverRead) {
    kqtest::TempFolder folder;
    const std::string secretPath = folder.Path() + "/secret.txt";
    WriteFile(secretPath, "TOPSECRET");
    // The type definition offers two ways for the marker to get in: an entity naming the file, and
    // a default value for attribute x of r.
    WriteFile(folder.Path() + "/evil.dtd", "<!ENTITY leak SYSTEM \"" + secretPath + "\"><!ATTLIST r x CDATA \"TOPSECRET\">");
    // The forms are an entity by plain path, one by file URL, a parameter entity, a type
    // definition by path and one over the network.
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
            // Reading the document and refusing it are both acceptable; what matters is that the
            // marker does not come out either way.
            EXPECT_TRUE(code == -1 || code == ZpifParseException::ERROR_REPORTED_DURING_PARSE) << code;
            if (code == -1) {
                EXPECT_EQ(std::string::npos, Serialise(parser, false).find("TOPSECRET"));
                auto root = parser.getDocument()->getDocumentElement()->getAsDomNode();
                EXPECT_EQ(u"", S(root->GetTextValue()));
                CZString value;
                // Attribute x appears in none of the documents, so finding it would mean that the
                // default from evil.dtd had been applied.
                EXPECT_FALSE(root->GetAttribute(CZString(u"x"), value));
            }
            // Error details quote source text, which makes them another route by which the file's
            // content could show up, so they are searched after success and failure alike.
            EXPECT_EQ(std::string::npos, kqtest::N(ParseError(parser).srcText.c_str()).find("TOPSECRET"));
            EXPECT_EQ(std::string::npos, kqtest::N(ParseError(parser).reason.c_str()).find("TOPSECRET"));
        }
    }
}

TEST(XmlParserTest, EntityExpansionIsBounded) {
    MicrosoftXmlParser parser(CZString(u"xxx"), false);
    // Expansion must be cut short with an ordinary parse error, not run on until memory is
    // exhausted.
    EXPECT_EQ(ZpifParseException::ERROR_REPORTED_DURING_PARSE, ParseCode(parser, kBillionLaughs));
    EXPECT_NE(0, ParseError(parser).errorCode);
    EXPECT_FALSE(ParseError(parser).reason.IsEmpty());
}

// ' a0="v" a1="v" ...', count of them, '=' written as given.
std::string Attributes(unsigned count, const std::string& equals = "=\"", char quote = '"') {
    // The opening quote is part of equals, and quote supplies just the closing one. Numbering
    // keeps the names distinct, as a repeated attribute would be refused for a different reason.
    std::string out;
    for (unsigned i = 0; i < count; ++i) out += " a" + std::to_string(i) + equals + "v" + quote;
    return out;
}

// ' d0 CDATA "v" d1 CDATA "v" ...' for an attribute-list declaration.
std::string Defaults(unsigned count) {
    // These names start with d, so they never coincide with the a0, a1 names written on the
    // elements, and a default is not overridden by a written value.
    std::string out;
    for (unsigned i = 0; i < count; ++i) out += " d" + std::to_string(i) + " CDATA \"v\"";
    return out;
}

// UTF-16LE with its byte-order mark, of an ASCII text.
std::string Utf16(const std::string& ascii) {
    // Little-endian order puts the character first and a zero byte after it, which holds for ASCII
    // input only.
    std::string out("\xFF\xFE", 2);
    for (char c : ascii) out.append({c, '\0'});
    return out;
}

// libxml2's cost grows with the square of an element's attributes: a start
// tag past the bound, or attribute defaults past theirs (each given to every
// element of its name), refuse the document before libxml2 reads it, in one
// line naming the cause. Whatever the document's encoding and wherever the
// tag is: in an entity's replacement text too. The bounds themselves read.
TEST(XmlParserTest, AnElementsAttributesAreBoundedAndADocumentPastTheBoundIsRefusedInOneLine) {
    const unsigned most = MicrosoftXmlParser::kMaxAttributesPerElement;
    const unsigned defaults = MicrosoftXmlParser::kMaxAttributeDefaults;
    // Pins the numbers themselves, because the expected messages and the name a255 below are
    // written with them.
    EXPECT_EQ(256u, most);
    EXPECT_EQ(32u, defaults);
    // Holds 200 bytes of 0xE9, which are not valid UTF-8, so reaching the tag after them requires
    // honouring the declared encoding. The root is left open for the case to close.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r t=\"" + std::string(200, '\xE9') + "\">";

    struct Read {
        std::string xml;
        const char* what;
        const char* element;  // the one whose attributes are counted
        unsigned count;
    };
    // These must all be read. In the third case the defaults are 16 for r and 16 for item, 32 in
    // all, and item then carries 256 written attributes plus 16 defaults. The last case has 512
    // equals signs in a comment and 512 pairs in text, neither of which are attributes.
    const Read read[] = {
        {"<r" + Attributes(most) + "/>", "the bound", "r", most},
        {Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r" + Attributes(most) + "/>"), "in UTF-16", "r", most},
        {"<!DOCTYPE r [<!ATTLIST r" + Defaults(defaults / 2) + "><!ATTLIST item" + Defaults(defaults / 2) +
             ">]><r><item" + Attributes(most) + "/></r>",
         "the defaults' bound", "item", most + defaults / 2},
        {"<r><!-- " + std::string(2 * most, '=') + " --><t>" + Attributes(2 * most) + "</t></r>",
         "a comment's rule and a text's pairs", "r", 0},
    };
    for (const Read& c : read) {
        SCOPED_TRACE(c.what);
        MicrosoftXmlParser parser(CZString(u"xxx"), false);
        EXPECT_EQ(-1, ParseCode(parser, c.xml));
        std::unique_ptr<XmlDomNode> root = parser.getDocument()->getDocumentElement()->getAsDomNode();
        // Moving root is fine here, as only the chosen branch is evaluated and root is not used
        // afterwards.
        std::unique_ptr<XmlDomNode> element =
            c.element == std::string("r") ? std::move(root) : root->FindNamedChildElementNode(W(c.element).c_str());
        ASSERT_TRUE(*element);
        unsigned given = 0;
        CZString value;
        while (element->GetAttribute(CZString(("a" + std::to_string(given)).c_str()), value)) ++given;
        // The loop counted a0, a1 and so on up to the first missing name, so defaults are left
        // out: for item the smaller of 272 and 256 is expected.
        EXPECT_EQ(std::min(c.count, most), given);
    }
    // The table reads the bound whole as well.
    const std::string bound = "<r" + Attributes(most) + "/>";
    std::unique_ptr<XmlOutputDocument> table =
        XmlOutputDocument::Read(reinterpret_cast<const unsigned char*>(bound.data()), bound.size());
    ASSERT_TRUE(table);
    CZString last;
    // Names are numbered from 0, so a255 is the last of the 256.
    EXPECT_TRUE(table->getDocumentElement()->getAsDomNode()->GetAttribute(CZString(u"a255"), last));

    struct Refused {
        std::string xml;
        const char* what;
        const char* reason;  // empty: libxml2's own
        LONG line;
        LONG column;
    };
    const std::string over = "the element 'item' has more than 256 attributes";
    // A column of 0 means the column is not compared. Columns count characters, not bytes: in
    // UTF-16 the declaration takes 39 and the root tag 3, so item starts at 43. The entity case
    // builds its tag from character references, with &#60; for the opening bracket and &#61; for
    // the equals sign. The defaults case has 16 + 17 = 33 spread over two elements, which shows
    // the bound is for the whole document.
    const Refused refused[] = {
        {"<r" + Attributes(most + 1) + "/>", "one past", "the element 'r' has more than 256 attributes", 1, 1},
        {"<?xml version=\"1.0\"?>\n<r>\n  <item" + Attributes(most + 1) + "/></r>", "on line 3", over.c_str(), 3, 3},
        {Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><item" + Attributes(most + 1) + "/></r>"), "in UTF-16",
         over.c_str(), 1, 43},
        {latin1 + "<item" + Attributes(most + 1) + "/></r>", "past text in a declared encoding", over.c_str(), 1, 0},
        {"<!DOCTYPE r [<!ENTITY e \"&#60;item" + Attributes(most + 1, "&#61;'", '\'') + "/>\">]><r>&e;</r>",
         "in an entity, written with character references", "has more than 256 attributes in the entity 'e'", 1, 0},
        {"<!DOCTYPE r [<!ATTLIST r" + Defaults(defaults / 2) + "><!ATTLIST item" + Defaults(defaults / 2 + 1) +
             ">]><r/>",
         "one default past", "the type definition declares more than 32 attribute defaults", 1, 0},
        {"<r><item" + Attributes(100000) + "/></r>", "100,000 attributes", over.c_str(), 1, 4},
        {"<?xml version=\"1.0\" x?><r" + Attributes(100000) + "/>", "100,000 after a malformed declaration", "", 1, 0},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        MicrosoftXmlParser parser(CZString(u"xxx"), false);
        std::string copy = c.xml;
        try {
            // Calls parse directly instead of through ParseCode, because the exception's message
            // is needed as well as its code.
            parser.parse(reinterpret_cast<unsigned char*>(&copy[0]), static_cast<UINT>(copy.size()));
            ADD_FAILURE() << "read";
            // If the document was read, the error checks below would only repeat the failure, so
            // the loop goes on to the next case.
            continue;
        } catch (const ZpifParseException& e) {
            EXPECT_EQ(ZpifParseException::ERROR_REPORTED_DURING_PARSE, e.GetCode());
            const std::string message = kqtest::N(e.GetExceptionMesage().c_str());
            if (*c.reason != '\0') {
                EXPECT_NE(std::string::npos, message.find(c.reason)) << message;
                // The message has to fit on one line, unlike the formatted parse error, which
                // contains line breaks.
                EXPECT_EQ(std::string::npos, message.find_first_of("\r\n")) << message;
            }
        }
        const MicrosoftDomParseError error = ParseError(parser);
        if (*c.reason == '\0') {
            // The malformed declaration comes before the 100,000 attributes, so the error reported
            // must be about the declaration and not the bound.
            EXPECT_EQ(std::string::npos, kqtest::N(error.reason.c_str()).find("attributes"));
        } else {
            EXPECT_EQ(c.line, error.line);
            if (c.column != 0) {
                EXPECT_EQ(c.column, error.linepos);
            }
        }
        EXPECT_EQ("", RootName(parser));
        // The table reader reports the same refusals by returning null, without an exception.
        EXPECT_FALSE(XmlOutputDocument::Read(reinterpret_cast<const unsigned char*>(c.xml.data()), c.xml.size()));
    }
}

TEST(XmlParserTest, ValidationAgainstTheTypeDefinitionBesideTheSystemIdentifier) {
    kqtest::TempFolder dtdFolder;
    kqtest::TempFolder elsewhere;
    WriteFile(dtdFolder.Path() + "/settings.dtd",
              "<!ELEMENT settings (item*)>\n<!ELEMENT item (#PCDATA)>\n<!ATTLIST item name CDATA #REQUIRED>\n");
    kqtest::TempFolder outside;
    WriteFile(outside.Path() + "/other.dtd", "<!ELEMENT settings ANY>");
    const CZString systemId = WindowsPath(dtdFolder.Path() + "/settings.dtd");
    // Makes an unrelated folder current, so a relative name such as settings.dtd can be found only
    // by resolving it against systemId. The value of before is read after this change.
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
    // The invalid cases cover a missing required attribute, an undeclared element, a type
    // definition that does not exist, none at all, and two that lie outside systemId's folder, one
    // named by absolute path and one through a climbing relative path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        MicrosoftXmlParser parser(systemId, true);
        int code = ParseCode(parser, c.xml);
        if (c.valid) {
            EXPECT_EQ(-1, code);
            EXPECT_EQ("settings", RootName(parser));
            MicrosoftDomParseError error;
            // Validating again on the finished document must also succeed, not just the validation
            // done while parsing.
            EXPECT_TRUE(dynamic_cast<MicrosoftDomDocument&>(*parser.getDocument()).validate(error));
        } else {
            EXPECT_EQ(ZpifParseException::ERROR_REPORTED_DURING_PARSE, code);
            EXPECT_NE(0, ParseError(parser).errorCode);
            EXPECT_FALSE(ParseError(parser).reason.IsEmpty());
        }
        // Checked after failures as well: a parse must leave the process's current folder as it
        // found it.
        EXPECT_EQ(before, CurrentDirectory());
    }

    // The same documents are not checked without validation.
    MicrosoftXmlParser lenient(systemId, false);
    // Case 3 is well-formed but contains an element its type definition does not declare, so it
    // passes only because validation is off.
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
    // Whitespace between elements is dropped, the CR LF after the declaration becomes a single LF,
    // and nothing follows the closing tag.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\"><b>t\xC3\xA9</b><c/></r>", plain);
    const std::string indented = Serialise(parser, true);
    // The indented form leaves out the XML declaration and uses two spaces for each level.
    EXPECT_EQ("<r a=\"1\">\n  <b>t\xC3\xA9</b>\n  <c/>\n</r>", indented);
    // The sink asks for the plain form, yet this method indents regardless: legibility matters
    // only to convertToXmlStream.
    RecordingSink direct(false);
    parser.convertToFormattedXmlStream(direct);
    EXPECT_EQ(indented, direct.text);

    // Both forms are well-formed XML that reads back to the same document.
    for (bool legible : {false, true}) {
        const std::string& text = legible ? indented : plain;
        const std::string path = folder.Path() + "/saved.xml";
        WriteFile(path, text);
        // The outside check runs only where xmllint is installed; elsewhere the read-back below
        // stands alone.
        if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
            EXPECT_EQ(0, std::system(("xmllint --noout --nonet '" + path + "'").c_str())) << text;
        }
        MicrosoftXmlParser reread(CZString(u"xxx"), false);
        ASSERT_TRUE(reread.parse(WindowsPath(path)));
        // Writing the reread document must give the same bytes, so saving again changes nothing in
        // either form.
        EXPECT_EQ(text, Serialise(reread, legible));
    }

    // A document in UTF-16 is saved in UTF-16, still without a final line break.
    std::u16string wide = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<r/>\n";
    std::string utf16("\xFF\xFE", 2);
    // Writes the low byte of each code unit first, matching the byte-order mark placed before
    // them.
    for (char16_t ch : wide) utf16.append({static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)});
    ParseText(parser, utf16);
    std::string saved = Serialise(parser, false);
    // Guards the substr calls below, where subtracting 2 from a shorter size would wrap around.
    ASSERT_GE(saved.size(), 4u);
    // The lengths are given explicitly because these literals contain NUL bytes, at which a plain
    // conversion would stop.
    EXPECT_EQ(std::string("\xFF\xFE<\0", 4), saved.substr(0, 4));
    EXPECT_EQ(std::string(">\0", 2), saved.substr(saved.size() - 2));
    // The indented form comes out in single bytes even though the document was read from UTF-16.
    EXPECT_EQ("<r/>", Serialise(parser, true));
}

TEST(XmlParserTest, SinkFailuresBecomeCodeThreeUnlessAlreadyParseExceptions) {
    class FailingSink : public XmlOutputCallback {
    public:
        explicit FailingSink(bool parseException) : m_parseException(parseException) {}
        void HandleOutput(unsigned char* const, UINT) override {
            // The two throws take different routes: a parse exception must reach the caller with
            // its own code, while the out-of-memory exception must be turned into a parse
            // exception about XML generation.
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
            // Selects the output method: the same convertToXmlStream call goes to the formatted
            // variant when legibility is on, so both routes have their exceptions tested.
            sink.SetXmlStreamLegibility(legible);
            try {
                parser.convertToXmlStream(sink);
                ADD_FAILURE() << "no exception";
            } catch (const ZpifParseException& e) {
                EXPECT_EQ(parseException ? ZpifParseException::HANDLEOUTPUT_METHOD_FAILED_IN_WRITECHARS
                                         : ZpifParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION,
                          e.GetCode());
                if (!parseException) {
                    // The reported location names the method that was really writing, which tells
                    // the two routes apart for a converted exception.
                    EXPECT_EQ(legible ? u"MicrosoftXmlParser::convertToFormattedXmlStream"
                                      : u"MicrosoftXmlParser::convertToXmlStream",
                              S(e.GetExceptionLocationFunctionName()));
                }
            }
        }
    }
}

}  // namespace xml_parser_test
