// The web page fuzz target's committed corpus (tests/fuzz/corpus/webpage)
// through the same driver: hostile pages (deep nesting, huge attributes,
// broken tables, extreme CSS, scripts and frames) are laid out without a
// fault, and the good ones give a page with height.
#include <gtest/gtest.h>

#include <string>
#include "tests/fuzz/WebPageFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace web_page_fuzz_regression_test {

TEST(WebPageFuzzRegressionTest, CorpusPagesAreLaidOutWithinTheBounds) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("webpage");
    ASSERT_GE(corpus.size(), 10u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        int height = webpagefuzz::Run(input.bytes.data(), input.bytes.size());
        if (input.name.rfind("good-", 0) == 0) {
            EXPECT_GT(height, 0);
        }
    }
}

TEST(WebPageFuzzRegressionTest, DroppedContentNeverReachesThePage) {
    // What scripts, frames and forms carry is gone; the link's text stays.
    const std::string page =
        "<p>kept</p><script>document.write('scripted')</script><iframe>framed</iframe>"
        "<object>embedded</object><a href='javascript:x()'>linked</a>";
    const std::string alone = "<p>kept</p><a>linked</a>";
    EXPECT_EQ(PlatformWebPageRender(alone.data(), alone.size(), 200, 100, nullptr),
              PlatformWebPageRender(page.data(), page.size(), 200, 100, nullptr));
}

}  // namespace web_page_fuzz_regression_test
