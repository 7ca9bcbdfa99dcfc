// Thread-local slots, the per-thread record and the thread-exit hook that
// stands for thread detach.
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>
#include "platform/src/process/ThreadRecord.h"
#include "platform/system/WinError.h"

namespace kqplatform {
namespace {

void OnThreadExit(void* value);

struct TlsState {
    pthread_key_t key;  // its destructor is the thread-exit hook
    std::mutex lock;    // guards the members below
    std::bitset<kTlsSlotCount> allocated;
    std::unordered_set<ThreadRecord*> live;
    std::vector<std::pair<PlatformThreadDetachCallback, void*>> detachCallbacks;
};

// Never destroyed: threads may end while the process runs its static
// destructors.
TlsState& State() {
    static TlsState* state = [] {
        auto* created = new TlsState;
        if (pthread_key_create(&created->key, OnThreadExit) != 0) {
            std::fputs("kqplatform: no pthread key for thread records\n", stderr);
            std::abort();
        }
        return created;
    }();
    return *state;
}

ThreadRecord* FindCurrentRecord() { return static_cast<ThreadRecord*>(pthread_getspecific(State().key)); }

void OnThreadExit(void* value) {
    auto* record = static_cast<ThreadRecord*>(value);
    TlsState& state = State();
    // The key reads null while its destructor runs; put the record back so
    // that Tls* calls from the callbacks find it rather than making another.
    pthread_setspecific(state.key, record);
    std::vector<std::pair<PlatformThreadDetachCallback, void*>> callbacks;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        callbacks = state.detachCallbacks;
    }
    for (const auto& [callback, cookie] : callbacks) callback(cookie);
    pthread_setspecific(state.key, nullptr);
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.live.erase(record);
    }
    std::shared_ptr<ThreadObject> object = std::move(record->object);
    DWORD exitCode = record->exitCode;
    delete record;
    if (object) {
        std::lock_guard<std::mutex> guard(WaitHub::Lock());
        object->exitCode = exitCode;
        object->finished = true;
        WaitHub::Notify();
    }
}

bool ValidIndex(DWORD index) {
    if (index < kTlsSlotCount) return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

}  // namespace

ThreadRecord& CurrentThreadRecord() {
    if (ThreadRecord* existing = FindCurrentRecord()) return *existing;
    auto* record = new ThreadRecord;
    record->threadId = GetCurrentThreadId();
    TlsState& state = State();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.live.insert(record);
    }
    if (pthread_setspecific(state.key, record) != 0) {
        std::fputs("kqplatform: cannot attach a thread record\n", stderr);
        std::abort();
    }
    return *record;
}

}  // namespace kqplatform

using kqplatform::CurrentThreadRecord;
using kqplatform::State;
using kqplatform::TlsState;

DWORD TlsAlloc() {
    TlsState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (DWORD index = 0; index < kqplatform::kTlsSlotCount; ++index) {
        if (!state.allocated[index]) {
            state.allocated[index] = true;
            return index;
        }
    }
    SetLastError(ERROR_NO_MORE_ITEMS);
    return TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD index) {
    if (!kqplatform::ValidIndex(index)) return FALSE;
    TlsState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.allocated[index]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (kqplatform::ThreadRecord* record : state.live) record->slots[index].store(nullptr, std::memory_order_relaxed);
    state.allocated[index] = false;
    return TRUE;
}

LPVOID TlsGetValue(DWORD index) {
    if (!kqplatform::ValidIndex(index)) return nullptr;
    LPVOID value = CurrentThreadRecord().slots[index].load(std::memory_order_relaxed);
    SetLastError(ERROR_SUCCESS);
    return value;
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
    if (!kqplatform::ValidIndex(index)) return FALSE;
    CurrentThreadRecord().slots[index].store(value, std::memory_order_relaxed);
    return TRUE;
}

void PlatformRegisterThreadDetach(PlatformThreadDetachCallback callback, void* cookie) {
    if (callback == nullptr) return;
    TlsState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (const auto& entry : state.detachCallbacks) {
        if (entry.first == callback && entry.second == cookie) return;
    }
    state.detachCallbacks.emplace_back(callback, cookie);
}

void PlatformUnregisterThreadDetach(PlatformThreadDetachCallback callback, void* cookie) {
    TlsState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto& callbacks = state.detachCallbacks;
    for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
        if (it->first == callback && it->second == cookie) {
            callbacks.erase(it);
            return;
        }
    }
}
