// The RT_BITMAP fuzz target's committed corpus (tests/fuzz/platform/corpus/bitmapresource)
// through the same driver: the good-* bitmaps load and draw, the bad-* ones
// (cut headers, tables and rows, sizes beyond the resource, unoffered
// formats) give no bitmap, and none faults.
#include <gtest/gtest.h>

#include "tests/fuzz/platform/BitmapResourceFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace bitmap_resource_fuzz_regression_test {

TEST(BitmapResourceFuzzRegressionTest, CorpusBitmapsLoadOrAreRefused) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("bitmapresource");
    ASSERT_GE(corpus.size(), 19u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(input.name.rfind("good-", 0) == 0, bitmapresourcefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace bitmap_resource_fuzz_regression_test
