#pragma once
// XmlOutputEscapedZcptBufferCallback: the sink that writes a serialised
// document as PJL comment lines. Each line begins with "@PJL ZCPT " (not
// the first one when the caller's buffer already holds a PJL header), and
// the block ends with CR LF. Every line break passed on, CR LF, a lone CR or
// a lone LF, gets the prefix after it, and every other control character
// (C0 but TAB, and DEL) is dropped: nothing in the text can end a comment
// line and run as PJL.
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/xmlparser/XmlOutputCallback.h"

class XmlOutputEscapedZcptBufferCallback : public XmlOutputCallback {
public:
    // Appends to target, which must outlive the sink.
    XmlOutputEscapedZcptBufferCallback(ByteBuffer& target, bool legible)
        : XmlOutputCallback(legible), m_target(target) {}
    ~XmlOutputEscapedZcptBufferCallback() override;

    void HandleOutput(unsigned char* const bytes, UINT count) override;
    void DoProcessingAtEndOfXmlOutput() override;

private:
    void AppendPrefix();

    ByteBuffer& m_target;
    bool m_bAfterCr = false;
};
