// The committed corpus of the node-table read's fuzz target
// (tests/fuzz/kqutil/corpus/xmltableread/<outcome>/<case>) through the same
// driver, which aborts where the table and the libxml2 tree differ: the
// folder names who reads the document (the table, the tree alone, or
// neither). Among them the constructs the table leaves to the tree and
// hostile documents the tree refuses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "tests/fuzz/kqutil/XmlTableReadFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace xml_table_read_fuzz_regression_test {

TEST(XmlTableReadFuzzRegressionTest, CommittedInputsAreReadAsTheirFolderSays) {
    const std::map<std::string, xmltablereadfuzz::Outcome> outcomes = {
        {"table", xmltablereadfuzz::kTable},
        {"tree-only", xmltablereadfuzz::kTreeOnly},
        {"refused", xmltablereadfuzz::kRefused},
    };
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("xmltableread");
    ASSERT_GE(corpus.size(), 20u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        const auto expected = outcomes.find(input.name.substr(0, input.name.find('/')));
        ASSERT_NE(expected, outcomes.end()) << "the folder names no outcome";
        EXPECT_EQ(xmltablereadfuzz::Run(input.bytes.data(), input.bytes.size()), expected->second);
    }
}

}  // namespace xml_table_read_fuzz_regression_test
