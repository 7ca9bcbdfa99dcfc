// The stored colour adjustment fuzz corpus (tests/fuzz/kqgui/corpus/adjustmentphrase)
// through the same driver: a full phrase, two parts, empty words, five parts,
// unknown words; and the English sentence of a full phrase.
#include <gtest/gtest.h>

#include "tests/fuzz/kqgui/AdjustmentPhraseFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace adjustment_phrase_fuzz_regression_test {

TEST(AdjustmentPhraseFuzzRegressionTest, CorpusInputsGiveOneSentenceEach) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("adjustmentphrase");
    ASSERT_GE(corpus.size(), 5u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        adjustmentphrasefuzz::Run(input.bytes.data(), input.bytes.size());
    }
    kqcoretest::CapabilitiesTestServices services;
    EXPECT_EQ(kqtest::N(adjustmentphrasefuzz::SentenceOf(services, CZString(u"light:red colors:more:bright"), true).c_str()),
              "Make light red colors more bright.");
    EXPECT_EQ(kqtest::N(adjustmentphrasefuzz::SentenceOf(services, CZString(u"light:colors:a lot less:vivid"), false).c_str()),
              "Make light colors a lot less vivid,");
}

}  // namespace adjustment_phrase_fuzz_regression_test
