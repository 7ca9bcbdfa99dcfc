#include <cstring>
#include "platform/process/WinThread.h"

// The owner is read without the mutex: only the owning thread ever finds its
// own id there, since it stores it itself and clears it before unlocking.
namespace {

DWORD Owner(const CRITICAL_SECTION* cs) { return __atomic_load_n(&cs->owningThread, __ATOMIC_RELAXED); }

void TakeOwnership(LPCRITICAL_SECTION cs, DWORD me) {
    __atomic_store_n(&cs->owningThread, me, __ATOMIC_RELAXED);
    cs->recursionCount = 1;
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    pthread_mutex_init(&cs->mutex, nullptr);
    cs->recursionCount = 0;
    cs->owningThread = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD) {
    InitializeCriticalSection(cs);
    return TRUE;
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    pthread_mutex_destroy(&cs->mutex);
    std::memset(static_cast<void*>(cs), 0, sizeof(*cs));
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
    DWORD me = GetCurrentThreadId();
    if (Owner(cs) == me) {
        ++cs->recursionCount;
        return;
    }
    pthread_mutex_lock(&cs->mutex);
    TakeOwnership(cs, me);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    DWORD me = GetCurrentThreadId();
    if (Owner(cs) == me) {
        ++cs->recursionCount;
        return TRUE;
    }
    if (pthread_mutex_trylock(&cs->mutex) != 0) return FALSE;
    TakeOwnership(cs, me);
    return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
    // Unlocking a mutex the caller does not hold would be undefined.
    if (Owner(cs) != GetCurrentThreadId() || cs->recursionCount <= 0) return;
    if (--cs->recursionCount > 0) return;
    __atomic_store_n(&cs->owningThread, DWORD{0}, __ATOMIC_RELAXED);
    pthread_mutex_unlock(&cs->mutex);
}
