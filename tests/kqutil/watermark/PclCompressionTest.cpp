/*
 * Checks the run-length encoder, the delta-row encoder and the picture row converter byte by byte.
 * Encode and Delta give the encoder a buffer of the size its bound function returns and cut it to
 * the length returned, so the tests compare plain byte vectors. Run-length output is compared with
 * written-out records and decoded by Ghostscript; delta output goes back through ApplyDelta, a
 * small decoder kept here. The random rows come from generators with fixed seeds, so a failing row
 * comes back on the next run.
 */
#include "watermark/PclCompression.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace pcl_compression_test {

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Repeat(size_t count, unsigned char value) { return Bytes(count, value); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A negative result from the encoder is a failure here, since the buffer has the full bound. It is
// recorded and an empty vector returned, so the caller's comparison still runs instead of resizing
// to a huge count.
Bytes Encode(const Bytes& row) {
    Bytes out(static_cast<size_t>(RunLengthBound(static_cast<int>(row.size()))));
    const int n = RunLengthEncodeRow(row.data(), static_cast<int>(row.size()), out.data(), static_cast<int>(out.size()));
    EXPECT_GE(n, 0);
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

// A control byte below 0x80 announces that many plus one literal bytes; one above 0x80 repeats the
// next byte 257 minus control times. So 0x81 is 128 copies, the longest run, and 0xFE is 3, the
// shortest run coded as a repeat. Two equal bytes stay literal, and what is left of a long run
// joins the literals after it: 130 ones, 2, 3 end in the record 0x03, 1, 1, 2, 3.
TEST(PclCompressionTest, RunLengthRecords) {
    const struct {
        Bytes row;
        Bytes expected;
    } cases[] = {
        {Repeat(130, 7), {0x81, 7, 0x01, 7, 7}},
        {Repeat(3, 9), {0xFE, 9}},
        {Repeat(2, 9), {0x01, 9, 9}},
        {Repeat(1, 9), {0x00, 9}},
        {Repeat(128, 1), {0x81, 1}},
        {Repeat(129, 1), {0x81, 1, 0x00, 1}},
        {Repeat(131, 1), {0x81, 1, 0xFE, 1}},
        {Repeat(255, 1), {0x81, 1, 0x82, 1}},
        {Concat({Repeat(130, 1), {2, 3}}), {0x81, 1, 0x03, 1, 1, 2, 3}},
        {Concat({{1, 2}, Repeat(3, 4), {5}}), {0x01, 1, 2, 0xFE, 4, 0x00, 5}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, Encode(c.row)) << c.row.size();
    // 200 different bytes: literal records of 128 and 72.
    Bytes distinct;
    for (int i = 0; i < 200; ++i) distinct.push_back(static_cast<unsigned char>(i));
    const Bytes encoded = Encode(distinct);
    // Two control bytes and 200 data bytes. The second control byte follows 1 + 128 bytes, at
    // index 129, and holds 72 - 1.
    ASSERT_EQ(202u, encoded.size());
    EXPECT_EQ(127, encoded[0]);
    EXPECT_EQ(71, encoded[129]);
}

TEST(PclCompressionTest, EncodersNeverWritePastTheirBuffer) {
    Bytes distinct;
    for (int i = 0; i < 40; ++i) distinct.push_back(static_cast<unsigned char>(i * 7));
    // Forty bytes without a run need one literal record of 41 bytes, so sizes 0 to 40 are all too
    // small and the result is the row length negated. The eight 0xEE bytes behind the stated size
    // show a write past it.
    for (int size = 0; size < 41; ++size) {
        Bytes out(static_cast<size_t>(size) + 8, 0xEE);
        EXPECT_EQ(-40, RunLengthEncodeRow(distinct.data(), 40, out.data(), size)) << size;
        for (size_t i = static_cast<size_t>(size); i < out.size(); ++i) ASSERT_EQ(0xEE, out[i]) << size;
    }
    const Bytes seed(40, 0);
    // Byte 0 equals the seed, so 39 bytes change: four commands of 8 and one of 7, which is 39 + 5
    // = 44 bytes. Size 43 is the last that must be refused.
    for (int size = 0; size < 44; ++size) {
        Bytes out(static_cast<size_t>(size) + 8, 0xEE);
        EXPECT_EQ(-40, DeltaRowEncodeRow(distinct.data() , seed.data(), 40, out.data(), size)) << size;
        for (size_t i = static_cast<size_t>(size); i < out.size(); ++i) ASSERT_EQ(0xEE, out[i]) << size;
    }
}

// ---- Run-length rows through Ghostscript's RunLengthDecode ----------------------------------------

bool HaveGhostscript() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

TEST(PclCompressionTest, RunLengthRowsDecodeThroughGhostscript) {
    if (!HaveGhostscript()) {
        // In CI a missing Ghostscript fails the test, because a skip there would pass unnoticed;
        // elsewhere it is skipped.
        if (InCi()) FAIL() << "Ghostscript (gs) is needed in CI";
        GTEST_SKIP() << "Ghostscript (gs) is not installed";
    }
    std::mt19937 random(22);
    std::vector<Bytes> rows;
    // The 9 and the 6 around the run make the encoder change from literals to a repeat and back,
    // at lengths on both sides of the limits 3 and 128.
    for (size_t run : {1, 2, 3, 127, 128, 129, 130, 255}) rows.push_back(Concat({{9}, Repeat(run, 5), {6}}));
    rows.push_back(Concat({Repeat(1, 1), Repeat(2, 2), Repeat(3, 3), Repeat(127, 4), Repeat(130, 5), Repeat(255, 6), Repeat(1, 7)}));
    for (int i = 0; i < 40; ++i) {
        Bytes row(static_cast<size_t>(1 + random() % 2000));
        // Few distinct values give runs of every length.
        const unsigned spread = 1 + random() % 4 == 1 ? 256 : 1 + random() % 3;
        // About a quarter of the rows draw from 256 values and are mostly literal; the others use
        // one to three values. With a spread of 1 the whole row is a single run.
        for (unsigned char& b : row) b = static_cast<unsigned char>(random() % spread);
        rows.push_back(row);
    }
    Bytes input, encoded;
    for (const Bytes& row : rows) {
        input.insert(input.end(), row.begin(), row.end());
        const Bytes e = Encode(row);
        encoded.insert(encoded.end(), e.begin(), e.end());
    }
    // The rows lie end to end and the filter knows no row borders. A 0x80 written as a control
    // byte inside a row would end the data early and show up as a short decoded file.
    encoded.push_back(0x80);  // end of data for the filter
    kqtest::TempFolder temp;
    const std::string in = temp.Path() + "/rows.rl";
    const std::string out = temp.Path() + "/rows.raw";
    const std::string program = temp.Path() + "/decode.ps";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Ghostscript opens it. The program file below is written the same way.
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(encoded.data()),
                                              static_cast<std::streamsize>(encoded.size()));
    // readstring leaves the bytes it read and a flag that turns false at the end of the data. The
    // loop writes the bytes before it tests the flag, so the last, partly filled buffer is not
    // lost.
    std::ofstream(program) << "/in (" << in << ") (r) file /RunLengthDecode filter def\n"
                           << "/out (" << out << ") (w) file def\n"
                           << "/buf 4096 string def\n"
                           << "{ in buf readstring exch out exch writestring not { exit } if } loop\n"
                           << "out closefile\n";
    // SAFER mode refuses file access outside the permitted paths, so the temporary folder is named
    // for reading and for writing. The timeout turns a hanging decoder into a non-zero status.
    const std::string command = "timeout 60 gs -q -dSAFER -dNODISPLAY -dBATCH -dNOPAUSE --permit-file-read=" +
                                temp.Path() + "/ --permit-file-write=" + temp.Path() + "/ " + program +
                                " >/dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str()));
    std::ifstream decodedFile(out, std::ios::binary);
    const Bytes decoded((std::istreambuf_iterator<char>(decodedFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(input.size(), decoded.size());
    EXPECT_TRUE(input == decoded);
}

// ---- Delta rows ----------------------------------------------------------------------------------

// The printer's side of compression mode 3, from the published format.
Bytes ApplyDelta(const Bytes& seed, const Bytes& commands) {
    // Bytes that no command reaches keep the seed's value, which is why an empty command list
    // means a row equal to its seed.
    Bytes row = seed;
    size_t position = 0;
    size_t i = 0;
    while (i < commands.size()) {
        const unsigned command = commands[i++];
        // The top three bits hold the count less one, so a command replaces 1 to 8 bytes; the low
        // five bits hold the offset.
        const size_t count = (command >> 5) + 1;
        size_t offset = command & 0x1F;
        // An offset of 31 goes on in further bytes, which are added until one is below 255. 0x1F,
        // 255, 0 gives 31 + 255 + 0 = 286; the closing 0 is needed, or the next data byte would be
        // read as offset.
        if (offset == 31) {
            unsigned char more;
            do {
                more = commands.at(i++);
                offset += more;
            } while (more == 255);
        }
        // Offsets count from the byte after the last replacement, not from the start of the row.
        // The at() calls throw when a command runs past the row or its own data, which fails the
        // test.
        position += offset;
        for (size_t k = 0; k < count; ++k) row.at(position++) = commands.at(i++);
    }
    return row;
}

Bytes Delta(const Bytes& row, const Bytes& seed) {
    Bytes out(static_cast<size_t>(DeltaRowBound(static_cast<int>(row.size()))));
    const int n = DeltaRowEncodeRow(row.data(), seed.data(), static_cast<int>(row.size()), out.data(),
                                    static_cast<int>(out.size()));
    // Zero is a valid length here: a row equal to its seed needs no commands.
    EXPECT_GE(n, 0);
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

TEST(PclCompressionTest, DeltaRowCommandsAndOffsets) {
    const Bytes seed(700, 3);
    EXPECT_TRUE(Delta(seed, seed).empty());
    const struct {
        size_t offset;
        Bytes expected;
    } cases[] = {
        {30, {0x1E, 0x44}},
        {31, {0x1F, 0x00, 0x44}},
        {40, {0x1F, 9, 0x44}},
        {286, {0x1F, 255, 0, 0x44}},
        {541, {0x1F, 255, 255, 0, 0x44}},
    };
    for (const auto& c : cases) {
        // One changed byte at the offset makes a single command, so the table covers the largest
        // short offset, 30, and the values where another offset byte becomes necessary.
        Bytes row = seed;
        row[c.offset] = 0x44;
        EXPECT_EQ(c.expected, Delta(row, seed)) << c.offset;
        EXPECT_EQ(row, ApplyDelta(seed, Delta(row, seed))) << c.offset;
    }
    // Ten changed bytes: a replacement of 8, then one of 2 right after it.
    Bytes row = seed;
    for (size_t i = 2; i < 12; ++i) row[i] = static_cast<unsigned char>(i + 100);
    const Bytes commands = Delta(row, seed);
    // One command byte and 8 data bytes, then one command byte and 2 data bytes. 0xE2 is count 8
    // at offset 2; 0x20 is count 2 at offset 0, because the position already stands behind the
    // first replacement.
    ASSERT_EQ(12u, commands.size());
    EXPECT_EQ(0xE2, commands[0]);
    EXPECT_EQ(0x20, commands[9]);
}

TEST(PclCompressionTest, RandomDeltaRowsDecodeAgainstTheirSeed) {
    std::mt19937 random(3);
    for (int trial = 0; trial < 200; ++trial) {
        const size_t n = 1 + random() % 1500;
        Bytes seed(n), row(n);
        for (unsigned char& b : seed) b = static_cast<unsigned char>(random() % 4);
        row = seed;
        const unsigned changes = random() % 60;
        // The mask is never zero, so a single hit really changes its byte; a second hit on the
        // same byte may restore it. With no changes the command list is empty.
        for (unsigned i = 0; i < changes; ++i) row[random() % n] ^= static_cast<unsigned char>(1 + random() % 255);
        // Odd start addresses take the byte-wise path.
        Bytes shiftedRow(row.size() + 1), shiftedSeed(seed.size() + 1);
        std::copy(row.begin(), row.end(), shiftedRow.begin() + 1);
        // The row starts at an odd address while the seed alternates, so even trials have the two
        // aligned differently and odd trials alike.
        std::copy(seed.begin(), seed.end(), shiftedSeed.begin() + (trial % 2));
        EXPECT_EQ(row, ApplyDelta(seed, Delta(row, seed))) << trial;
        Bytes out(static_cast<size_t>(DeltaRowBound(static_cast<int>(n))));
        const int k = DeltaRowEncodeRow(shiftedRow.data() + 1, shiftedSeed.data() + (trial % 2), static_cast<int>(n),
                                        out.data(), static_cast<int>(out.size()));
        ASSERT_GE(k, 0);
        out.resize(static_cast<size_t>(k));
        EXPECT_EQ(row, ApplyDelta(seed, out)) << trial;
    }
}

// ---- Row converter -------------------------------------------------------------------------------

struct Palette4 {
    // LOGPALETTE declares one entry; the three after it continue the array, so the converter can
    // index all four from the header.
    LOGPALETTE header;
    PALETTEENTRY more[3];
};

TEST(PclCompressionTest, RowConverterByBitCount) {
    Palette4 palette{{0x300, 4, {{10, 11, 12, 0}}}, {{20, 21, 22, 0}, {30, 31, 32, 0}, {40, 41, 42, 0}}};
    const LOGPALETTE* p = &palette.header;
    unsigned char out[64];
    const unsigned char indices[5] = {0, 1, 2, 3, 1};
    // The result is the number of bytes written: three a pixel with the colour flag, one without.
    // Without it the first component of the palette entry is taken, and without a palette the
    // index itself is the value.
    ASSERT_EQ(15, ConvertPictureRow(indices, 5, 8, true, p, out));
    EXPECT_EQ(Bytes({10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 20, 21, 22}), Bytes(out, out + 15));
    ASSERT_EQ(5, ConvertPictureRow(indices, 5, 8, false, p, out));
    EXPECT_EQ(Bytes({10, 20, 30, 40, 20}), Bytes(out, out + 5));
    ASSERT_EQ(3, ConvertPictureRow(indices + 2, 1, 8, true, nullptr, out));
    EXPECT_EQ(Bytes({2, 2, 2}), Bytes(out, out + 3));
    // Most significant bits first.
    const unsigned char nibbles[2] = {0x12, 0x30};
    ASSERT_EQ(3, ConvertPictureRow(nibbles, 3, 4, false, p, out));
    EXPECT_EQ(Bytes({20, 30, 40}), Bytes(out, out + 3));
    const unsigned char bits[1] = {0xA0};
    ASSERT_EQ(4, ConvertPictureRow(bits, 4, 1, false, p, out));
    EXPECT_EQ(Bytes({20, 10, 20, 10}), Bytes(out, out + 4));
    const unsigned char crumbs[1] = {0x1B};
    ASSERT_EQ(4, ConvertPictureRow(crumbs, 4, 2, false, p, out));
    EXPECT_EQ(Bytes({10, 20, 30, 40}), Bytes(out, out + 4));
    // 5-5-5: red 31, green 1, blue 0.
    const unsigned short word = (31 << 10) | (1 << 5);
    // The word is stored low byte first. Five bits are widened to the full range, 31 to 255 and 1
    // to 8; a bare shift by three would give 248 for 31.
    const unsigned char pixel16[2] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8)};
    ASSERT_EQ(3, ConvertPictureRow(pixel16, 1, 16, true, nullptr, out));
    EXPECT_EQ(Bytes({255, 8, 0}), Bytes(out, out + 3));
    const unsigned char bgr[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(6, ConvertPictureRow(bgr, 2, 24, true, nullptr, out));
    EXPECT_EQ(Bytes({3, 2, 1, 6, 5, 4}), Bytes(out, out + 6));
    // With one byte a pixel and no palette, the first stored byte is taken, here the blue one.
    ASSERT_EQ(2, ConvertPictureRow(bgr, 2, 24, false, nullptr, out));
    EXPECT_EQ(Bytes({1, 4}), Bytes(out, out + 2));
    const unsigned char bgrx[8] = {1, 2, 3, 99, 4, 5, 6, 99};
    ASSERT_EQ(6, ConvertPictureRow(bgrx, 2, 32, true, nullptr, out));
    EXPECT_EQ(Bytes({3, 2, 1, 6, 5, 4}), Bytes(out, out + 6));
    // An unsupported bit count gives -1, not an empty row of length 0.
    EXPECT_EQ(-1, ConvertPictureRow(bgr, 2, 12, true, nullptr, out));
}

}  // namespace

}  // namespace pcl_compression_test
