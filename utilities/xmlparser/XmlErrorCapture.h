#pragma once
// Internal: collects the first error libxml2 reports on this thread while
// the scope lives (and keeps libxml2 from printing it), restoring the
// thread's previous handler afterwards.
#include <libxml/xmlerror.h>

#include "utilities/xmlparser/MicrosoftDom.h"

class XmlErrorCapture {
public:
    XmlErrorCapture();
    ~XmlErrorCapture();
    XmlErrorCapture(const XmlErrorCapture&) = delete;
    XmlErrorCapture& operator=(const XmlErrorCapture&) = delete;

    bool HasError() const { return m_error.errorCode != 0; }
    const MicrosoftDomParseError& Error() const { return m_error; }
    // Fills in an error for a failure that libxml2 did not report.
    void SetErrorIfNone(LONG code, const CZString& reason, const CZString& url);
    // Errors of the type definition's own parse name it.
    void SetUrl(const CZString& url) { m_url = url; }

private:
    static void Handle(void* self, xmlErrorPtr error);
    MicrosoftDomParseError m_error;
    CZString m_url;
    xmlStructuredErrorFunc m_previousHandler;
    void* m_previousContext;
};
