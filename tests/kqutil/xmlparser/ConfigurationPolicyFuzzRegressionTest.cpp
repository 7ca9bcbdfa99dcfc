// The configuration policy fuzz target's committed corpus
// (tests/fuzz/kqutil/corpus/configurationpolicy) through the same driver, which
// aborts when a resolution does not read back as the cached one does: the
// named inputs resolve to their features, or are refused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "tests/fuzz/kqutil/ConfigurationPolicyFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace configuration_policy_fuzz_regression_test {

// "feature/setting/behavior" of each record read back.
std::vector<std::u16string> Records(const configurationpolicyfuzz::Outcome& outcome) {
    std::vector<std::u16string> records;
    for (const ConfigDataStruct& record : outcome.records) {
        records.push_back(std::u16string(record.featureName.c_str()) + u"/" + record.settingName.c_str() + u"/" +
                          record.behavior.c_str());
    }
    return records;
}

TEST(ConfigurationPolicyFuzzRegressionTest, CorpusPoliciesResolveOrAreRefused) {
    struct Expected {
        bool resolved;
        std::vector<std::u16string> records;
    };
    const std::map<std::string, Expected> expected = {
        {"queue-and-model", {true, {u"Duplex/Long/Lock", u"Color/Mono/Default"}}},
        {"wildcards-last-wins", {true, {u"Staple/Two/Default"}}},
        {"accents-and-empty-queue", {true, {u"F/Q/Default"}}},
        {"queue-without-setting", {false, {}}},
        {"text-in-feature", {false, {}}},
        {"feature-without-name", {false, {}}},
        {"not-well-formed", {false, {}}},
        // Line breaks between the elements are text children: refused.
        {"indented-refused", {false, {}}},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("configurationpolicy");
    ASSERT_GE(corpus.size(), expected.size());
    size_t named = 0;
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const configurationpolicyfuzz::Outcome outcome =
            configurationpolicyfuzz::Run(input.bytes.data(), input.bytes.size());
        auto found = expected.find(input.name);
        if (found == expected.end()) continue;
        ++named;
        EXPECT_EQ(outcome.resolved, found->second.resolved);
        EXPECT_EQ(Records(outcome), found->second.records);
    }
    EXPECT_EQ(named, expected.size());
    EXPECT_FALSE(configurationpolicyfuzz::Run(nullptr, 0).resolved);
}

}  // namespace configuration_policy_fuzz_regression_test
