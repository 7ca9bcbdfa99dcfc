#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>
#include "utilities/ground/SharedPtr.h"
#include "utilities/ground/SmallBlockCache.h"

namespace small_block_cache_test {

namespace {
struct Base {
    virtual ~Base() = default;
    KQ_SMALL_BLOCKS
    int value = 1;
};
// Of a size class other than its base's.
struct Derived : Base {
    explicit Derived(int* deaths) : deaths(deaths) {}
    ~Derived() override { ++*deaths; }
    int* deaths;
    char payload[40] = {};
};

using Map = std::map<int, int, std::less<int>, SmallBlockAllocator<std::pair<const int, int>>>;
}  // namespace

// A derived object deleted through its base gives back a block of its own
// size class, which a request of that size gets again; its base's class is
// another.
TEST(SmallBlockCacheTest, AnObjectDeletedThroughItsBaseFreesItsOwnSize) {
    int deaths = 0;
    Base* object = new Derived(&deaths);
    void* block = object;
    delete object;
    EXPECT_EQ(deaths, 1);
    void* base = SmallBlockCache::Allocate(sizeof(Base));
    EXPECT_NE(base, block);
    void* again = SmallBlockCache::Allocate(sizeof(Derived));
    EXPECT_EQ(again, block);
    std::memset(again, 0x5A, sizeof(Derived));
    SmallBlockCache::Release(again, sizeof(Derived));
    SmallBlockCache::Release(base, sizeof(Base));
}

// Shared objects made with their count, shared as another type, and a
// container's nodes: made on one thread, freed on another, the threads'
// kept blocks returned when they end (ASan reports a leak or a bad free
// otherwise).
TEST(SmallBlockCacheTest, SharedObjectsAndNodesFreedOnAnotherThread) {
    int deaths = 0;
    std::vector<SharedPtr<Base>> shared;
    std::vector<SharedPtr<Derived>> cast;
    std::unique_ptr<Map> map;
    std::thread maker([&] {
        map = std::make_unique<Map>();
        for (int n = 0; n < 200; ++n) {
            shared.push_back(SharedPtr<Base>::MakeAs<Derived>(&deaths));
            cast.emplace_back(shared.back(), SHARED_PTR_STATIC_CAST);
            shared.push_back(SharedPtr<Base>(new Base));
            (*map)[n] = n;
        }
    });
    maker.join();
    std::thread freer([&] {
        EXPECT_EQ(cast.front()->deaths, &deaths);
        shared.clear();
        EXPECT_EQ(deaths, 0);  // the cast copies keep them
        cast.clear();
        EXPECT_EQ(map->size(), 200u);
        map.reset();
        Map again;
        for (int n = 0; n < 50; ++n) again[n] = -n;
        EXPECT_EQ(again[49], -49);
    });
    freer.join();
    EXPECT_EQ(deaths, 200);
}

// Each class keeps a bounded number of bytes: more blocks of the largest
// class than it keeps go back to the heap, and every one can be had again.
TEST(SmallBlockCacheTest, BlocksBeyondAClassBoundGoToTheHeap) {
    const std::size_t size = SmallBlockCache::kLargestCached;
    const std::size_t count = SmallBlockCache::kMostKeptBytesPerClass / size + 10;
    std::vector<void*> blocks;
    for (std::size_t n = 0; n < count; ++n) blocks.push_back(SmallBlockCache::Allocate(size));
    for (void* b : blocks) SmallBlockCache::Release(b, size);
    for (void*& b : blocks) {
        b = SmallBlockCache::Allocate(size);
        std::memset(b, 0, size);
    }
    for (void* b : blocks) SmallBlockCache::Release(b, size);
}

}  // namespace small_block_cache_test
