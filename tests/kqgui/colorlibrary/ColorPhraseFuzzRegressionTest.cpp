// The colour phrase fuzz corpus (tests/fuzz/kqgui/corpus/colorphrase) through the
// same driver: phrases alone and in their stored form, phrases that do not
// parse, a table and sliders, sliders of +-4 with forty phrases, NaN and
// infinite coefficients, a null first phrase, bytes above 0x7F, a table cut
// short and the empty input.
#include <gtest/gtest.h>

#include "tests/fuzz/kqgui/ColorPhraseFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace color_phrase_fuzz_regression_test {

TEST(ColorPhraseFuzzRegressionTest, CorpusInputsRunThroughParserAndTransform) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("colorphrase");
    ASSERT_GE(corpus.size(), 10u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        colorphrasefuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

}  // namespace color_phrase_fuzz_regression_test
