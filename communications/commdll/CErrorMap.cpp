#include "communications/commdll/CErrorMap.h"

#include <cstring>
#include "platform/system/WinError.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/process/WinThread.h"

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

namespace {
// The texts of the SNMPv3 codes; they name no user and no pass phrase.
const WCHAR* LibraryText(DWORD code) {
    switch (code) {
        case ZLR_SNMPV3_AUTHENTICATION_FAILURE:
            return u"SNMPv3 authentication failed: the device refused the authentication pass phrase or protocol.";
        case ZLR_SNMPV3_UNKNOWN_USER:
            return u"SNMPv3: the device does not know the user name.";
        case ZLR_SNMPV3_DECRYPTION_FAILURE:
            return u"SNMPv3: the device could not decrypt the request (privacy pass phrase or protocol).";
        case ZLR_SNMPV3_NO_ANSWER:
            return u"SNMPv3: no answer from the device.";
        default:
            return nullptr;
    }
}
}  // namespace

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
    if (const WCHAR* text = LibraryText(code)) {
        for (size_t i = 0; i < 259 && text[i] != 0; ++i) error.message[i] = text[i];
        return;
    }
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
