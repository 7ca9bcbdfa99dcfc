// The WININIT.INI fuzz target's committed corpus (tests/fuzz/registration/corpus/wininit)
// through the same driver, which aborts unless each delete keeps what was
// there and adds one line to the first "[rename]" section.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include "tests/fuzz/registration/WininitFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace wininit_fuzz_regression_test {

TEST(WininitFuzzRegressionTest, CorpusFilesKeepTheirBytesAroundTheDeleteLine) {
    const std::set<std::string> names = {"empty",         "no-section-no-newline", "before-later", "lf-only",
                                         "two-sections",  "section-no-newline",    "odd-bytes",
                                         "section-ends-in-lone-cr"};
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("wininit");
    ASSERT_EQ(corpus.size(), names.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(names.count(input.name), 1u);
        wininitfuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

}  // namespace wininit_fuzz_regression_test
