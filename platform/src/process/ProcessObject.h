#pragma once
// The kernel objects behind process handles and the shared state of one
// process, kept up to date by a watcher thread.
#include <sys/types.h>

#include <memory>
#include <string>
#include "platform/src/process/HandleTable.h"
#include "platform/system/WinTypes.h"

namespace kqplatform {

struct ProcessState {
    enum class Kind { Self, Child, Other };

    ProcessState(Kind kind, pid_t pid, int pidfd);
    ~ProcessState();
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    // Ends the watcher of a process not started here.
    void StopWatching();

    const Kind kind;
    const pid_t pid;
    const int pidfd;  // -1 where the kernel has no process descriptors
    int cancelFd = -1;

    // Under WaitHub::Lock().
    bool ended = false;
    bool exitCodeKnown = false;
    DWORD exitCode = 0;
    bool terminated = false;
    DWORD terminateCode = 0;
};

class ProcessObject : public Waitable {
public:
    ProcessObject(std::shared_ptr<ProcessState> processState, DWORD grantedAccess)
        : state(std::move(processState)), access(grantedAccess) {}
    bool IsSignaled() const override { return state->ended; }
    void OnLastHandleClosed() override;

    const std::shared_ptr<ProcessState> state;
    const DWORD access;
};

// CreateProcessW's thread handle: signalled when the process ends.
class ProcessThreadObject : public Waitable {
public:
    explicit ProcessThreadObject(std::shared_ptr<ProcessState> processState) : state(std::move(processState)) {}
    bool IsSignaled() const override { return state->ended; }

    const std::shared_ptr<ProcessState> state;
};

// A child just started here; a thread of its own reaps it.
std::shared_ptr<ProcessState> WatchChild(pid_t pid);
// A child started here that has not ended, or null.
std::shared_ptr<ProcessState> FindChild(pid_t pid);
// Another process, watched until it ends or the state is dropped. Null with
// *error (ERROR_INVALID_PARAMETER) when there is no such process.
std::shared_ptr<ProcessState> WatchOther(pid_t pid, DWORD& error);

// The state and granted access behind a process handle, the current
// process's pseudo handle included. Null with ERROR_INVALID_HANDLE.
std::shared_ptr<ProcessState> LookupProcess(HANDLE handle, DWORD* access);

// True while the process has not ended (asked of the kernel, not the state).
bool IsRunning(const ProcessState& state);

// "Uid:" of /proc/<pid>/status: real and effective user. False when the
// process is gone.
bool ProcessUsers(pid_t pid, uid_t& real, uid_t& effective);
// A process of the calling user.
bool OwnedByCaller(pid_t pid);

}  // namespace kqplatform
