// Critical sections, interlocked counters, events and waits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace sync_test {

namespace {

// Checks locks, atomic operations and events by what other threads and zero-timeout waits observe.
// The thread functions hand their finding back as the thread's exit code, and the tests read it
// after a wait bounded by this constant. The event tests share a fixture whose Event() keeps each
// handle it creates for TearDown() to close. A successful wait on an auto-reset event uses up its
// signal, so the order of the waits within a test matters.
constexpr DWORD kBound = 10000;  // ms; only reached when something is broken

// The thread's exit code is the answer, 1 for entered and 0 for refused. A section that was
// entered is left at once, so the probe does not change its state.
DWORD TryEnterFromThisThread(LPVOID section) {
    auto* cs = static_cast<LPCRITICAL_SECTION>(section);
    if (!TryEnterCriticalSection(cs)) return 0;
    LeaveCriticalSection(cs);
    return 1;
}

// Whether another thread could enter the section now.
DWORD OtherThreadCanEnter(LPCRITICAL_SECTION cs) {
    // The probe needs a thread of its own, because the section lets its owner in again and a try
    // from the calling thread could succeed even when the section is held.
    HANDLE thread = CreateThread(nullptr, 0, TryEnterFromThisThread, cs, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
    DWORD entered = 0;
    GetExitCodeThread(thread, &entered);
    CloseHandle(thread);
    return entered;
}

TEST(CriticalSectionTest, RecursiveForTheOwnerClosedToOthers) {
    CRITICAL_SECTION cs;
    std::memset(static_cast<void*>(&cs), 0, sizeof(cs));
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    ASSERT_TRUE(TryEnterCriticalSection(&cs));
    // The enter and the successful try count alike, so two leaves are needed to free the section.
    EXPECT_EQ(cs.recursionCount, 2);
    EXPECT_EQ(cs.owningThread, GetCurrentThreadId());
    EXPECT_EQ(OtherThreadCanEnter(&cs), 0u);

    LeaveCriticalSection(&cs);
    EXPECT_EQ(OtherThreadCanEnter(&cs), 0u) << "released after one of two entries";
    LeaveCriticalSection(&cs);
    EXPECT_EQ(cs.owningThread, 0u);
    EXPECT_EQ(OtherThreadCanEnter(&cs), 1u);
    DeleteCriticalSection(&cs);
}

// The value is a plain long, so only the section keeps its increments from being lost.
struct Counter {
    CRITICAL_SECTION cs;
    long value = 0;
};

DWORD CountUnderLock(LPVOID argument) {
    auto* counter = static_cast<Counter*>(argument);
    for (int i = 0; i < 10000; ++i) {
        EnterCriticalSection(&counter->cs);
        // Entering twice puts the recursion count under contention too: the first of the two
        // leaves must not let another thread in.
        EnterCriticalSection(&counter->cs);
        ++counter->value;
        LeaveCriticalSection(&counter->cs);
        LeaveCriticalSection(&counter->cs);
    }
    return 0;
}

TEST(CriticalSectionTest, ExcludesOtherThreads) {
    Counter counter;
    InitializeCriticalSection(&counter.cs);
    std::vector<HANDLE> threads;
    for (int i = 0; i < 4; ++i) threads.push_back(CreateThread(nullptr, 0, CountUnderLock, &counter, 0, nullptr));
    ASSERT_EQ(WaitForMultipleObjects(4, threads.data(), TRUE, kBound), WAIT_OBJECT_0);
    // Four threads add 10000 each. An increment lost to a missing lock would make the sum smaller.
    EXPECT_EQ(counter.value, 40000);
    for (HANDLE thread : threads) CloseHandle(thread);
    DeleteCriticalSection(&counter.cs);
}

TEST(InterlockedTest, ReturnValuesFollowWindows) {
    volatile LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);  // new value
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);  // old value
    // The old value 9 is returned, and 9 - 4 leaves 5.
    EXPECT_EQ(InterlockedExchangeAdd(&value, -4), 9);
    EXPECT_EQ(value, 5);
    // The new value comes before the one to compare with: 5 is not 4, so the 1 is not stored. The
    // old value is returned in both cases, and the caller sees success by comparing it with the
    // last argument.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 4), 5);  // no match: unchanged
    EXPECT_EQ(value, 5);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 5), 5);
    EXPECT_EQ(value, 1);

    int a = 0;
    int b = 0;
    PVOID volatile pointer = &a;
    // The pointer is not null, so the exchange does not happen; the one below compares with &a and
    // stores &b.
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, nullptr), &a);
    EXPECT_EQ(pointer, &a);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, &a), &a);
    EXPECT_EQ(InterlockedExchangePointer(&pointer, nullptr), &b);
    EXPECT_EQ(pointer, nullptr);
}

