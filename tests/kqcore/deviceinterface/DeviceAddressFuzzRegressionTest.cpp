// The device-address fuzz target's committed corpus
// (tests/fuzz/kqcore/corpus/deviceaddress) through the same driver: literals and
// host names pass, command-line pieces, URLs, quotes, non-ASCII and
// overlong names do not.
#include <gtest/gtest.h>

#include <map>
#include "tests/fuzz/kqcore/DeviceAddressFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace device_address_fuzz_regression_test {

TEST(DeviceAddressFuzzRegressionTest, CorpusInputsAreJudgedAsExpected) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("deviceaddress");
    ASSERT_GE(corpus.size(), 12u);
    const std::map<std::string, bool> expected = {
        {"ipv4", true},   {"host", true},         {"ipv6-zone", true}, {"ipv6-bracketed", true},
        {"blank", false}, {"quote", false},       {"leading-dash", false}, {"url", false},
        {"nonascii", false}, {"overlong", false}, {"empty", false},     {"embedded-nul", true}};
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const bool accepted = deviceaddressfuzz::Accepted(input.bytes.data(), input.bytes.size());
        if (expected.count(input.name)) {
            EXPECT_EQ(accepted, expected.at(input.name));
        }
    }
}

}  // namespace device_address_fuzz_regression_test
