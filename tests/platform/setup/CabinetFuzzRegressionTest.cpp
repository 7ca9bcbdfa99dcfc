// The cabinet fuzz target's committed corpus (tests/fuzz/platform/corpus/cabinet)
// through the same driver, which aborts on a handle left open or a file
// written outside its output folder. Cabinets the FCI writer made
// ("valid-...") extract whole; damaged ones ("bad-...") fail both copies,
// and those that only store an escaping name ("bad-name-...") copy under
// the caller's names but fail Setup's iteration.
#include <gtest/gtest.h>

#include "tests/fuzz/platform/CabinetFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace cabinet_fuzz_regression_test {

TEST(CabinetFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("cabinet");
    ASSERT_FALSE(corpus.empty());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const cabinetfuzz::Outcome outcome = cabinetfuzz::Run(input.bytes.data(), input.bytes.size());
        if (input.name.rfind("valid-", 0) == 0) {
            EXPECT_TRUE(outcome.isCabinet);
            EXPECT_TRUE(outcome.copied);
            EXPECT_GE(outcome.copiedFiles, 1);
            EXPECT_TRUE(outcome.iterated);
        } else if (input.name.rfind("bad-name-", 0) == 0) {
            EXPECT_TRUE(outcome.copied);
            EXPECT_FALSE(outcome.iterated);
        } else if (input.name.rfind("bad-", 0) == 0) {
            EXPECT_FALSE(outcome.copied);
            EXPECT_FALSE(outcome.iterated);
        }
    }
    EXPECT_FALSE(cabinetfuzz::Run(nullptr, 0).isCabinet);
}

}  // namespace cabinet_fuzz_regression_test
