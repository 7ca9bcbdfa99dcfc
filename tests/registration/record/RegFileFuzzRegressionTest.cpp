// The data-file fuzz target's committed corpus (tests/fuzz/registration/corpus/regfile)
// through the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/registration/RegFileFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace reg_file_fuzz_regression_test {

TEST(RegFileFuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("regfile");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(regfilefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace reg_file_fuzz_regression_test
