// The Hayes answer fuzz target's committed corpus (tests/fuzz/registration/corpus/
// hayesanswer) through the same driver, which aborts when a reset ends in
// another way than found, not found or cancelled, a found modem's last
// answer is not "OK", or an answer or command leaves its buffer: the named
// lines find the modem at their speeds or end cancelled.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "platform/system/WinTime.h"
#include "tests/fuzz/registration/HayesAnswerFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace hayes_answer_fuzz_regression_test {

TEST(HayesAnswerFuzzRegressionTest, CorpusLinesFindTheModemOrEnd) {
    struct Expected {
        int result;
        int speedIndex;
    };
    const std::map<std::string, Expected> expected = {
        {"ok-at-once", {0, 1}},
        {"numeric-ok", {0, 0}},
        {"never-answers", {kCommCancelled, 1}},
        {"error-then-ok", {0, 2}},
        {"never-ok", {kCommCancelled, 1}},
        {"junk-counts-as-ok", {0, 1}},
        {"answer-past-buffer", {kCommCancelled, 0}},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("hayesanswer");
    ASSERT_GE(corpus.size(), expected.size());
    size_t named = 0;
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const hayesanswerfuzz::Outcome outcome = hayesanswerfuzz::Run(input.bytes.data(), input.bytes.size());
        auto found = expected.find(input.name);
        if (found == expected.end()) continue;
        ++named;
        EXPECT_EQ(outcome.result, found->second.result);
        EXPECT_EQ(outcome.found, found->second.result == 0);
        EXPECT_EQ(outcome.speedIndex, found->second.speedIndex);
    }
    EXPECT_EQ(named, expected.size());
    EXPECT_EQ(hayesanswerfuzz::Run(nullptr, 0).result, kCommCancelled);
    PlatformSetProcessClockRate(1);
}

}  // namespace hayes_answer_fuzz_regression_test
