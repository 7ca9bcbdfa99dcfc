#pragma once
// Kernel objects behind HANDLE values, and the one wait mechanism every
// waitable object uses.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include "platform/system/WinTypes.h"

namespace kqplatform {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Called when the last handle to the object is closed.
    virtual void OnLastHandleClosed() {}
};

// A waitable object. Its state is read and changed only under WaitHub's lock;
// every change that may release a waiter calls WaitHub::Notify.
class Waitable : public KernelObject {
public:
    // True when a wait would be satisfied now (under the hub lock).
    virtual bool IsSignaled() const = 0;
    // The same for one particular wait, identified by its WaitHub ticket;
    // objects that release only the waits begun before some moment (pulsed
    // events) override it. Under the hub lock.
    virtual bool IsSignaledFor(std::uint64_t waitTicket) const { return IsSignaled(); }
    // A satisfied wait consumes the signal where the object's kind says so
    // (auto-reset events, mutex ownership). Under the hub lock. Returns true
    // when the acquisition was of an abandoned object.
    virtual bool Acquire() { return false; }
};

// One process-wide lock and condition for all waits: simple and free of
// lost wake-ups; waits in this system are few and coarse.
class WaitHub {
public:
    static std::mutex& Lock();
    static void Notify();  // call with the lock held or not
    // Under the lock: a number larger than every one handed out before, so
    // that waits and pulses can be ordered.
    static std::uint64_t NextTicket();
    // Waits until pred() holds (called under the lock) or the time runs out;
    // INFINITE waits for ever. Returns pred()'s last value.
    template <class Pred>
    static bool WaitUntil(std::unique_lock<std::mutex>& lock, DWORD milliseconds, Pred pred);
    static std::condition_variable& Condition();
};

template <class Pred>
bool WaitHub::WaitUntil(std::unique_lock<std::mutex>& lock, DWORD milliseconds, Pred pred) {
    if (milliseconds == 0xFFFFFFFFu) {
        Condition().wait(lock, pred);
        return true;
    }
    return Condition().wait_for(lock, std::chrono::milliseconds(milliseconds), pred);
}

// Registers an object and returns a new handle to it.
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null (last error ERROR_INVALID_HANDLE).
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}
// Removes the handle; false for an unknown handle.
bool UnregisterHandle(HANDLE handle);

}  // namespace kqplatform
