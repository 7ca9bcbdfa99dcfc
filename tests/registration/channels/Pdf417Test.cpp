/*
 * Checks the PDF417 encoder in stages: bytes to codewords, the size limits, the correction
 * constants, then the modules of finished rows. Most cases use 10 columns by 89 rows, where 890
 * codewords less 128 of correction leave 762 for data. DecodeAt reads rows back through the
 * encoder's own pattern table, so it can't notice a wrong table; the last test covers that by
 * drawing the symbol as an image and having ZXingReader decode it.
 */
#include "registration/channels/Pdf417.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"

namespace pdf417_test {

namespace {

std::vector<unsigned char> Bytes(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

// The codeword a row's 17 modules at a column position stand for.
int DecodeAt(const Pdf417Symbol& symbol, int row, int position) {
    // position counts modules, not codewords: 17 is the left indicator, 34 the first data
    // codeword, 51 the second.
    const std::string modules = symbol.modules.substr(static_cast<size_t>(row * symbol.width + position), 17);
    // Rows take turns through clusters 0, 3 and 6, so a value looks different from one row to the
    // next; row 4 uses cluster 3. Modules that match nothing in the row's own cluster give -1.
    const int cluster = (row % 3) * 3;
    for (int value = 0; value < 929; ++value) {
        if (Pdf417CodewordPattern(cluster, value) == modules) return value;
    }
    return -1;
}

// Six bytes become five codewords and each byte left over takes one, so 7 bytes give 5 + 1 = 6.
// Latch 924 goes with lengths divisible by six, zero included, and 901 with the others.
TEST(Pdf417Test, ByteCompactionLatchesAndGroups) {
    struct Case {
        size_t length;
        int latch;
        int dataWords;  // after descriptor and latch
    } cases[] = {{6, 924, 5}, {7, 901, 6}, {0, 924, 0}, {12, 924, 10}, {5, 901, 5}};
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(c.length, 0xA5);
        Pdf417Codewords words = Pdf417ByteCompaction(bytes.data(), bytes.size(), 10, 89);
        ASSERT_EQ(words.words.size(), 890u) << c.length;
        // The descriptor counts the padding too, so it stays 762 whatever the length.
        EXPECT_EQ(words.dataCount, 762) << c.length;
        EXPECT_EQ(words.words[0], 762) << c.length;
        EXPECT_EQ(words.words[1], c.latch) << c.length;
        EXPECT_EQ(words.words[static_cast<size_t>(2 + c.dataWords)], 900) << c.length << ": pad after the data";
    }
    // Six bytes as one 48-bit number in five base-900 digits; the seventh as itself.
    std::vector<unsigned char> seven = Bytes("ABCDEFG");
    Pdf417Codewords words = Pdf417ByteCompaction(seven.data(), seven.size(), 10, 89);
    uint64_t number = 0;
    // The most significant digit comes first. Five digits are enough because 900^5 is larger than
    // 2^48.
    for (int i = 2; i < 7; ++i) number = number * 900 + static_cast<uint64_t>(words.words[static_cast<size_t>(i)]);
    EXPECT_EQ(number, 0x414243444546ull);
    EXPECT_EQ(words.words[7], 'G');
}

TEST(Pdf417Test, RefusesBytesThatDoNotFit) {
    // 912 bytes take exactly the 762 data codewords; one more does not fit.
    std::vector<unsigned char> bytes(913, 1);
    // Descriptor and latch leave 760 codewords, which is 152 groups of five, hence 152 * 6 = 912
    // bytes.
    EXPECT_TRUE(Pdf417Fits(912, 10, 89));
    EXPECT_FALSE(Pdf417Fits(913, 10, 89));
    EXPECT_TRUE(EncodePdf417(bytes.data(), 913, 10, 89).modules.empty());
    EXPECT_TRUE(Pdf417ByteCompaction(bytes.data(), 913, 10, 89).words.empty());
    EXPECT_FALSE(Pdf417Fits(10, 5, 20));  // 100 codewords leave no room beside 128 of correction
    // 620 codewords would be ample for ten bytes, so it is the column count that is refused here.
    EXPECT_FALSE(Pdf417Fits(10, 31, 20));
    EXPECT_FALSE(Pdf417Fits(10, 10, 2));
    EXPECT_EQ(EncodePdf417(bytes.data(), 100, 10, 30).rows, 30);
}

TEST(Pdf417Test, CoefficientsAreTheStandardsLowLevels) {
    EXPECT_EQ(Pdf417EccCoefficientsOfLevel(0), (std::vector<int>{27, 917}));
    EXPECT_EQ(Pdf417EccCoefficientsOfLevel(1), (std::vector<int>{522, 568, 723, 809}));
    EXPECT_EQ(Pdf417EccCoefficients().size(), 128u);
    EXPECT_EQ(PowerOf2(0), 1);
    EXPECT_EQ(PowerOf2(-3), 1);
    EXPECT_EQ(PowerOf256(6), 1ull << 48);
}

TEST(Pdf417Test, RowsCarryIndicatorsAndStartStop) {
    std::vector<unsigned char> bytes = Bytes("registration.");
    Pdf417Symbol symbol = EncodePdf417(bytes.data(), bytes.size(), 10, 89);
    ASSERT_EQ(symbol.rows, 89);
    // The 69 modules beside the data are the start (17), two row indicators (17 each) and the stop
    // (18).
    ASSERT_EQ(symbol.width, 17 * 10 + 69);
    ASSERT_EQ(symbol.modules.size(), static_cast<size_t>(89 * symbol.width));
    // Left and right indicator of each row. Row 0 has (89 - 1) / 3 = 29 and 10 - 1 = 9; row 3
    // starts the next group of three and adds 30, giving 59 and 39.
    const int indicators[4][2] = {{29, 9}, {19, 29}, {9, 19}, {59, 39}};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(DecodeAt(symbol, row, 17), indicators[row][0]) << row;
        EXPECT_EQ(DecodeAt(symbol, row, 17 + 17 * 11), indicators[row][1]) << row;
    }
    for (int row = 0; row < 89; ++row) {
        const std::string line = symbol.modules.substr(static_cast<size_t>(row * symbol.width), static_cast<size_t>(symbol.width));
        EXPECT_EQ(line.substr(0, 17), "11111111010101000") << row;
        EXPECT_EQ(line.substr(line.size() - 18), "111111101000101001") << row;
    }
    // Row 0 holds the descriptor and the latch first (13 bytes: 901).
    EXPECT_EQ(DecodeAt(symbol, 0, 34), 762);
    EXPECT_EQ(DecodeAt(symbol, 0, 51), 901);
}

// The symbol as a grey image, 2 pixels a module and 6 a row, in a quiet zone.
void WriteImage(const Pdf417Symbol& symbol, const std::string& path) {
    const int scale = 2, rowHeight = 6, margin = 20;
    const int width = symbol.width * scale + 2 * margin, height = symbol.rows * rowHeight + 2 * margin;
    std::string pixels(static_cast<size_t>(width * height), static_cast<char>(255));
    for (int row = 0; row < symbol.rows; ++row) {
        for (int module = 0; module < symbol.width; ++module) {
            if (symbol.modules[static_cast<size_t>(row * symbol.width + module)] != '1') continue;
            for (int y = 0; y < rowHeight; ++y) {
                for (int x = 0; x < scale; ++x) {
                    pixels[static_cast<size_t>((margin + row * rowHeight + y) * width + margin + module * scale + x)] = 0;
                }
            }
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << width << " " << height << "\n255\n" << pixels;
}

TEST(Pdf417Test, ReaderDecodesRandomChunksExactly) {
    KQ_REQUIRE_TOOL("ZXingReader");
    kqtest::TempFolder folder;
    std::mt19937 random(417);
    for (size_t length : {1, 6, 7, 500, 910}) {
        std::vector<unsigned char> bytes(length);
        // The fixed seed repeats the same bytes each run. Zero bytes can occur, so the comparison
        // below builds its string from a range, not from a C string.
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
        Pdf417Symbol symbol = EncodePdf417(bytes.data(), bytes.size(), 10, 89);
        ASSERT_EQ(symbol.rows, 89);
        const std::string image = folder.Path() + "/symbol" + std::to_string(length) + ".pgm";
        WriteImage(symbol, image);
        std::string output;
        ASSERT_EQ(kqtest::RunCommand("ZXingReader -format PDF417 -bytes '" + image + "'", &output), 0) << length;
        EXPECT_EQ(output, std::string(bytes.begin(), bytes.end())) << length << " bytes";
    }
}

}  // namespace

}  // namespace pdf417_test
