#pragma once
// Reading the device documents that the HTTP sources fetch: the body as
// 8-bit text, the DOM of it, and the checks every name taken from a device
// passes before it becomes a value of the data model.
#include <memory>
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"

namespace DeviceDocument {

// Whether the body, read as 8-bit text, contains marker.
bool Contains(const ByteBuffer& body, const char* marker);

// The document element of the parsed body; raises what the parser raises.
class Parsed {
public:
    explicit Parsed(const ByteBuffer& body);
    // Empty when the document has no element.
    std::unique_ptr<XmlDomNode> Root();

private:
    MicrosoftXmlParser m_parser;
};

// The text of the first element of that name below node, trimmed; empty
// when there is none.
CZString FirstElementText(XmlDomNode& node, const WCHAR* name);

// Names from a device: at most kMaxNameLength characters, none a control
// character, not empty.
constexpr int kMaxNameLength = 127;
bool IsAcceptableName(const CZString& name);

}  // namespace DeviceDocument
