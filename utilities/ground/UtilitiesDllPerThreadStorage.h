#pragma once
// Per-thread state of kqutil: each thread's execution-context stack and its
// four caches, behind one thread-local slot, created on the thread's first
// use and freed when the thread ends (the platform's thread-exit hook) or at
// process clean-up.
#include <vector>
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class ExecutionContextStack;

class KQUTIL_API UtilitiesDllPerThreadStorage {
public:
    enum CacheKind {
        ZDevmodePropertyBagCache,
        ZDevmodeAttributeBytesIndexedListCache,
        DeviceSettingsManagerCache,
        PCLHalftonesCache,
        CacheKindCount
    };
    // A cache's factory hands over an owning pointer (null when it cannot
    // make one); the deleter destroys what it made.
    typedef void* (*CacheFactory)();
    typedef void (*CacheDeleter)(void*);
    // The caches' owners register their factories once, before first use.
    static void RegisterCacheFactory(CacheKind kind, CacheFactory factory, CacheDeleter deleter);

    // Library states.
    enum : DWORD { StateNotInitialized = 0, StateInitialized = 34567, StateFallback = 23456 };

    static UtilitiesDllPerThreadStorage& GetUtilitiesDllPerThreadStorageObject();
    static ExecutionContextStack& GetExecutionContextStack();
    static void* GetZDevmodePropertyBagCache();
    static void* GetZDevmodeAttributeBytesIndexedListCache();
    static void* GetDeviceSettingsManagerCache();
    static void* GetPCLHalftonesCache();

    static void InitializeDueToProcessAttach();
    static void CleanUpDueToThreadDetach(bool unused);
    static void CleanUpDueToProcessDetach();

    static DWORD GetInitializationState();
    // Objects of threads that have used the library and not yet ended.
    static size_t GetAllocatedObjectCount();

    ~UtilitiesDllPerThreadStorage();
    UtilitiesDllPerThreadStorage(const UtilitiesDllPerThreadStorage&) = delete;
    UtilitiesDllPerThreadStorage& operator=(const UtilitiesDllPerThreadStorage&) = delete;
    void Dump() const {}

private:
    UtilitiesDllPerThreadStorage() = default;
    static void* GetCache(CacheKind kind);
    static void DestroyAndFree(UtilitiesDllPerThreadStorage* object);

    ExecutionContextStack* m_executionContextStack = nullptr;
    void* m_caches[CacheKindCount] = {};
};

// The thread-local slot index (TLS_OUT_OF_INDEXES while none is allocated).
KQUTIL_API DWORD GetUtilitiesDllTlsData();
// This library's module handle, stored when the library was attached.
KQUTIL_API HINSTANCE GetUtilitiesDllModuleHandle();
