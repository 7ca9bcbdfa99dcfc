// The usbstatus fuzz target's committed corpus (tests/fuzz/kqcoms/corpus/usbstatus) through
// the same driver.
#include <gtest/gtest.h>

#include "tests/fuzz/kqcoms/UsbStatusFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace usb_status_fuzz_regression_test {

TEST(UsbStatusFuzzRegressionTest, CorpusInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("usbstatus");
    ASSERT_GE(corpus.size(), 8u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(usbstatusfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace usb_status_fuzz_regression_test
