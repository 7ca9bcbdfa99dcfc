#include "utilities/xmlparser/XmlTree.h"

#include <algorithm>
#include <string>
#include <vector>
#include <libxml/parserInternals.h>
#include "utilities/ground/ThrowSupport.h"
#include "utilities/xmlparser/XmlReadBounds.h"
#include "platform/system/WinError.h"
#include "platform/system/WinString.h"

XmlTree::XmlTree(xmlDocPtr doc) : m_doc(doc) {}

XmlTree::~XmlTree() {
    // Roots first, while the document they point to still exists; nodes
    // attached below another node go with it.
    std::vector<xmlNodePtr> roots;
    for (xmlNodePtr node : m_detached) {
        if (node->parent == nullptr) roots.push_back(node);
    }
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    for (xmlNodePtr node : roots) xmlFreeNode(node);
    xmlFreeDoc(m_doc);
}

std::shared_ptr<XmlTree> NewEmptyXmlTree() {
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (doc == nullptr) ZLR_THROW_COM(E_OUTOFMEMORY, u"");
    return std::make_shared<XmlTree>(doc);
}

xmlParserCtxtPtr NewXmlParserContext(const unsigned char* bytes, size_t count, XmlReadBounds& bounds) {
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(reinterpret_cast<const char*>(bytes), static_cast<int>(count));
    if (parser == nullptr) return nullptr;
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_BIG_LINES);
    parser->replaceEntities = 0;
    parser->loadsubset = 0;
    parser->validate = 0;
    bounds.Install(parser);
    return parser;
}

// Text below U+0080 is the same unit for unit in UTF-16 and UTF-8, and most
// names and values of a document are: they are copied without the code page
// conversion.
std::string ToXmlText(const CZString& text) {
    int length = text.GetLength();
    if (length == 0) return std::string();
    const char16_t* units = text.c_str();
    int ascii = 0;
    while (ascii < length && units[ascii] < 0x80) ++ascii;
    if (ascii == length) return std::string(units, units + length);
    int needed = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) ZLR_THROW_COM(E_OUTOFMEMORY, u"");
    std::string out(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), length, &out[0], needed, nullptr, nullptr);
    return out;
}

CZString FromXmlText(const char* text, size_t length) {
    if (text == nullptr || length == 0) return CZString();
    // A short text is widened on the stack and copied into a string made at
    // its length, without the string's buffer calls.
    constexpr size_t kShort = 128;
    if (length <= kShort) {
        WCHAR units[kShort];
        size_t i = 0;
        for (; i < length && static_cast<unsigned char>(text[i]) < 0x80; ++i) units[i] = static_cast<WCHAR>(text[i]);
        if (i == length) return CZString(units, static_cast<int>(length));
    } else {
        // Copied while checked, in one pass; left at the first unit beyond ASCII.
        CZString out;
        WCHAR* units = out.GetBufferSetLength(static_cast<int>(length));
        size_t i = 0;
        for (; i < length && static_cast<unsigned char>(text[i]) < 0x80; ++i) units[i] = static_cast<WCHAR>(text[i]);
        out.ReleaseBuffer(static_cast<int>(i));
        if (i == length) return out;
    }
    int count = static_cast<int>(length);
    int needed = MultiByteToWideChar(CP_UTF8, 0, text, count, nullptr, 0);
    if (needed <= 0) return CZString();
    std::u16string out(static_cast<size_t>(needed), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, count, &out[0], needed);
    return CZString(out.c_str(), needed);
}

CZString FromXmlText(const xmlChar* text) {
    if (text == nullptr) return CZString();
    const char* narrow = reinterpret_cast<const char*>(text);
    return FromXmlText(narrow, std::char_traits<char>::length(narrow));
}

std::string QualifiedXmlName(const xmlNode* node) {
    std::string name = node->name != nullptr ? reinterpret_cast<const char*>(node->name) : "";
    if (node->ns != nullptr && node->ns->prefix != nullptr) {
        return std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":" + name;
    }
    return name;
}

void LinkAsLastChild(xmlNodePtr parent, xmlNodePtr child) {
    child->parent = parent;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last != nullptr) {
        parent->last->next = child;
    } else {
        parent->children = child;
    }
    parent->last = child;
}
