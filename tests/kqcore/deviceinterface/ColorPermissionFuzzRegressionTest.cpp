// The colour permission fuzz target's committed corpus
// (tests/fuzz/kqcore/corpus/colorpermission) through the same driver: answers that
// grant, refuse or keep, other versions, broken documents and short blobs.
#include <gtest/gtest.h>

#include <map>
#include "tests/fuzz/kqcore/ColorPermissionFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace color_permission_fuzz_regression_test {

TEST(ColorPermissionFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("colorpermission");
    ASSERT_GE(corpus.size(), 10u);
    // From a refusal: 0 stays refused, 1 granted, -1 not read.
    const std::map<std::string, int> answers = {{"refused", 0},        {"granted", 1},       {"no-pin-set", 1},
                                                {"answer-missing", 0}, {"other-version", 0}, {"no-printer", 0},
                                                {"truncated", -1}};
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        colorpermissionfuzz::Run(input.bytes.data(), input.bytes.size());
        if (!answers.count(input.name)) continue;
        bool granted = false;
        const bool read = K52ColorPin::ParseDocument(
            ByteBuffer(input.bytes.data(), static_cast<unsigned long>(input.bytes.size())), granted);
        EXPECT_EQ(read ? (granted ? 1 : 0) : -1, answers.at(input.name));
    }
}

}  // namespace color_permission_fuzz_regression_test
