// The installer configuration fuzz target's committed corpus
// (tests/fuzz/installer/corpus/installerconfiguration) through the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/installer/InstallerConfigurationFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace installer_configuration_fuzz_regression_test {

TEST(InstallerConfigurationFuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("installerconfiguration");
    ASSERT_GE(corpus.size(), 10u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(installerconfigurationfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace installer_configuration_fuzz_regression_test
