/*
 * Searches a fetched body as raw text, or parses it and reads trimmed element text, and screens
 * the names taken from it.
 */
#include "deviceinterface/DeviceDocument.h"
#include <cstring>
#include <string>
#include <vector>

namespace DeviceDocument {

bool Contains(const ByteBuffer& body, const char* marker) {
    if (body.empty()) return false;
    // Built from the iterators, so a zero byte in the body does not end the search early.
    const std::string text(body.begin(), body.end());
    return text.find(marker) != std::string::npos;
}

Parsed::Parsed(const ByteBuffer& body) : m_parser(CZString(u"device.xml"), false) {
    std::vector<unsigned char> bytes(body.begin(), body.end());
    if (!bytes.empty()) m_parser.parse(bytes.data(), static_cast<UINT>(bytes.size()));
}

std::unique_ptr<XmlDomNode> Parsed::Root() {
    // Both the pointer and the object behind it are tested, as either can be empty.
    std::unique_ptr<XmlDomDocument> document = m_parser.getDocument();
    if (!document) return nullptr;
    std::unique_ptr<XmlDomElement> element = document->getDocumentElement();
    if (!element || !*element) return nullptr;
    std::unique_ptr<XmlDomNode> node = element->getAsDomNode();
    if (!node || !*node) return nullptr;
    return node;
}

CZString FirstElementText(XmlDomNode& node, const WCHAR* name) {
    std::unique_ptr<XmlDomNode> element = node.FindNamedChildElementNodeRecursive(CZString(name), 0);
    if (!element || !*element) return CZString();
    CZString text = element->GetTextValue();
    text.TrimLeft(u" \t\r\n");
    text.TrimRight(u" \t\r\n");
    return text;
}

bool IsAcceptableName(const CZString& name) {
    if (name.IsEmpty() || name.GetLength() > kMaxNameLength) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const WCHAR c = name.c_str()[i];
        // Refuses C0 controls, DEL and C1 controls: 0x1F and 0x85 fail, 0x20 and 0xA0 pass.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    }
    return true;
}

}  // namespace DeviceDocument
