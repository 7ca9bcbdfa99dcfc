/*
 * Exercises the DOM wrappers over libxml2 by parsing small documents, walking and editing them,
 * then serialising them through a byte buffer sink and comparing the exact text. Lookups hand back
 * an object even when there is no node; it tests false, and using it raises an exception with
 * E_POINTER. Wrappers hold on to their nodes, so nodes may be removed, moved or kept after the
 * parser is gone. The last test swaps libxml2's allocators to measure what saving a document
 * costs.
 */
#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/xmlparser/MicrosoftDom.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/ZelorComException.h"
#include "platform/system/WinError.h"

namespace xml_dom_test {

namespace {

using kqtest::W;

// The length is passed along instead of looking for a terminator, so a stray null character inside
// a value would show up in a comparison.
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }

// The local copy is destroyed on return while callers go on reading the document, so the tree must
// not point into the bytes it was parsed from.
std::unique_ptr<MicrosoftXmlParser> Parse(const std::string& xml) {
    auto parser = std::make_unique<MicrosoftXmlParser>(CZString(u"xxx"), false);
    std::string copy = xml;
    parser->parse(reinterpret_cast<unsigned char*>(&copy[0]), static_cast<UINT>(copy.size()));
    return parser;
}

// The element wrapper is a temporary that dies at the end of this statement; the returned node has
// to stay valid without it.
std::unique_ptr<XmlDomNode> Root(XmlDomDocument& document) { return document.getDocumentElement()->getAsDomNode(); }

std::string Output(ZelorXmlParser& parser) {
    ByteBuffer bytes;
    XmlOutputByteBufferCallback sink(bytes);
    parser.convertToXmlStream(sink);
    return std::string(bytes.begin(), bytes.end());
}

CZString Attribute(XmlDomNode& node, const char* name) {
    CZString value(u"<none>");
    node.GetAttribute(CZString(W(name).c_str()), value);
    return value;
}

void ExpectPointerError(const std::function<void()>& call) {
    try {
        call();
        // Reached when call returns normally. An exception of another type is not caught here and
        // fails the test by itself.
        ADD_FAILURE() << "no exception";
    } catch (const ZelorComException& e) {
        EXPECT_EQ(E_POINTER, e.GetHresult());
    }
}

// A node of another implementation: the wrappers must leave it alone.
class ForeignNode : public XmlDomNode {
public:
    UINT getNumChildNodes() const override { return 0; }
    CZString getNodeName() const override { return CZString(u"foreign"); }
    CZString getNodeValue() const override { return CZString(); }
    void setNodeValue(const CZString&) override {}
    std::unique_ptr<XmlDomNode> getFirstChild() override { return std::make_unique<MicrosoftDomNode>(); }
    std::unique_ptr<XmlDomNode> getNextSibling() override { return std::make_unique<MicrosoftDomNode>(); }
    std::unique_ptr<XmlDomNamedNodeMap> getAttributes() override { return std::make_unique<MicrosoftDomNamedNodeMap>(); }
    bool isElementNode() const override { return true; }
    // Tests true and claims to be an element, so when a wrapper turns this node away it can't be
    // for being empty.
    explicit operator bool() const override { return true; }
    CZString getDomNodeTypeDebugDisplayString() override { return CZString(); }
    bool isTextNode() const override { return false; }
    std::unique_ptr<XmlDomNode> appendChild(XmlDomNode&) override { return getNullNode(); }
    std::unique_ptr<XmlDomNode> removeChild(XmlDomNode&) override { return getNullNode(); }

protected:
    std::unique_ptr<XmlDomNode> getNullNode() override { return std::make_unique<MicrosoftDomNode>(); }
};

class ForeignText : public XmlDomText {};

}  // namespace

