#pragma once
// Internal to the XML readers: the bounds on a document's attributes that
// every parser made by NewXmlParserContext (XmlTree.h) keeps.
//
// libxml2 compares each attribute of a start tag with all the earlier ones,
// and each attribute default with all of the element's attributes, and its
// tree builder walks an element's attribute list to append one: an
// element's attributes cost their square, inside libxml2, before any
// callback could count them. So before libxml2 reads past the XML
// declaration the whole document, as libxml2 has decoded it, is scanned,
// and so is the replacement text of every entity when it is declared; a
// document beyond a bound is stopped there, with one line naming the cause:
// - a start tag with more than MicrosoftXmlParser::kMaxAttributesPerElement
//   attributes;
// - more than MicrosoftXmlParser::kMaxAttributeDefaults attribute defaults
//   declared in all (libxml2 gives every element of their name each of
//   them).
// The scan takes every '<' for a tag, wherever libxml2 might read one, and
// counts what could be an attribute there, so it never counts fewer than
// libxml2 would read (and refuses a comment or section that holds more
// name="value" pairs than the bound before a '>', too). Until the scan the
// parser recovers from errors: a fatal one in the XML declaration would
// otherwise keep libxml2 from calling back, not from reading on.
#include <libxml/parser.h>

#include "utilities/xmlparser/MicrosoftDom.h"

class XmlReadBounds {
public:
    XmlReadBounds() = default;
    XmlReadBounds(const XmlReadBounds&) = delete;
    XmlReadBounds& operator=(const XmlReadBounds&) = delete;

    // Hooks the checks into the parser's handlers (before its parse); its
    // _private points here from then on, so a reader whose own handlers
    // need state derives from this class.
    void Install(xmlParserCtxtPtr parser);
    // The bounds of a parser that Install hooked.
    static XmlReadBounds& Of(void* parser);

    bool Refused() const { return m_refused; }
    // Why, as the parse error of the document.
    const MicrosoftDomParseError& Refusal() const { return m_refusal; }

private:
    static void StartDocument(void* context);
    static void EntityDecl(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                           const xmlChar* systemId, xmlChar* content);
    // Scans the document from the parser's position (entity null) or an
    // entity's replacement text; false when it refused them.
    bool Check(xmlParserCtxtPtr parser, const char* text, size_t size, const xmlChar* entity);

    startDocumentSAXFunc m_startDocument = nullptr;
    entityDeclSAXFunc m_entityDecl = nullptr;
    unsigned m_defaults = 0;  // the attribute defaults declared so far
    bool m_refused = false;
    MicrosoftDomParseError m_refusal;
};
