// Threads: CreateThread, thread handles, exit codes, ids and pseudo handles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace thread_test {

namespace {

// Starts threads and follows them through their handles, ids and exit codes. Most tests hold a
// thread in a known state with events: it waits until the test signals, so checks on a running
// thread do not depend on timing. Gate bundles such an event with the id the thread sees for
// itself, and WaitAtGate() is the thread function that uses it. All waits are bounded by this
// constant, so a thread that never ends fails a test and does not hang it.
constexpr DWORD kBound = 10000;  // ms; only reached when something is broken

// The destructor closes the event, so a thread that uses the gate must be past its wait before the
// gate goes out of scope. The event is manual reset, so one signal lets through any number of
// threads, including those that arrive later.
struct Gate {
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Atomic, as the started thread writes it and the test thread reads it.
    std::atomic<DWORD> seenId{0};
    ~Gate() { CloseHandle(release); }
};

// Waits for the gate, then ends with exit code 42.
DWORD WaitAtGate(LPVOID argument) {
    auto* gate = static_cast<Gate*>(argument);
    gate->seenId = GetCurrentThreadId();
    WaitForSingleObject(gate->release, kBound);
    return 42;
}

TEST(ThreadTest, ExitCodeIdAndHandleFollowTheThreadsLife) {
    Gate gate;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(GetThreadId(thread), id);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    // The thread is held at the gate, so it is certain to be still running here.
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    SetEvent(gate.release);
    ASSERT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
    EXPECT_EQ(gate.seenId.load(), id);  // the id the thread itself sees
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
    // The id can still be read after the thread has ended, as long as the handle is open.
    EXPECT_EQ(GetThreadId(thread), id);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(ThreadTest, LiveThreadsHaveDistinctNonZeroIds) {
    Gate gate;
    std::vector<HANDLE> threads;
    // The set starts with the test's own thread, so eight new threads must bring it to nine ids.
    // The gate keeps them all alive until then, since the id of a thread that has ended may be
    // used again.
    std::set<DWORD> ids = {GetCurrentThreadId()};
    for (int i = 0; i < 8; ++i) {
        DWORD id = 0;
        threads.push_back(CreateThread(nullptr, 0, WaitAtGate, &gate, 0, &id));
        ASSERT_NE(threads.back(), nullptr);
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), threads.size() + 1);
    SetEvent(gate.release);
    EXPECT_EQ(WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, kBound), WAIT_OBJECT_0);
    for (HANDLE thread : threads) CloseHandle(thread);
}

DWORD SetFlag(LPVOID flag) {
    static_cast<std::atomic<bool>*>(flag)->store(true);
    return 7;
}

TEST(ThreadTest, SuspendedThreadStartsOnResume) {
    std::atomic<bool> ran{false};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, SetFlag, &ran, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    // Gives a thread that wrongly started at once 50 ms to set the flag and end.
    EXPECT_EQ(WaitForSingleObject(thread, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(ran.load());

    // The return value is the suspend count before the call: 1 for the suspended thread, and 0
    // below, where the thread has already run to its end.
    EXPECT_EQ(ResumeThread(thread), 1u);
    ASSERT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(ResumeThread(thread), 0u);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(thread);
}

TEST(ThreadTest, ClosingTheHandleLeavesTheThreadRunning) {
    struct Work {
        Gate gate;
        // With the thread's handle closed there is nothing left to wait on, so the thread reports
        // its end through this event.
        HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    } work;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID argument) -> DWORD {
            auto* w = static_cast<Work*>(argument);
            // Called as a plain function here, so its 42 is dropped and the thread goes on to
            // signal.
            WaitAtGate(&w->gate);
            SetEvent(w->done);
            return 0;
        },
        &work, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(CloseHandle(thread));
    // The gate opens only after the handle is closed, so what the thread does next happens without
    // an open handle to it.
    SetEvent(work.gate.release);
    EXPECT_EQ(WaitForSingleObject(work.done, kBound), WAIT_OBJECT_0);
    CloseHandle(work.done);
}

TEST(ThreadTest, DuplicatedPseudoHandleOfAForeignThreadIsSignalledWhenItEnds) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE finish = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE handle = nullptr;
    DWORD id = 0;
    // This thread is not made by CreateThread, so there is no handle to it until it makes one.
    std::thread thread([&] {
        // GetCurrentThread() gives a fixed value that means whichever thread uses it. It must be
        // duplicated on the thread itself to get a handle that other threads can use.
        BOOL duplicated = DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &handle, 0,
                                          FALSE, DUPLICATE_SAME_ACCESS);
        id = duplicated ? GetCurrentThreadId() : 0;
        // The handle and the id are written before this signal and read only after the wait on it,
        // so they need no lock.
        SetEvent(ready);
        WaitForSingleObject(finish, kBound);
    });
    ASSERT_EQ(WaitForSingleObject(ready, kBound), WAIT_OBJECT_0);
    ASSERT_NE(id, 0u);
    EXPECT_NE(handle, GetCurrentThread());
    EXPECT_EQ(GetThreadId(handle), id);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(handle, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(handle, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(finish);
    // The wait comes before join, so the handle alone has to show that the thread ended.
    EXPECT_EQ(WaitForSingleObject(handle, kBound), WAIT_OBJECT_0);
    thread.join();
    for (HANDLE h : {handle, ready, finish}) CloseHandle(h);
}

TEST(ThreadTest, PseudoHandlesAndProcessId) {
    EXPECT_EQ(GetCurrentThread(), reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)));
    EXPECT_EQ(GetCurrentProcess(), reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)));
    EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    // Pseudo handles are constants and not open objects, so closing them succeeds and has no
    // effect.
    EXPECT_TRUE(CloseHandle(GetCurrentThread()));
    EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
}

TEST(ThreadTest, HandlesThatAreNoThreadFail) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Two kinds of wrong handle: a value that belongs to no object, and an open handle to an
    // object that is not a thread.
    for (HANDLE handle : {reinterpret_cast<HANDLE>(0x7770), event}) {
        DWORD code = 0;
        // Reset before each call, so that the error seen after it comes from that call and not
        // from the one before.
        SetLastError(ERROR_SUCCESS);
        // Failure is -1, because 0 is a valid suspend count.
        EXPECT_EQ(ResumeThread(handle), static_cast<DWORD>(-1));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(GetExitCodeThread(handle, &code));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetThreadId(handle), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    CloseHandle(event);
}

}  // namespace

}  // namespace thread_test
