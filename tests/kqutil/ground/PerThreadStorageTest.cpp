/*
 * Checks when the library's per-thread objects are made, found again and freed. A thread gets its
 * object on first use and loses it when it ends or cleans up. After a process clean-up the first
 * request for the stack throws and switches to fallback stacks, one per thread, while requests for
 * a cache keep throwing. This state belongs to the whole process, so a test that runs the process
 * clean-up also restores it for the tests after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"

namespace per_thread_storage_test {

namespace {
typedef UtilitiesDllPerThreadStorage Storage;

std::unique_ptr<ExecutionContextBase> Context(int id) {
    return std::unique_ptr<ExecutionContextBase>(
        new BasicExecutionContext(id, CZString(u"t.cpp"), CZString(u"T::F"), 1, false, CZString()));
}

// Brings the library back to its loaded state after a test ran clean-up.
struct Reinitialize {
    // Tests declare this object first so that it is destroyed last, even when an assertion leaves
    // the test early. In the fallback test, for example, onFallback must pop its context before
    // the library is initialized again and the fallback stack gives way.
    ~Reinitialize() { Storage::InitializeDueToProcessAttach(); }
};

// Counts calls of DeleteCache, which run as the worker ends, so the value is read only after
// join().
int g_cacheDeletes = 0;
void* MakeCache() { return new int(7); }
void DeleteCache(void* cache) {
    ++g_cacheDeletes;
    delete static_cast<int*>(cache);
}
}  // namespace

TEST(PerThreadStorageTest, ThreadsHaveTheirOwnStacksFreedAtThreadEnd) {
    ExecutionContextStack& mine = Storage::GetExecutionContextStack();
    ExecutionContextLifetime marker(mine, Context(31501));
    // Taken once this thread has its own object, so only the worker's object can change the count.
    size_t objectsBefore = Storage::GetAllocatedObjectCount();

    ExecutionContextStack* theirs = nullptr;
    std::atomic<bool> sawEmpty{false};
    std::thread worker([&] {
        ExecutionContextStack& stack = Storage::GetExecutionContextStack();
        theirs = &stack;
        sawEmpty = stack.empty();
        // Without a stack argument the lifetime uses the calling thread's own stack, which is why
        // the size below is 1 and the marker on the other thread is not counted.
        ExecutionContextLifetime inner(Context(31502));
        EXPECT_EQ(Storage::GetExecutionContextStack().size(), 1u);
    });
    worker.join();
    EXPECT_TRUE(sawEmpty.load());
    // Only the addresses are compared. The worker's stack was freed when the thread ended, so
    // theirs must not be dereferenced here.
    EXPECT_NE(theirs, &mine);
    // The worker's object went with its thread; this thread's stack is intact.
    EXPECT_EQ(Storage::GetAllocatedObjectCount(), objectsBefore);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine.back()->GetExecutionContextIdType(), 31501);
}

TEST(PerThreadStorageTest, UseAfterCleanUpFallsBackPerThread) {
    Reinitialize restore;
    Storage::GetExecutionContextStack();
    Storage::CleanUpDueToProcessDetach();
    EXPECT_EQ(Storage::GetInitializationState(), static_cast<DWORD>(Storage::StateNotInitialized));

    // The failing call has a lasting effect: it moves the state to StateFallback, so the same
    // request succeeds on the next line but one.
    EXPECT_THROW(Storage::GetExecutionContextStack(), ExceptionAccessPriorToInitialization);
    EXPECT_EQ(Storage::GetInitializationState(), static_cast<DWORD>(Storage::StateFallback));
    ExecutionContextStack& fallback = Storage::GetExecutionContextStack();
    ExecutionContextLifetime onFallback(fallback, Context(31503));

    // Another thread in fallback mode does not see this thread's contexts.
    size_t otherSize = 99;
    std::thread other([&] { otherSize = Storage::GetExecutionContextStack().size(); });
    other.join();
    EXPECT_EQ(otherSize, 0u);
    EXPECT_EQ(fallback.size(), 1u);
}

// A thread's stack is found again without the slot, and never outlives what
// frees or replaces it: the thread's own clean-up, a process clean-up, the
// fallback giving way to the slot again.
TEST(PerThreadStorageTest, StackFoundAgainIsTheCurrentOneAfterEveryCleanUp) {
    Reinitialize restore;
    ExecutionContextStack& first = Storage::GetExecutionContextStack();
    EXPECT_EQ(&Storage::GetExecutionContextStack(), &first);
    std::thread worker([] {
        Storage::GetExecutionContextStack();
        const size_t objects = Storage::GetAllocatedObjectCount();
        // Frees this thread's object while the thread is still running. The count drops by one,
        // and the next request must make a new object instead of returning the remembered address.
        Storage::CleanUpDueToThreadDetach(false);
        EXPECT_EQ(Storage::GetAllocatedObjectCount(), objects - 1);
        // A fresh object and stack, not the freed one.
        EXPECT_TRUE(Storage::GetExecutionContextStack().empty());
        EXPECT_EQ(Storage::GetAllocatedObjectCount(), objects);
    });
    worker.join();
    Storage::CleanUpDueToProcessDetach();
    EXPECT_THROW(Storage::GetExecutionContextStack(), ExceptionAccessPriorToInitialization);
    ExecutionContextStack& fallback = Storage::GetExecutionContextStack();
    EXPECT_EQ(&Storage::GetExecutionContextStack(), &fallback);
    Storage::InitializeDueToProcessAttach();
    // After initialization the getter must return to the slot's object, although the fallback
    // stack was the last one this thread used.
    EXPECT_NE(&Storage::GetExecutionContextStack(), &fallback);
    EXPECT_TRUE(Storage::GetExecutionContextStack().empty());
}

TEST(PerThreadStorageTest, CacheGettersBeforeInitializationAlwaysThrow) {
    Reinitialize restore;
    Storage::CleanUpDueToProcessDetach();
    EXPECT_THROW(Storage::GetPCLHalftonesCache(), ExceptionAccessPriorToInitialization);
    // The second call shows that a cache request, unlike a stack request, does not switch to the
    // fallback state: it throws again and the state stays as it was.
    EXPECT_THROW(Storage::GetPCLHalftonesCache(), ExceptionAccessPriorToInitialization);
    EXPECT_EQ(Storage::GetInitializationState(), static_cast<DWORD>(Storage::StateNotInitialized));
}

TEST(PerThreadStorageTest, CleanUpLeavesRunningThreadsTheirStorage) {
    Reinitialize restore;
    // Orders the two threads: at 1 the worker has its stack, at 2 the process clean-up is done.
    // The worker is thus sure to be alive, with a context still to pop, while the clean-up runs.
    std::atomic<int> phase{0};
    std::atomic<bool> intact{false};
    std::thread worker([&] {
        ExecutionContextLifetime lifetime(Context(31504));
        phase = 1;
        while (phase.load() != 2) std::this_thread::yield();
        // Still this thread's own stack after the process clean-up ran.
        intact = UtilitiesDllPerThreadStorage::GetInitializationState() == Storage::StateNotInitialized;
    });
    while (phase.load() != 1) std::this_thread::yield();
    Storage::CleanUpDueToProcessDetach();
    // The clean-up frees the calling thread's object but not the worker's, whose lifetime object
    // still has to pop from its stack.
    EXPECT_EQ(Storage::GetAllocatedObjectCount(), 1u);  // the worker's, left to it
    phase = 2;
    worker.join();
    EXPECT_TRUE(intact.load());
    EXPECT_EQ(Storage::GetAllocatedObjectCount(), 0u);  // freed by the worker's own exit
}

TEST(PerThreadStorageTest, CachesComeFromTheirFactoryAndGoWithTheThread) {
    // The storage is initialized here, so a missing factory gives a different exception from the
    // one thrown after a clean-up.
    EXPECT_THROW(Storage::GetDeviceSettingsManagerCache(), ExceptionAutoPtrNull);  // no factory
    Storage::RegisterCacheFactory(Storage::DeviceSettingsManagerCache, &MakeCache, &DeleteCache);
    g_cacheDeletes = 0;
    std::thread worker([] {
        void* first = Storage::GetDeviceSettingsManagerCache();
        // The second request returns the same pointer, so the factory's result is kept for the
        // thread and not made anew.
        EXPECT_EQ(first, Storage::GetDeviceSettingsManagerCache());
        EXPECT_EQ(*static_cast<int*>(first), 7);
    });
    worker.join();
    EXPECT_EQ(g_cacheDeletes, 1);
    // Takes the factory out again so that later tests find none registered. This has to wait until
    // after join(), because the worker's exit still needs DeleteCache.
    Storage::RegisterCacheFactory(Storage::DeviceSettingsManagerCache, nullptr, nullptr);
}

TEST(PerThreadStorageTest, SlotIndexIsValid) {
    // TLS_OUT_OF_INDEXES is what TlsAlloc returns when no slot is left, so any other value means a
    // slot was obtained.
    EXPECT_NE(GetUtilitiesDllTlsData(), TLS_OUT_OF_INDEXES);
    EXPECT_NE(GetUtilitiesDllModuleHandle(), nullptr);
}

}  // namespace per_thread_storage_test