// Names, attribute values and texts convert between the document's UTF-8
// and UTF-16, whether every character is ASCII or not.
TEST(XmlDomTest, TextsConvertBetweenUtf8AndUtf16AsciiOrNot) {
    struct Case {
        std::u16string wide;
        std::string narrow;
        bool inName;  // also makes a valid element name
    };
    // The rows take in the last ASCII character, two-byte and three-byte sequences, and U+1F600,
    // which is a surrogate pair in UTF-16 and four bytes in UTF-8. The euro literal is split
    // before the "1" because a hex escape runs on over all hex digits that follow, and \xac1 would
    // be read as one escape.
    const Case cases[] = {
        {u"media-col", "media-col", true},
        {u"\u007f", "\x7f", false},
        {u"caf\u00e9", "caf\xc3\xa9", true},
        {u"\u00e9t\u00e9 x", "\xc3\xa9t\xc3\xa9 x", false},
        {u"\u20ac1", "\xe2\x82\xac" "1", false},
        {u"\U0001F600", "\xf0\x9f\x98\x80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const CZString text(c.wide.c_str(), static_cast<int>(c.wide.size()));
        MicrosoftXmlParser parser(CZString(u"xxx"), false);
        std::string seed = "<settings/>";
        parser.parse(reinterpret_cast<unsigned char*>(&seed[0]), static_cast<UINT>(seed.size()));
        auto document = parser.getDocument();
        // The leading n keeps the name valid whatever the row holds: "media-col" gives
        // "nmedia-col". Rows whose text can't be part of a name use a bare "n" and test the text
        // as attribute and content alone.
        const std::u16string wideName = c.inName ? u"n" + c.wide : u"n";
        const std::string name = c.inName ? "n" + c.narrow : "n";
        auto item = document->createElement(CZString(wideName.c_str(), static_cast<int>(wideName.size())));
        item->setAttribute(CZString(u"a"), text);
        auto value = document->createTextNode(text);
        item->appendChild(*value);
        document->getDocumentElement()->appendChild(*item);
        // Written (libxml2 may write characters as references) and read
        // back; and read from raw UTF-8.
        const std::string element = "<" + name + " a=\"" + c.narrow + "\">" + c.narrow + "</" + name + ">";
        // Two sources must give the same strings: what the serialiser wrote for the element built
        // above, and the same element spelled out by hand in UTF-8. Comparing after a second parse
        // leaves the serialiser free in how it writes a character.
        for (const std::string& xml : {Output(parser), "<settings>" + element + "</settings>"}) {
            auto back = Parse(xml);
            auto node = Root(*back->getDocument())->getFirstChild();
            EXPECT_EQ(wideName, S(node->getNodeName())) << xml;
            EXPECT_EQ(c.wide, S(Attribute(*node, "a"))) << xml;
            EXPECT_EQ(c.wide, S(node->getFirstChild()->getNodeValue())) << xml;
        }
    }
}

TEST(XmlDomTest, RecursiveSearchCountsMatchesInDocumentOrderWithoutDescendingIntoThem) {
    // The matches for "a" are 1, then 2 inside b, then 3 deeper inside c. The element "inner" lies
    // within match 1, which is not searched, so index 1 gives 2 and index 3 finds nothing.
    // Upper-case A is another name.
    auto parser = Parse("<r><a id='1'><a id='inner'/></a><b><a id='2'/><c><a id='3'/></c></b><A id='upper'/></r>");
    auto document = parser->getDocument();
    auto root = Root(*document);
    struct Case {
        const char* name;
        int index;
        const char* id;  // null: no match; "<none>": a match without an id
    } cases[] = {
        {"a", 0, "1"}, {"a", 1, "2"}, {"a", 2, "3"}, {"a", 3, nullptr}, {"A", 0, "upper"}, {"c", 0, "<none>"},
        {"x", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        auto found = root->FindNamedChildElementNodeRecursive(CZString(W(c.name).c_str()), c.index);
        if (c.id == nullptr) {
            // The pointer itself is not null; the wrapper it owns tests false. Hence the
            // dereference here and in the checks that follow.
            EXPECT_FALSE(*found);
        } else {
            ASSERT_TRUE(*found);
            EXPECT_EQ(W(c.id), S(Attribute(*found, "id")));
        }
    }
    EXPECT_FALSE(*root->FindNamedChildElementNode(CZString(u"c")));  // not a direct child
    EXPECT_EQ(u"b", S(root->FindNamedChildElementNode(CZString(u"b"))->getNodeName()));
}

TEST(XmlDomTest, TextValuesAndCounts) {
    // The text value is the first text child, not all content joined: for <![CDATA[5]]>6<!--c-->7
    // it is "6", as CDATA and comments are passed over and the later 7 is left out. The number is
    // read from that text, accepting leading spaces and a sign and stopping at the first other
    // character, so "  -7x" gives -7; text without a leading number gives 0.
    struct Case {
        const char* xml;
        const char* text;
        LONG number;
    } cases[] = {
        {"<v><!--c-->12</v>", "12", 12},
        {"<v/>", "", 0},
        {"<v>  -7x</v>", "  -7x", -7},
        {"<v>x</v>", "x", 0},
        {"<v><![CDATA[5]]>6<!--c-->7</v>", "6", 6},
        {"<v>  \n  </v>", "", 0},  // white space only is dropped on load
        {"<v>a &amp; b</v>", "a & b", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto parser = Parse(c.xml);
        auto document = parser->getDocument();
        auto root = Root(*document);
        EXPECT_EQ(W(c.text), S(root->GetTextValue()));
        EXPECT_EQ(c.number, root->GetLongValue());
    }

    // The root's children are t, a, the comment, b and a, which makes 5, of which 3 are elements.
    // Going down into b adds two more a, so 5 elements in all and 4 named a. A null name counts
    // elements of any name.
    auto parser = Parse("<r>t<a/><!--c--><b><a/><a/></b>\n  <a/></r>");
    auto document = parser->getDocument();
    auto root = Root(*document);
    EXPECT_EQ(5u, root->getNumChildNodes());  // the indentation text is gone
    EXPECT_EQ(3, root->GetNumberOfElementNodes(nullptr));
    EXPECT_EQ(2, root->GetNumberOfElementNodes(u"a"));
    EXPECT_EQ(0, root->GetNumberOfElementNodes(u"A"));
    EXPECT_EQ(5, root->GetNumberOfElementNodesRecursive(nullptr));
    EXPECT_EQ(4, root->GetNumberOfElementNodesRecursive(u"a"));
}

TEST(XmlDomTest, NodeKindsNamesAndValues) {
    auto parser = Parse("<r k='a&amp;b &lt;c&gt;'>t<!--note--><![CDATA[d]]><e/></r>");
    auto document = parser->getDocument();
    auto root = Root(*document);
    EXPECT_TRUE(root->isElementNode());
    // An element's own value is empty even though it contains text; the text belongs to its child
    // nodes.
    EXPECT_EQ(u"", S(root->getNodeValue()));
    EXPECT_EQ(u"a&b <c>", S(Attribute(*root, "k")));
    // The map is a temporary here, so the attribute's wrapper must outlive the map it came from.
    auto attribute = root->getAttributes()->getNamedItem(CZString(u"k"));
    EXPECT_EQ(u"k", S(attribute->getNodeName()));
    EXPECT_FALSE(*attribute->getNextSibling());

    // The rows follow document order, since the loop takes one sibling step per row. CDATA is kept
    // as a kind of its own and does not count as a text node.
    struct Expect {
        const char* name;
        const char* value;
        bool element;
        bool text;
    } expected[] = {{"#text", "t", false, true},
                    {"#comment", "note", false, false},
                    {"#cdata-section", "d", false, false},
                    {"e", "", true, false}};
    auto child = root->getFirstChild();
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(*child);
        EXPECT_EQ(W(e.name), S(child->getNodeName()));
        EXPECT_EQ(W(e.value), S(child->getNodeValue()));
        EXPECT_EQ(e.element, child->isElementNode());
        EXPECT_EQ(e.text, child->isTextNode());
        EXPECT_EQ(u"", S(child->getDomNodeTypeDebugDisplayString()));
        // The sibling is fetched before the assignment releases the current wrapper, so the step
        // doesn't read from a node already let go.
        child = child->getNextSibling();
    }
    EXPECT_FALSE(*child);

    // Names keep their prefixes.
    auto qualified = Parse("<x:r xmlns:x='urn:x' x:k='v'><x:c/></x:r>");
    auto qualifiedDocument = qualified->getDocument();
    auto qualifiedRoot = Root(*qualifiedDocument);
    EXPECT_EQ(u"x:r", S(qualifiedRoot->getNodeName()));
    EXPECT_EQ(u"v", S(Attribute(*qualifiedRoot, "x:k")));
    EXPECT_TRUE(*qualifiedRoot->FindNamedChildElementNode(CZString(u"x:c")));
}

TEST(XmlDomTest, AbsentNodesAreEmptyWrappersAndEmptyWrappersRaise) {
    auto parser = Parse("<r><leaf/>text</r>");
    auto document = parser->getDocument();
    auto root = Root(*document);
    auto leaf = root->getFirstChild();
    EXPECT_FALSE(*leaf->getFirstChild());
    auto text = leaf->getNextSibling();
    EXPECT_FALSE(*text->getNextSibling());

    // An element without attributes: a map that tests false but answers.
    auto leafAttributes = leaf->getAttributes();
    EXPECT_FALSE(*leafAttributes);
    EXPECT_FALSE(*leafAttributes->getNamedItem(CZString(u"x")));
    // The preset value shows that a failed lookup returns false without touching the output.
    CZString value(u"kept");
    EXPECT_FALSE(leaf->GetAttribute(CZString(u"x"), value));
    EXPECT_EQ(u"kept", S(value));

    // A text's map is empty and raises.
    auto textAttributes = text->getAttributes();
    EXPECT_FALSE(*textAttributes);
    ExpectPointerError([&] { textAttributes->getNamedItem(CZString(u"x")); });

    // Nothing has been parsed, yet the document can be fetched and asked for its root. Passing
    // from the empty element to an empty node is allowed too; the error comes with the first real
    // operation on it.
    MicrosoftXmlParser fresh(CZString(u"xxx"), false);
    auto emptyDocument = fresh.getDocument();
    auto noRoot = emptyDocument->getDocumentElement();
    EXPECT_FALSE(*noRoot);
    auto noNode = noRoot->getAsDomNode();  // no exception
    EXPECT_FALSE(*noNode);
    ExpectPointerError([&] { noNode->getNodeName(); });
    ExpectPointerError([&] { noNode->getFirstChild(); });
    ExpectPointerError([&] { noNode->setNodeValue(CZString(u"v")); });
    ExpectPointerError([&] { noNode->GetTextValue(); });
    ExpectPointerError([&] { noRoot->setAttribute(CZString(u"a"), CZString(u"b")); });
    // An empty wrapper raises as an argument as well, even though root itself is valid. A node of
    // another implementation is refused without an exception, as the test on moving nodes shows.
    ExpectPointerError([&] { root->appendChild(*noNode); });
}

TEST(XmlDomTest, BuildEditAndSerialise) {
    MicrosoftXmlParser parser(CZString(u"xxx"), false);
    std::string seed = "<settings/>";
    parser.parse(reinterpret_cast<unsigned char*>(&seed[0]), static_cast<UINT>(seed.size()));
    auto document = parser.getDocument();
    auto root = document->getDocumentElement();

    auto item = document->createElement(CZString(u"item"));
    item->setAttribute(CZString(u"name"), CZString(u"a\"<&>"));
    // Special characters are handed over as plain text and escaped on output, so the ampersand
    // appears as &amp; in the expected document.
    item->setAttribute(CZString(u"name"), CZString(u"v2 & more"));  // replaces
    auto text = document->createTextNode(CZString(u"x<y"));
    item->appendChild(*text);
    // libxml2's xmlAddChild merges a text into a preceding text and frees the one added. Done
    // here, that would leave the wrapper second pointing to a freed node, so the two must be
    // linked without merging.
    auto second = document->createTextNode(CZString(u"z"));
    item->appendChild(*second);  // adjacent texts stay two nodes; both wrappers stay valid
    ForeignText foreign;
    item->appendChild(foreign);  // ignored
    // The returned wrapper stands for the element now in the tree, and the edits further down
    // through it must show up in the document's output.
    auto attached = root->appendChild(*item);
    ASSERT_TRUE(*attached);

    EXPECT_EQ("<?xml version=\"1.0\"?>\n<settings><item name=\"v2 &amp; more\">x&lt;yz</item></settings>",
              Output(parser));

    auto itemNode = attached->getAsDomNode();
    auto firstText = itemNode->getFirstChild();
    firstText->setNodeValue(CZString(u"1"));
    // Shows both that the change arrived and that the texts are still apart: merged, the value
    // would read "1z" and the child count would be 1.
    EXPECT_EQ(u"1", S(itemNode->GetTextValue()));
    EXPECT_EQ(2u, itemNode->getNumChildNodes());
    auto attribute = itemNode->getAttributes()->getNamedItem(CZString(u"name"));
    attribute->setNodeValue(CZString(u"&new"));
    EXPECT_EQ(u"&new", S(Attribute(*itemNode, "name")));
    EXPECT_EQ("<?xml version=\"1.0\"?>\n<settings><item name=\"&amp;new\">1z</item></settings>", Output(parser));

    // Elements have no value to set; names must be XML names.
    EXPECT_THROW(itemNode->setNodeValue(CZString(u"v")), ZelorComException);
    // A space is not allowed in a name, and a digit may not start one, which rules out "a b" and
    // "1x".
    EXPECT_THROW(document->createElement(CZString(u"a b")), ZelorComException);
    EXPECT_THROW(attached->setAttribute(CZString(u"1x"), CZString(u"v")), ZelorComException);
}

TEST(XmlDomTest, MovingNodes) {
    auto parser = Parse("<r><a/><b/><c><d/></c></r>");
    auto document = parser->getDocument();
    auto root = Root(*document);

    // Insert a wrapper element between c and its children, then between r and its.
    auto c = root->FindNamedChildElementNode(CZString(u"c"));
    auto wrapC = document->createElement(CZString(u"w"))->getAsDomNode();
    // The children of c move under the new node, giving c/w/d. The second call works on a, which
    // has no children, so v simply becomes its one child.
    c->insertNodeBetweenThisAndItsChildren(*wrapC);
    auto wrapD = document->createElement(CZString(u"v"))->getAsDomNode();
    root->FindNamedChildElementNode(CZString(u"a"))->insertNodeBetweenThisAndItsChildren(*wrapD);
    EXPECT_EQ("<?xml version=\"1.0\"?>\n<r><a><v/></a><b/><c><w><d/></w></c></r>", Output(*parser));

    // A removed node lives on with its wrapper and can be appended elsewhere.
    auto b = root->FindNamedChildElementNode(CZString(u"b"));
    // After this call removed is outside the tree, and the append to w below puts it behind d, as
    // a last child.
    auto removed = root->removeChild(*b);
    ASSERT_TRUE(*removed);
    auto w = c->getFirstChild();
    w->appendChild(*removed);
    EXPECT_EQ("<?xml version=\"1.0\"?>\n<r><a><v/></a><c><w><d/><b/></w></c></r>", Output(*parser));

    // Refused: another implementation (nothing changes), a node that is
    // not a child, an ancestor (which would make a cycle).
    ForeignNode foreign;
    EXPECT_FALSE(*root->appendChild(foreign));
    EXPECT_FALSE(*root->removeChild(foreign));
    // By now removed is a child of w, so root must not release it. Both root and w itself are
    // refused as children of w, because either would put a node beneath itself.
    EXPECT_THROW(root->removeChild(*removed), ZelorComException);
    EXPECT_THROW(w->appendChild(*root), ZelorComException);
    EXPECT_THROW(w->appendChild(*w), ZelorComException);
    // The same text as before the refused calls, which shows that none of them changed the tree
    // halfway.
    EXPECT_EQ("<?xml version=\"1.0\"?>\n<r><a><v/></a><c><w><d/><b/></w></c></r>", Output(*parser));
}

TEST(XmlDomTest, WrappersKeepTheirNodesAliveAfterTheParserAndAReparse) {
    // Declared outside the block so that they outlive the parser and the document wrapper. One
    // node comes from a tree replaced by the second parse, the other was created but not put into
    // a tree; both must still answer afterwards.
    std::unique_ptr<XmlDomNode> kept;
    std::unique_ptr<XmlDomNode> orphan;
    {
        auto parser = Parse("<r><a>one</a></r>");
        auto document = parser->getDocument();
        kept = Root(*document)->getFirstChild();
        orphan = document->createElement(CZString(u"never-attached"))->getAsDomNode();
        std::string next = "<s/>";
        parser->parse(reinterpret_cast<unsigned char*>(&next[0]), static_cast<UINT>(next.size()));
        EXPECT_EQ(u"s", S(Root(*document)->getNodeName()));  // the document wrapper sees the new parse
    }
    EXPECT_EQ(u"one", S(kept->GetTextValue()));
    EXPECT_EQ(u"never-attached", S(orphan->getNodeName()));
}

TEST(XmlDomTest, ByteBufferSinkAppendsInOrder) {
    ByteBuffer buffer;
    // A byte already in the buffer shows that the sink adds behind existing content and doesn't
    // start over.
    buffer.push_back('>');
    XmlOutputByteBufferCallback sink(buffer);
    EXPECT_FALSE(sink.ExpectingEnhancedLegibilityXml());
    unsigned char first[] = {'a', 'b'};
    unsigned char second[] = {'c'};
    // A call with length 0 is valid and adds nothing, although the pointer refers to real bytes.
    sink.HandleOutput(first, 0);
    EXPECT_EQ(1u, buffer.size());
    sink.HandleOutput(first, 2);
    sink.HandleOutput(second, 1);
    EXPECT_EQ(">abc", std::string(buffer.begin(), buffer.end()));
    sink.SetXmlStreamLegibility(true);
    EXPECT_TRUE(sink.ExpectingEnhancedLegibilityXml());
}

namespace {

// What libxml2 allocates while one is alive: the bytes asked of malloc and
// realloc (each realloc counts its whole new size, the bytes it may copy).
// It forwards to the C library, as libxml2's own defaults do.
class LibXmlAllocations {
public:
    LibXmlAllocations() {
        // The current functions are saved before they are replaced, so the destructor can put them
        // back on any way out of the scope. Free and strdup stay as found, so copies made through
        // strdup are not counted. Blocks from Malloc end up in the saved free function, which is
        // why the replacements must use the C library's heap.
        xmlMemGet(&m_free, &m_malloc, &m_realloc, &m_strdup);
        s_bytes = 0;
        xmlMemSetup(m_free, Malloc, Realloc, m_strdup);
    }
    ~LibXmlAllocations() { xmlMemSetup(m_free, m_malloc, m_realloc, m_strdup); }
    size_t Bytes() const { return s_bytes; }

private:
    static void* Malloc(size_t size) {
        s_bytes += size;
        return std::malloc(size);
    }
    static void* Realloc(void* block, size_t size) {
        // A buffer growing through 4,000, 8,000 and 16,000 bytes counts 28,000, less than twice
        // its final size. With doubling the sum stays in proportion to the result, while growth by
        // a fixed step makes it quadratic.
        s_bytes += size;
        return std::realloc(block, size);
    }
    // libxml2 takes plain function pointers with no context argument, so the count has to be
    // static. Two counters alive at once would share it, and the constructor sets it back to zero.
    static std::atomic<size_t> s_bytes;
    xmlFreeFunc m_free = nullptr;
    xmlMallocFunc m_malloc = nullptr;
    xmlReallocFunc m_realloc = nullptr;
    xmlStrdupFunc m_strdup = nullptr;
};
std::atomic<size_t> LibXmlAllocations::s_bytes{0};

// Saving a document grows its output geometrically: libxml2's memory
// buffer, grown by the exact size of each 4,000-byte chunk, asked about
// n^2 / 8,000 bytes for a text of n (64 times as much for 8 times the text);
// now the work is in proportion to the text, flat and indented.
TEST(XmlDomTest, SavingALargeTextValueCostsInProportionToItsSize) {
    for (const bool indented : {false, true}) {
        auto saveCost = [indented](size_t length) {
            // Parsing happens before the counter exists, so the cost covers the saving alone.
            std::unique_ptr<MicrosoftXmlParser> parser = Parse("<a>" + std::string(length, 'x') + "</a>");
            ByteBuffer bytes;
            XmlOutputByteBufferCallback sink(bytes);
            sink.SetXmlStreamLegibility(indented);
            size_t cost = 0;
            {
                // The inner block puts libxml2's own functions back before the output is checked.
                LibXmlAllocations counting;
                parser->convertToXmlStream(sink);
                cost = counting.Bytes();
            }
            const std::string out(bytes.begin(), bytes.end());
            // A low cost means nothing if text is lost, so the whole value must be present. It
            // must also be unbroken in indented mode, where added white space inside the element
            // would change it.
            EXPECT_NE(std::string::npos, out.find("<a>" + std::string(length, 'x') + "</a>")) << length;
            return cost;
        };
        const size_t small = saveCost(128 * 1024), large = saveCost(8 * 128 * 1024);
        // The lengths are 131,072 and 1,048,576 characters. Proportional cost grows 8 times at
        // most; a fixed part helps to stay under the limit, since it counts once on the left and 8
        // times on the right. Quadratic cost would come out near 64 times and fail.
        EXPECT_LE(large, 8 * small) << "indented " << indented << ": " << small << " bytes for 128 KiB, " << large
                                    << " for 1 MiB";
    }
}

}  // namespace

}  // namespace xml_dom_test
