// The cabinet checksum against its definition, word by word: every length
// up to a few lanes' worth, at every alignment, and a seed carried through.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>
#include "platform/src/setup/CabinetFormat.h"

namespace cabinet_checksum_test {

namespace {

// Little-endian 32-bit words XORed into seed; the 1 to 3 bytes left over
// form one more word, first byte most significant.
std::uint32_t WordByWord(const std::uint8_t* data, std::size_t size, std::uint32_t seed) {
    std::uint32_t sum = seed;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        sum ^= static_cast<std::uint32_t>(data[i]) | (static_cast<std::uint32_t>(data[i + 1]) << 8) |
               (static_cast<std::uint32_t>(data[i + 2]) << 16) | (static_cast<std::uint32_t>(data[i + 3]) << 24);
    std::uint32_t last = 0;
    for (; i < size; ++i) last = (last << 8) | data[i];
    return sum ^ last;
}

}  // namespace

TEST(CabinetChecksum, EqualsTheWordByWordSumForEveryLengthAndAlignment) {
    std::mt19937 random(151);
    std::vector<std::uint8_t> bytes(300);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t size = 0; offset + size <= bytes.size(); ++size) {
            for (std::uint32_t seed : {0u, 0x9E3779B9u}) {
                ASSERT_EQ(kqcab::Checksum(bytes.data() + offset, size, seed),
                          WordByWord(bytes.data() + offset, size, seed))
                    << "offset " << offset << ", size " << size << ", seed " << seed;
            }
        }
    }
}

TEST(CabinetChecksum, DataBlockSumCoversTheDataThenTheHeader) {
    const std::uint8_t header[4] = {0x10, 0x00, 0x20, 0x00};
    std::vector<std::uint8_t> data(70);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    EXPECT_EQ(kqcab::DataBlockChecksum(header, sizeof header, data.data(), data.size()),
              WordByWord(header, sizeof header, WordByWord(data.data(), data.size(), 0)));
}

}  // namespace cabinet_checksum_test
