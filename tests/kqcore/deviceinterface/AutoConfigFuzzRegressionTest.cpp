// The automatic configuration fuzz target's committed corpus
// (tests/fuzz/kqcore/corpus/autoconfig) through the same driver: a printer's
// answers through every rule type, a failing probe, an unknown rule type,
// binary answers, variables inside variables, an overlong OID, comments
// only, and cache blobs whose counts and lengths lie.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqcore/AutoConfigFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace auto_config_fuzz_regression_test {

namespace {

std::string Results(const AutoConfig::Rules& rules) {
    std::string out;
    for (const AutoConfigInfo& rule : rules)
        out += (out.empty() ? "" : " ") + kqtest::N(rule.feature.c_str()) + "=" + kqtest::N(rule.value.c_str());
    return out;
}

TEST(AutoConfigFuzzRegressionTest, CorpusInputsAreRunWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("autoconfig");
    ASSERT_GE(corpus.size(), 11u);
    const std::map<std::string, std::string> expected = {
        {"printer",
         "zdrv-device-optional-finisher=optional-finisher-css *VARHCF*=4 zdrv-device-remove-saved-job=BOOLEAN_TRUE "
         "p=A o=hcf"},
        {"no-probe", ""},
        {"unknown-type", "b="},
        {"binary-answer", "a=bin"},
        {"index-default", "a=0"},
        {"comments-only", ""},
    };
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const AutoConfig::Rules rules = autoconfigfuzz::Run(input.bytes.data(), input.bytes.size());
        if (expected.count(input.name)) {
            EXPECT_EQ(Results(rules), expected.at(input.name));
        }
    }
}

}  // namespace

}  // namespace auto_config_fuzz_regression_test
