// The web page fuzz target's committed corpus (tests/fuzz/platform/corpus/webpage)
// through the same driver: hostile pages (deep nesting, huge attributes,
// broken tables, extreme CSS, scripts and frames) are laid out without a
// fault, and the good ones give a page with height.
#include <gtest/gtest.h>

#include <string>
#include "tests/fuzz/platform/WebPageFuzzInput.h"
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

// A rule whose selector has thousands of parts (which the layout engine
// parses in time and memory growing with their square) is dropped with its
// block; the other rules stay, a long comment before one included.
TEST(WebPageFuzzRegressionTest, RulesOfSelectorsWithTooManyPartsAreDropped) {
    const auto height = [](const std::string& style) {
        const std::string page = "<style>" + style + "</style><p>x</p>";
        return PlatformWebPageRender(page.data(), page.size(), 200, 100, nullptr);
    };
    std::string words, parts;
    for (int i = 0; i < 100; ++i) words += "word ";
    for (int i = 0; i < 2000; ++i) parts += "a>";
    const int spaced = height("p{margin:40px}");
    EXPECT_GT(spaced, height(""));
    EXPECT_EQ(height("/* " + words + "*/ p{margin:40px}"), spaced);
    EXPECT_EQ(height("p{margin:40px} p, " + parts + "b{margin:0}"), spaced);
    EXPECT_EQ(height("p{margin:40px} @media screen{p, " + parts + "b{margin:0}}"), spaced);
    EXPECT_EQ(height("p{margin:40px} p, \"" + parts + "b{margin:0}"), spaced);
    EXPECT_EQ(height("p{margin:40px} " + parts + "; p{margin:0}"), spaced);
}

}  // namespace web_page_fuzz_regression_test
