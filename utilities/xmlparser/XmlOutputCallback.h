#pragma once
// The receiver of a serialised document: HandleOutput gets the whole output,
// then DoProcessingAtEndOfXmlOutput is called once.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API XmlOutputCallback {
public:
    XmlOutputCallback() = default;
    // legible: the parser is to produce indented output.
    explicit XmlOutputCallback(bool legible) : m_legible(legible) {}
    virtual ~XmlOutputCallback();
    void SetXmlStreamLegibility(bool legible) { m_legible = legible; }
    bool ExpectingEnhancedLegibilityXml() const { return m_legible; }

    virtual void HandleOutput(unsigned char* const bytes, UINT count) = 0;
    virtual void DoProcessingAtEndOfXmlOutput();

private:
    bool m_legible = false;
};

// Appends the output to a caller's buffer, which must outlive the sink.
class KQUTIL_API XmlOutputByteBufferCallback : public XmlOutputCallback {
public:
    explicit XmlOutputByteBufferCallback(ByteBuffer& buffer) : m_buffer(buffer) {}
    void HandleOutput(unsigned char* const bytes, UINT count) override;

private:
    ByteBuffer& m_buffer;
};
