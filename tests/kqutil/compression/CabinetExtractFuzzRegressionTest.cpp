// The cabinet extraction fuzz target's committed corpus
// (tests/fuzz/kqutil/corpus/cabinetextract) through the same driver, which aborts
// on a file written outside its folders or a descriptor left open. Cabinets
// of the FCI writer ("valid-...") and of gcab ("gcab-...") extract whole, and
// their entry "a.txt" alone where they hold one; damaged ones and those
// naming a path outside the folder ("bad-...") are refused by both; the
// compressed buffer takes back only its own writer's cabinet and state
// ("writer-..."), whose one entry is no file name CCabFileMpt writes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqutil/CabinetExtractFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace cabinet_extract_fuzz_regression_test {

TEST(CabinetExtractFuzzRegressionTest, CorpusCabinetsExtractOrAreRefused) {
    struct Expected {
        bool all, one, compressed, state;
    };
    const std::map<std::string, Expected> made = {
        {"gcab-folders", {true, true, false, false}},       {"gcab-mszip", {true, true, false, false}},
        {"gcab-no-a", {true, false, false, false}},         {"gcab-stored", {true, true, false, false}},
        {"valid-hand-stored", {true, true, false, false}},  {"valid-one-mszip", {true, false, false, false}},
        {"valid-one-stored", {true, false, false, false}},  {"valid-several-mszip", {true, true, false, false}},
        {"writer-mszip", {false, false, true, false}},      {"writer-state", {false, false, true, true}},
        {"valid-hand-mszip-fixed-dynamic-stored", {true, true, false, false}},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("cabinetextract");
    ASSERT_GE(corpus.size(), 20u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const cabinetextractfuzz::Outcome o = cabinetextractfuzz::Run(input.bytes.data(), input.bytes.size());
        auto found = made.find(input.name);
        const Expected e = found != made.end() ? found->second : Expected{false, false, false, false};
        if (found == made.end()) {
            EXPECT_EQ(input.name.rfind("bad-", 0), 0u) << "a seed of unknown kind";
        }
        EXPECT_EQ(o.extractedAll, e.all);
        EXPECT_EQ(o.extractedOne, e.one);
        EXPECT_EQ(o.compressedData, e.compressed);
        EXPECT_EQ(o.stateData, e.state);
    }
    EXPECT_FALSE(cabinetextractfuzz::Run(nullptr, 0).extractedAll);
}

}  // namespace cabinet_extract_fuzz_regression_test
