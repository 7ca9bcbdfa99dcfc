// The committed corpus of the data-model document fuzz target, run through
// the same driver: tests/fuzz/kqcore/corpus/xmldocument/<outcome>/<case>, whose
// first byte chooses the translator. Among them hand-written hostile
// documents: not well-formed, empty, an unreadable time after sections that
// imported, deep nesting, an external entity, a billion-laughs document and
// more new keywords than one import may create.
// Each input runs on a thread of its own, so it starts on fresh per-thread
// dictionaries as a fresh fuzzer process does: keywords an earlier input
// made are new again for the next.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqcore/XmlDocumentFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace xml_document_fuzz_regression_test {

TEST(XmlDocumentFuzzRegressionTest, CommittedInputsEndAsTheirFolderSays) {
    const std::map<std::string, xmldocumentfuzz::Outcome> outcomes = {
        {"accepted", xmldocumentfuzz::kAccepted},
        {"parse-exception", xmldocumentfuzz::kParseException},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("xmldocument");
    ASSERT_GE(corpus.size(), 16u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const auto expected = outcomes.find(input.name.substr(0, input.name.find('/')));
        ASSERT_NE(expected, outcomes.end()) << "the folder names no outcome";
        EXPECT_EQ(kqtest::OnFreshDictionaries<xmldocumentfuzz::Outcome>(xmldocumentfuzz::Run, input.bytes),
                  expected->second);
    }
}

}  // namespace xml_document_fuzz_regression_test
