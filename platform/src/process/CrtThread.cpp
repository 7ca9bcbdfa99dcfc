// _beginthreadex and _endthreadex on CreateThread and pthread_exit.
#include <pthread.h>

#include <memory>

#include "platform/src/process/ThreadRecord.h"
#include "platform/process/WinCrtThread.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace {

struct CrtStart {
    _beginthreadex_proc_type start;
    void* argument;
};

DWORD CrtThreadMain(LPVOID parameter) {
    std::unique_ptr<CrtStart> start(static_cast<CrtStart*>(parameter));
    _beginthreadex_proc_type routine = start->start;
    void* argument = start->argument;
    start.reset();
    return routine(argument);
}

}  // namespace

uintptr_t _beginthreadex(void*, unsigned stackSize, _beginthreadex_proc_type start, void* argument,
                         unsigned initFlag, unsigned* threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto* block = new CrtStart{start, argument};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, stackSize, &CrtThreadMain, block, initFlag & CREATE_SUSPENDED, &id);
    if (thread == nullptr) {
        delete block;
        return 0;
    }
    if (threadId != nullptr) *threadId = id;
    return reinterpret_cast<uintptr_t>(thread);
}

void _endthreadex(unsigned exitCode) {
    // The thread-exit hook publishes the code with the handle's signal.
    kqplatform::CurrentThreadRecord().exitCode = exitCode;
    pthread_exit(nullptr);
}
