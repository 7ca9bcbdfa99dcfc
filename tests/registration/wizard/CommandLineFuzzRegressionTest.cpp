// The command-line fuzz target's committed corpus (tests/fuzz/registration/corpus/commandline)
// through the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/registration/CommandLineFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace command_line_fuzz_regression_test {

TEST(CommandLineFuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("commandline");
    ASSERT_GE(corpus.size(), 6u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(commandlinefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace command_line_fuzz_regression_test
