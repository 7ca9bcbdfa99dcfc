// The watermark-store fuzz target's committed corpus
// (tests/fuzz/kqutil/corpus/watermarkstore) through the same driver: store files
// edited by hand are read, listed and added to without a fault.
#include <gtest/gtest.h>

#include "tests/fuzz/kqutil/WatermarkStoreFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace watermark_store_fuzz_regression_test {

TEST(WatermarkStoreFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("watermarkstore");
    ASSERT_GE(corpus.size(), 7u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        watermarkstorefuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

}  // namespace watermark_store_fuzz_regression_test
