// The page-range parser's fuzz corpus (tests/fuzz/kqgui/corpus/pagesparser)
// through the same driver: ranges in text order, open ends allowed and
// refused, blanks and commas, a leading dash under a minimum of 2, the
// maximum tested first, eleven nines under a maximum above the largest long,
// reversed ranges, the format errors, leading zeros with the page numbers,
// UTF-16 text with non-ASCII digits and an embedded 0, the largest maximum,
// the empty text and a header cut short.
#include <gtest/gtest.h>

#include "tests/fuzz/kqgui/PagesParserFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace pages_parser_fuzz_regression_test {

TEST(PagesParserFuzzRegressionTest, CorpusInputsKeepTheParsersPromises) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("pagesparser");
    ASSERT_GE(corpus.size(), 15u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        pagesparserfuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

}  // namespace pages_parser_fuzz_regression_test
