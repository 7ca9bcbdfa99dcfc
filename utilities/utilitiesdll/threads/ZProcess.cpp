#include "utilities/utilitiesdll/threads/ZProcess.h"

#include <vector>
#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace {

const DWORD kDefaultStepMilliseconds = 100;
const DWORD kModuleNameCharacters = 259;

class HandleCloser {
public:
    explicit HandleCloser(HANDLE handle) : m_handle(handle) {}
    ~HandleCloser() {
        if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

private:
    HANDLE m_handle;
};

// Dispatches what waits in the calling thread's queue. A quit message ends
// the round; repostQuit puts it back for the caller's own loop.
void DispatchWaitingMessages(bool repostQuit) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            if (repostQuit) PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got == -1) return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The command line's first argument by the run-time's rule: up to the
// closing quote when it starts with one, else up to the first blank.
CZString FirstArgument(const CZString& commandLine) {
    const WCHAR* text = commandLine.c_str();
    if (text[0] == u'"') {
        const WCHAR* end = text + 1;
        while (*end != 0 && *end != u'"') ++end;
        return CZString(text + 1, static_cast<int>(end - text - 1));
    }
    const WCHAR* end = text;
    while (*end != 0 && *end != u' ' && *end != u'\t') ++end;
    return CZString(text, static_cast<int>(end - text));
}

bool NamesAFolder(const CZString& program) {
    return program.Find(u'\\') >= 0 || program.Find(u'/') >= 0 || program.Find(u':') >= 0;
}

std::vector<WCHAR> WritableText(const CZString& text) {
    std::vector<WCHAR> buffer(text.c_str(), text.c_str() + text.GetLength());
    buffer.push_back(0);
    return buffer;
}

HANDLE Spawn(const CZString* program, const CZString& commandLine, STARTUPINFOW& startup,
             PROCESS_INFORMATION& process, DWORD creationFlags, const CZString* folder) {
    std::vector<WCHAR> line = WritableText(commandLine);
    if (!CreateProcessW(program != nullptr ? program->c_str() : nullptr, line.data(), nullptr, nullptr, FALSE,
                        creationFlags, nullptr, folder != nullptr ? folder->c_str() : nullptr, &startup, &process)) {
        ZLR_THROW(ExceptionProcessSpawnFailure, u"cannot start %s%s%s: %s",
                  program != nullptr ? program->c_str() : u"", program != nullptr ? u" with " : u"",
                  commandLine.c_str(), ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    return process.hProcess;
}

}  // namespace

ZProcess::ZProcess() : m_processToken(nullptr) {}

ZProcess::~ZProcess() {
    CloseProcessToken();
}

HANDLE ZProcess::SpawnProcess(const CZString& commandLine, STARTUPINFOW& startup, PROCESS_INFORMATION& process,
                              DWORD creationFlags, const CZString* folder) {
    // A path is handed over as the program itself so that the system never
    // tries a prefix of an unquoted path with blanks; a bare name keeps the
    // system's program search.
    const CZString program = FirstArgument(commandLine);
    const bool explicitProgram = NamesAFolder(program);
    if (!explicitProgram) return Spawn(nullptr, commandLine, startup, process, creationFlags, folder);
    return Spawn(&program, commandLine, startup, process, creationFlags, folder);
}

HANDLE ZProcess::SpawnProcess(const CZString& program, const CZString& commandLine, STARTUPINFOW& startup,
                              PROCESS_INFORMATION& process, DWORD creationFlags, const CZString* folder) {
    return Spawn(&program, commandLine, startup, process, creationFlags, folder);
}

HANDLE ZProcess::SpawnProcess(const CZString& commandLine, STARTUPINFOW& startup, DWORD creationFlags,
                              const CZString* folder) {
    PROCESS_INFORMATION process = {};
    SpawnProcess(commandLine, startup, process, creationFlags, folder);
    CloseHandle(process.hThread);
    return process.hProcess;
}

HANDLE ZProcess::SpawnProcess(const CZString& commandLine, DWORD creationFlags, const CZString* folder) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    return SpawnProcess(commandLine, startup, creationFlags, folder);
}

HANDLE ZProcess::SpawnProcessSynchronized(const CZString& commandLine, STARTUPINFOW& startup,
                                          PROCESS_INFORMATION& process, DWORD creationFlags) {
    HANDLE started = SpawnProcess(commandLine, startup, process, creationFlags, nullptr);
    WaitForInputIdleProcess(started, kDefaultStepMilliseconds);
    return started;
}

DWORD ZProcess::SpawnProcessAndWait(const CZString& commandLine, STARTUPINFOW& startup, PROCESS_INFORMATION& process,
                                    DWORD creationFlags) {
    SpawnProcessSynchronized(commandLine, startup, process, creationFlags);
    HandleCloser processCloser(process.hProcess);
    HandleCloser threadCloser(process.hThread);
    if (!WaitForProcess(process.hProcess, kDefaultStepMilliseconds)) return 0;
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.hProcess, &exitCode)) exitCode = 0;
    return exitCode;
}

