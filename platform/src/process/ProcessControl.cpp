// Process handles: opening, ending, exit codes and facts.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include "platform/src/files/FileErrors.h"
#include "platform/src/files/PathText.h"
#include "platform/src/process/ProcessObject.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/process/WinProcess.h"

using kqplatform::ProcessState;

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// What may be asked of another user's process.
constexpr DWORD kQueryRights =
    SYNCHRONIZE | READ_CONTROL | PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION;

std::string ProgramPath(pid_t pid, int& error) {
    std::string path(PATH_MAX, '\0');
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    ssize_t length = readlink(link.c_str(), path.data(), path.size() - 1);
    if (length <= 0) {
        error = errno;
        return std::string();
    }
    path.resize(static_cast<size_t>(length));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
        path.resize(path.size() - deleted.size());
    }
    return path;
}

}  // namespace

HANDLE OpenProcess(DWORD desiredAccess, BOOL, DWORD processId) {
    if (processId == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const pid_t pid = static_cast<pid_t>(processId);
    std::shared_ptr<ProcessState> state;
    if (pid == getpid()) {
        state = std::make_shared<ProcessState>(ProcessState::Kind::Self, pid, -1);
    } else {
        state = kqplatform::FindChild(pid);
    }
    if (!state) {
        uid_t real = 0;
        uid_t effective = 0;
        if (!kqplatform::ProcessUsers(pid, real, effective)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if ((desiredAccess & ~kQueryRights) != 0 && !kqplatform::OwnedByCaller(pid)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        DWORD error = 0;
        state = kqplatform::WatchOther(pid, error);
        if (!state) {
            SetLastError(error);
            return nullptr;
        }
    }
    return kqplatform::RegisterHandle(std::make_shared<kqplatform::ProcessObject>(state, desiredAccess));
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    DWORD access = 0;
    std::shared_ptr<ProcessState> state = kqplatform::LookupProcess(process, &access);
    if (!state) return FALSE;
    if (!(access & PROCESS_TERMINATE)) return Fail(ERROR_ACCESS_DENIED);
    if (state->kind == ProcessState::Kind::Self) _exit(static_cast<int>(exitCode));
    if (state->kind == ProcessState::Kind::Other && !kqplatform::OwnedByCaller(state->pid)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    {
        std::lock_guard<std::mutex> guard(kqplatform::WaitHub::Lock());
        if (state->ended) return Fail(ERROR_ACCESS_DENIED);
        state->terminated = true;
        state->terminateCode = exitCode;
    }
    // Through the process descriptor, so a reused pid is never hit.
    long sent = state->pidfd >= 0 ? syscall(SYS_pidfd_send_signal, state->pidfd, SIGKILL, nullptr, 0)
                                  : kill(state->pid, SIGKILL);
    if (sent != 0) {
        int error = errno;
        std::lock_guard<std::mutex> guard(kqplatform::WaitHub::Lock());
        if (!state->ended) state->terminated = false;
        return Fail(error == ESRCH ? ERROR_ACCESS_DENIED : kqplatform::ErrorFromErrno(error));
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    if (exitCode == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    DWORD access = 0;
    std::shared_ptr<ProcessState> state = kqplatform::LookupProcess(process, &access);
    if (!state) return FALSE;
    if (!(access & (PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION))) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    std::lock_guard<std::mutex> guard(kqplatform::WaitHub::Lock());
    if (!state->ended) {
        *exitCode = STILL_ACTIVE;
    } else if (state->exitCodeKnown) {
        *exitCode = state->exitCode;
    } else {
        return Fail(ERROR_NOT_SUPPORTED);
    }
    return TRUE;
}

DWORD GetProcessId(HANDLE process) {
    std::shared_ptr<ProcessState> state = kqplatform::LookupProcess(process, nullptr);
    return state ? static_cast<DWORD>(state->pid) : 0;
}

DWORD WaitForInputIdle(HANDLE process, DWORD) {
    return kqplatform::LookupProcess(process, nullptr) ? 0 : WAIT_FAILED;
}

DWORD GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR fileName, DWORD size) {
    if (fileName == nullptr || size == 0) return Fail(ERROR_INVALID_PARAMETER);
    fileName[0] = 0;
    if (module != nullptr) return Fail(ERROR_INVALID_HANDLE);
    std::shared_ptr<ProcessState> state = kqplatform::LookupProcess(process, nullptr);
    if (!state) return 0;
    int error = 0;
    std::string path = ProgramPath(state->pid, error);
    // Looked at again afterwards: a pid freed meanwhile may name another program.
    if (!kqplatform::IsRunning(*state)) return Fail(ERROR_INVALID_HANDLE);
    if (path.empty()) return Fail(error == ENOENT ? ERROR_INVALID_HANDLE : kqplatform::ErrorFromErrno(error));
    std::u16string windows = PlatformLinuxPathToWindows(path);
    size_t copied = windows.size() < size ? windows.size() : size - 1;
    windows.copy(fileName, copied);
    fileName[copied] = 0;
    return static_cast<DWORD>(copied);
}

BOOL PlatformGetProcessUserId(HANDLE process, std::uint32_t* userId) {
    if (userId == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    std::shared_ptr<ProcessState> state = kqplatform::LookupProcess(process, nullptr);
    if (!state) return FALSE;
    if (state->kind == ProcessState::Kind::Self) {
        *userId = geteuid();
        return TRUE;
    }
    uid_t real = 0;
    uid_t effective = 0;
    if (!kqplatform::ProcessUsers(state->pid, real, effective) || !kqplatform::IsRunning(*state)) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    *userId = effective;
    return TRUE;
}
