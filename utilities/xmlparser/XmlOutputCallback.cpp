/*
 * Appends serialised output to the caller's buffer, ignoring null or empty input; the
 * end-of-output hook does nothing by default.
 */
#include "utilities/xmlparser/XmlOutputCallback.h"

XmlOutputCallback::~XmlOutputCallback() = default;

void XmlOutputCallback::DoProcessingAtEndOfXmlOutput() {}

void XmlOutputByteBufferCallback::HandleOutput(unsigned char* const bytes, UINT count) {
    if (bytes == nullptr || count == 0) return;
    m_buffer.appendLpbyte(bytes, count);
}
