#pragma once
// Child processes, waits that keep the calling thread's window messages
// flowing, and small facts about processes: the executable of a process,
// the parent of the current one, the account that owns one. Also holds the
// current process's access token for callers that need one. A ZProcess
// belongs to one thread.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/process/WinProcess.h"
#include "platform/security/WinSecurity.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API ZProcess {
public:
    ZProcess();
    // Closes the held token.
    virtual ~ZProcess();
    ZProcess(const ZProcess&) = delete;
    ZProcess& operator=(const ZProcess&) = delete;

    // Starts the program named by the command line's first argument (quoted
    // when its path holds blanks): that program alone is passed to the
    // system, never a guess at a shorter prefix of the line. A bare name is
    // looked for as the system looks for programs. folder null: the
    // caller's. The caller owns both handles in process. Raises
    // ExceptionProcessSpawnFailure; a failed spawn leaves no handle open.
    HANDLE SpawnProcess(const CZString& commandLine, STARTUPINFOW& startup, PROCESS_INFORMATION& process,
                        DWORD creationFlags, const CZString* folder);
    // The same with the program given apart from the command line, for
    // callers that hold the program's path; the line is passed as it is.
    HANDLE SpawnProcess(const CZString& program, const CZString& commandLine, STARTUPINFOW& startup,
                        PROCESS_INFORMATION& process, DWORD creationFlags, const CZString* folder);
    // Shorter forms: the thread handle is closed, the process handle is the
    // caller's.
    HANDLE SpawnProcess(const CZString& commandLine, STARTUPINFOW& startup, DWORD creationFlags,
                        const CZString* folder);
    HANDLE SpawnProcess(const CZString& commandLine, DWORD creationFlags, const CZString* folder);
    // Full form without a folder, then WaitForInputIdleProcess.
    HANDLE SpawnProcessSynchronized(const CZString& commandLine, STARTUPINFOW& startup, PROCESS_INFORMATION& process,
                                    DWORD creationFlags);
    // Starts, waits for the end and answers the exit code (0 when it cannot
    // be read or the wait failed); both handles are closed.
    DWORD SpawnProcessAndWait(const CZString& commandLine, STARTUPINFOW& startup, PROCESS_INFORMATION& process,
                              DWORD creationFlags);
    DWORD SpawnProcessAndWait(const CZString& commandLine, STARTUPINFOW& startup, DWORD creationFlags);
    DWORD SpawnProcessAndWait(const CZString& commandLine, DWORD creationFlags);

    // Wait in steps, dispatching the thread's messages between steps (which
    // can re-enter the caller). A quit message met in WaitForProcess is
    // posted again; one met in WaitForInputIdleProcess is consumed.
    bool WaitForProcess(HANDLE process, DWORD stepMilliseconds = 100);
    bool WaitForInputIdleProcess(HANDLE process, DWORD stepMilliseconds = 100);

    // The main module's full path (at most 259 characters); empty when it
    // cannot be read.
    CZString GetProcessExecutableName(DWORD processId);
    // entry becomes the current process's record; true when its parent id
    // is nonzero.
    bool GetParentPID(PROCESSENTRY32W& entry);
    // The owning account's name (without domain). Raises
    // ExceptionProcessFailure.
    CZString GetProcessOwner();
    CZString GetProcessOwner(HANDLE process);

    // Closes a held token and opens the current process's with that access.
    // Raises ExceptionUserFailure.
    HANDLE CreateProcessToken(DWORD desiredAccess);
    HANDLE GetProcessToken() const { return m_processToken; }
    void CloseProcessToken();

private:
    bool EnableTokenPrivilege(HANDLE token, const CZString& privilege, TOKEN_PRIVILEGES& previous);

    HANDLE m_processToken;
};
