#pragma once
// Files, folders, directory search, the system and special folders and the
// current directory, with Windows semantics. Paths are Windows-form and are
// translated as platform/files/WinPath.h describes.
//
// Sharing: every open file is registered by device and inode; an open whose
// access or share mode conflicts with another open handle fails with
// ERROR_SHARING_VIOLATION, as on Windows. Other processes of the layer are
// seen through open-file-description locks on high byte offsets, where the
// file system has them and the handle's descriptor is readable; the check
// there is announce-then-look, so two racing opens may both fail but never
// both succeed. Handles without read, write or delete access take no part.
//
// Attributes: read-only is the absence of every write bit of the mode
// (setting it clears them, clearing it gives the owner write access); as on
// Windows, a read-only file cannot be opened for writing, overwritten,
// replaced or deleted, whoever the caller is. Hidden, system and archive are
// kept in the extended attribute "user.kq.attributes" and are dropped on file
// systems without user extended attributes.
//
// Not offered: overlapped I/O on files (FILE_FLAG_OVERLAPPED and a non-null
// OVERLAPPED fail with ERROR_INVALID_PARAMETER; serial ports have it,
// platform/network/WinComm.h), setting the creation time
// (Linux keeps none that can be set; it is ignored), short names.
// A file deleted while other handles have it open loses its name at once
// (Windows keeps it until the last handle closes).
#include <string>
#include "platform/PlatformApi.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTypes.h"

// ---- Access rights and open options ------------------------------------------
#define FILE_READ_DATA 0x0001u
#define FILE_LIST_DIRECTORY 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define FILE_READ_EA 0x0008u
#define FILE_WRITE_EA 0x0010u
#define FILE_EXECUTE 0x0020u
#define FILE_READ_ATTRIBUTES 0x0080u
#define FILE_WRITE_ATTRIBUTES 0x0100u
#define FILE_ALL_ACCESS 0x001F01FFu

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// ---- Handles -------------------------------------------------------------------
// Only synchronous I/O is offered; the structure is declared for signatures.
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

// Last error on success: ERROR_ALREADY_EXISTS when OPEN_ALWAYS or
// CREATE_ALWAYS found the file, otherwise 0. CREATE_NEW on an existing file
// fails with ERROR_FILE_EXISTS. A folder opens only with
// FILE_FLAG_BACKUP_SEMANTICS (ERROR_ACCESS_DENIED otherwise).
// FILE_FLAG_DELETE_ON_CLOSE deletes the file when its last handle closes.
// Security attributes and the template are ignored. CloseHandle closes.
// The old-style file handle: a file handle's value as an int.
typedef int HFILE;
#define HFILE_ERROR (-1)
// Closes the handle; HFILE_ERROR when it is no open handle.
KQPLATFORM_API HFILE _lclose(HFILE file);
KQPLATFORM_API HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                                  LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                                  DWORD flagsAndAttributes, HANDLE templateFile);
// Reading at the end of the file succeeds with 0 bytes.
KQPLATFORM_API BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                             LPOVERLAPPED overlapped);
KQPLATFORM_API BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
                              LPOVERLAPPED overlapped);
// The low 32 bits of the new position (the high ones through *distanceHigh).
// INVALID_SET_FILE_POINTER with a last error other than NO_ERROR on
// failure (ERROR_NEGATIVE_SEEK before the start); NO_ERROR on success.
KQPLATFORM_API DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
KQPLATFORM_API BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition,
                                     DWORD moveMethod);
// Cuts or extends the file at the current position.
KQPLATFORM_API BOOL SetEndOfFile(HANDLE file);
// INVALID_FILE_SIZE with a last error on failure; NO_ERROR on success.
KQPLATFORM_API DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
KQPLATFORM_API BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
KQPLATFORM_API BOOL FlushFileBuffers(HANDLE file);
// FILETIME counts 100 ns since 1601-01-01 UTC. The creation time is the
// file's birth time where the file system records one, else its last write.
KQPLATFORM_API BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess,
                                LPFILETIME lastWrite);
