// The animated GIF fuzz target's committed corpus (tests/fuzz/kqgui/corpus/animatedgif)
// through the same driver: the good-* animations load, play and paint, the
// bad-* ones (version 89b, a cut image, no trailer, one image, a header
// alone) are refused, and none faults.
#include <gtest/gtest.h>

#include "tests/fuzz/kqgui/AnimatedGifFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace animated_gif_fuzz_regression_test {

TEST(AnimatedGifFuzzRegressionTest, CorpusAnimationsPlayOrAreRefused) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("animatedgif");
    ASSERT_GE(corpus.size(), 7u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(input.name.rfind("good-", 0) == 0, animatedgiffuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace animated_gif_fuzz_regression_test
