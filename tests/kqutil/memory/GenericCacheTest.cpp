#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "utilities/utilitiesdll/memory/GenericCache.h"
#include "utilities/utilitiesdll/memory/MultipleCache.h"

namespace generic_cache_test {

namespace {

typedef GenericCache<int, std::string> Cache;

// The standard weights: hits count for an entry, age and idle time against.
Cache Limited(ULONG maximum, ULONG evictionCount) {
    return Cache(CZString(u"test"), true, maximum, evictionCount, 4, -1, -3);
}

std::vector<int> KeysOf(const Cache& cache, const std::vector<int>& candidates) {
    std::vector<int> present;
    for (int key : candidates)
        if (cache.GetEntryStats(key) != nullptr) present.push_back(key);
    return present;
}

}  // namespace

// Limited, maximum 2, eviction count 1: the third key removes the lowest
// score, never itself.
TEST(GenericCacheTest, EvictionRemovesTheLowestScore) {
    struct Case {
        const char* what;
        std::vector<int> hitsBeforeThirdAdd;
        std::vector<int> survivors;
    } cases[] = {
        // Scores at clock 2: key 1 (-8) is older and idler than key 2 (-4).
        {"oldest and idlest goes", {}, {2, 3}},
        // A hit on key 1 at clock 2: 1 scores -2 + 0 + 4 = 2, key 2 stays -4.
        {"a used entry outlives an unused younger one", {1}, {1, 3}},
        // Both used: key 1 scores -2 + 0 + 4 = 2, key 2 -1 + 0 + 8 = 7.
        {"more hits outweigh less age", {1, 2, 2}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cache cache = Limited(2, 1);
        cache.Add(1, "one");
        cache.Add(2, "two");
        std::string out;
        for (int key : c.hitsBeforeThirdAdd) ASSERT_TRUE(cache.Check(key, out));
        cache.Add(3, "three");
        EXPECT_EQ(KeysOf(cache, {1, 2, 3}), c.survivors);
        EXPECT_EQ(cache.GetUseClock(), 3u);
    }
}

TEST(GenericCacheTest, EvictionCountEqualToMaximumKeepsOnlyTheNewEntry) {
    Cache cache = Limited(3, 3);
    for (int key = 1; key <= 3; ++key) cache.Add(key, "x");
    std::string out;
    ASSERT_TRUE(cache.Check(1, out));
    cache.Add(4, "four");
    EXPECT_EQ(KeysOf(cache, {1, 2, 3, 4}), std::vector<int>{4});
}

TEST(GenericCacheTest, EqualScoresAreEvictedInKeyOrderAndZeroEvictsNothing) {
    // Weights 0 make every score equal.
    Cache cache(CZString(u"flat"), true, 3, 2, 0, 0, 0);
    for (int key : {30, 10, 20}) cache.Add(key, "x");
    cache.Add(5, "new");  // the lowest key, yet kept as the new entry
    EXPECT_EQ(KeysOf(cache, {5, 10, 20, 30}), (std::vector<int>{5, 30}));

    cache.Evict(0, 5);
    EXPECT_EQ(cache.GetNumberOfEntries(), 2u);
    cache.Evict(5, 30);  // more than there are: all but the kept one
    EXPECT_EQ(KeysOf(cache, {5, 10, 20, 30}), std::vector<int>{30});
}

TEST(GenericCacheTest, UnlimitedCacheNeverEvicts) {
    Cache cache(CZString(u"unbounded"), false, 2, 1, 4, -1, -3);
    for (int key = 0; key < 10; ++key) cache.Add(key, "x");
    EXPECT_EQ(cache.GetNumberOfEntries(), 10u);
}

TEST(GenericCacheTest, LimitedWithMaximumZeroStoresNothing) {
    Cache cache = Limited(0, 0);
    cache.Add(1, "one");
    std::string out = "untouched";
    EXPECT_FALSE(cache.Check(1, out));
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(cache.GetNumberOfEntries(), 0u);
    EXPECT_EQ(cache.GetUseClock(), 0u);
}

TEST(GenericCacheTest, UsageStatistics) {
    // Uses are counted when limited or when the eviction count equals the
    // maximum (as for the per-thread caches: 0 and 0).
    struct Case {
        bool limited;
        ULONG maximum;
        ULONG evictionCount;
        bool countsUses;
    } cases[] = {
        {false, 0, 0, true},
        {true, 5, 1, true},
        {false, 5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limited " << c.limited << " max " << c.maximum << " evict "
                                        << c.evictionCount);
        Cache cache(CZString(u"stats"), c.limited, c.maximum, c.evictionCount, 4, -1, -3);
        cache.Add(1, "one");
        cache.Add(2, "two");
        const CacheEntryStatsType* first = cache.GetEntryStats(1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->insertTime, 0u);
        EXPECT_EQ(cache.GetEntryStats(2)->insertTime, 1u);
        EXPECT_EQ(first->hits, 0u);

        std::string out;
        ASSERT_TRUE(cache.Check(1, out));
        EXPECT_EQ(out, "one");
        EXPECT_EQ(cache.GetUseClock(), 2u);  // a hit does not advance the clock
        EXPECT_EQ(first->hits, c.countsUses ? 1u : 0u);
        EXPECT_EQ(first->lastUseTime, c.countsUses ? 2u : 0u);

        // Adding under an existing key replaces the value and is a use.
        cache.Add(1, "uno");
        ASSERT_TRUE(cache.Check(1, out));
        EXPECT_EQ(out, "uno");
        EXPECT_EQ(cache.GetNumberOfEntries(), 2u);
        EXPECT_EQ(cache.GetUseClock(), 2u);
        EXPECT_EQ(first->hits, c.countsUses ? 3u : 0u);
        EXPECT_EQ(first->insertTime, 0u);

        EXPECT_FALSE(cache.Check(3, out));
        EXPECT_EQ(cache.GetEntryStats(3), nullptr);
    }
}

TEST(GenericCacheTest, AFailedMatchIsAMissAndLeavesTheEntryAlone) {
    Cache cache(CZString(u"match"), false, 0, 0, 4, -1, -3);
    cache.Add(1, "stored");
    auto isOther = [](const std::string& stored) { return stored == "other"; };
    auto isStored = [](const std::string& stored) { return stored == "stored"; };
    std::string out;
    EXPECT_FALSE(cache.Check(1, out, isOther));
    EXPECT_EQ(cache.CheckInPlace(1, isOther), nullptr);
    EXPECT_EQ(cache.GetEntryStats(1)->hits, 0u);
    const std::string* inPlace = cache.CheckInPlace(1, isStored);
    ASSERT_NE(inPlace, nullptr);
    EXPECT_EQ(*inPlace, "stored");
    EXPECT_EQ(cache.GetEntryStats(1)->hits, 1u);
}

TEST(GenericCacheTest, MultipleCacheKeepsOneLimitedCachePerOuterKey) {
    MultipleCache<char, int, std::string> caches(CZString(u"outer"), true, 2, 1, 4, -1, -3);
    EXPECT_EQ(caches.GetInnerCache('a'), nullptr);
    caches.Add(CZString(u"a cache"), 'a', 1, "a1");
    caches.Add(CZString(u"a cache"), 'a', 2, "a2");
    caches.Add(CZString(u"b cache"), 'b', 1, "b1");
    std::string out;
    ASSERT_TRUE(caches.Check('b', 1, out));
    EXPECT_EQ(out, "b1");
    ASSERT_TRUE(caches.Check('a', 1, out));
    EXPECT_EQ(out, "a1");
    EXPECT_FALSE(caches.Check('c', 1, out));

    // The inner cache got the outer limits: a third key evicts within 'a' only.
    caches.Add(CZString(u"a cache"), 'a', 3, "a3");
    EXPECT_EQ(caches.GetInnerCache('a')->GetNumberOfEntries(), 2u);
    EXPECT_EQ(caches.GetInnerCache('a')->GetEntryStats(2), nullptr);
    EXPECT_EQ(caches.GetInnerCache('b')->GetNumberOfEntries(), 1u);
}

TEST(GenericCacheTest, MultipleCacheLimitedWithMaximumZeroStoresNothing) {
    MultipleCache<char, int, std::string> caches(CZString(u"off"), true, 0, 0, 4, -1, -3);
    caches.Add(CZString(u"a"), 'a', 1, "a1");
    std::string out;
    EXPECT_FALSE(caches.Check('a', 1, out));
    EXPECT_EQ(caches.GetInnerCache('a'), nullptr);
}

}  // namespace generic_cache_test
