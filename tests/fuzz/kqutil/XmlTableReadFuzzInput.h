#pragma once
// One fuzz input read both ways: as XmlOutputDocument's node table
// (XmlOutputDocument::Read) and as the libxml2 tree MicrosoftXmlParser
// loads. Where the table reads the bytes, the tree must load them too and
// both must show the same nodes through the document-object interfaces,
// before and after a level is put between the root and its children;
// else the run aborts.
#include <cstdlib>
#include <memory>
#include <string>
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ZpifParseException.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/xmlparser/XmlOutputDocument.h"

namespace xmltablereadfuzz {

enum Outcome { kTable, kTreeOnly, kRefused };

// The attribute names a dump asks each element for.
inline const char16_t* const* AskedAttributes() {
    static const char16_t* const kNames[] = {u"syntax", u"type",  u"xml:space", u"xml:lang", u"xml:id", u"version",
                                             u"a",      u"b",     u"x:a",       u"y:b",      u"xmlns",  u"xmlns:x",
                                             u"id",     u"\u00e9", nullptr};
    return kNames;
}

inline void Dump(XmlDomNode& node, std::u16string& out) {
    out += node.isElementNode() ? u"<" : node.isTextNode() ? u"T:" : u"?";
    out += node.getNodeName().c_str();
    if (node.isElementNode()) {
        for (const char16_t* const* name = AskedAttributes(); *name != nullptr; ++name) {
            CZString value;
            if (node.GetAttribute(CZString(*name), value)) out += std::u16string(u" ") + *name + u"=" + value.c_str();
        }
        out += *node.getAttributes() ? u" +" : u" -";
    } else {
        out += u"=";
        out += node.getNodeValue().c_str();
    }
    out += u"|" + std::u16string(1, static_cast<char16_t>(u'0' + node.getNumChildNodes() % 10));
    for (std::unique_ptr<XmlDomNode> child = node.getFirstChild(); *child; child = child->getNextSibling())
        Dump(*child, out);
    out += u">";
}

// The dump of the document, then of it with a level put between the root
// and its children.
inline std::u16string DumpAndChange(XmlDomDocument& document) {
    std::unique_ptr<XmlDomNode> root = document.getDocumentElement()->getAsDomNode();
    std::u16string out;
    Dump(*root, out);
    std::unique_ptr<XmlDomElement> level = document.createElement(CZString(u"media-col"));
    level->setAttribute(CZString(u"syntax"), CZString(u"collection"));
    root->insertNodeBetweenThisAndItsChildren(*level->getAsDomNode());
    Dump(*root, out);
    return out;
}

inline Outcome Run(const unsigned char* data, size_t size) {
    std::unique_ptr<XmlOutputDocument> table = XmlOutputDocument::Read(data, size);
    MicrosoftXmlParser parser(CZString(), false);
    ByteBuffer copy(data, static_cast<unsigned long>(size));
    bool loaded = true;
    try {
        parser.parse(copy.data(), static_cast<UINT>(copy.size()));
    } catch (const ZpifParseException&) {
        loaded = false;
    }
    std::unique_ptr<XmlDomDocument> tree = parser.getDocument();
    loaded = loaded && *tree->getDocumentElement();
    if (!table) return loaded ? kTreeOnly : kRefused;
    if (!loaded || DumpAndChange(*table) != DumpAndChange(*tree)) std::abort();
    return kTable;
}

}  // namespace xmltablereadfuzz