// Null or zero times are left unchanged; the creation time is never set.
// Needs write-attributes access (GENERIC_WRITE has it).
KQPLATFORM_API BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                                const FILETIME* lastWrite);

// ---- Attributes -------------------------------------------------------------------
// FILE_ATTRIBUTE_NORMAL for a plain file with no other attribute.
KQPLATFORM_API DWORD GetFileAttributesW(LPCWSTR fileName);
KQPLATFORM_API BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes);

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };
struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
typedef WIN32_FILE_ATTRIBUTE_DATA* LPWIN32_FILE_ATTRIBUTE_DATA;
KQPLATFORM_API BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information);

// ---- Files and folders by name --------------------------------------------------------
// A read-only file or a folder: ERROR_ACCESS_DENIED; a file open without
// FILE_SHARE_DELETE: ERROR_SHARING_VIOLATION.
KQPLATFORM_API BOOL DeleteFileW(LPCWSTR fileName);
// Copies the content, the read-only, hidden, system and archive attributes
// and the last-write time. failIfExists: ERROR_FILE_EXISTS for an existing
// target. A partly written target is removed when the copy fails.
KQPLATFORM_API BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists);

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define MOVEFILE_WRITE_THROUGH 0x00000008u
// Files and folders; an existing target fails with ERROR_ALREADY_EXISTS.
// Across file systems a file is copied and deleted; a folder fails with
// ERROR_NOT_SAME_DEVICE. MoveFileW allows the copy.
KQPLATFORM_API BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);
// MOVEFILE_REPLACE_EXISTING replaces a file (not a folder, not a read-only
// file). MOVEFILE_DELAY_UNTIL_REBOOT does nothing now: it appends the full
// paths as a line "source<TAB>target" (target empty: delete), UTF-8, to
// <root>/pending-file-renames, for whatever stands for the next restart.
KQPLATFORM_API BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
// Stands for the security descriptor "D:P(A;OICI;GA;;;OW)": only the
// owner has access (this layer keeps no access lists of its own).
#define PLATFORM_OWNER_ONLY_SECURITY_DESCRIPTOR (reinterpret_cast<LPVOID>(static_cast<ULONG_PTR>(1)))
// ERROR_ALREADY_EXISTS when the folder exists, ERROR_PATH_NOT_FOUND when its
// parent does not. Security attributes are ignored, except that the
// descriptor PLATFORM_OWNER_ONLY_SECURITY_DESCRIPTOR makes a folder only the
// calling account can enter or change (mode 0700, whatever the umask).
KQPLATFORM_API BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security);
// ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file.
KQPLATFORM_API BOOL RemoveDirectoryW(LPCWSTR pathName);

// ---- Directory search ---------------------------------------------------------------------
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];  // always empty: no short names
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;
// The last component may hold the wildcards '*' and '?', matched ignoring
// case with the Windows rules: "*.*" matches every name, "*." the names
// without a dot, "name.*" also "name", a '?' before a dot or the end may
// match nothing. Entries come sorted by name, with "." and ".." first in
// every folder but a root. No match: ERROR_FILE_NOT_FOUND; a missing
// folder: ERROR_PATH_NOT_FOUND. Close the search with FindClose.
KQPLATFORM_API HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
KQPLATFORM_API BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData);
KQPLATFORM_API BOOL FindClose(HANDLE find);

