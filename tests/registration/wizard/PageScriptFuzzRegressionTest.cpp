// The page-script fuzz target's committed corpus (tests/fuzz/registration/corpus/pagescript)
// through the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/registration/PageScriptFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace page_script_fuzz_regression_test {

TEST(PageScriptFuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("pagescript");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(pagescriptfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace page_script_fuzz_regression_test
