// The WinVerifyTrust fuzz target's committed corpus (tests/fuzz/platform/corpus/wintrust)
// through the same driver: without authorities only a well-formed signature
// gets as far as "not trusted".
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/fuzz/platform/WinTrustFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace win_trust_fuzz_regression_test {

TEST(WinTrustFuzzRegressionTest, CorpusFilesAreSignedOnlyWithAWholeTrailer) {
    const std::map<std::string, LONG> answers = {
        {"signed", TRUST_E_SUBJECT_NOT_TRUSTED},      {"unsigned", TRUST_E_NOSIGNATURE},
        {"empty", TRUST_E_NOSIGNATURE},               {"mark-only", TRUST_E_NOSIGNATURE},
        {"length-past-start", TRUST_E_NOSIGNATURE},   {"der-cut", TRUST_E_NOSIGNATURE},
        {"attached-length-short", TRUST_E_NOSIGNATURE},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("wintrust");
    ASSERT_EQ(corpus.size(), answers.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        ASSERT_EQ(answers.count(input.name), 1u);
        EXPECT_EQ(wintrustfuzz::Run(input.bytes.data(), input.bytes.size()), answers.at(input.name));
    }
}

}  // namespace win_trust_fuzz_regression_test
