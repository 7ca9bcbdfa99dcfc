#pragma once
// Translation between the Windows-form paths the code keeps ("C:\dir\file",
// "\\server\share\file") and Linux paths. Only the file calls translate.
//
// Drives: "C:" is the folder <root>/drive_c, created on first use; any other
// letter X is <root>/drive_x when that folder (or a link to one) exists;
// "Z:" is the Linux root "/", so any Linux path has a Windows form.
// A path that begins with a single '/' is taken as a Linux path as it is.
//
// UNC paths resolve through the file <root>/unc-map, one share a line:
//     \\server\share=/linux/folder
// Server and share compare ignoring case; lines beginning with '#' or ';'
// are comments. The file is read at every lookup. An unmapped share fails
// with ERROR_BAD_NETPATH.
//
// Paths are normalised as Windows does before they are looked up: '/' reads
// as '\', "." is dropped, ".." stops at the drive's or share's root (so
// "C:\..\x" is "C:\x"), trailing dots and spaces of the last component are
// cut. Relative paths resolve against the process's current directory.
#include <string>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

// The Linux path of a Windows-form path, with the case-insensitive fallback
// on lookup: each component that does not exist as written is matched
// against the folder's entries ignoring case (components after the first
// missing one stay as written, for paths about to be created). Returns
// false (last error ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME or
// ERROR_BAD_NETPATH) for a missing drive, a name with characters Windows
// forbids, or an unmapped or malformed UNC path.
KQPLATFORM_API bool PlatformWindowsPathToLinux(const WCHAR* windowsPath, std::string& linuxPath);
// The Windows form of a Linux path (relative ones against the current
// directory): under the root's drive folders "X:\...", elsewhere "Z:\...".
KQPLATFORM_API std::u16string PlatformLinuxPathToWindows(const std::string& linuxPath);
