// The committed corpus of the settings XML fuzz target, run through the
// same driver: tests/fuzz/kqcore/corpus/settingsxml/<outcome>/<case>, the folder
// naming what the import must end in (a clean import that survives a second
// export and import, or a ZpifParseException). Among them hand-written
// hostile documents: not well-formed, empty, unknown syntaxes, deep
// nesting, an external entity naming a local file, a billion-laughs
// document and more new keywords than one import may create.
// Each input runs on a thread of its own, so it starts on fresh per-thread
// dictionaries as a fresh fuzzer process does: keywords an earlier input
// made are new again for the next.
#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include "tests/fuzz/kqcore/SettingsXmlFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace settings_xml_fuzz_regression_test {

// What escapes the driver is rethrown here, on the test's thread.
settingsxmlfuzz::Outcome RunOnFreshDictionaries(const std::vector<unsigned char>& bytes) {
    settingsxmlfuzz::Outcome outcome = settingsxmlfuzz::kAccepted;
    std::exception_ptr escaped;
    std::thread runner([&] {
        try {
            outcome = settingsxmlfuzz::Run(bytes.data(), bytes.size());
        } catch (...) {
            escaped = std::current_exception();
        }
    });
    runner.join();
    if (escaped) std::rethrow_exception(escaped);
    return outcome;
}

TEST(SettingsXmlFuzzRegressionTest, CommittedInputsEndAsTheirFolderSays) {
    const std::map<std::string, settingsxmlfuzz::Outcome> outcomes = {
        {"accepted", settingsxmlfuzz::kAccepted},
        {"parse-exception", settingsxmlfuzz::kParseException},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("settingsxml");
    ASSERT_GE(corpus.size(), 13u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const auto expected = outcomes.find(input.name.substr(0, input.name.find('/')));
        ASSERT_NE(expected, outcomes.end()) << "the folder names no outcome";
        EXPECT_EQ(RunOnFreshDictionaries(input.bytes), expected->second);
    }
}

}  // namespace settings_xml_fuzz_regression_test
