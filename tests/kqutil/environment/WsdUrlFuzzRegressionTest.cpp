// The WSD-address fuzz target's committed corpus (tests/fuzz/kqutil/corpus/wsdurl)
// through the same driver: no address gives a host longer than itself.
#include <gtest/gtest.h>

#include "tests/fuzz/kqutil/WsdUrlFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace wsd_url_fuzz_regression_test {

TEST(WsdUrlFuzzRegressionTest, CorpusAddressesGiveHostsWithinThemselves) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("wsdurl");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(wsdurlfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace wsd_url_fuzz_regression_test
