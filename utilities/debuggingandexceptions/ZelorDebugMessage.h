#pragma once
// One debug message on its way to the outputs: text and call site.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"

class KQUTIL_API ZelorDebugMessage {
public:
    ZelorDebugMessage() : m_lineNumber(0) {}
    // line 0: no line number.
    ZelorDebugMessage(const CZString& text, const CZString& pathAndFileName, unsigned lineNumber,
                      const CZString& methodName)
        : m_text(text), m_pathAndFileName(pathAndFileName), m_lineNumber(lineNumber), m_methodName(methodName) {}
    ZelorDebugMessage(const ZelorDebugMessage&) = default;
    ZelorDebugMessage& operator=(const ZelorDebugMessage&) = default;

    const CZString& GetMessageText() const { return m_text; }
    const CZString& GetPathAndFileName() const { return m_pathAndFileName; }
    // The source path reduced to its file name.
    CZString GetFileName() const;
    unsigned GetLineNumber() const { return m_lineNumber; }
    const CZString& GetMethodName() const { return m_methodName; }

private:
    CZString m_text;
    CZString m_pathAndFileName;
    unsigned m_lineNumber;
    CZString m_methodName;
};
