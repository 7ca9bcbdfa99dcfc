// Thread-local slots and the thread-exit hook (PlatformRegisterThreadDetach).
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace tls_test {

namespace {

// The tests run small bodies on threads of three kinds (CreateThread, std::thread, raw pthread)
// and check what each thread finds in its slots and what the detach callbacks see as it ends.
// Bodies for CreateThread go through an adapter that takes a std::function by address. The fixture
// allocates one shared slot, registers two callbacks and keeps a locked log of their calls, which
// the tests filter by thread id. Waits on thread and event handles are bounded, so a thread that
// hangs gives a failed check instead of a stuck run.
constexpr DWORD kBound = 10000;  // ms; only reached when something is broken

// CreateThread takes a plain function and one pointer, so the pointer carries the address of a
// std::function, which is called here with whatever it captured.
DWORD CallFunction(LPVOID function) { return (*static_cast<std::function<DWORD()>*>(function))(); }

// The thread gets the address of body, not a copy, so body must live until the thread has ended.
// The non-const reference helps: a temporary does not bind to it.
HANDLE StartThread(std::function<DWORD()>& body) { return CreateThread(nullptr, 0, CallFunction, &body, 0, nullptr); }

// Runs body on a thread made by CreateThread and returns its exit code.
DWORD RunOnCreatedThread(std::function<DWORD()> body) {
    // The by-value parameter is what the new thread runs. It lives until this function returns,
    // which is after the wait.
    HANDLE thread = StartThread(body);
    EXPECT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    CloseHandle(thread);
    return code;
}

// A slot may hold null legitimately, so a null result from TlsGetValue says nothing about success.
// The last error has to tell the two apart, which is why a successful read must reset it.
TEST(TlsTest, ValuesArePerThreadAndReadsReportSuccess) {
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 1;
    int theirs = 2;
    ASSERT_TRUE(TlsSetValue(slot, &mine));
    // Plants a stale error first. Without it the check for ERROR_SUCCESS below could pass even if
    // TlsGetValue left the last error alone.
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    DWORD otherThread = RunOnCreatedThread([&]() -> DWORD {
        bool startedNull = TlsGetValue(slot) == nullptr;
        TlsSetValue(slot, &theirs);
        // Both observations are folded into the exit code: 1 when the slot began as null and then
        // held this thread's own pointer, otherwise 0. The creating thread does the checking.
        return startedNull && TlsGetValue(slot) == &theirs;
    });
    EXPECT_EQ(otherThread, 1u);
    // The other thread wrote &theirs to the same index, so reading &mine here shows that the write
    // did not cross threads.
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_TRUE(TlsFree(slot));
}

TEST(TlsTest, BadIndexesFailWithInvalidParameter) {
    // Freed at once, so that the end of the test has an index that was valid earlier and no longer
    // is.
    DWORD freed = TlsAlloc();
    ASSERT_TRUE(TlsFree(freed));
    int value = 0;
    // With 1088 slots numbered from 0 the last valid index is 1087, so 1088 is the first one past
    // the end. The other two are far outside the range.
    for (DWORD index : {DWORD{1088}, DWORD{5000}, TLS_OUT_OF_INDEXES}) {
        SCOPED_TRACE(index);
        // The error is cleared before each call, so the code checked afterwards comes from that
        // call and not from the one before it.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(TlsGetValue(index), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(TlsSetValue(index, &value));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(TlsFree(index));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    SetLastError(ERROR_SUCCESS);
    // Freeing a slot twice must fail like an index that was out of range from the start.
    EXPECT_FALSE(TlsFree(freed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(TlsTest, OffersAtLeast1088SlotsThenRunsOut) {
    std::vector<DWORD> slots;
    // The loop ends with the first failing TlsAlloc. Nothing may touch the last error between that
    // call and the check after the loop.
    for (DWORD slot; (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;) {
        slots.push_back(slot);
        // Stops the test if TlsAlloc keeps handing out indexes and does not run out.
        ASSERT_LT(slots.size(), 100000u);
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    EXPECT_GE(slots.size(), 1088u);
    // A set drops duplicates, so equal sizes mean that no index was handed out twice while still
    // in use.
    EXPECT_EQ(std::set<DWORD>(slots.begin(), slots.end()).size(), slots.size());
    int value = 0;
    // The slot handed out last must store values too, not just be counted.
    ASSERT_TRUE(TlsSetValue(slots.back(), &value));
    EXPECT_EQ(TlsGetValue(slots.back()), &value);
    for (DWORD slot : slots) EXPECT_TRUE(TlsFree(slot));
    // Running out must not be permanent: once the slots are freed, allocation works again.
    DWORD again = TlsAlloc();
    EXPECT_NE(again, TLS_OUT_OF_INDEXES);
    TlsFree(again);
}

TEST(TlsTest, FreeClearsTheSlotInEveryLiveThread) {
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 1;
    int theirs = 2;
    TlsSetValue(slot, &mine);
    // Both events are manual-reset and start unsignalled, so a SetEvent that comes before the
    // matching wait is not lost.
    HANDLE valueSet = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE slotReused = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Kept in a named variable because the thread works on this very object until the wait for its
    // handle succeeds.
    std::function<DWORD()> body = [&]() -> DWORD {
        TlsSetValue(slot, &theirs);
        SetEvent(valueSet);
        WaitForSingleObject(slotReused, kBound);
        // The thread does not write the slot again after the first store, so a null here can come
        // only from the TlsFree on the main thread.
        return TlsGetValue(slot) == nullptr;
    };
    HANDLE thread = StartThread(body);
    // The other thread's value must be in place before the slot is freed, or there would be
    // nothing to clear in that thread.
    ASSERT_EQ(WaitForSingleObject(valueSet, kBound), WAIT_OBJECT_0);

    ASSERT_TRUE(TlsFree(slot));
    // The test needs the same index back. With a different one, the null reads that follow would
    // say nothing about values left over from before the free.
    ASSERT_EQ(TlsAlloc(), slot);  // the lowest free index comes back
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    SetEvent(slotReused);
    ASSERT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
    DWORD otherThreadSawNull = 0;
    GetExitCodeThread(thread, &otherThreadSawNull);
    EXPECT_EQ(otherThreadSawNull, 1u);
    for (HANDLE handle : {thread, valueSet, slotReused}) CloseHandle(handle);
    TlsFree(slot);
}

// ---- The thread-exit hook ----------------------------------------------------------

struct DetachCall {
    // The number the cookie points to: 1 for the first registered callback, 2 for the second.
    int cookie;
    DWORD thread;
    // What the ending thread read from the shared slot inside the callback, which shows whether
    // its values were still there.
    void* slotValue;
    // Lets EXPECT_EQ compare whole vectors of calls, so order, count and content are checked at
    // once.
    bool operator==(const DetachCall& other) const {
        return cookie == other.cookie && thread == other.thread && slotValue == other.slotValue;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a mismatch in readable
// form.
void PrintTo(const DetachCall& call, std::ostream* out) {
    *out << "{cookie " << call.cookie << ", thread " << call.thread << ", slot " << call.slotValue << "}";
}

// The state is static because detach callbacks are plain functions that get just a cookie, and
// because they run on other threads. It is public so that free functions such as SetSlotAndReturn
// can reach the slot.
class ThreadDetachTest : public ::testing::Test {
public:
    static inline std::mutex s_lock;
    static inline std::vector<DetachCall> s_calls;
    static inline DWORD s_slot = TLS_OUT_OF_INDEXES;
    static inline int s_first = 1;
    static inline int s_second = 2;

    static void Record(void* cookie) {
        // Callbacks run on whichever thread is ending, so several may append at the same time as a
        // test reads the log.
        std::lock_guard<std::mutex> guard(s_lock);
        s_calls.push_back({*static_cast<int*>(cookie), GetCurrentThreadId(), TlsGetValue(s_slot)});
    }
    // Uses the slots again while its thread ends, as a library's clean-up may.
    static void RecordAndUseSlots(void* cookie) {
        // Recording comes first, since the next line overwrites the slot value that the record is
        // meant to show.
        Record(cookie);
        TlsSetValue(s_slot, cookie);
        DWORD extra = TlsAlloc();
        TlsSetValue(extra, cookie);
        TlsFree(extra);
    }

protected:
    void SetUp() override {
        // The slot must exist before the callbacks are registered, because Record reads it from
        // the moment a thread can end.
        s_slot = TlsAlloc();
        ASSERT_NE(s_slot, TLS_OUT_OF_INDEXES);
        {
            std::lock_guard<std::mutex> guard(s_lock);
            // The log is static and outlives each test, so entries from the previous one are
            // dropped here.
            s_calls.clear();
        }
        PlatformRegisterThreadDetach(Record, &s_first);
        PlatformRegisterThreadDetach(RecordAndUseSlots, &s_second);
    }
    void TearDown() override {
        // The callbacks go before the slot is freed, so that a thread ending later does not run
        // them against a freed index.
        PlatformUnregisterThreadDetach(Record, &s_first);
        PlatformUnregisterThreadDetach(RecordAndUseSlots, &s_second);
        TlsFree(s_slot);
    }
    // The calls made on one thread (threads of other tests may be ending too).
    static std::vector<DetachCall> CallsOn(DWORD thread) {
        std::lock_guard<std::mutex> guard(s_lock);
        std::vector<DetachCall> calls;
        for (const DetachCall& call : s_calls) {
            if (call.thread == thread) calls.push_back(call);
        }
        return calls;
    }
};

// Stores a value and returns, leaving the value for the callbacks to find when the thread ends.
DWORD SetSlotAndReturn(LPVOID marker) {
    TlsSetValue(ThreadDetachTest::s_slot, marker);
    return 0;
}

TEST_F(ThreadDetachTest, EndingThreadRunsCallbacksInOrderWithItsSlotsReadable) {
    // Each way of ending returns the id of the thread it ran, which stored
    // marker in the slot.
    struct Case {
        const char* how;
        // Returns the thread's id after the thread has fully ended, so its log entries are
        // complete when they are looked up.
        std::function<DWORD(void* marker)> run;
    };
    const Case cases[] = {
        {"CreateThread routine returns",
         [](void* marker) {
             DWORD id = 0;
             HANDLE thread = CreateThread(nullptr, 0, SetSlotAndReturn, marker, 0, &id);
             // The handle is signalled only after the callbacks ran.
             EXPECT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
             CloseHandle(thread);
             return id;
         }},
        {"foreign thread that used a slot",
         [](void* marker) {
             DWORD id = 0;
             // The lambda captures locals by reference, which holds up because join comes before
             // they go out of scope.
             std::thread thread([&] {
                 TlsSetValue(s_slot, marker);
                 id = GetCurrentThreadId();
             });
             thread.join();
             return id;
         }},
        {"pthread_exit",
         [](void* marker) {
             // Static because pthread_create needs a plain function pointer. The start lambda must
             // therefore capture nothing, and a static can be used without a capture.
             static DWORD id;
             pthread_t thread;
             pthread_create(
                 &thread, nullptr,
                 [](void* value) -> void* {
                     TlsSetValue(s_slot, value);
                     id = GetCurrentThreadId();
                     // Ends the thread from inside its routine, so the hook has to work without a
                     // normal return.
                     pthread_exit(nullptr);
                 },
                 marker);
             pthread_join(thread, nullptr);
             return id;
         }},
    };
    int marker = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        DWORD id = c.run(&marker);
        ASSERT_NE(id, 0u);
        // The second entry still shows &marker because RecordAndUseSlots records before it
        // overwrites the slot. The exact comparison also fails if its use of slots during the exit
        // made the callbacks run another time.
        std::vector<DetachCall> expected = {{1, id, &marker}, {2, id, &marker}};
        EXPECT_EQ(CallsOn(id), expected);
    }
}

TEST_F(ThreadDetachTest, OnlyThreadsThatUsedTheLayerAndOnlyRegisteredCallbacks) {
    DWORD unused = 0;
    // The id comes from gettid because GetCurrentThreadId belongs to the layer, and calling it
    // could itself count as using the layer.
    std::thread([&] { unused = static_cast<DWORD>(gettid()); }).join();
    EXPECT_TRUE(CallsOn(unused).empty()) << "a thread that never used the layer got the hook";

    int marker = 0;
    auto threadUsingSlot = [&] {
        DWORD id = 0;
        std::thread thread([&] {
            TlsSetValue(s_slot, &marker);
            id = GetCurrentThreadId();
        });
        thread.join();
        return id;
    };
    // The same function and cookie pair is registered a second time. One entry with cookie 1 in
    // the expected log shows that the pair still runs once.
    PlatformRegisterThreadDetach(Record, &s_first);  // again: no second call
    PlatformUnregisterThreadDetach(RecordAndUseSlots, &s_second);
    DWORD id = threadUsingSlot();
    std::vector<DetachCall> expected = {{1, id, &marker}};
    EXPECT_EQ(CallsOn(id), expected);
}

TEST_F(ThreadDetachTest, ThreadHandleIsSignalledOnlyAfterTheCallbacks) {
    // Holds the ending thread inside its detach callback.
    struct Hold {
        HANDLE inCallback = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE proceed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    } hold;
    // Captures nothing so that it converts to the plain callback type. The two events reach it
    // through the cookie.
    auto holdThread = [](void* cookie) {
        auto* h = static_cast<Hold*>(cookie);
        SetEvent(h->inCallback);
        WaitForSingleObject(h->proceed, kBound);
    };
    PlatformRegisterThreadDetach(holdThread, &hold);
    int marker = 0;
    HANDLE thread = CreateThread(nullptr, 0, SetSlotAndReturn, &marker, 0, nullptr);
    // From here on the thread's routine has returned and its detach callback is known to be
    // running.
    ASSERT_EQ(WaitForSingleObject(hold.inCallback, kBound), WAIT_OBJECT_0);
    // A zero timeout polls the handle. A timeout result means the thread does not count as ended
    // while a callback is still running.
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    SetEvent(hold.proceed);
    EXPECT_EQ(WaitForSingleObject(thread, kBound), WAIT_OBJECT_0);
    // The routine's return value 0 replaces STILL_ACTIVE once the callbacks are done.
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 0u);
    PlatformUnregisterThreadDetach(holdThread, &hold);
    for (HANDLE handle : {thread, hold.inCallback, hold.proceed}) CloseHandle(handle);
}

TEST_F(ThreadDetachTest, MainThreadGetsNoCallAtExit) {
    // In this style GoogleTest starts the test binary afresh for the death test, so the exit
    // happens in a new process and not in a fork of one that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The main thread uses a slot, so it would qualify for the hook. A callback run at exit would
    // end the process with code 3 in place of the expected 0.
    EXPECT_EXIT(
        {
            PlatformRegisterThreadDetach([](void*) { _exit(3); }, nullptr);
            int marker = 0;
            TlsSetValue(s_slot, &marker);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace tls_test
