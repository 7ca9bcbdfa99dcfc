/*
 * Checks how ZelorDomDocument indents children as a DOM tree grows, how it finds a category
 * element again, and how the output sink collects bytes. The layout tests drive the wrapper by
 * hand in a fixed order: BeginChildLevel on a parent, PrepareForChild before each appendChild,
 * then EndChildLevel. The wrapper and the fixture's own handle come from the same parser, so what
 * the wrapper changes shows up in what Save serialises.
 */
#include <gtest/gtest.h>

#include <string>
#include "datamodel/translators/ZelorDomDocument.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"

namespace zelor_dom_document_test {

namespace {

// A parsed "<root/>" as the translators get it, and its serialised form
// (the serialiser writes the CR of a line break as a character reference).
struct Fixture {
    Fixture() {
        unsigned char xml[] = "<root/>";
        // The length 7 counts the characters of <root/> and leaves out the array's terminating
        // null.
        parser.parse(xml, 7);
        owned = parser.getDocument();
    }
    std::string Save() {
        ByteBuffer out;
        XmlOutputBufferCallback sink(out, false);
        parser.convertToXmlStream(sink);
        return std::string(out.begin(), out.end());
    }
    // Declared before owned, so it is destroyed after it: the document handle goes before its
    // parser.
    MicrosoftXmlParser parser{CZString(), false};
    std::unique_ptr<XmlDomDocument> owned;
};

TEST(ZelorDomDocumentTest, ChildrenGoOnTheirOwnLinesOneTabDeeperAndEmptyElementsStayEmpty) {
    Fixture f;
    ZelorDomDocument wrapper(f.parser.getDocument(), true);
    std::unique_ptr<XmlDomElement> root = f.owned->getDocumentElement();
    std::unique_ptr<XmlDomElement> collection = f.owned->createElement(CZString(u"col"));
    std::unique_ptr<XmlDomElement> empty = f.owned->createElement(CZString(u"empty"));
    // The levels nest: col is opened while root is still open, which puts a and b two tabs deep
    // and col one.
    wrapper.BeginChildLevel(*root);
    wrapper.BeginChildLevel(*collection);
    for (const char16_t* name : {u"a", u"b"}) {
        std::unique_ptr<XmlDomElement> member = f.owned->createElement(CZString(name));
        wrapper.PrepareForChild(*collection);
        collection->appendChild(*member);
    }
    wrapper.EndChildLevel(*collection, false);
    wrapper.PrepareForChild(*root);
    root->appendChild(*collection);
    // A level opened and closed with no child between gets no line break, so the element is still
    // written as <empty/>.
    wrapper.BeginChildLevel(*empty);
    wrapper.EndChildLevel(*empty, false);
    wrapper.PrepareForChild(*root);
    root->appendChild(*empty);
    wrapper.EndChildLevel(*root, true);
    const std::string saved = f.Save();
    EXPECT_NE(std::string::npos,
              saved.find("<root>&#xD;\n\t<col>&#xD;\n\t\t<a/>&#xD;\n\t\t<b/>&#xD;\n\t</col>&#xD;\n\t<empty/>&#xD;\n</root>"))
        << saved;
}

TEST(ZelorDomDocumentTest, WithoutIndentationNoWhiteSpaceIsWritten) {
    Fixture f;
    ZelorDomDocument wrapper(f.parser.getDocument(), false);
    std::unique_ptr<XmlDomElement> root = f.owned->getDocumentElement();
    wrapper.BeginChildLevel(*root);
    std::unique_ptr<XmlDomElement> member = f.owned->createElement(CZString(u"a"));
    wrapper.PrepareForChild(*root);
    root->appendChild(*member);
    wrapper.EndChildLevel(*root, true);
    EXPECT_NE(std::string::npos, f.Save().find("<root><a/></root>"));
}

TEST(ZelorDomDocumentTest, ACategoryIsMadeOnceAndFoundAgain) {
    Fixture f;
    ZelorDomDocument wrapper(f.parser.getDocument(), true);
    std::unique_ptr<XmlDomElement> root = f.owned->getDocumentElement();
    XmlDomElement& first = wrapper.GetCategoryElement(*root, CZString(u"job"), 1);
    // Saved between the two calls, so that the comparison below shows the second call added
    // neither an element nor white space.
    const std::string once = f.Save();
    XmlDomElement& again = wrapper.GetCategoryElement(*root, CZString(u"job"), 1);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(once, f.Save());
    EXPECT_EQ(1, f.owned->getDocumentElement()->getAsDomNode()->GetNumberOfElementNodes(u"job"));
}

TEST(ZelorDomDocumentTest, TheSinkAppendsChunksInCallOrder) {
    ByteBuffer target;
    // The byte already there must stay in front: the sink appends to its buffer and does not start
    // it afresh.
    target.push_back('x');
    XmlOutputBufferCallback sink(target, false);
    unsigned char first[] = {'a', 'b'};
    unsigned char second[] = {'c'};
    sink.HandleOutput(first, 0);
    EXPECT_EQ(1u, target.size());
    sink.HandleOutput(first, 2);
    sink.HandleOutput(second, 1);
    EXPECT_EQ("xabc", std::string(target.begin(), target.end()));
}

}  // namespace

}  // namespace zelor_dom_document_test
