// The shell link fuzz target's committed corpus (tests/fuzz/platform/corpus/shelllink)
// through the same driver, which aborts when a loaded link does not come
// back the same after a save: a file without the header line first is
// refused, anything after it loads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/platform/ShellLinkFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace shell_link_fuzz_regression_test {

TEST(ShellLinkFuzzRegressionTest, CorpusLinksLoadOnlyWithTheirHeader) {
    const std::map<std::string, bool> loads = {
        {"written", true},     {"escapes", true},          {"header-only", true}, {"repeated-and-odd", true},
        {"zero-byte", true},   {"no-header", false},       {"empty", false},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("shelllink");
    ASSERT_EQ(corpus.size(), loads.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        ASSERT_EQ(loads.count(input.name), 1u);
        EXPECT_EQ(shelllinkfuzz::Run(input.bytes.data(), input.bytes.size()), loads.at(input.name));
    }
    CoUninitialize();
}

}  // namespace shell_link_fuzz_regression_test
