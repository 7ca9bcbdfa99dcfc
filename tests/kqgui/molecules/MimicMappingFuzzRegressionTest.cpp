// The mimic mapping parser's fuzz corpus (tests/fuzz/kqgui/corpus/mimicmapping)
// through the same driver: sections with "\r\n", an unknown feature, a
// condition on a collection, a lower-case header and blanks around the
// parts, a header after a blank, the header on the last line, no match
// before the next header, empty conditions, an empty file, a closing
// comment, case-sensitive values with two conditions, and raw bytes.
#include <gtest/gtest.h>

#include "tests/fuzz/kqgui/MimicMappingFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace mimic_mapping_fuzz_regression_test {

TEST(MimicMappingFuzzRegressionTest, CorpusInputsKeepTheParsersPromises) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("mimicmapping");
    ASSERT_GE(corpus.size(), 12u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        mimicmappingfuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

}  // namespace mimic_mapping_fuzz_regression_test
