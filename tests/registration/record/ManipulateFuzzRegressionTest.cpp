// The manipulate-record fuzz target's committed corpus
// (tests/fuzz/registration/corpus/manipulate) through the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/registration/ManipulateFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace manipulate_fuzz_regression_test {

TEST(ManipulateFuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("manipulate");
    ASSERT_GE(corpus.size(), 5u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(manipulatefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace manipulate_fuzz_regression_test
