// The basic device service status readers' fuzz corpus
// (tests/fuzz/kqcore/corpus/devicestatusdocument) through the same driver:
// directory server answers whole and in part, error pages, truncated and
// deeply nested answers, entities, overlong ports and creation-time markers
// that do not close.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqcore/DeviceStatusDocumentFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace device_status_document_fuzz_regression_test {

TEST(DeviceStatusDocumentFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("devicestatusdocument");
    ASSERT_GE(corpus.size(), 10u);
    // Whether the answer is read, and the primary host it gives.
    const std::map<std::string, std::pair<bool, std::string>> answers = {
        {"ldap-full", {true, "dir.example"}},   {"ldap-two-fields", {true, "dir"}}, {"error-page", {false, ""}},
        {"truncated", {false, ""}},             {"external-entity", {true, ""}},    {"empty", {false, ""}},
        {"huge-ports", {true, ""}},
    };
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        devicestatusdocumentfuzz::Run(input.bytes.data(), input.bytes.size());
        const auto expected = answers.find(input.name);
        if (expected == answers.end()) continue;
        DeviceStatus::_LDAPServerData data;
        const ByteBuffer bytes(input.bytes.data(), static_cast<unsigned long>(input.bytes.size()));
        EXPECT_EQ(DeviceStatusZBDS::ParseLDAPServerAnswer(bytes, data), expected->second.first);
        EXPECT_EQ(kqtest::N(data.primaryHost.c_str()), expected->second.second);
    }
}

}  // namespace device_status_document_fuzz_regression_test
