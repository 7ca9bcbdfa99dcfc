#pragma once
// The library's per-thread last error: CErrorMap keeps each thread's code,
// SXError is how a caller receives a code with its text, CErrorBase records
// the platform's last error for a class.
#include <map>
#include "communications/commdll/KqComsApi.h"
#include "utilities/ground/CriticalResource.h"
#include "platform/system/WinTypes.h"

// Codes of the library; the platform's error and socket codes are used as
// they are.
enum : DWORD {
    ZLR_SNMP_NO_USABLE_RESPONSE = 14000,
    ZLR_SOCKET_NOT_CREATED = 14001,
    ZLR_SNMP_REQUEST_NOT_BUILT = 14002,
    ZLR_NOT_DOTTED_IPV4 = 14003,
    ZLR_SNMP_TIMEOUT = 14005,
    // SNMPv3 failures a user can act on; each has its own text.
    ZLR_SNMPV3_AUTHENTICATION_FAILURE = 14010,
    ZLR_SNMPV3_UNKNOWN_USER = 14011,
    ZLR_SNMPV3_DECRYPTION_FAILURE = 14012,
    ZLR_SNMPV3_NO_ANSWER = 14013,
};

struct SXError {
    DWORD code;
    WCHAR message[260];
};

class CErrorMap {
public:
    // Created on the first call; lives until the process ends.
    static CErrorMap* GetInstance();

    // Always 1; the code table stays empty.
    int Initialize();
    // The calling thread's last error (insert or replace).
    void SetErrorCode(DWORD code);
    // Fills error for the calling thread and consumes its code: a second call
    // answers 0. Codes of the 14000 series have an empty text but for the
    // SNMPv3 ones, others the system's message text (at most 259 characters).
    void GetErrorObj(SXError& error);

private:
    CErrorMap() = default;

    static CErrorMap* m_pErrorMap;
    static CriticalResource m_ZelorCriticalSection;
    std::map<DWORD, DWORD> m_threadCodes;
    std::map<DWORD, SXError> m_codeTable;
};

class CErrorBase {
public:
    virtual ~CErrorBase();
    // Records the platform's current last error for the calling thread and
    // returns it.
    DWORD SetCode();
};
