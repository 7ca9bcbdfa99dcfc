#pragma once
// The layer's per-thread record (thread-local slots, the thread's kernel
// object) and the object that stands for a thread behind a HANDLE.
#include <atomic>
#include <memory>
#include "platform/src/process/HandleTable.h"
#include "platform/process/WinThread.h"

namespace kqplatform {

// TLS_MINIMUM_AVAILABLE plus the expansion slots, as Windows offers.
constexpr DWORD kTlsSlotCount = 1088;

// A thread as a waitable object: signalled once the thread has ended and its
// detach callbacks have run. Fields are read and written under the hub lock.
class ThreadObject : public Waitable {
public:
    bool IsSignaled() const override { return finished; }

    DWORD threadId = 0;      // 0 until the thread has started
    DWORD suspendCount = 0;  // the thread's routine starts when this is 0
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
};

// Created when a thread first uses the layer; dropped when the thread ends,
// right after the detach callbacks ran on it.
struct ThreadRecord {
    DWORD threadId = 0;
    // TlsFree clears a slot from any thread, hence atomic.
    std::atomic<void*> slots[kTlsSlotCount]{};
    // Only the record's own thread touches the two fields below.
    std::shared_ptr<ThreadObject> object;  // null until someone needs a handle
    DWORD exitCode = 0;                    // published when the thread ends
};

// The calling thread's record, created on first use; creating it arms the
// thread-exit hook for this thread.
ThreadRecord& CurrentThreadRecord();
// The calling thread's object, created on first use.
std::shared_ptr<ThreadObject> CurrentThreadObject();

}  // namespace kqplatform
