#pragma once
// One fuzz input as a downloaded file: the bytes are written to a file that
// WinVerifyTrust checks (the signature trailer, then the CMS reader). No
// authority is set, so no input is trusted: an answer other than "no
// signature" or "not trusted" aborts. Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/security/WinTrust.h"

namespace wintrustfuzz {

// The answer of WinVerifyTrust for a file of the bytes.
inline LONG Run(const std::uint8_t* data, std::size_t size) {
    static const bool ready = CreateDirectoryW(u"C:\\fuzztrust", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
    if (!ready) std::abort();
    const char16_t* path = u"C:\\fuzztrust\\download.exe";
    HANDLE handle = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) std::abort();
    DWORD written = 0;
    if (!WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) || written != size) std::abort();
    CloseHandle(handle);
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path;
    WINTRUST_DATA trust{};
    trust.cbStruct = sizeof(trust);
    trust.dwUIChoice = WTD_UI_NONE;
    trust.dwUnionChoice = WTD_CHOICE_FILE;
    trust.pFile = &file;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG answer = WinVerifyTrust(nullptr, &action, &trust);
    if (answer != TRUST_E_NOSIGNATURE && answer != TRUST_E_SUBJECT_NOT_TRUSTED) std::abort();
    DeleteFileW(path);
    return answer;
}

}  // namespace wintrustfuzz
