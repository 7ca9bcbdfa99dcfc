#pragma once
// What the file calls report about a file: attributes, times and size, and
// the conversions between Linux times and FILETIME.
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <string>
#include "platform/system/WinTypes.h"

namespace kqplatform {

FILETIME FileTimeFromTimespec(const timespec& time);
timespec TimespecFromFileTime(const FILETIME& time);

struct FileFacts {
    DWORD attributes = 0;
    FILETIME creation{};
    FILETIME lastAccess{};
    FILETIME lastWrite{};
    ULONGLONG size = 0;
    mode_t mode = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Facts of a path (links followed; a dangling link is reported as itself).
// False with errno set when the path does not exist.
bool FactsOfPath(const std::string& linuxPath, FileFacts& facts);
// Facts of an open descriptor; the path gives the stored attributes.
bool FactsOfDescriptor(int fd, const std::string& linuxPath, FileFacts& facts);

// Read-only in the Windows sense: no write bit at all.
inline bool IsReadOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Hidden, system and archive, kept in an extended attribute.
constexpr DWORD kStoredAttributes = 0x00000002u | 0x00000004u | 0x00000020u;
DWORD StoredAttributes(const std::string& linuxPath);
// Keeps the stored bits of attributes; false only when the file refused
// them for a reason other than missing support.
bool StoreAttributes(const std::string& linuxPath, DWORD attributes);

}  // namespace kqplatform
