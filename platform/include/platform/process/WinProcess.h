#pragma once
// Child processes, process handles and the process list, with Windows
// semantics on Linux processes.
//
// A process handle is waitable (WaitForSingleObject) and signalled when the
// process has ended; CreateProcessW's thread handle is signalled at the same
// moment (a Linux program's main thread ending ends it). Children started
// here are reaped by the layer; their exit code is the program's exit
// status, or, for one ended by a signal, the code TerminateProcess gave, or
// 128 + the signal number. A process not started here has no exit code this
// layer can see: once it has ended GetExitCodeProcess fails with
// ERROR_NOT_SUPPORTED, unless it was ended here with TerminateProcess.
//
// "Processes of the calling user" are those whose real or effective user is
// this process's effective user.
#include <cstdint>
#include "platform/PlatformApi.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTypes.h"

#define PROCESS_TERMINATE 0x0001u
#define PROCESS_CREATE_THREAD 0x0002u
#define PROCESS_VM_OPERATION 0x0008u
#define PROCESS_VM_READ 0x0010u
#define PROCESS_VM_WRITE 0x0020u
#define PROCESS_DUP_HANDLE 0x0040u
#define PROCESS_CREATE_PROCESS 0x0080u
#define PROCESS_SET_INFORMATION 0x0200u
#define PROCESS_QUERY_INFORMATION 0x0400u
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000u
#define PROCESS_ALL_ACCESS 0x001FFFFFu

// Creation flags. Console, window, group and priority flags have no meaning
// here and are accepted; DEBUG_PROCESS and CREATE_SUSPENDED fail with
// ERROR_NOT_SUPPORTED.
#define DEBUG_PROCESS 0x00000001u
#define DETACHED_PROCESS 0x00000008u
#define CREATE_NEW_CONSOLE 0x00000010u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define CREATE_NEW_PROCESS_GROUP 0x00000200u
#define CREATE_UNICODE_ENVIRONMENT 0x00000400u
#define CREATE_NO_WINDOW 0x08000000u

#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_FORCEONFEEDBACK 0x00000040u
#define STARTF_FORCEOFFFEEDBACK 0x00000080u
#define STARTF_USESTDHANDLES 0x00000100u

struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Starts a Linux program. The arguments it receives are the command line
// split by the Windows C run-time rules: blanks separate arguments, double
// quotes group them, 2n backslashes before a quote give n backslashes and a
// quote that groups, 2n+1 give n backslashes and a literal quote, "" inside
// quotes gives a literal quote; the first argument (the program's name)
// ends at the next blank or, when it starts with a quote, at the next quote.
//
// The program is applicationName when given, translated as a Windows path
// (relative: against the current directory; no search), exactly that file
// and nothing else; with no command line it gets that name, whole, as its
// only argument. Without it, the program is the command line's first
// argument as split above; an unquoted path containing spaces is not guessed
// at prefix by prefix as Windows does, so such a path must be quoted or
// given as applicationName. A bare name (no folder) is looked for in the calling
// program's folder, the system folder, the Windows folder and then $PATH;
// not in the current directory.
//
// currentDirectory (null: this process's) must be a folder
// (ERROR_DIRECTORY otherwise). The environment is this process's; a given
// environment block and STARTF_USESTDHANDLES fail with ERROR_NOT_SUPPORTED.
// Handle inheritance and the start-up record's window fields have no
// meaning here. The command line is not modified. Errors:
// ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED (a
// folder, or no execute permission), ERROR_BAD_EXE_FORMAT. A program by its
// content (ELF or "#!") that the caller owns but may not execute gets the
// execute bits of its read bits first, as a download has none. The thread id is
// the process id.
KQPLATFORM_API BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                                   LPSECURITY_ATTRIBUTES processAttributes,
                                   LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                                   DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory,
                                   LPSTARTUPINFOW startupInfo, LPPROCESS_INFORMATION processInformation);

// ERROR_INVALID_PARAMETER for process id 0 or one that does not exist.
// Asking a process of another user for more than querying and waiting
// (PROCESS_TERMINATE, PROCESS_VM_*, ...) fails with ERROR_ACCESS_DENIED.
KQPLATFORM_API HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
// Ends a process started here or of the calling user (others:
// ERROR_ACCESS_DENIED, as is a process that has already ended); the current
// process ends at once. Asynchronous: wait on the handle to see it end.
KQPLATFORM_API BOOL TerminateProcess(HANDLE process, UINT exitCode);
// STILL_ACTIVE while the process runs.
KQPLATFORM_API BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
KQPLATFORM_API DWORD GetProcessId(HANDLE process);
// Linux programs have no input queue of this layer to wait for: answers 0
// at once for a process handle, WAIT_FAILED for anything else.
KQPLATFORM_API DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);
// The main program's path in Windows form (module must be null). Cut to
// size - 1 characters and terminated when longer; answers the characters
// copied, 0 on failure (a process of another user may not be readable).
KQPLATFORM_API DWORD GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR fileName, DWORD size);

// The account a process runs as (its effective user id), for the
// identity calls; the current process's for GetCurrentProcess().
KQPLATFORM_API BOOL PlatformGetProcessUserId(HANDLE process, std::uint32_t* userId);

// ---- Process snapshots ----------------------------------------------------------
#define TH32CS_SNAPHEAPLIST 0x00000001u
#define TH32CS_SNAPPROCESS 0x00000002u
#define TH32CS_SNAPTHREAD 0x00000004u
#define TH32CS_SNAPMODULE 0x00000008u

struct PROCESSENTRY32W {
    DWORD dwSize;
    DWORD cntUsage;
    DWORD th32ProcessID;
    ULONG_PTR th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    WCHAR szExeFile[MAX_PATH];
};
typedef PROCESSENTRY32W* LPPROCESSENTRY32W;

// The running processes from /proc (ended ones waiting to be reaped are left
// out). szExeFile is the program's file name without folder. Only process
// lists are offered: flags without TH32CS_SNAPPROCESS fail with
// ERROR_NOT_SUPPORTED, other list flags are ignored. CloseHandle releases it.
KQPLATFORM_API HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// dwSize must be at least sizeof(PROCESSENTRY32W) (ERROR_BAD_LENGTH). After
// the last entry: FALSE with ERROR_NO_MORE_FILES. Process32NextW on a fresh
// snapshot gives the first entry.
KQPLATFORM_API BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry);
KQPLATFORM_API BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry);
