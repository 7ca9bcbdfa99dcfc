// The walkup fuzz target's committed corpus (tests/fuzz/kqcoms/corpus/walkup) through
// the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/kqcoms/WalkupFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace walkup_fuzz_regression_test {

TEST(WalkupFuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("walkup");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(walkupfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace walkup_fuzz_regression_test
