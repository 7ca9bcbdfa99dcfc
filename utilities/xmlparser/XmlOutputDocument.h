#pragma once
// XmlOutputDocument: a document to be written out, built through the
// document-object interfaces without a libxml2 tree: nodes are kept in one
// table and written in one pass, byte for byte as MicrosoftXmlParser's
// convertToXmlStream writes the same tree (libxml2's serialiser, unindented,
// for a document declared as UTF-8: "<", ">", "&" and CR escaped in texts,
// those and the quote, tab and LF in attribute values, other text as it is).
//
// It starts from a template: an XML declaration naming UTF-8, perhaps a
// document type, and an empty root element (its attributes kept). The
// wrappers follow XmlDom.h; adjacent texts stay separate nodes, as the
// libxml2 wrappers keep them. A text or name is cut at its first NUL, as
// libxml2 copies it.
//
// Read makes the same table from a document's bytes, for reading (a walk
// that may still add and move nodes, not Serialise): libxml2 parses them
// as MicrosoftDomDocument::load does, through its SAX2 interface, without
// building or freeing a tree.
#include <memory>
#include <string>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/xmlparser/XmlDom.h"

class KQUTIL_API XmlOutputDocument : public XmlDomDocument {
public:
    struct State;

    // Null when the template is well formed but not of the form above; a
    // malformed template raises ZpifParseException as MicrosoftXmlParser's
    // parse does.
    static std::unique_ptr<XmlOutputDocument> FromTemplate(const unsigned char* bytes, size_t count);
    // The elements, attributes and texts (white-space-only ones dropped)
    // the libxml2 wrappers of a non-validating load give. Null, nothing
    // reported, for bytes that do not load, and for a document that needs
    // libxml2's tree: a declaration in its internal type definition, an
    // entity reference, a comment, processing instruction or CDATA section,
    // an xml:id, an attribute value with a reference libxml2 keeps.
    static std::unique_ptr<XmlOutputDocument> Read(const unsigned char* bytes, size_t count);
    ~XmlOutputDocument() override;

    std::unique_ptr<XmlDomElement> getDocumentElement() override;
    std::unique_ptr<XmlDomElement> createElement(const CZString& tagName) override;
    std::unique_ptr<XmlDomText> createTextNode(const CZString& text) override;

    // Appends the document, without a final line break.
    void Serialise(ByteBuffer& out) const;

private:
    explicit XmlOutputDocument(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};
