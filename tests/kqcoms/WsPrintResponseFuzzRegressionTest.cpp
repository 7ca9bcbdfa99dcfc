// The WS-Print answer fuzz target's committed corpus
// (tests/fuzz/kqcoms/corpus/wsprintresponse) through the same driver, and what the
// device answers and the hostile ones among them must give.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "tests/fuzz/kqcoms/WsPrintResponseFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace ws_print_response_fuzz_regression_test {

namespace {

std::map<std::string, std::vector<unsigned char>> Corpus() {
    std::map<std::string, std::vector<unsigned char>> byName;
    for (const kqtest::CorpusInput& input : kqtest::FuzzCorpus("wsprintresponse"))
        byName[input.name] = std::vector<unsigned char>(input.bytes.begin(), input.bytes.end());
    return byName;
}

TEST(WsPrintResponseFuzzRegressionTest, EveryCorpusAnswerGivesOnlyGroupsAskedFor) {
    auto corpus = Corpus();
    ASSERT_GE(corpus.size(), 15u);
    for (const auto& input : corpus) {
        SCOPED_TRACE(input.first);
        EXPECT_TRUE(wsprintresponsefuzz::Run(input.second.data(), input.second.size()));
    }
}

TEST(WsPrintResponseFuzzRegressionTest, DeviceAnswersAndHostileOnes) {
    auto corpus = Corpus();
    struct Case {
        const char* name;
        bool answered;
        bool status;
    } cases[] = {
        {"status", true, true},        {"status-chunked", true, true},     {"both", true, true},
        {"invalid", true, false},      {"mismatch", true, false},          {"fault", false, false},
        {"truncated", false, false},
        // A length above the body: the envelope is whole all the same.
        {"content-length-lies", true, true},
        // Nesting kept as extension text within the length limit, refused
        // beyond it, and skipped where no extension is read.
        {"deep-nesting", true, true}, {"deep-nesting-any", false, false}, {"deep-nesting-known", true, true}, {"long-text", false, false},       {"many-reasons", false, false},
        {"many-entries", false, false}, {"not-xml", false, false},         {"empty-body", false, false},
        // Two entries sharing one id: ids are not resolved, the answer reads
        // as it stands (three entries for one group asked for: no status).
        {"duplicate-id", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(1u, corpus.count(c.name));
        const std::vector<unsigned char>& bytes = corpus[c.name];
        auto response = wsprintresponsefuzz::Read(bytes.data(), bytes.size());
        EXPECT_EQ(c.answered, response != nullptr);
        if (response != nullptr) {
            EXPECT_EQ(c.status, response->GetPrinterStatus() != nullptr);
        }
    }
    const std::vector<unsigned char>& status = corpus["status"];
    auto response = wsprintresponsefuzz::Read(status.data(), status.size());
    ASSERT_NE(nullptr, response);
    ASSERT_NE(nullptr, response->GetPrinterStatus());
    EXPECT_EQ(41, response->GetPrinterStatus()->GetCbrChangeCounter());
}

}  // namespace

}  // namespace ws_print_response_fuzz_regression_test
