// The modem packet fuzz targets' committed corpora (tests/fuzz/registration/corpus/
// packetline and packetrecord) through the same drivers.
#include <gtest/gtest.h>

#include "tests/fuzz/registration/PacketLineFuzzInput.h"
#include "tests/fuzz/registration/PacketRecordFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace packet_fuzz_regression_test {

// Replays committed fuzz inputs through the same drivers the fuzz targets use, so that an input
// once added to a corpus is checked in each ordinary test run. Both tests load their corpus by
// name and first demand at least five inputs, because the loop would pass on an empty corpus
// without checking anything.
TEST(PacketFuzzRegressionTest, LineInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("packetline");
    ASSERT_GE(corpus.size(), 5u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(packetfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
    // The clock rate belongs to the whole process, so it is left at 1 for the tests that run next.
    PlatformSetProcessClockRate(1);
}

TEST(PacketFuzzRegressionTest, RecordInputsAreHandledSafely) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("packetrecord");
    ASSERT_GE(corpus.size(), 5u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(packetrecordfuzz::Run(input.bytes.data(), input.bytes.size()));
    }
}

}  // namespace packet_fuzz_regression_test
