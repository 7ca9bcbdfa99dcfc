// The directory group cache fuzz target's committed corpus
// (tests/fuzz/kqutil/corpus/groupcache) through the same driver, which aborts when a
// refused value is kept or an entry with a correct check does not give its
// answer: stored values that are no hex or not sealed, sealed texts that are
// no entry, and the writer's entries for a member, a non-member, another
// group list and a group name holding a separator.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include "tests/fuzz/kqutil/GroupCacheFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace group_cache_fuzz_regression_test {

TEST(GroupCacheFuzzRegressionTest, CorpusValuesGiveTheirAnswerOrNone) {
    const std::set<int> member = {ADG_MEMBER, ADG_CACHED_MEMBER_EARLIER_SESSION};
    const std::set<int> notMember = {ADG_NOT_MEMBER, ADG_CACHED_NOT_MEMBER_EARLIER_SESSION};
    const std::set<int> none = {ADG_NO_VALID_CACHE};
    const std::map<std::string, std::set<int>> expected = {
        {"entry-member", member},         {"entry-not-member", notMember},
        {"entry-other-list", none},       {"entry-group-with-separator", none},
        {"raw-not-hex", none},            {"raw-hex-not-sealed", none},
        {"raw-odd-hex", none},            {"sealed-plain-entry", none},
        {"sealed-fields-out-of-order", none},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("groupcache");
    ASSERT_EQ(corpus.size(), expected.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        ASSERT_EQ(expected.count(input.name), 1u);
        EXPECT_EQ(expected.at(input.name).count(groupcachefuzz::Run(input.bytes.data(), input.bytes.size())), 1u);
    }
    EXPECT_EQ(groupcachefuzz::Run(nullptr, 0), ADG_NO_VALID_CACHE);
}

}  // namespace group_cache_fuzz_regression_test
