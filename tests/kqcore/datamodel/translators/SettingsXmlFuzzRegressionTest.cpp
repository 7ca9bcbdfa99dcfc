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

#include <map>
#include <string>
#include "tests/fuzz/kqcore/SettingsXmlFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace settings_xml_fuzz_regression_test {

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
        EXPECT_EQ(kqtest::OnFreshDictionaries<settingsxmlfuzz::Outcome>(settingsxmlfuzz::Run, input.bytes),
                  expected->second);
    }
}

}  // namespace settings_xml_fuzz_regression_test
