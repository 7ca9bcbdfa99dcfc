#pragma once
// Locks of the library: the named, recursive CriticalResource with its scoped
// owner OwnedCriticalResource, and the bare StaticLibCriticalResource.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/process/WinThread.h"

class KQUTIL_API CriticalResource {
public:
    // The name documents the guarded resource only; nothing reads it.
    explicit CriticalResource(const WCHAR* name);
    ~CriticalResource();
    CriticalResource(const CriticalResource&) = delete;
    CriticalResource& operator=(const CriticalResource&) = delete;

    // Blocks (recursively for the owner). With reportContention, a lock held
    // by another thread is first reported through the non-blocking debug
    // message box, then waited for.
    void acquireOwnership(bool reportContention) volatile;
    void releaseOwnership() volatile;

private:
    CRITICAL_SECTION m_criticalSection;
    CZString m_name;
};

// Holds a CriticalResource for its scope, also when left by an exception.
class KQUTIL_API OwnedCriticalResource {
public:
    OwnedCriticalResource(volatile CriticalResource& resource, const WCHAR* sourceFile, unsigned sourceLine,
                          bool reportContention = false);
    OwnedCriticalResource(volatile CriticalResource& resource, const char* sourceFile, unsigned sourceLine,
                          bool reportContention = false);
    ~OwnedCriticalResource();
    OwnedCriticalResource(const OwnedCriticalResource&) = delete;
    OwnedCriticalResource& operator=(const OwnedCriticalResource&) = delete;

    // Ownership bookkeeping for diagnostics; kept for callers, records nothing.
    static void recordNewOwnershipInfo() {}
    static void removeRecordedOwnershipInfo(volatile CriticalResource*, const CZString&, unsigned) {}
    static void recordOwnershipInstanceAddition() {}
    static void recordOwnershipInstanceRemoval() {}
    static void updateOwnedResourceCombinations() {}
    static void debugDisplayOwnedResourceCombinations() {}

private:
    volatile CriticalResource* m_resource;
};

// A bare critical section for static locks; enter/leave through the guard.
class KQUTIL_API StaticLibCriticalResource {
public:
    StaticLibCriticalResource();
    ~StaticLibCriticalResource();
    StaticLibCriticalResource(const StaticLibCriticalResource&) = delete;
    StaticLibCriticalResource& operator=(const StaticLibCriticalResource&) = delete;

    void Enter();
    void Leave();

    class Guard {
    public:
        explicit Guard(StaticLibCriticalResource& lock) : m_lock(lock) { m_lock.Enter(); }
        ~Guard() { m_lock.Leave(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        StaticLibCriticalResource& m_lock;
    };

private:
    CRITICAL_SECTION m_criticalSection;
};

#define ZLR_CONCAT_INNER(a, b) a##b
#define ZLR_CONCAT(a, b) ZLR_CONCAT_INNER(a, b)
// Takes a named lock for the rest of the scope.
#define ZLR_OWN_RESOURCE(resource) \
    OwnedCriticalResource ZLR_CONCAT(ownedResource_, __LINE__)((resource), __FILE__, __LINE__)
