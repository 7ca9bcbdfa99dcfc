// The bitmap-file fuzz target's committed corpus (tests/fuzz/registration/corpus/dibimage)
// through the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/registration/DibImageFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace dib_image_fuzz_regression_test {

TEST(DibImageFuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("dibimage");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(dibimagefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace dib_image_fuzz_regression_test
