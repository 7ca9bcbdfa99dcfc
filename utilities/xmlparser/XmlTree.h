#pragma once
// Internal to the XML wrappers: one libxml2 tree with the detached nodes
// that belong to it, the document slot that document wrappers share, and
// text conversion between CZString and libxml2's UTF-8.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/xmlparser/MicrosoftDom.h"

class XmlReadBounds;

class XmlTree {
public:
    // Takes ownership of doc (may not be null).
    explicit XmlTree(xmlDocPtr doc);
    ~XmlTree();
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    xmlDocPtr Doc() const { return m_doc; }
    // A node of this tree without a parent (created, or unlinked); freed with
    // the tree unless it has been attached somewhere by then.
    void KeepDetached(xmlNodePtr node) { m_detached.push_back(node); }

private:
    xmlDocPtr m_doc;
    // In the order kept; a node kept twice is listed twice.
    std::vector<xmlNodePtr> m_detached;
};

// A new tree with an empty document.
std::shared_ptr<XmlTree> NewEmptyXmlTree();

struct XmlDocumentState {
    std::shared_ptr<XmlTree> tree;
    bool validateOnParse = false;
    MicrosoftDomParseError parseError;
};

// A parser of count bytes (at most INT_MAX) with the options every load
// uses: no network, no external subset or entity loading, no entity
// substitution (so external entities are never read), libxml2's default
// expansion limits, whatever the process-wide defaults say; it keeps the
// bounds on attributes (XmlReadBounds.h), its _private pointing to bounds.
// Null when it cannot be made.
xmlParserCtxtPtr NewXmlParserContext(const unsigned char* bytes, size_t count, XmlReadBounds& bounds);

std::string ToXmlText(const CZString& text);
CZString FromXmlText(const xmlChar* text);
CZString FromXmlText(const char* text, size_t length);
// "prefix:name" of an element or attribute, the name alone without a prefix.
std::string QualifiedXmlName(const xmlNode* node);
// Links child (without a parent) as parent's last child; never merges texts,
// so every wrapper of child stays valid.
void LinkAsLastChild(xmlNodePtr parent, xmlNodePtr child);
