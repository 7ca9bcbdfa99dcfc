// The HTTP answer fuzz target's committed corpus (tests/fuzz/kqcoms/corpus/
// httpanswer) through the same driver, in a network namespace (port 80):
// cut, oversized and malformed answers end within the bound and leave the
// buffer as it was.
#include <gtest/gtest.h>

#include "tests/fuzz/kqcoms/HttpAnswerFuzzInput.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"

namespace http_answer_fuzz_regression_test {

TEST(HttpAnswerFuzzRegressionTest, CorpusAnswersEndWithinTheBound) {
    KQ_REQUIRE_NET_NAMESPACE();
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("httpanswer");
    ASSERT_GE(corpus.size(), 10u);
    EXPECT_EQ(0, kqtest::RunInNetNamespace([&] {
        for (const kqtest::CorpusInput& input : corpus) {
            SCOPED_TRACE(input.name);
            EXPECT_TRUE(httpanswerfuzz::Run(input.bytes.data(), input.bytes.size()));
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    }));
}

}  // namespace http_answer_fuzz_regression_test
