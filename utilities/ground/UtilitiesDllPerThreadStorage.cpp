#include "utilities/ground/UtilitiesDllPerThreadStorage.h"

#include <algorithm>
#include <atomic>
#include <new>
#include "utilities/ground/CriticalResource.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/process/WinThread.h"

namespace {

// Process-wide state. The lock and the vector are never destroyed: threads
// still running at process exit free their objects when they end, after
// static destruction.
struct ProcessState {
    StaticLibCriticalResource lock;
    std::vector<UtilitiesDllPerThreadStorage*> allocatedObjects;
    std::atomic<DWORD> tlsIndex{TLS_OUT_OF_INDEXES};
    std::atomic<DWORD> state{UtilitiesDllPerThreadStorage::StateNotInitialized};
    UtilitiesDllPerThreadStorage::CacheFactory factories[UtilitiesDllPerThreadStorage::CacheKindCount] = {};
    UtilitiesDllPerThreadStorage::CacheDeleter deleters[UtilitiesDllPerThreadStorage::CacheKindCount] = {};
};

ProcessState& Process() {
    static ProcessState* state = new ProcessState;
    return *state;
}

// Counts the changes that can make a thread's stack another one or free it
// (state changes, objects freed, the slot given back); a thread's remembered
// stack holds only while the count is the one it was found under.
std::atomic<UINT64> g_stackGeneration{0};

struct RememberedStack {
    ExecutionContextStack* stack = nullptr;
    UINT64 generation = 0;
};
thread_local RememberedStack t_stack;

void SetState(ProcessState& process, DWORD state) {
    process.state.store(state);
    g_stackGeneration.fetch_add(1);
}

// In fallback mode each thread gets a stack of its own: a stack shared by
// threads would interleave their pushes and pops.
ExecutionContextStack& FallbackStack() {
    static thread_local ExecutionContextStack stack;
    return stack;
}

}  // namespace

DWORD GetUtilitiesDllTlsData() { return Process().tlsIndex.load(); }

DWORD UtilitiesDllPerThreadStorage::GetInitializationState() { return Process().state.load(); }

size_t UtilitiesDllPerThreadStorage::GetAllocatedObjectCount() {
    ProcessState& process = Process();
    StaticLibCriticalResource::Guard guard(process.lock);
    return process.allocatedObjects.size();
}

void UtilitiesDllPerThreadStorage::RegisterCacheFactory(CacheKind kind, CacheFactory factory, CacheDeleter deleter) {
    ProcessState& process = Process();
    StaticLibCriticalResource::Guard guard(process.lock);
    process.factories[kind] = factory;
    process.deleters[kind] = deleter;
}

UtilitiesDllPerThreadStorage::~UtilitiesDllPerThreadStorage() {
    ProcessState& process = Process();
    for (int kind = 0; kind < CacheKindCount; ++kind) {
        if (m_caches[kind] != nullptr && process.deleters[kind] != nullptr) process.deleters[kind](m_caches[kind]);
        m_caches[kind] = nullptr;
    }
    delete m_executionContextStack;
    m_executionContextStack = nullptr;
}

void UtilitiesDllPerThreadStorage::DestroyAndFree(UtilitiesDllPerThreadStorage* object) {
    object->~UtilitiesDllPerThreadStorage();
    LocalFree(object);
}

UtilitiesDllPerThreadStorage& UtilitiesDllPerThreadStorage::GetUtilitiesDllPerThreadStorageObject() {
    ProcessState& process = Process();
    DWORD index = process.tlsIndex.load();
    if (index == TLS_OUT_OF_INDEXES) ZLR_THROW_EMPTY_NO_STACK(ExceptionAccessPriorToInitialization);
    void* value = TlsGetValue(index);
    if (value != nullptr) return *static_cast<UtilitiesDllPerThreadStorage*>(value);

    StaticLibCriticalResource::Guard guard(process.lock);
    DWORD rememberedState = process.state.load();
    value = TlsGetValue(index);
    if (value != nullptr) return *static_cast<UtilitiesDllPerThreadStorage*>(value);

    // A zero-filled block of the local heap, so any thread can free it.
    void* block = LocalAlloc(LMEM_ZEROINIT, sizeof(UtilitiesDllPerThreadStorage));
    if (block == nullptr) {
        SetState(process, StateFallback);
        ZLR_THROW_EMPTY_NO_STACK(ExceptionOutOfMemory);
    }
    UtilitiesDllPerThreadStorage* object = new (block) UtilitiesDllPerThreadStorage();
    try {
        process.allocatedObjects.push_back(object);
    } catch (...) {
        DestroyAndFree(object);
        SetState(process, StateFallback);
        ZLR_THROW_EMPTY_NO_STACK(ExceptionOutOfMemory);
    }
    TlsSetValue(index, object);
    if (rememberedState == StateFallback) SetState(process, StateInitialized);
    return *object;
}

