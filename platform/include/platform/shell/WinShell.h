#pragma once
// The shell's path test and its file operations (copy and delete of files
// and whole folders), without any user interface: confirmations are
// answered yes, progress and errors are not shown.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

// True when the path names an existing file or folder.
KQPLATFORM_API BOOL PathFileExistsW(LPCWSTR path);

#define FO_MOVE 0x0001u
#define FO_COPY 0x0002u
#define FO_DELETE 0x0003u
#define FO_RENAME 0x0004u

#define FOF_MULTIDESTFILES 0x0001u
#define FOF_SILENT 0x0004u
#define FOF_RENAMEONCOLLISION 0x0008u
#define FOF_NOCONFIRMATION 0x0010u
#define FOF_ALLOWUNDO 0x0040u
#define FOF_FILESONLY 0x0080u
#define FOF_SIMPLEPROGRESS 0x0100u
#define FOF_NOCONFIRMMKDIR 0x0200u
#define FOF_NOERRORUI 0x0400u

typedef WORD FILEOP_FLAGS;

struct SHFILEOPSTRUCTW {
    HWND hwnd;
    UINT wFunc;
    LPCWSTR pFrom;  // names, each 0-terminated, the list ending in an empty name
    LPCWSTR pTo;
    FILEOP_FLAGS fFlags;
    BOOL fAnyOperationsAborted;
    LPVOID hNameMappings;
    LPCWSTR lpszProgressTitle;
};
typedef SHFILEOPSTRUCTW* LPSHFILEOPSTRUCTW;

// FO_DELETE removes every source (the last component may hold wildcards):
// files, read-only ones included, and folders with all they contain.
// FO_COPY copies every source into the folder pTo, created when missing,
// folders with all they contain, replacing files of the same name (read-only
// ones too); a single
// source without wildcards whose pTo does not exist is copied under that
// name. FO_MOVE, FO_RENAME and FOF_MULTIDESTFILES are not offered
// (ERROR_NOT_SUPPORTED). Answers 0 when everything succeeded, otherwise the
// error of the first failure (the operation goes on with the other items).
KQPLATFORM_API int SHFileOperationW(LPSHFILEOPSTRUCTW operation);

#define SHGFI_EXETYPE 0x00002000u

struct SHFILEINFOW {
    HANDLE hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
};
// Only SHGFI_EXETYPE is offered (other flags answer 0, ERROR_NOT_SUPPORTED):
// a program by its content (a regular file that is an ELF image or begins
// with "#!", whatever its mode bits, as a download has none) answers 0x4550,
// the console-program form of Windows' answer; anything else 0.
KQPLATFORM_API DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD fileAttributes, SHFILEINFOW* info, UINT infoSize,
                                        UINT flags);

// ShellExecuteExW ---------------------------------------------------------

#define SEE_MASK_DEFAULT 0x00000000u
#define SEE_MASK_NOCLOSEPROCESS 0x00000040u
#define SEE_MASK_FLAG_DDEWAIT 0x00000100u
#define SEE_MASK_NOASYNC 0x00000100u
#define SEE_MASK_FLAG_NO_UI 0x00000400u
#define SEE_MASK_UNICODE 0x00004000u
#define SEE_MASK_NO_CONSOLE 0x00008000u

// The codes hInstApp carries on failure (success: a value above 32).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    union {
        HANDLE hIcon;
        HANDLE hMonitor;
    };
    HANDLE hProcess;
};
typedef SHELLEXECUTEINFOW* LPSHELLEXECUTEINFOW;

// Starts a program: lpFile is a program's path or a bare name, found as
// CreateProcessW finds it (the calling program's folder, the system and
// Windows folders, then $PATH); lpParameters is the rest of its command line
// (split by the C run-time rules); lpDirectory, when given, its working
// folder. The verb must be null, empty or "open"; a file that is no program
// (a document to open through an association) fails with
// ERROR_NO_ASSOCIATION, as do other verbs. nShow has no meaning here (no
// window is shown). With SEE_MASK_NOCLOSEPROCESS, hProcess receives the
// process handle, the caller's to close; otherwise it is null. hInstApp is 33
// on success, else an SE_ERR_ code. Errors: ERROR_INVALID_PARAMETER (no
// record, a wrong cbSize, no file), those of CreateProcessW.
KQPLATFORM_API BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);

// "open" (or no verb) of an http or https URL is recorded
// (PlatformShellOpenRecords) and answers 42: no browser is started. "open"
// of an existing file that is no program (a document), "explore" of a
// folder and "runas" are recorded (PlatformShellRequests.h): the first two
// answer 42 (SE_ERR_PNF for an explore of no folder), "runas" then starts
// the program as the caller, as "open". Anything
// else runs as ShellExecuteExW with the same arguments and answers its
// hInstApp: above 32 when a program started (its process handle closed),
// else the SE_ERR_ code (SE_ERR_NOASSOC for a file that is no program,
// another verb or another scheme).
KQPLATFORM_API HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                       LPCWSTR directory, INT show);

// ---- The shell's version and file associations -----------------------------------------
struct DLLVERSIONINFO {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};
#define DLLVER_PLATFORM_WINDOWS 0x00000001
#define DLLVER_PLATFORM_NT 0x00000002
// "shell32.dll": the shell's version on the Windows the process sees
// (WinVersion.h): 6.1 on 7, 6.0 on XP, 2003 and Vista, 5.0 on 2000, 4.72 on
// 98 and Me, 4.0 on 95 and NT 4.0, major.minor of the system from 6.2 on.
// E_INVALIDARG unless cbSize is the record's size. Every built-in library
// answers it, as they are one module.
KQPLATFORM_API HRESULT DllGetVersion(DLLVERSIONINFO* info);

typedef DWORD ASSOCF;
typedef int ASSOCSTR;
#define ASSOCSTR_COMMAND 1
#define ASSOCSTR_EXECUTABLE 2
// "SHLWAPI.DLL": the executable of the verb (null: "open") of an association
// (a protocol, a class or, through its default value, an extension) from the
// registry's classes: HKCR\<class>\shell\<verb>\command, the quoted first
// part of the command or, unquoted, the part up to ".exe" or the first
// blank. ASSOCSTR_COMMAND answers the whole command. *size is in and out in
// characters with the terminator; a null out answers S_FALSE with the size,
// a short one E_POINTER. HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION) when there
// is none; E_INVALIDARG for another ASSOCSTR.
KQPLATFORM_API HRESULT AssocQueryStringW(ASSOCF flags, ASSOCSTR str, LPCWSTR assoc, LPCWSTR extra, LPWSTR out,
                                         DWORD* size);

// ---- Command lines ----------------------------------------------------------------------
// "shell32.dll": the arguments of a command line by the Windows C run-time
// rules (see CreateProcessW), the first the program's name, as one LocalAlloc
// block of pointers and texts the caller frees with LocalFree; *count gets
// their number. An empty line gives the program's own path alone.
KQPLATFORM_API LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count);
// "SHLWAPI.DLL": the arguments of a command line, past the program's name
// (quotes group, the first blank or tab outside them ends it) and the blanks
// after it; the end of the text when there are none. Null for null.
KQPLATFORM_API LPCWSTR PathGetArgsW(LPCWSTR commandLine);
