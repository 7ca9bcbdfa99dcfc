// Threads: creation on detached pthreads, thread handles, ids and sleeping.
#include <cerrno>
#include <memory>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include "platform/src/process/HandleTable.h"
#include "platform/src/process/ThreadRecord.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace kqplatform {
namespace {

// The id of the calling thread, cached; a forked child starts afresh.
thread_local DWORD t_threadId = 0;
const int kForkHandlerInstalled = pthread_atfork(nullptr, nullptr, [] { t_threadId = 0; });

struct StartBlock {
    LPTHREAD_START_ROUTINE routine;
    LPVOID parameter;
    std::shared_ptr<ThreadObject> object;
};

void* ThreadMain(void* argument) {
    std::unique_ptr<StartBlock> start(static_cast<StartBlock*>(argument));
    ThreadRecord& record = CurrentThreadRecord();
    record.object = start->object;
    {
        std::unique_lock<std::mutex> lock(WaitHub::Lock());
        start->object->threadId = record.threadId;
        WaitHub::Notify();
        WaitHub::WaitUntil(lock, INFINITE, [&] { return start->object->suspendCount == 0; });
    }
    LPTHREAD_START_ROUTINE routine = start->routine;
    LPVOID parameter = start->parameter;
    start.reset();
    DWORD exitCode = routine(parameter);
    // Published with the handle's signal by the thread-exit hook.
    CurrentThreadRecord().exitCode = exitCode;
    return nullptr;
}

std::shared_ptr<ThreadObject> LookupThread(HANDLE handle) {
    std::shared_ptr<ThreadObject> thread =
        handle == GetCurrentThread() ? CurrentThreadObject() : LookupHandleAs<ThreadObject>(handle);
    if (!thread) SetLastError(ERROR_INVALID_HANDLE);
    return thread;
}

}  // namespace

std::shared_ptr<ThreadObject> CurrentThreadObject() {
    ThreadRecord& record = CurrentThreadRecord();
    if (!record.object) {
        auto object = std::make_shared<ThreadObject>();
        std::lock_guard<std::mutex> guard(WaitHub::Lock());
        object->threadId = record.threadId;
        record.object = std::move(object);
    }
    return record.object;
}

}  // namespace kqplatform

using kqplatform::ThreadObject;
using kqplatform::WaitHub;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    object->suspendCount = (flags & CREATE_SUSPENDED) != 0 ? 1 : 0;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    size_t defaultSize = 0;
    if (stackSize != 0 && pthread_attr_getstacksize(&attributes, &defaultSize) == 0 && stackSize > defaultSize) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        pthread_attr_setstacksize(&attributes, (stackSize + page - 1) / page * page);
    }
    auto* block = new kqplatform::StartBlock{start, parameter, object};
    pthread_t thread;
    int created = pthread_create(&thread, &attributes, kqplatform::ThreadMain, block);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        delete block;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    // The id is the one the thread itself sees, so wait for it to start.
    DWORD id;
    {
        std::unique_lock<std::mutex> lock(WaitHub::Lock());
        WaitHub::WaitUntil(lock, INFINITE, [&] { return object->threadId != 0; });
        id = object->threadId;
    }
    if (threadId != nullptr) *threadId = id;
    return kqplatform::RegisterHandle(std::move(object));
}

DWORD ResumeThread(HANDLE thread) {
    std::shared_ptr<ThreadObject> object = kqplatform::LookupThread(thread);
    if (!object) return static_cast<DWORD>(-1);
    std::lock_guard<std::mutex> guard(WaitHub::Lock());
    DWORD previous = object->suspendCount;
    if (previous > 0 && --object->suspendCount == 0) WaitHub::Notify();
    return previous;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    if (exitCode == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<ThreadObject> object = kqplatform::LookupThread(thread);
    if (!object) return FALSE;
    std::lock_guard<std::mutex> guard(WaitHub::Lock());
    *exitCode = object->exitCode;
    return TRUE;
}

DWORD GetThreadId(HANDLE thread) {
    if (thread == GetCurrentThread()) return GetCurrentThreadId();
    std::shared_ptr<ThreadObject> object = kqplatform::LookupThread(thread);
    if (!object) return 0;
    std::lock_guard<std::mutex> guard(WaitHub::Lock());
    return object->threadId;
}

DWORD GetCurrentThreadId() {
    DWORD& id = kqplatform::t_threadId;
    if (id == 0) id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;) pause();
    }
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

DWORD SleepEx(DWORD milliseconds, BOOL) {
    Sleep(milliseconds);
    return 0;
}

BOOL SwitchToThread() { return sched_yield() == 0 ? TRUE : FALSE; }
