// The committed corpus of the named-paper stock fuzz target, run through
// the same driver: tests/fuzz/kqcore/corpus/namedpaperstocks/<outcome>/<case>,
// whose first byte chooses the printer's (odd) or the user's (even) file.
// Among them hand-written hostile files: not well-formed, empty, an external
// entity (never read), an unknown syntax, extreme and negative weights.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqcore/NamedPaperStocksFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace named_paper_stocks_fuzz_regression_test {

TEST(NamedPaperStocksFuzzRegressionTest, CommittedInputsEndAsTheirFolderSays) {
    const std::map<std::string, namedpaperstocksfuzz::Outcome> outcomes = {
        {"accepted", namedpaperstocksfuzz::kAccepted},
        {"refused", namedpaperstocksfuzz::kRefused},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("namedpaperstocks");
    ASSERT_GE(corpus.size(), 6u);
    namedpaperstocksfuzz::Driver driver;
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const auto expected = outcomes.find(input.name.substr(0, input.name.find('/')));
        ASSERT_NE(expected, outcomes.end()) << "the folder names no outcome";
        EXPECT_EQ(driver.Run(input.bytes.data(), input.bytes.size()), expected->second);
    }
}

}  // namespace named_paper_stocks_fuzz_regression_test
