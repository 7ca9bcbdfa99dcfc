// The picture fuzz target's committed corpus (tests/fuzz/kqutil/corpus/picture)
// through the same driver: the whole pictures load, the broken ones give no
// picture, and none faults.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include "tests/fuzz/kqutil/PictureFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace picture_fuzz_regression_test {

TEST(PictureFuzzRegressionTest, CorpusPicturesLoadOrAreRefused) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("picture");
    ASSERT_GE(corpus.size(), 13u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        static const std::set<std::string> kWhole = {"bmp-4x4-8bit", "gif-1x1", "gif-image-past-screen-edges",
                                                     "gif-interlaced", "gif-screen-1024-corner-pixel",
                                                     "fuzz-006afd9b3d", "fuzz-3add627d6e", "fuzz-453083766f",
                                                     "fuzz-6e5812de1a", "fuzz-8f7caa0298", "fuzz-d212a76583"};
        const bool whole = kWhole.count(input.name) != 0;
        EXPECT_EQ(whole, picturefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace picture_fuzz_regression_test
