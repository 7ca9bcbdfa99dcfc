#include "platform/afx/CCommandLineInfo.h"

#include "platform/system/WinString.h"

namespace {

bool SameNoCase(const std::u16string& a, const char16_t* b) { return _wcsicmp(a.c_str(), b) == 0; }

}  // namespace

void CCommandLineInfo::ParseParam(const WCHAR* param, BOOL flag, BOOL last) {
    const std::u16string text = param != nullptr ? param : u"";
    if (flag) {
        ParseFlag(text);
    } else {
        ParseNonFlag(text);
    }
    ParseLast(last);
}

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
    std::u16string wide;
    if (param != nullptr) {
        const int length = MultiByteToWideChar(CP_ACP, 0, param, -1, nullptr, 0);
        if (length > 0) {
            wide.assign(static_cast<size_t>(length), u'\0');
            MultiByteToWideChar(CP_ACP, 0, param, -1, &wide[0], length);
            wide.resize(static_cast<size_t>(length) - 1);
        }
    }
    ParseParam(wide.c_str(), flag, last);
}

void CCommandLineInfo::ParseFlag(const std::u16string& flag) {
    if (SameNoCase(flag, u"pt")) {
        m_nShellCommand = FilePrintTo;
        m_printToArgument = 0;
    } else if (SameNoCase(flag, u"p")) {
        m_nShellCommand = FilePrint;
    } else if (SameNoCase(flag, u"Register") || SameNoCase(flag, u"Regserver")) {
        m_nShellCommand = AppRegister;
    } else if (SameNoCase(flag, u"Unregister") || SameNoCase(flag, u"Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (SameNoCase(flag, u"dde")) {
        m_bShowSplash = FALSE;
        m_nShellCommand = FileDDE;
    } else if (SameNoCase(flag, u"Embedding")) {
        m_bShowSplash = FALSE;
        m_bRunEmbedded = TRUE;
    } else if (SameNoCase(flag, u"Automation")) {
        m_bShowSplash = FALSE;
        m_bRunAutomated = TRUE;
    }
}

void CCommandLineInfo::ParseNonFlag(const std::u16string& text) {
    if (m_nShellCommand == FilePrintTo && !m_strFileName.empty()) {
        std::u16string* const targets[] = {&m_strPrinterName, &m_strDriverName, &m_strPortName};
        if (m_printToArgument < 3) *targets[m_printToArgument++] = text;
        return;
    }
    if (m_strFileName.empty()) m_strFileName = text;
}

void CCommandLineInfo::ParseLast(BOOL last) {
    if (!last) return;
    if (m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
    if (m_nShellCommand == FileNew && (m_bRunEmbedded || m_bRunAutomated)) m_nShellCommand = FileNothing;
    m_bShowSplash = m_bShowSplash && !m_bRunEmbedded && !m_bRunAutomated;
}
