// The Windows group cache fuzz target's committed corpus
// (tests/fuzz/kqutil/corpus/groupsidcache) through the same driver, which aborts on
// a SID whose header does not say its stored length: the writer's block is
// taken, one stored under another name is not, and SIDs of one byte, cut
// short or with bytes after them (which were read past their block) are
// refused, as is a length past the block.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqutil/GroupSidCacheFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace group_sid_cache_fuzz_regression_test {

TEST(GroupSidCacheFuzzRegressionTest, OnlyWholeSidsOfTheirOwnNameAreTaken) {
    const std::map<std::string, bool> found = {
        {"writer-users-sid", true},        {"writer-other-name", false},      {"sid-of-one-byte", false},
        {"sid-longer-than-stored", false}, {"sid-shorter-than-stored", false}, {"length-past-the-block", false},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("groupsidcache");
    ASSERT_EQ(corpus.size(), found.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        ASSERT_EQ(found.count(input.name), 1u);
        EXPECT_EQ(groupsidcachefuzz::Run(input.bytes.data(), input.bytes.size()), found.at(input.name));
    }
    EXPECT_FALSE(groupsidcachefuzz::Run(nullptr, 0));
}

}  // namespace group_sid_cache_fuzz_regression_test
