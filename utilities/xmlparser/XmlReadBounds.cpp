#include "utilities/xmlparser/XmlReadBounds.h"

#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/xmlparser/XmlTree.h"

// Named: a unity build joins this file's anonymous namespace with others'.
namespace xmlreadbounds {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The bytes a name may end in: libxml2's ASCII name characters and every
// byte of a character beyond ASCII.
bool IsNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.' || c >= 0x80;
}

// Past the value opened by the quote at quote: after its closing quote, or
// at a '<', which ends a value for libxml2 too.
size_t SkipValue(const char* text, size_t size, size_t quote) {
    for (size_t at = quote + 1; at < size; ++at) {
        if (text[at] == text[quote]) return at + 1;
        if (text[at] == '<') return at;
    }
    return size;
}

// Whether a name ends before the '=' at equals (blanks between), within the
// tag opened at open.
bool AfterName(const char* text, size_t open, size_t equals) {
    size_t at = equals;
    while (at > open + 1 && IsBlank(text[at - 1])) --at;
    return at > open + 1 && IsNameByte(static_cast<unsigned char>(text[at - 1]));
}

// The tag a scan found past a bound.
struct Excess {
    size_t at = 0;          // its '<'
    bool defaults = false;  // the defaults declared in all, else the tag's own attributes
};

// Every '<' opens a tag to the scan, up to the next '>' or '<' outside a
// quoted value: wherever libxml2 reads a start tag, and in comments,
// sections, declarations and texts it may give up on and read on after.
// A tag's attributes are its name="..." (either quote, blanks allowed
// around '='); in an attribute-list declaration each quoted literal is a
// default. False at the first tag past a bound; the defaults are counted
// on across scans.
bool Scan(const char* text, size_t size, unsigned& defaults, Excess& excess) {
    static const char kList[] = "<!ATTLIST";
    constexpr size_t kListLength = sizeof(kList) - 1;
    size_t at = 0;
    while (at < size) {
        const void* found = std::memchr(text + at, '<', size - at);
        if (found == nullptr) return true;
        const size_t open = static_cast<size_t>(static_cast<const char*>(found) - text);
        const bool list = size - open >= kListLength && std::memcmp(text + open, kList, kListLength) == 0;
        if (!list) {
            // Every attribute has its '=' before the next '<': a tag with no
            // more of them than the bound needs no closer look, nor one too
            // short to hold more.
            const void* next = std::memchr(text + open + 1, '<', size - open - 1);
            const size_t end = next == nullptr ? size : static_cast<size_t>(static_cast<const char*>(next) - text);
            if (end - open - 1 <= MicrosoftXmlParser::kMaxAttributesPerElement ||
                static_cast<size_t>(std::count(text + open + 1, text + end, '=')) <=
                    MicrosoftXmlParser::kMaxAttributesPerElement) {
                at = end;
                continue;
            }
        }
        unsigned attributes = 0;
        size_t i = open + 1;
        while (i < size && text[i] != '>' && text[i] != '<') {
            const char c = text[i];
            if (list && (c == '"' || c == '\'')) {
                if (++defaults > MicrosoftXmlParser::kMaxAttributeDefaults) {
                    excess = Excess{open, true};
                    return false;
                }
                i = SkipValue(text, size, i);
                continue;
            }
            if (!list && c == '=') {
                size_t value = i + 1;
                while (value < size && IsBlank(text[value])) ++value;
                if (value < size && (text[value] == '"' || text[value] == '\'') && AfterName(text, open, i)) {
                    if (++attributes > MicrosoftXmlParser::kMaxAttributesPerElement) {
                        excess = Excess{open, false};
                        return false;
                    }
                    i = SkipValue(text, size, value);
                    continue;
                }
            }
            ++i;
        }
        at = i;
    }
    return true;
}

