// XmlOutputDocument against the libxml2 tree: the same calls on both,
// from each of the export templates, write the same bytes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include "utilities/ground/ZelorComException.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/xmlparser/XmlOutputDocument.h"

namespace xml_output_document_test {

namespace {

// Later tests pick templates by position, 0 for its zpif root with xml:lang and 3 for its empty
// root, so the order matters. Entries 1 and 2 hold a single space inside the root and must still
// be taken, and entry 4 puts escaped and non-ASCII characters into one attribute value.
const char* const kTemplates[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE zpif SYSTEM \"zpif-v02072.dtd\">\r\n"
    "<zpif version=\"1.0\" cpss-version=\"2.07\" xml:lang=\"en-US\"></zpif>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><zcap version=\"2.0\" cpss-version=\"2.05\" xml:lang=\"en-US\"> </zcap>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse cpss-version=\"2.06\" "
    "version=\"2.0\" xml:lang=\"en-US\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"> "
    "</GetPrintContextBasedRestrictionsResponse>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zdrv-settings/>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"&lt;&amp;&#10;&#9;&quot;'\u00e9&#x1F600;\"/>",
};

// Every character the escapes concern, text beyond ASCII, a lone surrogate
// and a NUL (libxml2 keeps what stands before it).
const std::u16string kTexts[] = {u"a<b>&c\"d'e", u"\r", u"\n", u"\t", u"x\r\ny\rz\n", u"caf\u00e9 \U0001F600",
                                u"", u"  ", u"]]> &amp; &#13;", u"\x01\x7f", u"\xD800x", std::u16string(u"cut\0here", 8)};

// Passes the count along with the pointer because the last text holds a NUL: its length is 3 + 1 +
// 4 = 8, and a search for the terminator would stop after 3.
CZString Text(const std::u16string& text) { return CZString(text.c_str(), static_cast<int>(text.size())); }

// The same document on either side.
void Build(XmlDomDocument& document) {
    std::unique_ptr<XmlDomElement> root = document.getDocumentElement();
    root->setAttribute(CZString(u"added"), CZString(u"1 < 2"));
    // Templates 0 to 2 already give the root a version, so there this replaces a value; for 3 and
    // 4 the same call adds the attribute.
    root->setAttribute(CZString(u"version"), CZString(u"3.0"));
    int n = 0;
    for (const std::u16string& text : kTexts) {
        std::unique_ptr<XmlDomElement> element = document.createElement(CZString(u"item"));
        element->setAttribute(CZString(u"syntax"), CZString(u"text"));
        element->setAttribute(CZString(u"xml:space"), CZString(u"preserve"));
        element->setAttribute(CZString(u"value"), Text(text));
        // The text's wrapper dies at the end of this statement, so the appended node has to live
        // on in the document without it.
        element->appendChild(*document.createTextNode(Text(text)));
        // With twelve texts, items 0, 3, 6 and 9 get a second text node directly after the first.
        // Item 6 is the one whose first text is empty.
        if (n % 3 == 0) element->appendChild(*document.createTextNode(CZString(u"\r\n\t")));
        // Sets syntax again once the children exist, so both sides must replace the value and keep
        // the attribute where it was written first.
        element->setAttribute(CZString(u"syntax"), CZString(u"name"));
        // Every item gets a line break and a tab in front, which makes the root's first child a
        // text node. The setNodeValue at the end depends on that, since an element refuses a
        // value.
        root->appendChild(*document.createTextNode(CZString(u"\r\n\t")));
        root->appendChild(*element);
        ++n;
    }
    std::unique_ptr<XmlDomElement> empty = document.createElement(CZString(u"empty"));
    std::unique_ptr<XmlDomElement> emptyText = document.createElement(CZString(u"empty-text"));
    // An element whose only child is an empty text: both sides must agree on whether it is written
    // like an element without children.
    emptyText->appendChild(*document.createTextNode(CZString()));
    std::unique_ptr<XmlDomElement> nest = document.createElement(CZString(u"nest"));
    // The returned wrapper stays alive while the same node is moved from nest to the root further
    // down, so two wrappers refer to it during the move.
    std::unique_ptr<XmlDomElement> attached = nest->appendChild(*empty);
    nest->appendChild(*emptyText);
    root->appendChild(*nest);
    // Moved: appended again elsewhere, then a level put between an element
    // and its children, and a text rewritten.
    root->appendChild(*empty);
    std::unique_ptr<XmlDomNode> nestNode = nest->getAsDomNode();
    std::unique_ptr<XmlDomElement> level = document.createElement(CZString(u"level"));
    // By now empty has moved away, so nest holds just empty-text, and the result is nest, then
    // level, then empty-text.
    nestNode->insertNodeBetweenThisAndItsChildren(*level->getAsDomNode());
    std::unique_ptr<XmlDomNode> firstText = root->getAsDomNode()->getFirstChild();
    firstText->setNodeValue(CZString(u"\r\n"));
}

// Gives the expected bytes. The parser writes its own document, so getDocument has to refer to
// that live tree for the changes Build makes to appear. The input is copied because parse takes a
// pointer to bytes it may write to.
std::string ThroughLibxml2(const std::string& xml) {
    MicrosoftXmlParser parser(CZString(), false);
    std::string copy = xml;
    parser.parse(reinterpret_cast<unsigned char*>(&copy[0]), static_cast<UINT>(copy.size()));
    std::unique_ptr<XmlDomDocument> document = parser.getDocument();
    Build(*document);
    ByteBuffer bytes;
    XmlOutputByteBufferCallback sink(bytes);
    parser.convertToXmlStream(sink);
    return std::string(bytes.begin(), bytes.end());
}

// A null result means the template is well-formed but not of a kind that is taken; malformed XML
// throws instead.
std::unique_ptr<XmlOutputDocument> FromTemplate(const std::string& xml) {
    return XmlOutputDocument::FromTemplate(reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
}

}  // namespace

TEST(XmlOutputDocumentTest, EachTemplateWritesAsLibxml2WritesTheSameTree) {
    for (const char* xml : kTemplates) {
        SCOPED_TRACE(xml);
        std::unique_ptr<XmlOutputDocument> document = FromTemplate(xml);
        // Stops the test before a null document is dereferenced, which also skips the templates
        // after this one.
        ASSERT_TRUE(document);
        Build(*document);
        ByteBuffer bytes;
        document->Serialise(bytes);
        EXPECT_EQ(ThroughLibxml2(xml), std::string(bytes.begin(), bytes.end()));
    }
}

TEST(XmlOutputDocumentTest, TheTreeReadsBackAsTheWrappersDo) {
    std::unique_ptr<XmlOutputDocument> document = FromTemplate(kTemplates[0]);
    ASSERT_TRUE(document);
    Build(*document);
    // The node wrapper is kept although the document and element wrappers it came from are
    // temporaries or separate objects; only document has to stay alive.
    std::unique_ptr<XmlDomNode> root = document->getDocumentElement()->getAsDomNode();
    EXPECT_EQ(CZString(u"zpif"), root->getNodeName());
    CZString value;
    EXPECT_TRUE(root->GetAttribute(CZString(u"xml:lang"), value));
    EXPECT_EQ(CZString(u"en-US"), value);
    EXPECT_TRUE(root->GetAttribute(CZString(u"version"), value));
    EXPECT_EQ(CZString(u"3.0"), value) << "replaced in place";
    std::unique_ptr<XmlDomNode> item = root->FindNamedChildElementNode(CZString(u"item"));
    // Tests the wrapper, not the pointer: a search without a match is told by a wrapper that
    // converts to false.
    ASSERT_TRUE(*item);
    EXPECT_TRUE(item->GetAttribute(CZString(u"value"), value));
    EXPECT_EQ(CZString(u"a<b>&c\"d'e"), value);
    // This item is number 0, so a second text of a line break and a tab follows the first; the
    // text value must not show it.
    EXPECT_EQ(CZString(u"a<b>&c\"d'e"), item->GetTextValue());
    EXPECT_EQ(2u, item->getNumChildNodes()) << "adjacent texts stay two nodes";
    EXPECT_FALSE(item->GetAttribute(CZString(u"absent"), value));
    std::unique_ptr<XmlDomNode> nest = root->FindNamedChildElementNode(CZString(u"nest"));
    ASSERT_TRUE(*nest);
    // One child, although two were appended: empty was moved to the root, and level then took the
    // place of empty-text, which the recursive count below still finds.
    EXPECT_EQ(1u, nest->getNumChildNodes());
    EXPECT_EQ(CZString(u"level"), nest->getFirstChild()->getNodeName());
    EXPECT_EQ(1, root->GetNumberOfElementNodesRecursive(u"empty-text"));
}

TEST(XmlOutputDocumentTest, RefusalsMatchTheLibxml2Wrappers) {
    // Templates it does not take: another encoding, none, a root with content.
    EXPECT_FALSE(FromTemplate("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>"));
    EXPECT_FALSE(FromTemplate("<?xml version=\"1.0\"?><r/>"));
    EXPECT_FALSE(FromTemplate("<r/>"));
    // Compare templates 1 and 2, where a blank inside the root is accepted; other text is not.
    EXPECT_FALSE(FromTemplate("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>text</r>"));
    EXPECT_FALSE(FromTemplate("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/><!-- after -->"));
    EXPECT_ANY_THROW(FromTemplate("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>"));

    std::unique_ptr<XmlOutputDocument> document = FromTemplate(kTemplates[3]);
    ASSERT_TRUE(document);
    // An XML name may not begin with a digit, be empty or contain a space, and these calls must
    // throw rather than create a node that cannot be written as XML.
    EXPECT_THROW(document->createElement(CZString(u"1bad")), ZelorComException);
    EXPECT_THROW(document->createElement(CZString()), ZelorComException);
    std::unique_ptr<XmlDomElement> root = document->getDocumentElement();
    EXPECT_THROW(root->setAttribute(CZString(u"a b"), CZString(u"x")), ZelorComException);
    std::unique_ptr<XmlDomElement> child = document->createElement(CZString(u"child"));
    root->appendChild(*child);
    // The child already hangs below root, so this append would close a cycle.
    EXPECT_THROW(child->appendChild(*root), ZelorComException) << "an element never goes below itself";
    EXPECT_THROW(child->getAsDomNode()->setNodeValue(CZString(u"x")), ZelorComException);

    // Nodes of the libxml2 tree are not taken, as neither side takes the other's.
    MicrosoftXmlParser parser(CZString(), false);
    std::string xml = kTemplates[3];
    parser.parse(reinterpret_cast<unsigned char*>(&xml[0]), static_cast<UINT>(xml.size()));
    std::unique_ptr<XmlDomElement> foreign = parser.getDocument()->createElement(CZString(u"foreign"));
    // A node of the other implementation is turned down quietly with an empty wrapper, whereas a
    // node of a second XmlOutputDocument throws below.
    EXPECT_FALSE(*root->appendChild(*foreign));
    std::unique_ptr<XmlOutputDocument> other = FromTemplate(kTemplates[3]);
    std::unique_ptr<XmlDomElement> stranger = other->createElement(CZString(u"stranger"));
    EXPECT_THROW(root->appendChild(*stranger), ZelorComException) << "another document's node";
    ByteBuffer bytes;
    document->Serialise(bytes);
    // Only the one successful append shows, so none of the refused calls left anything behind in
    // the tree.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zdrv-settings><child/></zdrv-settings>",
              std::string(bytes.begin(), bytes.end()));
}

// Reads on one thread share the names the earlier ones made (until they
// hold too many): each read of a document gives the same table, the "xml"
// prefix and namespaced names included, before and after a document of
// many names of its own.
TEST(XmlOutputDocumentTest, ReadsOnOneThreadGiveTheSameTable) {
    const std::string small =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r xmlns:p=\"urn:x\"><p:e xml:space=\"preserve\" "
        "syntax=\"text\"> a </p:e><f syntax=\"integer\">3</f></r>";
    std::string many = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>";
    // The names are distinct and long, about 113,000 characters together, to put pressure on
    // whatever names the thread keeps between reads.
    for (int i = 0; i < 3000; ++i) many += "<name-of-its-own-" + std::to_string(i) + "-padded-to-be-long a=\"1\"/>";
    many += "</r>";
    // A failed ASSERT_TRUE in here returns from the lambda only, and the test carries on with its
    // next step.
    const auto check = [&small] {
        std::unique_ptr<XmlOutputDocument> document =
            XmlOutputDocument::Read(reinterpret_cast<const unsigned char*>(small.data()), small.size());
        ASSERT_TRUE(document);
        std::unique_ptr<XmlDomNode> root = document->getDocumentElement()->getAsDomNode();
        EXPECT_EQ(CZString(u"r"), root->getNodeName());
        std::unique_ptr<XmlDomNode> first = root->getFirstChild();
        EXPECT_EQ(CZString(u"p:e"), first->getNodeName());
        CZString value;
        EXPECT_TRUE(first->GetAttribute(CZString(u"xml:space"), value));
        EXPECT_EQ(CZString(u"preserve"), value);
        EXPECT_EQ(CZString(u" a "), first->getFirstChild()->getNodeValue());
        std::unique_ptr<XmlDomNode> second = first->getNextSibling();
        EXPECT_EQ(CZString(u"f"), second->getNodeName());
        EXPECT_TRUE(second->GetAttribute(CZString(u"syntax"), value));
        EXPECT_EQ(CZString(u"integer"), value);
        // Stepping past the last sibling yields an empty wrapper, not a null pointer.
        EXPECT_FALSE(*second->getNextSibling());
    };
    // The first read may have to make the names and the second can reuse them; both must give the
    // same result.
    check();
    check();
    // The second round reads the large document after its own names have been through the thread
    // once, and each round then repeats the small read while the large document is still alive.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<XmlOutputDocument> large =
            XmlOutputDocument::Read(reinterpret_cast<const unsigned char*>(many.data()), many.size());
        ASSERT_TRUE(large);
        std::unique_ptr<XmlDomNode> last = large->getDocumentElement()->getAsDomNode()->getFirstChild();
        // Takes 2999 steps from element 0 to element 2999. The next wrapper is obtained before the
        // assignment frees the current one.
        for (int i = 1; i < 3000; ++i) last = last->getNextSibling();
        EXPECT_EQ(CZString(u"name-of-its-own-2999-padded-to-be-long"), last->getNodeName());
        check();
    }
}

}  // namespace xml_output_document_test