DWORD ZProcess::SpawnProcessAndWait(const CZString& commandLine, STARTUPINFOW& startup, DWORD creationFlags) {
    PROCESS_INFORMATION process = {};
    return SpawnProcessAndWait(commandLine, startup, process, creationFlags);
}

DWORD ZProcess::SpawnProcessAndWait(const CZString& commandLine, DWORD creationFlags) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    return SpawnProcessAndWait(commandLine, startup, creationFlags);
}

bool ZProcess::WaitForProcess(HANDLE process, DWORD stepMilliseconds) {
    for (;;) {
        switch (WaitForSingleObject(process, stepMilliseconds)) {
            case WAIT_OBJECT_0:
                return true;
            case WAIT_FAILED:
                return false;
            case WAIT_TIMEOUT:
                DispatchWaitingMessages(true);
                break;
            default:
                break;
        }
    }
}

bool ZProcess::WaitForInputIdleProcess(HANDLE process, DWORD stepMilliseconds) {
    for (;;) {
        DWORD result = WaitForInputIdle(process, stepMilliseconds);
        if (result != WAIT_TIMEOUT) return result != WAIT_FAILED;
        DispatchWaitingMessages(false);
    }
}

CZString ZProcess::GetProcessExecutableName(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr) return CZString();
    WCHAR name[kModuleNameCharacters] = {};
    DWORD length = GetModuleFileNameExW(process, nullptr, name, kModuleNameCharacters);
    CloseHandle(process);
    if (length == 0) return CZString();
    return CZString(name);
}

bool ZProcess::GetParentPID(PROCESSENTRY32W& entry) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE || snapshot == nullptr) return false;
    entry = PROCESSENTRY32W{};
    entry.dwSize = sizeof(entry);
    const DWORD self = GetCurrentProcessId();
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == self) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    CloseHandle(snapshot);
    return parent != 0;
}

CZString ZProcess::GetProcessOwner() {
    return GetProcessOwner(GetCurrentProcess());
}

CZString ZProcess::GetProcessOwner(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        ZLR_THROW(ExceptionProcessFailure, u"cannot open the token of a process: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    {
        HandleCloser closer(token);
        TOKEN_PRIVILEGES previous = {};
        EnableTokenPrivilege(token, CZString(SE_TCB_NAME), previous);
    }
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        ZLR_THROW(ExceptionProcessFailure, u"cannot open the token of a process: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    HandleCloser closer(token);
    DWORD size = 0;
    if (GetTokenInformation(token, TokenUser, nullptr, 0, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        ZLR_THROW(ExceptionProcessFailure, u"cannot read the user of a process token: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    std::vector<unsigned char> record(size);
    if (!GetTokenInformation(token, TokenUser, record.data(), size, &size)) {
        ZLR_THROW(ExceptionProcessFailure, u"cannot read the user of a process token: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    PSID sid = reinterpret_cast<TOKEN_USER*>(record.data())->User.Sid;

    DWORD nameSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use = SidTypeUnknown;
    if (LookupAccountSidW(nullptr, sid, nullptr, &nameSize, nullptr, &domainSize, &use) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER || nameSize == 0 || domainSize == 0) {
        ZLR_THROW(ExceptionProcessFailure, u"cannot find the account of a process's user: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    std::vector<WCHAR> name(nameSize);
    std::vector<WCHAR> domain(domainSize);
    if (!LookupAccountSidW(nullptr, sid, name.data(), &nameSize, domain.data(), &domainSize, &use)) {
        ZLR_THROW(ExceptionProcessFailure, u"cannot find the account of a process's user: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    return CZString(name.data());
}

bool ZProcess::EnableTokenPrivilege(HANDLE token, const CZString& privilege, TOKEN_PRIVILEGES& previous) {
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, privilege.c_str(), &privileges.Privileges[0].Luid)) return false;
    DWORD returned = 0;
    SetLastError(NO_ERROR);
    if (!AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(previous), &previous, &returned)) return false;
    return GetLastError() != ERROR_NOT_ALL_ASSIGNED;
}

HANDLE ZProcess::CreateProcessToken(DWORD desiredAccess) {
    CloseProcessToken();
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), desiredAccess, &token)) {
        ZLR_THROW(ExceptionUserFailure, u"cannot open this process's token (access 0x%lX): %s", desiredAccess,
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    m_processToken = token;
    return m_processToken;
}

void ZProcess::CloseProcessToken() {
    if (m_processToken != nullptr) CloseHandle(m_processToken);
    m_processToken = nullptr;
}
