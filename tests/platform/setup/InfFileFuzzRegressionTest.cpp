// The INF fuzz target's committed corpus (tests/fuzz/platform/corpus/inffile)
// through the same driver: which inputs name a class.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/fuzz/platform/InfFileFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace inf_file_fuzz_regression_test {

TEST(InfFileFuzzRegressionTest, CorpusInputsNameTheirClassesOrNone) {
    const std::map<std::string, bool> classed = {
        {"continued", true}, {"empty", false},  {"escaping-copy", true}, {"long-class", false}, {"odd-utf16", false},
        {"printer", true},   {"quotes", false}, {"scanner", true},       {"utf16", true},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("inffile");
    ASSERT_EQ(corpus.size(), classed.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        ASSERT_EQ(classed.count(input.name), 1u);
        EXPECT_EQ(inffilefuzz::Run(input.bytes.data(), input.bytes.size()), classed.at(input.name));
    }
    // Nothing was copied out of the system folders: the escaping names were refused.
    EXPECT_FALSE(std::filesystem::exists(kqtest::MachineRoot() + "/drive_c/etc"));
}

}  // namespace inf_file_fuzz_regression_test
