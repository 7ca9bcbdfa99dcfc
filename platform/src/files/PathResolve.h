#pragma once
// Windows-form paths inside the layer: parsed into drive or share and
// components, made absolute and normal, then resolved to Linux paths.
#include <string>
#include <string_view>
#include <vector>
#include "platform/system/WinTypes.h"

namespace kqplatform {

struct WindowsPath {
    bool unc = false;
    char16_t drive = 0;  // 'A'..'Z' unless unc
    std::u16string server;
    std::u16string share;
    std::vector<std::u16string> parts;
    bool trailingSeparator = false;
};

enum ParseFlags : unsigned {
    kParseCheckNames = 1,       // reject characters Windows forbids in names
    kParseWildcardsInLast = 2,  // but allow '*' and '?' in the last component
};

// Makes a path absolute and normal as Windows does: relative forms against
// the current directory ("C:name" against it only when it is on drive C),
// '/' read as '\', "." dropped, ".." never above the drive or share root,
// trailing dots and spaces cut from the last component. A path beginning
// with a single '/' is taken as a Linux path. False with *error set
// (ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME, ERROR_BAD_NETPATH).
bool ParseWindowsPath(std::u16string_view path, unsigned flags, WindowsPath& out, DWORD& error);
std::u16string FormatWindowsPath(const WindowsPath& path);

// The process's current directory in Windows form.
std::u16string CurrentDirectoryWindows();

// The Linux path of a parsed path, with the case-insensitive fallback for
// every component that does not exist as written. Drive C's folder is
// created on first use. False with *error (ERROR_PATH_NOT_FOUND for a drive
// that does not exist, ERROR_BAD_NETPATH for an unmapped share).
bool ResolveToLinux(const WindowsPath& path, std::string& linuxPath, DWORD& error);

// The layer's own change of a folder's entries (the Linux path of the entry
// made or removed; a rename is both), so the case-insensitive lookup's
// names of that folder stay right without reading it again.
void NoteEntryMade(const std::string& linuxPath);
void NoteEntryRemoved(const std::string& linuxPath);

// Parse and resolve in one step; sets the last error on failure.
bool TranslatePath(const WCHAR* path, unsigned flags, std::string& linuxPath, WindowsPath* parsed = nullptr);

// The Linux folder of a drive letter's root, created for C:; empty when
// the drive does not exist.
std::string DriveFolder(char16_t letter);

}  // namespace kqplatform
