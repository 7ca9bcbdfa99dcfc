// The discovery status document fuzz corpus
// (tests/fuzz/kqgui/corpus/discoverystatusdocument) through the same driver:
// alerts, housings whose levels overflow, trays with known, unknown and blank
// keywords, truncated, empty and deeply nested replies, an external entity.
#include <gtest/gtest.h>

#include "tests/fuzz/kqgui/DiscoveryStatusDocumentFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace discovery_status_document_fuzz_regression_test {

TEST(DiscoveryStatusDocumentFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("discoverystatusdocument");
    ASSERT_GE(corpus.size(), 10u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        discoverystatusdocumentfuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

}  // namespace discovery_status_document_fuzz_regression_test
