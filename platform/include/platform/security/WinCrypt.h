#pragma once
// Data protection: CryptProtectData seals bytes for the calling thread's
// user (its impersonated identity, else the process's), CryptUnprotectData
// opens them again for that user only. With CRYPTPROTECT_LOCAL_MACHINE the
// bytes are sealed under the machine key instead, which only administrators
// and the local system account (the spooler's identity) may use, to seal or
// to open; the blob records its scope, so opening needs no flag.
//
// Blobs are authenticated encryption (AES-256-GCM) under a per-user key kept
// in the machine root, in a file only its owner may read, made with a random
// key on first use. The optional entropy and the user's SID are bound to the
// blob: unprotecting with another user, another entropy or altered bytes
// fails with ERROR_INVALID_DATA. The description is sealed with the data.
//
// The output blob (and the description CryptUnprotectData hands back) are
// LocalAlloc blocks the caller releases with LocalFree.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

struct CRYPTOAPI_BLOB {
    DWORD cbData;
    BYTE* pbData;
};
typedef CRYPTOAPI_BLOB DATA_BLOB;
typedef CRYPTOAPI_BLOB* PDATA_BLOB;

struct CRYPTPROTECT_PROMPTSTRUCT {
    DWORD cbSize;
    DWORD dwPromptFlags;
    HWND hwndApp;
    LPCWSTR szPrompt;
};
typedef CRYPTPROTECT_PROMPTSTRUCT* PCRYPTPROTECT_PROMPTSTRUCT;

// No prompt is ever shown; the flag is accepted for the callers that pass it.
// Any other flag fails with ERROR_INVALID_PARAMETER.
#define CRYPTPROTECT_UI_FORBIDDEN 0x1
#define CRYPTPROTECT_LOCAL_MACHINE 0x4

KQPLATFORM_API BOOL CryptProtectData(DATA_BLOB* dataIn, LPCWSTR description, DATA_BLOB* optionalEntropy,
                                     PVOID reserved, CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags,
                                     DATA_BLOB* dataOut);
// description, when not null, receives the stored description (LocalFree).
KQPLATFORM_API BOOL CryptUnprotectData(DATA_BLOB* dataIn, LPWSTR* description, DATA_BLOB* optionalEntropy,
                                       PVOID reserved, CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags,
                                       DATA_BLOB* dataOut);
