// The committed corpus of the attribute-bytes list fuzz target, run through
// the same driver: tests/fuzz/kqcore/corpus/attributebyteslist/<outcome>/<case>,
// the folder naming what the import must end in. Among them hand-written
// hostile lists: a bad magic, a truncated record, a list length past the
// end, and lists nested past the limit and deep enough to exhaust the stack.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqcore/AttributeBytesListFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace attribute_bytes_list_fuzz_regression_test {

TEST(AttributeBytesListFuzzRegressionTest, CommittedInputsEndAsTheirFolderSays) {
    const std::map<std::string, ablistfuzz::Outcome> outcomes = {
        {"accepted", ablistfuzz::kAccepted},
        {"refused", ablistfuzz::kRefused},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("attributebyteslist");
    ASSERT_GE(corpus.size(), 10u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const auto expected = outcomes.find(input.name.substr(0, input.name.find('/')));
        ASSERT_NE(expected, outcomes.end()) << "the folder names no outcome";
        EXPECT_EQ(ablistfuzz::Run(input.bytes.data(), input.bytes.size()), expected->second);
    }
}

}  // namespace attribute_bytes_list_fuzz_regression_test
