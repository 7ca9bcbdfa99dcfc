// The WQL fuzz target's committed corpus (tests/fuzz/platform/corpus/wmiquery)
// through the same driver, which aborts on an answer that is neither a
// result nor a WMI error: queries of the subset answer, the rest are refused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/platform/WmiQueryFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace wmi_query_fuzz_regression_test {

TEST(WmiQueryFuzzRegressionTest, CorpusQueriesAnswerOrAreRefused) {
    const std::map<std::string, bool> answers = {
        {"select-all", true},      {"where-and", true},        {"associators", true},   {"processor", true},
        {"unknown-class", false},  {"open-quote", false},      {"trailing-escape", false},
        {"huge-number", false},    {"nul-inside", false},      {"empty", false},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("wmiquery");
    ASSERT_EQ(corpus.size(), answers.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        ASSERT_EQ(answers.count(input.name), 1u);
        EXPECT_EQ(wmiqueryfuzz::Run(input.bytes.data(), input.bytes.size()), answers.at(input.name));
    }
    PlatformClearWmiFeeds();
}

}  // namespace wmi_query_fuzz_regression_test
