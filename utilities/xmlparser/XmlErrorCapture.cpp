/*
 * Turns libxml2's structured error callback into one MicrosoftDomParseError. The constructor
 * registers Handle with this object as its context, and a nonzero errorCode then serves as both
 * the result and the latch that keeps later errors out. SetErrorIfNone obeys the same latch.
 * Scopes on one thread must end in reverse order of creation, since each puts back the handler it
 * found.
 */
#include "utilities/xmlparser/XmlErrorCapture.h"

#include <libxml/globals.h>
#include <libxml/parser.h>

#include "utilities/xmlparser/XmlTree.h"

namespace {

const size_t kMaxSourceText = 200;

// The line around the parser's position and that position's offset from
// the start of its input.
void FillSourcePosition(const xmlParserCtxt* parser, MicrosoftDomParseError& error) {
    if (parser == nullptr || parser->input == nullptr || parser->input->base == nullptr ||
        parser->input->cur == nullptr) {
        return;
    }
    const xmlChar* base = parser->input->base;
    const xmlChar* cur = parser->input->cur;
    const xmlChar* end = parser->input->end != nullptr ? parser->input->end : cur;
    // consumed counts the input bytes already dropped before base: 4096 consumed and cur 10 bytes
    // past base give 4106.
    error.filepos = static_cast<LONG>(parser->input->consumed + static_cast<unsigned long>(cur - base));
    const xmlChar* start = cur;
    while (start > base && start[-1] != '\n' && start[-1] != '\r') --start;
    const xmlChar* stop = cur;
    while (stop < end && *stop != '\n' && *stop != '\r' && *stop != 0) ++stop;
    size_t length = static_cast<size_t>(stop - start);
    // Keeps the start of the line, so in a long line the error position can lie beyond srcText.
    if (length > kMaxSourceText) length = kMaxSourceText;
    error.srcText = FromXmlText(reinterpret_cast<const char*>(start), length);
}

}  // namespace

XmlErrorCapture::XmlErrorCapture()
    : m_previousHandler(xmlStructuredError), m_previousContext(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(this, &XmlErrorCapture::Handle);
}

XmlErrorCapture::~XmlErrorCapture() { xmlSetStructuredErrorFunc(m_previousContext, m_previousHandler); }

void XmlErrorCapture::SetErrorIfNone(LONG code, const CZString& reason, const CZString& url) {
    if (HasError()) return;
    m_error = MicrosoftDomParseError();
    m_error.errorCode = code;
    m_error.reason = reason;
    m_error.url = url;
}

void XmlErrorCapture::Handle(void* self, xmlErrorPtr error) {
    XmlErrorCapture& capture = *static_cast<XmlErrorCapture*>(self);
    if (error == nullptr || error->level < XML_ERR_ERROR || capture.HasError()) return;
    MicrosoftDomParseError& out = capture.m_error;
    // A zero code would leave HasError() false and let the next error overwrite this one.
    out.errorCode = error->code != 0 ? error->code : XML_ERR_INTERNAL_ERROR;
    CZString reason = FromXmlText(reinterpret_cast<const xmlChar*>(error->message));
    reason.TrimRight();
    out.reason = reason;
    out.url = capture.m_url;
    out.line = error->line;
    out.linepos = error->int2;
    // Only for these domains is ctxt read as a parser context; other errors leave filepos and
    // srcText unset.
    if (error->domain == XML_FROM_PARSER || error->domain == XML_FROM_NAMESPACE) {
        FillSourcePosition(static_cast<const xmlParserCtxt*>(error->ctxt), out);
    }
}
