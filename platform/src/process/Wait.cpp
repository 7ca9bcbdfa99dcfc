// Waiting on kernel objects: every waitable kind goes through WaitHub.
#include <vector>
#include "platform/src/process/HandleTable.h"
#include "platform/src/process/ThreadRecord.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace {

// The value GetCurrentThread() returns stands for the calling thread, so it is compared before any
// table lookup. For other handles a null result means the lookup found no waitable object, and the
// last error is already set for the caller.
std::shared_ptr<kqplatform::Waitable> ResolveWaitable(HANDLE handle) {
    if (handle == GetCurrentThread()) return kqplatform::CurrentThreadObject();
    std::shared_ptr<kqplatform::Waitable> object = kqplatform::LookupHandleAs<kqplatform::Waitable>(handle);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The shared pointers keep every object alive for the whole wait, even if another thread
    // closes a handle meanwhile.
    std::vector<std::shared_ptr<kqplatform::Waitable>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        std::shared_ptr<kqplatform::Waitable> object = ResolveWaitable(handles[i]);
        if (!object) return WAIT_FAILED;
        objects.push_back(std::move(object));
    }
    if (waitAll) {
        // One object cannot be acquired twice at once.
        for (DWORD i = 0; i < count; ++i) {
            for (DWORD j = i + 1; j < count; ++j) {
                // Objects are compared, not handle values, so two different handles to one object
                // also count as a duplicate.
                if (objects[i] == objects[j]) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return WAIT_FAILED;
                }
            }
        }
    }

    std::unique_lock<std::mutex> lock(kqplatform::WaitHub::Lock());
    const std::uint64_t ticket = kqplatform::WaitHub::NextTicket();
    DWORD satisfied = 0;
    // Only tests, takes nothing: a wait for all that finds some objects signaled leaves those
    // untouched. A wait for any picks the lowest signaled index.
    auto ready = [&] {
        for (DWORD i = 0; i < count; ++i) {
            bool signaled = objects[i]->IsSignaledFor(ticket);
            if (waitAll && !signaled) return false;
            if (!waitAll && signaled) {
                satisfied = i;
                return true;
            }
        }
        return waitAll != FALSE;
    };
    if (!kqplatform::WaitHub::WaitUntil(lock, milliseconds, ready)) return WAIT_TIMEOUT;

    // Acquire returning true selects the abandoned range. With index 2 the answer is WAIT_OBJECT_0
    // + 2 or WAIT_ABANDONED_0 + 2.
    if (!waitAll) return (objects[satisfied]->Acquire() ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + satisfied;
    DWORD result = WAIT_OBJECT_0;
    for (DWORD i = 0; i < count; ++i) {
        // Acquire stands left of && so that it runs for every object, even after an abandoned one
        // was found. The lowest abandoned index is reported.
        if (objects[i]->Acquire() && result == WAIT_OBJECT_0) result = WAIT_ABANDONED_0 + i;
    }
    return result;
}
