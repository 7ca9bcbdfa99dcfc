#include "communications/commdll/CErrorMap.h"

#include <cstring>
#include "platform/WinError.h"
#include "platform/WinFormatMessage.h"
#include "platform/WinThread.h"

CErrorMap* CErrorMap::m_pErrorMap = nullptr;
CriticalResource CErrorMap::m_ZelorCriticalSection(u"ErrorCodes");

CErrorMap* CErrorMap::GetInstance() {
    ZLR_OWN_RESOURCE(m_ZelorCriticalSection);
    if (m_pErrorMap == nullptr) {
        // Never destroyed: threads may still report while the process ends.
        m_pErrorMap = new CErrorMap();
        m_pErrorMap->Initialize();
    }
    return m_pErrorMap;
}

int CErrorMap::Initialize() { return 1; }

void CErrorMap::SetErrorCode(DWORD code) {
    ZLR_OWN_RESOURCE(m_ZelorCriticalSection);
    m_threadCodes[GetCurrentThreadId()] = code;
}

void CErrorMap::GetErrorObj(SXError& error) {
    std::memset(&error, 0, sizeof error);
    DWORD code = 0;
    {
        ZLR_OWN_RESOURCE(m_ZelorCriticalSection);
        auto found = m_threadCodes.find(GetCurrentThreadId());
        if (found != m_threadCodes.end() && found->second != 0) {
            code = found->second;
            found->second = 0;
        }
        if (code != 0) {
            auto prepared = m_codeTable.find(code);
            if (prepared != m_codeTable.end()) {
                error = prepared->second;
                return;
            }
        }
    }
    error.code = code;
    if (code == 0 || (code >= 14000 && code < 15000)) return;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                  error.message, 260, nullptr);
    if (length >= 260) length = 259;
    error.message[length] = 0;
}

CErrorBase::~CErrorBase() = default;

DWORD CErrorBase::SetCode() {
    DWORD code = GetLastError();
    CErrorMap::GetInstance()->SetErrorCode(code);
    return code;
}
