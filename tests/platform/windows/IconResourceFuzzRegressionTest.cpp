// The group-icon fuzz target's committed corpus (tests/fuzz/platform/corpus/iconresource)
// through the same driver: the good-* icons load at every size and draw, the
// bad-* ones (cut groups, images and masks, sizes past the bytes or 256,
// palettes over the bits, PNG images, unoffered formats) give no icon, and
// none faults.
#include <gtest/gtest.h>

#include "tests/fuzz/platform/IconResourceFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace icon_resource_fuzz_regression_test {

TEST(IconResourceFuzzRegressionTest, CorpusIconsLoadOrAreRefused) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("iconresource");
    ASSERT_GE(corpus.size(), 12u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(input.name.rfind("good-", 0) == 0, iconresourcefuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace icon_resource_fuzz_regression_test
