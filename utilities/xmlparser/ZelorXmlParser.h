#pragma once
// The XML parser interface: fills one document from a file or bytes, hands
// out wrappers on it and serialises it. Construct the implementation
// (MicrosoftXmlParser) and use it through this interface.
#include <memory>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/xmlparser/XmlDom.h"
#include "utilities/xmlparser/XmlOutputCallback.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API ZelorXmlParser {
public:
    // systemId: the document's or its type definition's name; a validating
    // parse resolves the type definition from its folder.
    ZelorXmlParser(const CZString& systemId, bool validate) : m_systemId(systemId), m_validate(validate) {}
    virtual ~ZelorXmlParser();
    // False, document unchanged, when the file does not exist.
    virtual bool parse(const CZString& fileName) = 0;
    // Replaces the document by the parsed bytes; null or 0 bytes do nothing.
    virtual void parse(unsigned char* const bytes, UINT count) = 0;
    // Indented when the sink asks for legibility.
    virtual void convertToXmlStream(XmlOutputCallback& sink) = 0;
    // A new wrapper on the parser's own document (not a copy).
    virtual std::unique_ptr<XmlDomDocument> getDocument() = 0;

protected:
    CZString getSystemId() const { return m_systemId; }
    bool doValidationOnParse() const { return m_validate; }

private:
    CZString m_systemId;
    bool m_validate;
};