ExecutionContextStack& UtilitiesDllPerThreadStorage::GetExecutionContextStack() {
    // Read before the state: a change made meanwhile fails the next check.
    const UINT64 generation = g_stackGeneration.load();
    RememberedStack& remembered = t_stack;
    if (remembered.stack != nullptr && remembered.generation == generation) return *remembered.stack;
    ProcessState& process = Process();
    DWORD state = process.state.load();
    if (state == StateNotInitialized) {
        SetState(process, StateFallback);
        ZLR_THROW_EMPTY_NO_STACK(ExceptionAccessPriorToInitialization);
    }
    ExecutionContextStack* stack;
    if (state == StateFallback) {
        stack = &FallbackStack();
    } else {
        UtilitiesDllPerThreadStorage& object = GetUtilitiesDllPerThreadStorageObject();
        if (object.m_executionContextStack == nullptr) {
            object.m_executionContextStack = new (std::nothrow) ExecutionContextStack();
            if (object.m_executionContextStack == nullptr) {
                SetState(process, StateFallback);
                ZLR_THROW_EMPTY_NO_STACK(ExceptionAutoPtrNull);
            }
        }
        stack = object.m_executionContextStack;
    }
    remembered.stack = stack;
    remembered.generation = generation;
    return *stack;
}

void* UtilitiesDllPerThreadStorage::GetCache(CacheKind kind) {
    ProcessState& process = Process();
    if (process.state.load() == StateNotInitialized) ZLR_THROW_EMPTY_NO_STACK(ExceptionAccessPriorToInitialization);
    UtilitiesDllPerThreadStorage& object = GetUtilitiesDllPerThreadStorageObject();
    if (object.m_caches[kind] != nullptr) return object.m_caches[kind];
    CacheFactory factory;
    {
        StaticLibCriticalResource::Guard guard(process.lock);
        factory = process.factories[kind];
    }
    void* cache = factory != nullptr ? factory() : nullptr;
    if (cache == nullptr) ZLR_THROW_EMPTY(ExceptionAutoPtrNull);
    object.m_caches[kind] = cache;
    return cache;
}

void* UtilitiesDllPerThreadStorage::GetZDevmodePropertyBagCache() { return GetCache(ZDevmodePropertyBagCache); }
void* UtilitiesDllPerThreadStorage::GetZDevmodeAttributeBytesIndexedListCache() {
    return GetCache(ZDevmodeAttributeBytesIndexedListCache);
}
void* UtilitiesDllPerThreadStorage::GetDeviceSettingsManagerCache() { return GetCache(DeviceSettingsManagerCache); }
void* UtilitiesDllPerThreadStorage::GetPCLHalftonesCache() { return GetCache(PCLHalftonesCache); }

void UtilitiesDllPerThreadStorage::InitializeDueToProcessAttach() {
    ProcessState& process = Process();
    StaticLibCriticalResource::Guard guard(process.lock);
    // The slot may still be held for threads that outlived a clean-up.
    if (process.tlsIndex.load() == TLS_OUT_OF_INDEXES) process.tlsIndex.store(TlsAlloc());
    SetState(process, StateInitialized);
}

void UtilitiesDllPerThreadStorage::CleanUpDueToThreadDetach(bool) {
    ProcessState& process = Process();
    DWORD index = process.tlsIndex.load();
    if (index == TLS_OUT_OF_INDEXES) return;
    StaticLibCriticalResource::Guard guard(process.lock);
    UtilitiesDllPerThreadStorage* object = static_cast<UtilitiesDllPerThreadStorage*>(TlsGetValue(index));
    if (object == nullptr) return;
    auto it = std::find(process.allocatedObjects.begin(), process.allocatedObjects.end(), object);
    if (it != process.allocatedObjects.end()) process.allocatedObjects.erase(it);
    TlsSetValue(index, nullptr);
    g_stackGeneration.fetch_add(1);
    DestroyAndFree(object);
}

// Frees the calling thread's object. Objects of threads still running stay
// theirs: they are freed by those threads' own exit hook, so no running
// thread loses its stack or caches under its feet. The slot is given back
// once no object remains.
void UtilitiesDllPerThreadStorage::CleanUpDueToProcessDetach() {
    ProcessState& process = Process();
    if (process.tlsIndex.load() == TLS_OUT_OF_INDEXES) return;
    StaticLibCriticalResource::Guard guard(process.lock);
    CleanUpDueToThreadDetach(false);
    SetState(process, StateNotInitialized);
    if (process.allocatedObjects.empty()) {
        TlsFree(process.tlsIndex.load());
        process.tlsIndex.store(TLS_OUT_OF_INDEXES);
        g_stackGeneration.fetch_add(1);
    }
}