// The element's name after the '<' at open, cut short for a message.
CZString ElementName(const char* text, size_t size, size_t open) {
    constexpr size_t kLongest = 64;
    size_t end = open + 1;
    while (end < size && end - open - 1 < kLongest && IsNameByte(static_cast<unsigned char>(text[end]))) ++end;
    // Not within a character.
    while (end < size && end > open + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return FromXmlText(text + open + 1, end - open - 1);
}

// A document in a declared encoding is decoded from its first line on as
// the parser reads on; the scan needs all of it now. libxml2 grows its
// input only while less than a chunk lies ahead of the position: the
// position is put at the end for the growth, and back.
void DecodeAll(xmlParserInputPtr input) {
    while (input->buf != nullptr && input->buf->raw != nullptr && xmlBufUse(input->buf->raw) > 0) {
        const size_t left = xmlBufUse(input->buf->raw);
        const size_t position = static_cast<size_t>(input->cur - input->base);
        input->cur = input->end;
        xmlParserInputGrow(input, INPUT_CHUNK);
        input->cur = input->base + position;
        if (input->buf == nullptr || input->buf->raw == nullptr || xmlBufUse(input->buf->raw) >= left) return;
    }
}

}  // namespace xmlreadbounds

void XmlReadBounds::Install(xmlParserCtxtPtr parser) {
    parser->_private = this;
    xmlSAXHandler& sax = *parser->sax;
    m_startDocument = sax.startDocument;
    m_entityDecl = sax.entityDecl;
    sax.startDocument = &XmlReadBounds::StartDocument;
    sax.entityDecl = &XmlReadBounds::EntityDecl;
    // A fatal error in the XML declaration would keep libxml2 from calling
    // StartDocument, and not from reading on: until then the parser
    // recovers (the document is refused all the same).
    parser->recovery = 1;
}

XmlReadBounds& XmlReadBounds::Of(void* parser) {
    return *static_cast<XmlReadBounds*>(static_cast<xmlParserCtxtPtr>(parser)->_private);
}

void XmlReadBounds::StartDocument(void* context) {
    xmlParserCtxtPtr parser = static_cast<xmlParserCtxtPtr>(context);
    XmlReadBounds& bounds = Of(context);
    parser->recovery = 0;
    if (bounds.m_startDocument != nullptr) bounds.m_startDocument(context);
    if (parser->wellFormed == 0) {
        // Refused already: nothing after it is read.
        xmlStopParser(parser);
        return;
    }
    xmlParserInputPtr input = parser->input;
    if (input == nullptr || input->cur == nullptr || input->end == nullptr) return;
    xmlreadbounds::DecodeAll(input);
    bounds.Check(parser, reinterpret_cast<const char*>(input->cur), static_cast<size_t>(input->end - input->cur),
                 nullptr);
}

void XmlReadBounds::EntityDecl(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                               const xmlChar* systemId, xmlChar* content) {
    XmlReadBounds& bounds = Of(context);
    if (bounds.m_entityDecl != nullptr) bounds.m_entityDecl(context, name, type, publicId, systemId, content);
    if (content == nullptr) return;
    bounds.Check(static_cast<xmlParserCtxtPtr>(context), reinterpret_cast<const char*>(content),
                 static_cast<size_t>(xmlStrlen(content)), name);
}

bool XmlReadBounds::Check(xmlParserCtxtPtr parser, const char* text, size_t size, const xmlChar* entity) {
    if (m_refused) return false;
    xmlreadbounds::Excess excess;
    if (xmlreadbounds::Scan(text, size, m_defaults, excess)) return true;
    MicrosoftDomParseError error;
    error.errorCode = XML_ERR_USER_STOP;
    const xmlParserInputPtr input = parser->input;
    if (input != nullptr) error.line = input->line;
    if (entity == nullptr && input != nullptr) {
        // The text starts at the parser's position.
        LONG column = input->col;
        for (size_t i = 0; i < excess.at; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                ++error.line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column;
            }
        }
        error.linepos = column;
        error.filepos = static_cast<LONG>(input->consumed + static_cast<unsigned long>(input->cur - input->base) +
                                          excess.at);
    }
    if (excess.defaults) {
        error.reason.Format(u"the type definition declares more than %u attribute defaults",
                            MicrosoftXmlParser::kMaxAttributeDefaults);
    } else {
        const CZString name = xmlreadbounds::ElementName(text, size, excess.at);
        if (name.IsEmpty()) {
            error.reason.Format(u"a tag has more than %u attributes", MicrosoftXmlParser::kMaxAttributesPerElement);
        } else {
            error.reason.Format(u"the element '%s' has more than %u attributes", name.c_str(),
                                MicrosoftXmlParser::kMaxAttributesPerElement);
        }
    }
    if (entity != nullptr) error.reason += CZString(u" in the entity '") + FromXmlText(entity) + CZString(u"'");
    m_refused = true;
    m_refusal = error;
    xmlStopParser(parser);
    return false;
}
