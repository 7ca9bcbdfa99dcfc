// The committed corpus of the restriction import fuzz target, run through
// the same driver: tests/fuzz/kqcore/corpus/cbrimport/<outcome>/<case>. Among them
// hand-written hostile documents: too many restrictions, periods, days and
// applications, periods outside the day, extreme clock offsets, not
// well-formed text.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqcore/CbrImportFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace cbr_import_fuzz_regression_test {

TEST(CbrImportFuzzRegressionTest, CommittedInputsEndAsTheirFolderSays) {
    const std::map<std::string, cbrimportfuzz::Outcome> outcomes = {
        {"accepted", cbrimportfuzz::kAccepted},
        {"refused", cbrimportfuzz::kRefused},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("cbrimport");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const auto expected = outcomes.find(input.name.substr(0, input.name.find('/')));
        ASSERT_NE(expected, outcomes.end()) << "the folder names no outcome";
        EXPECT_EQ(cbrimportfuzz::Run(input.bytes.data(), input.bytes.size()), expected->second);
    }
}

}  // namespace cbr_import_fuzz_regression_test
