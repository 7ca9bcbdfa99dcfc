// The discovery answer fuzz target's committed corpus (tests/fuzz/kqcoms/corpus/
// discoveryanswer) through the same driver: answers are taken only from
// their own host or sender, once, and read inside their fields.
#include <gtest/gtest.h>

#include "tests/fuzz/kqcoms/DiscoveryAnswerFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace discovery_answer_fuzz_regression_test {

TEST(DiscoveryAnswerFuzzRegressionTest, CorpusAnswersAreTakenOnlyFromTheirHost) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("discoveryanswer");
    ASSERT_GE(corpus.size(), 6u);
    int swept = 0;
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(discoveryanswerfuzz::Run(input.bytes.data(), input.bytes.size()));
        PrintingDevice candidate;
        if (DeviceDiscovery::ReadSweepAnswer(input.bytes.data(), static_cast<int>(input.bytes.size()),
                                             discoveryanswerfuzz::kHost, u"10.9.0.0", candidate))
            ++swept;
    }
    // The corpus holds answers the sweep takes, not only refusals.
    EXPECT_GE(swept, 2);
}

}  // namespace discovery_answer_fuzz_regression_test
