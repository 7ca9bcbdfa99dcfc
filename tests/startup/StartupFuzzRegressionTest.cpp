// The startup menu's fuzz targets' committed corpora
// (tests/fuzz/startup/corpus/startupdefinition, startupbackground) through the same
// drivers.
#include <gtest/gtest.h>

#include "tests/fuzz/startup/StartupBackgroundFuzzInput.h"
#include "tests/fuzz/startup/StartupDefinitionFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace startup_fuzz_regression_test {

TEST(StartupFuzzRegressionTest, DefinitionInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("startupdefinition");
    // A lower bound on the corpus: with no inputs found the loop would have nothing to run and the
    // test would pass without checking anything.
    ASSERT_GE(corpus.size(), 9u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        // A failed input does not stop the loop, so one run shows every input that fails, named by
        // the trace.
        EXPECT_TRUE(startupdefinitionfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

TEST(StartupFuzzRegressionTest, BackgroundInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("startupbackground");
    // The same lower bound for the background corpus, so that a missing folder cannot pass
    // unnoticed.
    ASSERT_GE(corpus.size(), 9u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(startupbackgroundfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace startup_fuzz_regression_test
