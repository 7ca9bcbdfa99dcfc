// The saved networks fuzz corpus (tests/fuzz/kqgui/corpus/savednetworks) through
// the same driver: counts beyond the entries, lengths past the end, odd
// lengths, a count alone, a text value, empty entries.
#include <gtest/gtest.h>

#include "tests/fuzz/kqgui/SavedNetworksFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace saved_networks_fuzz_regression_test {

TEST(SavedNetworksFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("savednetworks");
    ASSERT_GE(corpus.size(), 10u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        savednetworksfuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

}  // namespace saved_networks_fuzz_regression_test
