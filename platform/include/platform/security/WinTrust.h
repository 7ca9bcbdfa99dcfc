#pragma once
// WinVerifyTrust: the code-signature check of a file
// (WINTRUST_ACTION_GENERIC_VERIFY_V2 with WTD_CHOICE_FILE), over OpenSSL.
//
// A signed file ends in a trailer: a detached CMS SignedData (DER) of every
// byte before it, then the DER's length as 4 bytes little-endian, then the
// 8 bytes "KQCMSSIG". So a file is signed with
//   openssl cms -sign -binary -outform DER -in FILE -signer CERT -inkey KEY
// and the DER, its length and the mark appended.
//
// The signature is trusted when the CMS verifies over the bytes before the
// trailer against the authorities of the PEM file that the machine value
// "ExtraCAFile" of HKLM\Software\Zelor\Platform\WinTrust names (a Windows
// path; the system's TLS authorities do not count), and every signer's
// certificate may sign code: its extended key usage names code signing and
// its key usage, when it has one, digital signatures.
//
// Answers 0 when trusted; TRUST_E_NOSIGNATURE for a file without a
// well-formed trailer or whose trailer holds no detached SignedData;
// TRUST_E_SUBJECT_NOT_TRUSTED when the signature does not verify, no
// authority file is set or loads, or a signer may not sign code;
// TRUST_E_PROVIDER_UNKNOWN for another action or when libcrypto cannot be
// loaded (it is loaded by the first check), TRUST_E_SUBJECT_FORM_UNKNOWN
// for another subject than a file; a file that cannot be read answers its
// Win32 error as an HRESULT. WTD_STATEACTION_CLOSE answers 0 (no state is
// kept). Nothing is shown, whatever dwUIChoice says.
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"
#include "platform/system/WinTypes.h"

#define TRUST_E_PROVIDER_UNKNOWN (static_cast<LONG>(0x800B0001))
#define TRUST_E_SUBJECT_FORM_UNKNOWN (static_cast<LONG>(0x800B0003))
#define TRUST_E_SUBJECT_NOT_TRUSTED (static_cast<LONG>(0x800B0004))
#define TRUST_E_NOSIGNATURE (static_cast<LONG>(0x800B0100))

#define WTD_UI_ALL 1
#define WTD_UI_NONE 2
#define WTD_UI_NOBAD 3
#define WTD_UI_NOGOOD 4
#define WTD_REVOKE_NONE 0x00000000
#define WTD_REVOKE_WHOLECHAIN 0x00000001
#define WTD_CHOICE_FILE 1
#define WTD_CHOICE_CATALOG 2
#define WTD_STATEACTION_IGNORE 0x00000000
#define WTD_STATEACTION_VERIFY 0x00000001
#define WTD_STATEACTION_CLOSE 0x00000002
#define WTD_SAFER_FLAG 0x00000100

// {00AAC56B-CD44-11d0-8CC2-00C04FC295EE}
inline constexpr GUID WINTRUST_ACTION_GENERIC_VERIFY_V2 = {
    0x00AAC56B, 0xCD44, 0x11d0, {0x8C, 0xC2, 0x00, 0xC0, 0x4F, 0xC2, 0x95, 0xEE}};

struct WINTRUST_FILE_INFO {
    DWORD cbStruct;
    LPCWSTR pcwszFilePath;
    HANDLE hFile;
    GUID* pgKnownSubject;
};

struct WINTRUST_DATA {
    DWORD cbStruct;
    LPVOID pPolicyCallbackData;
    LPVOID pSIPClientData;
    DWORD dwUIChoice;
    DWORD fdwRevocationChecks;
    DWORD dwUnionChoice;
    union {
        WINTRUST_FILE_INFO* pFile;
        void* pCatalog;
    };
    DWORD dwStateAction;
    HANDLE hWVTStateData;
    WCHAR* pwszURLReference;
    DWORD dwProvFlags;
    DWORD dwUIContext;
};

KQPLATFORM_API LONG WinVerifyTrust(HWND window, GUID* action, LPVOID data);
