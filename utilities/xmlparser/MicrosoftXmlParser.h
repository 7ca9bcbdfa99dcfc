#pragma once
// The XML parser on libxml2. Parse and serialisation failures raise
// ZpifParseException: code 2 for malformed or (validating) invalid input,
// 1 for other failures while parsing, 3 while serialising (the sink's own
// exceptions included, a ZpifParseException passing unchanged). A refused
// document's exception carries the parser's own text, with the line and
// column (and the file's name when parsed from a file); all the details of
// a parse error are in getParseError of the document (MicrosoftDomDocument,
// from getDocument).
//
// Input is parsed without network access, without loading external
// entities or type definitions named by the document, and with libxml2's
// default bounds on entity expansion. libxml2's cost grows with the square
// of an element's attributes: a document with a start tag of more than
// kMaxAttributesPerElement attributes, or whose type definition declares
// more than kMaxAttributeDefaults attribute defaults (each given to every
// element of its name), is refused (code 2) before it is read, in one line
// naming the cause ("the element 'r' has more than 256 attributes"). A
// validating parse reads the document's type definition from the system
// identifier's folder (see MicrosoftDomDocument::load); the current
// directory is never changed.
#include <memory>
#include "utilities/ground/ZelorComException.h"
#include "utilities/xmlparser/ZelorXmlParser.h"

class KQUTIL_API MicrosoftXmlParser : public ZelorXmlParser {
public:
    static constexpr unsigned kMaxAttributesPerElement = 256;
    static constexpr unsigned kMaxAttributeDefaults = 32;

    MicrosoftXmlParser(const CZString& systemId, bool validate);
    ~MicrosoftXmlParser() override;

    bool parse(const CZString& fileName) override;
    void parse(unsigned char* const bytes, UINT count) override;
    // As written, with the XML declaration, without a final line break.
    void convertToXmlStream(XmlOutputCallback& sink) override;
    std::unique_ptr<XmlDomDocument> getDocument() override;
    // For a reading walk: the bytes as an XmlOutputDocument table where
    // that can stand for the tree (not validating, see XmlOutputDocument::
    // Read; the parser's own document is then left as it was), else parses
    // them as parse does and gives getDocument.
    std::unique_ptr<XmlDomDocument> parseForReading(const unsigned char* bytes, UINT count);
    // Indented UTF-8 without an XML declaration or a final line break.
    void convertToFormattedXmlStream(XmlOutputCallback& sink);

    // "_com_error - Code=0x%lx. Message='%s'. Source='%s'. Description='%s'".
    static CZString formatCOMExceptionDisplayString(const ZelorComException& error);

private:
    // Parses count bytes; source names them in the exception (may be empty).
    void Parse(const unsigned char* bytes, UINT count, const CZString& source);
    // False when the document cannot be saved.
    bool Serialise(XmlOutputCallback& sink, bool indented);

    // The COM library's lifetime and the parser's own document.
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
