// File attributes by name.
#include <sys/stat.h>

#include <cerrno>
#include "platform/src/files/FileErrors.h"
#include "platform/src/files/FileInfo.h"
#include "platform/src/files/PathResolve.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

DWORD GetFileAttributesW(LPCWSTR fileName) {
    std::string path;
    if (!kqplatform::TranslatePath(fileName, kqplatform::kParseCheckNames, path)) return INVALID_FILE_ATTRIBUTES;
    kqplatform::FileFacts facts;
    if (!kqplatform::FactsOfPath(path, facts)) {
        SetLastError(kqplatform::ErrorForPath(errno, path));
        return INVALID_FILE_ATTRIBUTES;
    }
    return facts.attributes;
}

BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
    if (level != GetFileExInfoStandard || information == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path;
    if (!kqplatform::TranslatePath(fileName, kqplatform::kParseCheckNames, path)) return FALSE;
    kqplatform::FileFacts facts;
    if (!kqplatform::FactsOfPath(path, facts)) {
        SetLastError(kqplatform::ErrorForPath(errno, path));
        return FALSE;
    }
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
    data->dwFileAttributes = facts.attributes;
    data->ftCreationTime = facts.creation;
    data->ftLastAccessTime = facts.lastAccess;
    data->ftLastWriteTime = facts.lastWrite;
    data->nFileSizeHigh = static_cast<DWORD>(facts.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(facts.size & 0xFFFFFFFFu);
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes) {
    std::string path;
    if (!kqplatform::TranslatePath(fileName, kqplatform::kParseCheckNames, path)) return FALSE;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        SetLastError(kqplatform::ErrorForPath(errno, path));
        return FALSE;
    }
    // Read-only means nothing for a folder on Windows either (a shell hint).
    if (!S_ISDIR(st.st_mode)) {
        mode_t mode = st.st_mode & 07777;
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
        } else if (kqplatform::IsReadOnlyMode(mode)) {
            mode |= S_IWUSR;
        }
        if (mode != (st.st_mode & 07777) && chmod(path.c_str(), mode) != 0) {
            SetLastError(kqplatform::ErrorFromErrno(errno));
            return FALSE;
        }
    }
    if (!kqplatform::StoreAttributes(path, attributes)) {
        SetLastError(kqplatform::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
