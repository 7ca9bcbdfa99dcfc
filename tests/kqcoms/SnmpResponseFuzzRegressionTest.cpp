// The SNMP answer fuzz target's committed corpus (tests/fuzz/kqcoms/corpus/
// snmpresponse) through the same driver: hostile answers are refused
// without reading or writing past their bytes or fields.
#include <gtest/gtest.h>

#include "tests/fuzz/kqcoms/SnmpResponseFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace snmp_response_fuzz_regression_test {

TEST(SnmpResponseFuzzRegressionTest, CorpusAnswersStayInsideTheirFields) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("snmpresponse");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(snmpresponsefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace snmp_response_fuzz_regression_test
