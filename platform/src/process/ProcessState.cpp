#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include "platform/src/process/ProcessObject.h"
#include "platform/system/WinError.h"
#include "platform/process/WinProcess.h"

namespace kqplatform {
namespace {

struct Children {
    std::mutex lock;
    std::map<pid_t, std::weak_ptr<ProcessState>> byPid;
};

Children& TheChildren() {
    static Children* children = new Children;
    return *children;
}

int OpenPidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

// How a process ended, as far as this process can tell.
enum class Ending { Unknown, Exited, Signalled };

void MarkEnded(ProcessState& state, Ending ending, DWORD value) {
    {
        std::lock_guard<std::mutex> guard(WaitHub::Lock());
        state.ended = true;
        if (ending == Ending::Exited) {
            state.exitCodeKnown = true;
            state.exitCode = value;
        } else if (state.terminated) {
            // Ended by TerminateProcess, or gone without a status we can read.
            state.exitCodeKnown = true;
            state.exitCode = state.terminateCode;
        } else if (ending == Ending::Signalled) {
            state.exitCodeKnown = true;
            state.exitCode = 128 + value;
        }
    }
    WaitHub::Notify();
}

void ReapChild(std::shared_ptr<ProcessState> state) {
    int status = 0;
    pid_t reaped;
    do {
        reaped = waitpid(state->pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == state->pid && WIFEXITED(status)) {
        MarkEnded(*state, Ending::Exited, static_cast<DWORD>(WEXITSTATUS(status)));
    } else if (reaped == state->pid && WIFSIGNALED(status)) {
        MarkEnded(*state, Ending::Signalled, static_cast<DWORD>(WTERMSIG(status)));
    } else {
        // Reaped by someone else: the status is lost.
        MarkEnded(*state, Ending::Unknown, 0);
    }
    Children& children = TheChildren();
    std::lock_guard<std::mutex> guard(children.lock);
    // The pid may already belong to a newer child.
    auto it = children.byPid.find(state->pid);
    if (it != children.byPid.end() && it->second.lock() == state) children.byPid.erase(it);
}

void WatchUntilEnd(std::shared_ptr<ProcessState> state) {
    for (;;) {
        pollfd fds[2] = {{state->pidfd, POLLIN, 0}, {state->cancelFd, POLLIN, 0}};
        // Without process descriptors, look again now and then.
        int ready = state->pidfd >= 0 ? poll(fds, 2, -1) : poll(fds + 1, 1, 100);
        if (ready < 0 && errno == EINTR) continue;
        if (fds[1].revents != 0) return;
        bool gone = state->pidfd >= 0 ? fds[0].revents != 0 : !IsRunning(*state);
        if (gone) {
            MarkEnded(*state, Ending::Unknown, 0);
            return;
        }
        if (ready < 0) return;
    }
}

}  // namespace

ProcessState::ProcessState(Kind processKind, pid_t processId, int processFd)
    : kind(processKind), pid(processId), pidfd(processFd) {}

ProcessState::~ProcessState() {
    if (pidfd >= 0) close(pidfd);
    if (cancelFd >= 0) close(cancelFd);
}

void ProcessState::StopWatching() {
    if (cancelFd < 0) return;
    std::uint64_t one = 1;
    ssize_t ignored = write(cancelFd, &one, sizeof one);
    (void)ignored;
}

void ProcessObject::OnLastHandleClosed() {
    if (state->kind == ProcessState::Kind::Other) state->StopWatching();
}

std::shared_ptr<ProcessState> WatchChild(pid_t pid) {
    auto state = std::make_shared<ProcessState>(ProcessState::Kind::Child, pid, OpenPidFd(pid));
    {
        Children& children = TheChildren();
        std::lock_guard<std::mutex> guard(children.lock);
        children.byPid[pid] = state;
    }
    std::thread(ReapChild, state).detach();
    return state;
}

std::shared_ptr<ProcessState> FindChild(pid_t pid) {
    Children& children = TheChildren();
    std::lock_guard<std::mutex> guard(children.lock);
    auto it = children.byPid.find(pid);
    return it == children.byPid.end() ? nullptr : it->second.lock();
}

std::shared_ptr<ProcessState> WatchOther(pid_t pid, DWORD& error) {
    int pidfd = OpenPidFd(pid);
    if (pidfd < 0 && errno != ENOSYS) {
        // ESRCH: no such process; EINVAL: a thread, not a process.
        error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    auto state = std::make_shared<ProcessState>(ProcessState::Kind::Other, pid, pidfd);
    if (pidfd < 0 && !IsRunning(*state)) {
        error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    state->cancelFd = eventfd(0, EFD_CLOEXEC);
    if (state->cancelFd < 0) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        return nullptr;
    }
    std::thread(WatchUntilEnd, state).detach();
    return state;
}

std::shared_ptr<ProcessState> LookupProcess(HANDLE handle, DWORD* access) {
    if (handle == GetCurrentProcess()) {
        if (access != nullptr) *access = PROCESS_ALL_ACCESS;
        return std::make_shared<ProcessState>(ProcessState::Kind::Self, getpid(), -1);
    }
    std::shared_ptr<ProcessObject> process = LookupHandleAs<ProcessObject>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (access != nullptr) *access = process->access;
    return process->state;
}

bool IsRunning(const ProcessState& state) {
    if (state.kind == ProcessState::Kind::Self) return true;
    if (state.pidfd >= 0) {
        pollfd fd = {state.pidfd, POLLIN, 0};
        return poll(&fd, 1, 0) == 0;
    }
    std::ifstream stat("/proc/" + std::to_string(state.pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

bool ProcessUsers(pid_t pid, uid_t& real, uid_t& effective) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 4, "Uid:") != 0) continue;
        std::istringstream fields(line.substr(4));
        return static_cast<bool>(fields >> real >> effective);
    }
    return false;
}

bool OwnedByCaller(pid_t pid) {
    uid_t real = 0;
    uid_t effective = 0;
    if (!ProcessUsers(pid, real, effective)) return false;
    return real == geteuid() || effective == geteuid();
}

}  // namespace kqplatform
