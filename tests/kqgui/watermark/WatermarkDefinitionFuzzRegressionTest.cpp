// The watermark editor store's fuzz corpus (tests/fuzz/kqgui/corpus/watermarkdefinition)
// through the same driver: hand-edited and damaged store files are read,
// published and saved back without a fault.
#include <gtest/gtest.h>

#include "tests/fuzz/kqgui/WatermarkDefinitionFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace watermark_definition_fuzz_regression_test {

TEST(WatermarkDefinitionFuzzRegressionTest, CorpusInputsAreReadAndSavedWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("watermarkdefinition");
    ASSERT_GE(corpus.size(), 11u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        watermarkdefinitionfuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

}  // namespace watermark_definition_fuzz_regression_test
