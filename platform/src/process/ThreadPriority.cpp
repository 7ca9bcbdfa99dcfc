// Thread affinity on the Linux scheduler, and the priority levels kept per thread.
#include <sched.h>
#include <map>
#include <mutex>
#include "platform/src/process/ThreadRecord.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace {

std::mutex g_priorityLock;
std::map<DWORD, int>& Priorities() {
    static auto* levels = new std::map<DWORD, int>();
    return *levels;
}

// The Linux thread id behind a handle; 0 with the last error set.
DWORD ThreadIdOf(HANDLE thread) {
    if (thread == GetCurrentThread()) return GetCurrentThreadId();
    std::shared_ptr<kqplatform::ThreadObject> object = kqplatform::LookupHandleAs<kqplatform::ThreadObject>(thread);
    if (!object || object->threadId == 0 || object->finished) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return object->threadId;
}

bool IsLevel(int priority) {
    return priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL ||
           (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST);
}

}  // namespace

DWORD_PTR SetThreadAffinityMask(HANDLE thread, DWORD_PTR mask) {
    const DWORD id = ThreadIdOf(thread);
    if (id == 0) return 0;
    cpu_set_t current;
    CPU_ZERO(&current);
    if (sched_getaffinity(static_cast<pid_t>(id), sizeof current, &current) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    DWORD_PTR previous = 0;
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    for (unsigned cpu = 0; cpu < sizeof(DWORD_PTR) * 8; ++cpu) {
        if (CPU_ISSET(cpu, &current)) previous |= DWORD_PTR{1} << cpu;
        if ((mask >> cpu) & 1u) CPU_SET(cpu, &wanted);
    }
    if (mask == 0 || sched_setaffinity(static_cast<pid_t>(id), sizeof wanted, &wanted) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return previous;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    const DWORD id = ThreadIdOf(thread);
    if (id == 0) return FALSE;
    if (!IsLevel(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(g_priorityLock);
    if (priority == THREAD_PRIORITY_NORMAL) Priorities().erase(id);
    else Priorities()[id] = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    const DWORD id = ThreadIdOf(thread);
    if (id == 0) return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard<std::mutex> guard(g_priorityLock);
    auto found = Priorities().find(id);
    return found != Priorities().end() ? found->second : THREAD_PRIORITY_NORMAL;
}
