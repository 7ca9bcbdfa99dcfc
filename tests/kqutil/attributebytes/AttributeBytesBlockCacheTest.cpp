/*
 * Exercises the block cache directly with raw sizes, then through identifiers and values that are
 * created and destroyed on different threads. The direct tests lean on one rule: a block is
 * released with a size of the class it was allocated for, because the size passed in is what picks
 * the class. Where the address sanitizer is on, a last test also asks the leak checker about
 * blocks the cache is holding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include "utilities/attributebytes/AttributeBytesBlockCache.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesValue.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The two conditions are nested because a preprocessor without __has_feature could not parse the
// call if both stood in one #if.
#define KQ_TEST_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KQ_TEST_LEAK_CHECK)
#define KQ_TEST_LEAK_CHECK 1
#endif
#ifdef KQ_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace attribute_bytes_block_cache_test {

TEST(AttributeBytesBlockCacheTest, AFreedBlockIsHandedOutAgainForItsSizeClassOnly) {
    struct Case {
        std::size_t size;
        std::size_t sameClass;
        std::size_t otherClass;
    };
    // The sizes fit classes 16 bytes wide: 8 and 16 share one while 17 falls in the next, and 100
    // and 112 share one while 120 does not.
    for (const Case& c : {Case{8, 16, 17}, Case{24, 32, 40}, Case{100, 112, 120}}) {
        void* block = AttributeBytesBlockCache::Allocate(c.size);
        AttributeBytesBlockCache::Release(block, c.size);
        // Taken while the first block lies free, so a cache that ignored the class would hand that
        // block out here.
        void* other = AttributeBytesBlockCache::Allocate(c.otherClass);
        EXPECT_NE(other, block) << c.size;
        void* again = AttributeBytesBlockCache::Allocate(c.sameClass);
        EXPECT_EQ(again, block) << c.size;
        // The whole class is usable.
        std::memset(again, 0xA5, c.sameClass);
        AttributeBytesBlockCache::Release(again, c.sameClass);
        AttributeBytesBlockCache::Release(other, c.otherClass);
    }
    AttributeBytesBlockCache::Release(nullptr, 16);
}

TEST(AttributeBytesBlockCacheTest, LargeBlocksAndBlocksBeyondTheKeptNumberGoToTheHeap) {
    const std::size_t large = AttributeBytesBlockCache::kLargestCached + 1;
    void* block = AttributeBytesBlockCache::Allocate(large);
    std::memset(block, 0, large);
    AttributeBytesBlockCache::Release(block, large);

    // More blocks freed than a class keeps: the rest go back (ASan reports a
    // leak otherwise), and every one can be had again.
    std::vector<void*> blocks;
    for (std::size_t n = 0; n < AttributeBytesBlockCache::kMostKeptPerClass + 10; ++n)
        blocks.push_back(AttributeBytesBlockCache::Allocate(48));
    for (void* b : blocks) AttributeBytesBlockCache::Release(b, 48);
    // Bound by reference so the new pointers replace the released ones; the last loop then frees
    // blocks that are really held.
    for (void*& b : blocks) b = AttributeBytesBlockCache::Allocate(48);
    for (void* b : blocks) AttributeBytesBlockCache::Release(b, 48);
}

// Identifiers and values made on one thread and freed on another; the
// threads' kept blocks go back to the heap when they end.
TEST(AttributeBytesBlockCacheTest, ObjectsFreedOnAnotherThreadAndThreadsThatEnd) {
    std::vector<std::unique_ptr<AttributeBytesId>> ids;
    std::vector<std::unique_ptr<AttributeBytesValue>> values;
    std::thread maker([&] {
        for (LONG n = 0; n < 100; ++n) {
            ids.push_back(std::make_unique<AttributeBytesFeatureId>(n));
            values.push_back(std::make_unique<AttributeBytesIntegerValue>(n));
        }
    });
    // Joining before the second thread starts orders the accesses to both vectors, so they need no
    // lock.
    maker.join();
    std::thread freer([&] {
        ids.clear();
        values.clear();
        for (LONG n = 0; n < 10; ++n) {
            std::unique_ptr<AttributeBytesId> id = std::make_unique<AttributeBytesFeatureId>(n);
            EXPECT_EQ(static_cast<const AttributeBytesFeatureId&>(*id).GetFeatureId(), n);
        }
    });
    freer.join();
    std::unique_ptr<AttributeBytesValue> value = std::make_unique<AttributeBytesIntegerValue>(7);
    EXPECT_EQ(static_cast<const AttributeBytesIntegerValue&>(*value).GetValue(), 7);
}

}  // namespace attribute_bytes_block_cache_test

#ifdef KQ_TEST_LEAK_CHECK
// The kept blocks stay reachable through their links: the leak checker finds
// none of them lost.
__attribute__((noinline)) void KeepEightBlocks() {
    void* blocks[8];
    for (void*& block : blocks) block = AttributeBytesBlockCache::Allocate(16);
    for (void*& block : blocks) {
        AttributeBytesBlockCache::Release(block, 16);
        // A pointer left in this array could count as a reference and hide a block that the cache
        // itself no longer reaches.
        block = nullptr;
    }
}

TEST(AttributeBytesBlockCacheTest, KeptBlocksAreNotLeaks) {
    KeepEightBlocks();
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
#endif
