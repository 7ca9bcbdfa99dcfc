/*
 * Checks that the two lock classes keep other threads out, let the owning thread enter again, and
 * let go when the scope ends, also by an exception. A lock that stays held shows up as a hang in
 * join(), not as a failed expectation.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include "utilities/ground/CriticalResource.h"

namespace critical_resource_test {

TEST(CriticalResourceTest, RecursiveAndExclusive) {
    static CriticalResource resource(u"TestResource");
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            OwnedCriticalResource outer(resource, __FILE__, __LINE__);
            OwnedCriticalResource inner(resource, __FILE__, __LINE__);  // recursive for the owner
            // The counter is a plain int, so 2 * 10000 increments add up to 20000 only if the lock
            // lets one thread in at a time.
            ++counter;
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}

TEST(CriticalResourceTest, ReleasedWhenScopeIsLeftByException) {
    static CriticalResource resource(u"TestResource2");
    try {
        OwnedCriticalResource owned(resource, __FILE__, __LINE__);
        throw 1;
    } catch (int) {
    }
    std::atomic<bool> entered{false};
    std::thread other([&] {
        OwnedCriticalResource owned(resource, __FILE__, __LINE__);
        entered = true;
    });
    other.join();
    EXPECT_TRUE(entered.load());
}


TEST(CriticalResourceTest, StaticLibGuard) {
    StaticLibCriticalResource lock;
    {
        StaticLibCriticalResource::Guard guard(lock);
        StaticLibCriticalResource::Guard again(lock);
    }
    std::thread other([&] { StaticLibCriticalResource::Guard guard(lock); });
    other.join();
}

}  // namespace critical_resource_test
