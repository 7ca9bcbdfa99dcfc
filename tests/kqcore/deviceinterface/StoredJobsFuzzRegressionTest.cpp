// The stored-jobs fuzz target's committed corpus (tests/fuzz/kqcore/corpus/storedjobs)
// through the same driver: both lists, another version, control
// characters, overlong names and ids, too many jobs, nesting, a truncated
// document and an external entity that is never loaded.
#include <gtest/gtest.h>

#include <map>
#include "tests/fuzz/kqcore/StoredJobsFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace stored_jobs_fuzz_regression_test {

TEST(StoredJobsFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("storedjobs");
    ASSERT_GE(corpus.size(), 10u);
    // The jobs read; -1 for no stored-jobs document.
    const std::map<std::string, int> expected = {
        {"two-personal", 2},       {"both-lists", 3}, {"other-version", 0}, {"control-characters", 1},
        {"overlong", 1},           {"many-jobs", static_cast<int>(PrintWith::kMaxJobs)},
        {"no-marker", -1},         {"truncated", -1}, {"external-entity", 1}, {"nested-lists", 1},
        {"empty", -1}};
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const int jobs = storedjobsfuzz::Run(input.bytes.data(), input.bytes.size());
        if (expected.count(input.name)) {
            EXPECT_EQ(jobs, expected.at(input.name));
        }
    }
}

}  // namespace stored_jobs_fuzz_regression_test
