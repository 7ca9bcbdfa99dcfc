#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "utilities/utilitiesdll/memory/FixedBlockSizeMemoryPool.h"

namespace fixed_block_size_memory_pool_test {

namespace {

std::u16string DumpOf(const FixedBlockSizeMemoryPool& pool) {
    size_t needed = pool.GetDumpDisplayString(nullptr, 0, false);
    std::vector<WCHAR> text(needed, u'#');
    EXPECT_EQ(pool.GetDumpDisplayString(text.data(), text.size(), false), needed);
    EXPECT_EQ(text.back(), u'\0');
    return std::u16string(text.data());
}

}  // namespace

TEST(FixedBlockSizeMemoryPoolTest, DumpTextShowsTheSizesWithTheirMinimums) {
    struct Case {
        ULONG objectSize;
        ULONG blocksPerChunk;
        const char16_t* expected;
    } cases[] = {
        {24, 10,
         u"MemoryPool-Nodes: Needs memory! New 240-byte chunks of 10 blocks of 24 bytes for 24-byte objects. "
         u"No statistics collected for Nodes"},
        // Blocks hold at least 4 bytes; chunks at least 2 blocks.
        {1, 0,
         u"MemoryPool-Nodes: Needs memory! New 8-byte chunks of 2 blocks of 4 bytes for 1-byte objects. "
         u"No statistics collected for Nodes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectSize);
        FixedBlockSizeMemoryPool pool(CZString(u"Nodes"), c.objectSize, c.blocksPerChunk, false);
        EXPECT_EQ(DumpOf(pool), std::u16string(c.expected));
    }
}

TEST(FixedBlockSizeMemoryPoolTest, TextIsCopiedOnlyIntoALargeEnoughBuffer) {
    FixedBlockSizeMemoryPool pool(CZString(u"P"), 8, 4, true);
    const std::u16string expected = u"No statistics collected for P";
    size_t needed = pool.GetStatisticsDisplayString(nullptr, 100);
    ASSERT_EQ(needed, expected.size() + 1);

    std::vector<WCHAR> small(needed - 1, u'#');
    EXPECT_EQ(pool.GetStatisticsDisplayString(small.data(), small.size()), needed);
    EXPECT_EQ(std::u16string(small.begin(), small.end()), std::u16string(needed - 1, u'#'));

    std::vector<WCHAR> exact(needed, u'#');
    EXPECT_EQ(pool.GetStatisticsDisplayString(exact.data(), exact.size()), needed);
    EXPECT_EQ(std::u16string(exact.data()), expected);

    EXPECT_EQ(pool.GetDumpDisplayString(nullptr, 0, true), DumpOf(pool).size() + 1);
}

TEST(FixedBlockSizeMemoryPoolTest, LongNamesAreCut) {
    std::u16string longName(70, u'n');
    FixedBlockSizeMemoryPool pool(CZString(longName.c_str()), 8, 4, false);
    std::u16string kept(FixedBlockSizeMemoryPool::kMaxNameLength, u'n');
    size_t needed = pool.GetStatisticsDisplayString(nullptr, 0);
    std::vector<WCHAR> text(needed);
    pool.GetStatisticsDisplayString(text.data(), text.size());
    EXPECT_EQ(std::u16string(text.data()), u"No statistics collected for " + kept);
    EXPECT_EQ(DumpOf(pool).find(u"MemoryPool-" + kept + u":"), 0u);
}

TEST(FixedBlockSizeMemoryPoolTest, BlocksComeFromTheHeapAndGoBack) {
    FixedBlockSizeMemoryPool pool(CZString(u"Blocks"), 32, 8, false);
    std::vector<void*> blocks;
    for (int i = 0; i < 3; ++i) {
        void* block = pool.AllocateFromPool(32);
        ASSERT_NE(block, nullptr);
        std::memset(block, i, 32);  // the whole size is usable (the sanitizer checks)
        blocks.push_back(block);
    }
    EXPECT_NE(blocks[0], blocks[1]);
    for (void* block : blocks) pool.ReturnToPool(block, 32);
    pool.ReturnToPool(nullptr, 32);
    // Nothing is kept for reuse.
    EXPECT_NE(DumpOf(pool).find(u"Needs memory!"), std::u16string::npos);
}

}  // namespace fixed_block_size_memory_pool_test
