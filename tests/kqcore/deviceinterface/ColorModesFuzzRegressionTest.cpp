// The colour modes fuzz target's committed corpus (tests/fuzz/kqcore/corpus/colormodes)
// through the same driver: modes in and out of the slots, both colour spaces
// in one slot, other classes, too many and overlong modes, and cache blobs
// whose counts and entries lie.
#include <gtest/gtest.h>

#include <map>
#include "tests/fuzz/kqcore/ColorModesFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace color_modes_fuzz_regression_test {

TEST(ColorModesFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("colormodes");
    ASSERT_GE(corpus.size(), 12u);
    // Modes read (-1: not read) from documents and from blobs.
    const std::map<std::string, int> documents = {{"cmyk-slot-2", 1},
                                                  {"rgb-slot-1-and-other-class", 1},
                                                  {"same-slot-both-spaces", 2},
                                                  {"empty-multirsp", 0},
                                                  {"many-modes", static_cast<int>(QuentaVCDs::kMaxModes)},
                                                  {"overlong-name", 0},
                                                  {"truncated", -1}};
    const std::map<std::string, int> blobs = {{"blob-valid", 2},
                                              {"blob-slot-out-of-range", 1},
                                              {"blob-count-huge", -1},
                                              {"blob-short-entry", -1},
                                              {"blob-zero", 0}};
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        colormodesfuzz::Run(input.bytes.data(), input.bytes.size());
        const ByteBuffer bytes(input.bytes.data(), static_cast<unsigned long>(input.bytes.size()));
        std::vector<QuentaVCDs::_VCD> modes;
        const bool read = QuentaVCDs::ParseDocument(bytes, modes);
        if (documents.count(input.name)) {
            EXPECT_EQ(read ? static_cast<int>(modes.size()) : -1, documents.at(input.name));
        }
        std::vector<QuentaVCDs::_VCD> cached;
        const bool unpacked = QuentaVCDs::UnpackModes(bytes, cached);
        if (blobs.count(input.name)) {
            EXPECT_EQ(unpacked ? static_cast<int>(cached.size()) : -1, blobs.at(input.name));
        }
        if (input.name == "slots-out-of-range") {
            // Slots outside 1 to 10 match no placeholder.
            for (int value = 6021; value <= 6040; ++value) EXPECT_EQ(QuentaVCDs::GetIndexedVCD(value, modes), nullptr);
        }
    }
}

}  // namespace color_modes_fuzz_regression_test
