// The most-recently-used list fuzz target's committed corpus
// (tests/fuzz/kqutil/corpus/mrulist) through the same driver, which aborts on more
// than ten values, an empty one, or an update that does not come first:
// the lists the writer makes, gaps, values past the tenth, values of other
// types and texts with a NUL inside.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "tests/fuzz/kqutil/MruListFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace mru_list_fuzz_regression_test {

TEST(MruListFuzzRegressionTest, CorpusListsReadAndUpdate) {
    std::vector<CZString> ten = {u"Newest \u00e9"};
    for (WCHAR digit = u'0'; digit < u'9'; ++digit) ten.push_back(CZString(u"Stock ") + CZString(&digit, 1));
    const std::map<std::string, std::vector<CZString>> expected = {
        {"writer-three", {u"Heavy", u"Plain", u"Glossy"}},
        {"writer-ten-and-new", ten},
        // The update fills the first gap; "x" is not copied up a second time.
        {"gaps-and-beyond", {u"beyond", u"x"}},
        // An update with a lone surrogate is not stored.
        {"update-with-lone-surrogate", {}},
        {"nul-inside", {u"ab"}},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("mrulist");
    ASSERT_GE(corpus.size(), 5u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const std::vector<CZString> values = mrulistfuzz::Run(input.bytes.data(), input.bytes.size());
        auto found = expected.find(input.name);
        if (found != expected.end()) {
            EXPECT_EQ(values, found->second);
        }
    }
    EXPECT_TRUE(mrulistfuzz::Run(nullptr, 0).empty());
}

}  // namespace mru_list_fuzz_regression_test
