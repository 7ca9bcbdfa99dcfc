#include <gtest/gtest.h>

#include <cstring>
#include "utilities/utilitiesdll/encoding/Crc32.h"

namespace crc32_test {

namespace {
const BYTE* B(const char* text) { return reinterpret_cast<const BYTE*>(text); }
unsigned long L(const char* text) { return static_cast<unsigned long>(std::strlen(text)); }
}  // namespace

TEST(Crc32Test, StandardVectors) {
    struct Case {
        const char* text;
        ULONG crc;
    } cases[] = {
        {"123456789", 0xCBF43926u},
        {"", 0u},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case& c : cases) EXPECT_EQ(Crc32::GetCrc(B(c.text), L(c.text)), c.crc) << c.text;
}

TEST(Crc32Test, ContinuesOverASecondBlock) {
    const char* whole = "123456789";
    ULONG first = Crc32::GetCrc(B(whole), 4);
    EXPECT_EQ(Crc32::GetCrc(B(whole) + 4, 5, ~first), 0xCBF43926u);
}

TEST(Crc32Test, Hash32AndHash16) {
    EXPECT_EQ(Hash32::GetHash32(B("abc"), 3), 0x35242641u);
    EXPECT_EQ(Hash32::GetHash16(B("abc"), 3), 0x5B65);
    EXPECT_EQ(Hash32::GetHash32(B("abc"), 0), 0u);
    EXPECT_EQ(Hash32::GetHash32(nullptr, 3), 0u);
    EXPECT_EQ(Hash32::Hash16FromHash32(0xFFFF0001u), 0x0000);
    EXPECT_EQ(Hash32::GetHash32(ByteBuffer(B("abc"), 3)), 0x35242641u);
    // A long block runs the fold of the high nibble.
    const char* text = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(Hash32::GetHash32(B(text), L(text)), 0x4567AF6Eu);
    EXPECT_EQ(Hash32::GetHash16(B(text), L(text)), 0xF4D5);

    // Text: the UTF-16 code units little-endian, no terminator.
    const BYTE utf16[] = {'a', 0, 0xAC, 0x20};
    EXPECT_EQ(Hash32::GetHash32(CZString(u"a\u20AC")), Hash32::GetHash32(utf16, 4));
    EXPECT_EQ(Hash32::GetHash32(CZString()), 0u);
}

TEST(Crc32Test, Checksum) {
    struct Case {
        std::vector<BYTE> bytes;
        WORD expected;
    } cases[] = {
        {{'a', 'b', 'c'}, 0x9D38},
        {{}, 0xFFFF},
        {{'a', 'b'}, 0x9D9C},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFB},  // carries folded back in
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Checksum::GetChecksum(c.bytes.data(), static_cast<unsigned long>(c.bytes.size())), c.expected);
    }
}

}  // namespace crc32_test
