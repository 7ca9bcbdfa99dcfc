// The deviceid1284 fuzz target's committed corpus (tests/fuzz/kqcoms/corpus/deviceid1284) through
// the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/kqcoms/DeviceId1284FuzzInput.h"
#include "tests/support/TestSupport.h"

namespace device_id1284_fuzz_regression_test {

TEST(DeviceId1284FuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("deviceid1284");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(deviceid1284fuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace device_id1284_fuzz_regression_test
