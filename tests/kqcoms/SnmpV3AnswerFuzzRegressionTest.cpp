// The SNMPv3 answer fuzz target's committed corpus (tests/fuzz/kqcoms/corpus/
// snmpv3answer) through the same driver, in a network namespace (port
// 161): every answer ends the exchange within its bound, inside the
// records' fields, with one of the adapter's errors.
#include <gtest/gtest.h>

#include "tests/fuzz/kqcoms/SnmpV3AnswerFuzzInput.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"

namespace snmp_v3_answer_fuzz_regression_test {

TEST(SnmpV3AnswerFuzzRegressionTest, CorpusAnswersStayInsideTheirFields) {
    KQ_REQUIRE_NET_NAMESPACE();
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("snmpv3answer");
    ASSERT_GE(corpus.size(), 8u);
    EXPECT_EQ(0, kqtest::RunInNetNamespace([&] {
        for (const kqtest::CorpusInput& input : corpus) {
            SCOPED_TRACE(input.name);
            EXPECT_TRUE(snmpv3answerfuzz::Run(input.bytes.data(), input.bytes.size()));
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    }));
}

}  // namespace snmp_v3_answer_fuzz_regression_test
