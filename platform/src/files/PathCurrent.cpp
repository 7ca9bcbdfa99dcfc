// The current directory and full path names.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include "platform/src/files/FileErrors.h"
#include "platform/src/files/PathResolve.h"
#include "platform/src/files/PathText.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
    return kqplatform::CopyOutText(kqplatform::CurrentDirectoryWindows(), buffer, size);
}

BOOL SetCurrentDirectoryW(LPCWSTR pathName) {
    std::string path;
    if (!kqplatform::TranslatePath(pathName, kqplatform::kParseCheckNames, path)) return FALSE;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        SetLastError(kqplatform::ErrorForPath(errno, path));
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (chdir(path.c_str()) != 0) {
        SetLastError(kqplatform::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD size, LPWSTR buffer, LPWSTR* filePart) {
    if (filePart != nullptr) *filePart = nullptr;
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (*fileName == 0) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    kqplatform::WindowsPath parsed;
    DWORD error = 0;
    if (!kqplatform::ParseWindowsPath(fileName, 0, parsed, error)) {
        SetLastError(error);
        return 0;
    }
    std::u16string full = kqplatform::FormatWindowsPath(parsed);
    DWORD result = kqplatform::CopyOutText(full, buffer, size);
    if (result == full.size() && filePart != nullptr && !parsed.parts.empty() && !parsed.trailingSeparator) {
        *filePart = buffer + full.size() - parsed.parts.back().size();
    }
    return result;
}