// ---- System folders, special folders, temporary files ---------------------------------------
// The folders live on drive C and are created when first asked for:
//   Windows folder   C:\Windows          system folder  C:\Windows\System32
//   Program Files    C:\Program Files    common files   C:\Program Files\Common Files
//   common data      C:\ProgramData      common programs C:\ProgramData\Start Menu\Programs
//   user profile     C:\Users\<user>     (documents, favourites, cookies, start-menu
//   programs, its Startup folder, AppData\Roaming, AppData\Local below it)
// The user is the calling thread's (GetUserNameW), else $USER, else the
// process's account.
//
// The buffer functions answer the length copied without the terminator, or,
// when the buffer is too small, the size needed with it (nothing copied).
KQPLATFORM_API UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
KQPLATFORM_API UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);
// The user's AppData\Local\Temp folder (C:\Windows\Temp when the user has
// no usable name), with a trailing backslash.
KQPLATFORM_API DWORD GetTempPathW(DWORD size, LPWSTR buffer);
// path\ + up to three characters of prefix + the number in hexadecimal +
// ".tmp" into tempFileName (MAX_PATH characters). unique 0: a number is
// chosen and the empty file is created; otherwise the name is only formed.
// Answers the number used, 0 on failure (ERROR_DIRECTORY for a missing path).
KQPLATFORM_API UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefix, UINT unique, LPWSTR tempFileName);
// The path of an existing file or folder as its short form: names have no
// short forms here, so longPath itself. The length copied without the
// terminator, or the size needed with it (nothing copied); 0 on failure
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_PARAMETER).
KQPLATFORM_API DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD size);

#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_STARTUP 0x0007
#define CSIDL_FAVORITES 0x0006
#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_APPDATA 0x001A
#define CSIDL_LOCAL_APPDATA 0x001C
#define CSIDL_COOKIES 0x0021
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_PROFILE 0x0028
#define CSIDL_PROGRAM_FILES_COMMON 0x002B
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1
// The folder of csidl (flags in CSIDL_FLAG_MASK are accepted) into path
// (MAX_PATH characters). The token is not used: the folders are the calling
// thread's user's. E_INVALIDARG for a folder id not listed above, E_FAIL
// when the user has no usable name.
KQPLATFORM_API HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
KQPLATFORM_API BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);

// The profile folder of a user, "C:\Users\<name>", created on first use.
// False for a name that cannot be a folder name (empty, ".", "..", or with
// characters Windows forbids in user names).
KQPLATFORM_API bool PlatformUserProfileFolder(const std::u16string& userName, std::u16string& folder);

// ---- Current directory and full paths ------------------------------------------------------------
// The process's working folder, in Windows form ("Z:\..." outside the
// drive folders).
KQPLATFORM_API DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
// ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND, ERROR_DIRECTORY for a file.
KQPLATFORM_API BOOL SetCurrentDirectoryW(LPCWSTR pathName);
// The absolute, normal form of a path, by text alone (the file system is not
// asked). *filePart points at the last component in buffer, or is null when
// the path ends in a backslash.
KQPLATFORM_API DWORD GetFullPathNameW(LPCWSTR fileName, DWORD size, LPWSTR buffer, LPWSTR* filePart);

// Device requests (the USB devices of WinSetupApi.h answer
// IOCTL_PAR_QUERY_DEVICE_ID; other handles ERROR_INVALID_FUNCTION).
#define IOCTL_PAR_QUERY_DEVICE_ID 0x0016000Cu
KQPLATFORM_API BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID input, DWORD inputSize, LPVOID output,
                                    DWORD outputSize, LPDWORD returned, LPOVERLAPPED overlapped);
// Looks for fileName (extension appended when the name has none) in the
// folders of path (';'-separated) or, with a null path, in the program's
// folder, the system folder, the Windows folder and the current directory,
// in that order. Answers the full path's length without the terminator, or
// the size needed with it when buffer is too small; 0 and
// ERROR_FILE_NOT_FOUND when no folder holds the file. filePart (optional)
// points at the name within buffer.
KQPLATFORM_API DWORD SearchPathW(LPCWSTR path, LPCWSTR fileName, LPCWSTR extension, DWORD bufferLength,
                                 LPWSTR buffer, LPWSTR* filePart);
