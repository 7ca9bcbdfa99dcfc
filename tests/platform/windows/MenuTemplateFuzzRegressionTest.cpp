// The menu-template fuzz target's committed corpus (tests/fuzz/platform/corpus/menutemplate)
// through the same driver: the good-* templates load, the bad-* ones (cut
// in a header, flags, id or text, another version, sub-menus nested past
// the reader's depth, an offset past the end) give no menu, and none faults.
#include <gtest/gtest.h>

#include "tests/fuzz/platform/MenuTemplateFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace menu_template_fuzz_regression_test {

TEST(MenuTemplateFuzzRegressionTest, CorpusTemplatesLoadOrAreRefused) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("menutemplate");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(input.name.rfind("good-", 0) == 0, menutemplatefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace menu_template_fuzz_regression_test