// ---- Events and waits -----------------------------------------------------------------

class EventTest : public ::testing::Test {
protected:
    // The fixture owns the handle from here on, so a test must not close it itself.
    HANDLE Event(BOOL manualReset, BOOL initialState) {
        HANDLE event = CreateEventW(nullptr, manualReset, initialState, nullptr);
        EXPECT_NE(event, nullptr);
        m_handles.push_back(event);
        return event;
    }
    void TearDown() override {
        for (HANDLE handle : m_handles) CloseHandle(handle);
    }
    std::vector<HANDLE> m_handles;
};

TEST_F(EventTest, AutoResetReleasesOneWaitManualResetStaysSignalled) {
    struct Case {
        BOOL manualReset;
        DWORD secondWait;
    };
    // The two kinds differ only in the second wait: the first wait resets an auto-reset event, so
    // the second times out, while a manual-reset event satisfies both.
    for (Case c : {Case{FALSE, static_cast<DWORD>(WAIT_TIMEOUT)}, Case{TRUE, WAIT_OBJECT_0}}) {
        SCOPED_TRACE(c.manualReset ? "manual reset" : "auto reset");
        HANDLE initiallySet = Event(c.manualReset, TRUE);
        EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(initiallySet, 0), c.secondWait);

        HANDLE event = Event(c.manualReset, FALSE);
        EXPECT_EQ(WaitForSingleObject(event, 20), static_cast<DWORD>(WAIT_TIMEOUT));
        ASSERT_TRUE(SetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.secondWait);
        ASSERT_TRUE(SetEvent(event));
        ASSERT_TRUE(ResetEvent(event));
        // The reset takes back a signal that no wait has used yet, for both kinds.
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    }
}

