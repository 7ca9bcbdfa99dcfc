// The picture fuzz target's committed corpus (tests/fuzz/corpus/picture)
// through the same driver: the whole pictures load, the broken ones give no
// picture, and none faults.
#include <gtest/gtest.h>

#include "tests/fuzz/PictureFuzzInput.h"
#include "tests/support/TestSupport.h"

TEST(PictureFuzzRegressionTest, CorpusPicturesLoadOrAreRefused) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("picture");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const bool whole = input.name == "bmp-4x4-8bit" || input.name == "gif-1x1";
        EXPECT_EQ(whole, picturefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}
