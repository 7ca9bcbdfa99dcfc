// The committed corpus of the data-model state fuzz target, run through the
// same driver: tests/fuzz/kqcore/corpus/datamodelstate/<outcome>/<case>, the folder
// naming what the import must end in. Among them hand-written hostile
// states: a bad magic, a truncated container, a sealed secret that does not
// open, a secret whose blob belongs to another secret, a level of another
// type, and lists nested past the limit.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqcore/DataModelStateFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace data_model_state_fuzz_regression_test {

TEST(DataModelStateFuzzRegressionTest, CommittedInputsEndAsTheirFolderSays) {
    const std::map<std::string, statefuzz::Outcome> outcomes = {
        {"accepted", statefuzz::kAccepted},
        {"refused", statefuzz::kRefused},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("datamodelstate");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const auto expected = outcomes.find(input.name.substr(0, input.name.find('/')));
        ASSERT_NE(expected, outcomes.end()) << "the folder names no outcome";
        EXPECT_EQ(statefuzz::Run(input.bytes.data(), input.bytes.size()), expected->second);
    }
}

}  // namespace data_model_state_fuzz_regression_test