TEST_F(EventTest, WaitForAnyReportsTheLowestSignalledIndex) {
    // The first event is unset, the second is set with auto reset, the third is set with manual
    // reset. So index 1 is reported first, and index 2 once that signal is used up.
    HANDLE events[3] = {Event(FALSE, FALSE), Event(FALSE, TRUE), Event(TRUE, TRUE)};
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    // That wait consumed only the auto-reset event it reported.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
    // The third event would stay set through any number of waits, so it needs an explicit reset
    // before the timeout can be seen.
    ResetEvent(events[2]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(EventTest, WaitForAllConsumesNothingUntilAllAreSignalled) {
    HANDLE events[3] = {Event(FALSE, TRUE), Event(FALSE, FALSE), Event(TRUE, TRUE)};
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    // The second event kept the wait above from succeeding, so the signal of the first must still
    // be there. This check uses it up, which is why the event is set again below.
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0) << "a failed wait for all consumed a signal";

    SetEvent(events[0]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_OBJECT_0);
    // The successful wait for all took the signals of both auto-reset events; the manual-reset one
    // stays set.
    EXPECT_EQ(WaitForSingleObject(events[0], 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(events[1], 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(events[2], 0), WAIT_OBJECT_0);
}

// A thread function gets a single pointer, so the two handles travel together. The structure must
// live until the thread has ended.
struct Waiter {
    HANDLE event;
    HANDLE other;
};

DWORD WaitForAllOfTwo(LPVOID argument) {
    auto* waiter = static_cast<Waiter*>(argument);
    HANDLE both[2] = {waiter->event, waiter->other};
    return WaitForMultipleObjects(2, both, TRUE, kBound);
}

TEST_F(EventTest, SetFromAnotherThreadWakesAWaitInProgress) {
    // The second event is set from the start, so the wait in the thread depends on the first one
    // alone.
    Waiter waiter{Event(FALSE, FALSE), Event(TRUE, TRUE)};
    HANDLE thread = CreateThread(nullptr, 0, WaitForAllOfTwo, &waiter, 0, nullptr);
    // This may run before the thread has begun to wait. The auto-reset event keeps its signal
    // until a wait takes it, so the test holds in either order.
    SetEvent(waiter.event);
    ASSERT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
    // WAIT_OBJECT_0 is 0, so a start value of 0 would hide a failure to read the exit code.
    DWORD result = WAIT_FAILED;
    GetExitCodeThread(thread, &result);
    EXPECT_EQ(result, WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST_F(EventTest, BadWaitsFail) {
    // The event is set, so a wait that overlooked the bad argument would succeed at once and not
    // return WAIT_FAILED.
    HANDLE event = Event(TRUE, TRUE);
    HANDLE bogus = reinterpret_cast<HANDLE>(0x7770);
    // All entries are the same valid handle, so in the cases that use this list the count is what
    // is wrong.
    std::vector<HANDLE> many(MAXIMUM_WAIT_OBJECTS + 1, event);
    HANDLE withBogus[2] = {event, bogus};
    HANDLE twice[2] = {event, event};
    struct Case {
        const char* what;
        DWORD count;
        const HANDLE* handles;
        BOOL waitAll;
        DWORD error;
    };
    const Case cases[] = {
        {"unknown handle", 1, &bogus, FALSE, ERROR_INVALID_HANDLE},
        {"unknown handle among good ones", 2, withBogus, FALSE, ERROR_INVALID_HANDLE},
        {"no handles", 0, many.data(), FALSE, ERROR_INVALID_PARAMETER},
        {"too many handles", MAXIMUM_WAIT_OBJECTS + 1, many.data(), FALSE, ERROR_INVALID_PARAMETER},
        {"one object twice in a wait for all", 2, twice, TRUE, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.waitAll, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0) << "twice is fine for any";
    // The three functions have the same signature, so one loop checks how each refuses the unknown
    // handle.
    for (auto change : {SetEvent, ResetEvent, PulseEvent}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(change(bogus));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST_F(EventTest, NamedEventIsSharedUntilItsLastHandleCloses) {
    const std::u16string name = u"Local\\KqEventTest";
    // Created without Event(), because the test closes the handles itself to see when the name
    // becomes free.
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // This asks for a set auto-reset event, but the name exists, so it only gets another handle to
    // the unset manual-reset one. The last error tells the two outcomes apart, as the call
    // succeeds in both.
    HANDLE second = CreateEventW(nullptr, FALSE, TRUE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_NE(first, second);
    EXPECT_EQ(WaitForSingleObject(second, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the existing event's state";
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);

    // The name differs in letter case only, and it gives a new event, not the existing one.
    HANDLE other = CreateEventW(nullptr, TRUE, FALSE, u"Local\\kqeventtest");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "names compare exactly";
    CloseHandle(other);

    CloseHandle(first);
    CloseHandle(second);
    // The old event was left set when its last handle closed. The new one under the same name is
    // unset, so nothing of the old one remained.
    HANDLE again = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(WaitForSingleObject(again, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(again);
}

// The result of the wait becomes the thread's exit code.
DWORD WaitForEvent(LPVOID event) { return WaitForSingleObject(static_cast<HANDLE>(event), kBound); }

TEST_F(EventTest, PulseReleasesWaitsInProgressAndLeavesTheEventReset) {
    for (BOOL manualReset : {FALSE, TRUE}) {
        SCOPED_TRACE(manualReset ? "manual reset" : "auto reset");
        HANDLE event = Event(manualReset, FALSE);
        PulseEvent(event);
        // A pulse does not store a signal, so a wait that begins after it finds nothing.
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "a pulse without waiters";

        HANDLE thread = CreateThread(nullptr, 0, WaitForEvent, event, 0, nullptr);
        // The waiter may not be waiting yet when a pulse comes: pulse until it
        // has been released.
        DWORD finished = WAIT_TIMEOUT;
        // At most 1000 rounds of 10 ms, about as long as kBound. Any result other than a timeout
        // ends the loop, so a failed wait is caught by the check below.
        for (int i = 0; i < 1000 && finished == static_cast<DWORD>(WAIT_TIMEOUT); ++i) {
            PulseEvent(event);
            finished = WaitForSingleObject(thread, 10);
        }
        ASSERT_EQ(finished, WAIT_OBJECT_0);
        DWORD result = WAIT_FAILED;
        GetExitCodeThread(thread, &result);
        EXPECT_EQ(result, WAIT_OBJECT_0);
        // Even the pulse that released the thread leaves the event unset, also with manual reset.
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        CloseHandle(thread);
    }
}

}  // namespace

}  // namespace sync_test
