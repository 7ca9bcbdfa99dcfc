// The report template fuzz target's committed corpus
// (tests/fuzz/installer/corpus/statuspagetemplate) through the same driver: a template
// is taken only with all eleven markers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/fuzz/installer/StatusPageTemplateFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace status_page_template_fuzz_regression_test {

TEST(StatusPageTemplateFuzzRegressionTest, CorpusTemplatesAreTakenOnlyWithEveryMarker) {
    const std::map<std::string, bool> taken = {{"all-markers", true}, {"marker-twice", true}, {"one-missing", false},
                                               {"empty", false},      {"nested-stem", true},  {"high-bytes", true}};
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("statuspagetemplate");
    ASSERT_EQ(corpus.size(), taken.size());
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        ASSERT_EQ(taken.count(input.name), 1u);
        EXPECT_EQ(statuspagefuzz::Run(input.bytes.data(), input.bytes.size()), taken.at(input.name));
    }
}

}  // namespace status_page_template_fuzz_regression_test
