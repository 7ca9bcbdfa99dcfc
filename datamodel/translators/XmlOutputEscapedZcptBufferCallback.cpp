/*
 * Copies serialised bytes into the target while tracking line breaks, so that each new line opens
 * with the prefix. HandleOutput may receive the text in pieces, and DoProcessingAtEndOfXmlOutput
 * must run once after the last piece.
 */
#include "datamodel/translators/XmlOutputEscapedZcptBufferCallback.h"
#include <iterator>

namespace {
constexpr unsigned char kPrefix[] = {'@', 'P', 'J', 'L', ' ', 'Z', 'C', 'P', 'T', ' '};
}

XmlOutputEscapedZcptBufferCallback::~XmlOutputEscapedZcptBufferCallback() = default;

void XmlOutputEscapedZcptBufferCallback::AppendPrefix() {
    m_target.insert(m_target.end(), std::begin(kPrefix), std::end(kPrefix));
}

void XmlOutputEscapedZcptBufferCallback::HandleOutput(unsigned char* const bytes, UINT count) {
    if (count == 0) return;
    if (m_target.empty()) AppendPrefix();
    for (UINT i = 0; i < count; ++i) {
        const unsigned char byte = bytes[i];
        // The flag outlives the call, so a CR ending one piece and an LF opening the next still
        // count as one break.
        if (m_bAfterCr) {
            m_bAfterCr = false;
            if (byte == '\n') {
                m_target.push_back('\n');
                AppendPrefix();
                continue;
            }
            AppendPrefix();
        }
        if (byte == '\r') {
            // The prefix waits for the next byte: CR LF is one line break.
            m_target.push_back('\r');
            m_bAfterCr = true;
        } else if (byte == '\n') {
            m_target.push_back('\n');
            AppendPrefix();
        } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            continue;
        } else {
            m_target.push_back(byte);
        }
    }
}

void XmlOutputEscapedZcptBufferCallback::DoProcessingAtEndOfXmlOutput() {
    // A CR that ended the text still owes its prefix, so the closing CR LF ends a prefixed line.
    if (m_bAfterCr) {
        m_bAfterCr = false;
        AppendPrefix();
    }
    m_target.push_back('\r');
    m_target.push_back('\n');
}
