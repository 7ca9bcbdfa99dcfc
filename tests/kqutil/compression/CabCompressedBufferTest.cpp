/*
 * Checks the compressed state format: a cabinet holding one file, followed by a 13-byte footer
 * that records format, level and original size. Small builders make valid, damaged and older
 * states by joining pieces, and the tests pass them to CreateWithBufferState, which raises on bad
 * input, and to TryToUncompressStateData, which returns false and leaves the buffer as it was.
 * GetOriginalData then has to give back the stored bytes. The last tests hand the cabinets to
 * outside programs, so they depend on which tools are installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>
#include "tests/kqutil/AttributeBytesSettingsSet.h"
#include "utilities/compression/CabCompressedBuffer.h"
#include "utilities/ground/Exceptions.h"
#include "tests/support/TestSupport.h"

namespace cab_compressed_buffer_test {

namespace {

ByteBuffer Text(const std::string& text) {
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size()));
}

// Reads two digits at a time and steps over spaces, so "02 FF" gives the bytes 2 and 255. A space
// may stand between pairs but not inside one, and a lone last digit is dropped.
ByteBuffer Hex(const std::string& hex) {
    ByteBuffer out;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

ByteBuffer List(std::initializer_list<unsigned char> bytes) {
    ByteBuffer out;
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// Taking the left side by value leaves the caller's piece unchanged, so the same cabinet or stream
// can be joined to several footers.
ByteBuffer operator+(ByteBuffer a, const ByteBuffer& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Footer numbers have their high byte first: 360 becomes 00 00 01 68 and -1 becomes FF FF FF FF.
// The cast to unsigned keeps the shifts free of sign bits.
ByteBuffer BigEndian(LONG value) {
    DWORD bits = static_cast<DWORD>(value);
    return List({static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
                      static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)});
}

// One format byte, four for the level, four for the size and four for the signature make the 13
// bytes that other tests cut from the end of a state.
ByteBuffer Footer(int format, LONG level, LONG size) {
    return List({static_cast<unsigned char>(format)}) + BigEndian(level) + BigEndian(size) + Text("COM5");
}

// Cabinet fields have their low byte first, so the loop starts at the highest: bytes 39 30 give
// 0x3039, which is 12345.
unsigned Le(const ByteBuffer& bytes, size_t at, int size) {
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
    return value;
}

// Compressible text, or bytes no compressor can shrink.
ByteBuffer Sample(size_t size, bool compressible) {
    // The seed is fixed, so equal arguments give equal bytes on every run, and a shorter sample is
    // the start of a longer one. The compressible kind repeats the nine characters of "settings ",
    // so Sample(360, true) is the text that kDeflatedSettings unpacks to.
    ByteBuffer bytes;
    unsigned state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // The byte comes from bits 16 to 23 of the generator, since its low bits repeat after very
        // short periods.
        bytes.push_back(compressible ? static_cast<unsigned char>("settings "[i % 9]) : static_cast<unsigned char>(state >> 16));
    }
    return bytes;
}

ByteBuffer StateOf(const ByteBuffer& data) {
    CabCompressedBuffer buffer;
    buffer.Store(data);
    return buffer.GetCompressedBufferState();
}

ByteBuffer Decoded(const ByteBuffer& state) {
    ByteBuffer out;
    CabCompressedBuffer::CreateWithBufferState(state)->GetOriginalData(out);
    return out;
}

// A zlib stream of one stored (uncompressed) deflate block.
ByteBuffer ZlibStored(const ByteBuffer& data) {
    // This is the Adler-32 sum a zlib stream ends with; b goes in the high half. For the single
    // byte 'a' (97) both sums are 98, giving 0x00620062.
    DWORD a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const unsigned length = static_cast<unsigned>(data.size());
    // After the two-byte zlib header, 01 marks a final stored block, then come the length and its
    // complement, low byte first. For 32767 bytes that is FF 7F 00 80. The length has 16 bits, so
    // data must stay below 65536 bytes.
    ByteBuffer out = List({0x78, 0x01, 0x01, static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                   static_cast<unsigned char>(~length), static_cast<unsigned char>(~length >> 8)});
    return out + data + BigEndian(static_cast<LONG>((b << 16) | a));
}

// zlib's level-9 stream of "settings " forty times (360 bytes).
const char kDeflatedSettings[] = "78da2b4e2d29c9cc4b2f56281e65d0920100cf088ea9";

}  // namespace

TEST(CabCompressedBufferTest, EmptyBuffersHoldTheFooterAlone) {
    const ByteBuffer empty = Hex("02 FF FF FF FF 00 00 00 00") + Text("COM5");
    CabCompressedBuffer fresh;
    EXPECT_EQ(fresh.GetCompressedBufferState(), empty);
    EXPECT_EQ(fresh.GetOriginalDataSize(), 0);

    CabCompressedBuffer stored;
    // Storing nothing after real data must drop the old cabinet and size, and give the same 13
    // bytes as a new object.
    stored.Store(Sample(10, true));
    stored.Store(ByteBuffer());
    EXPECT_EQ(stored.GetCompressedBufferState(), empty);
    EXPECT_EQ(stored.GetCompressedBufferStateDword(), 13u);
    // Filled beforehand to show that an empty result clears the caller's buffer and doesn't leave
    // it as it was.
    ByteBuffer out = Text("left over");
    stored.GetOriginalData(out);
    EXPECT_TRUE(out.empty());

    // A recorded size of 0 gives nothing, whatever precedes the footer.
    EXPECT_TRUE(Decoded(Text("not a cabinet") + Footer(2, -1, 0)).empty());
}

TEST(CabCompressedBufferTest, StateIsAOneFileCabinetThenTheFooter) {
    const ByteBuffer data = Sample(1000, true);
    CabCompressedBuffer buffer;
    buffer.Store(data);
    ByteBuffer state = buffer.GetCompressedBufferState();
    ASSERT_GT(state.size(), 13u);
    EXPECT_EQ(ByteBuffer(state.end() - 13, state.end()), Footer(2, -1, 1000));
    EXPECT_EQ(buffer.GetOriginalDataSize(), 1000);

    // The compressed data are the state without its footer, so the cabinet's own total size, at
    // offset 8, must match this length too.
    ByteBuffer cabinet;
    buffer.GetCompressedData(cabinet);
    EXPECT_EQ(cabinet.size(), state.size() - 13);
    EXPECT_EQ(std::string(cabinet.begin(), cabinet.begin() + 4), "MSCF");
    EXPECT_EQ(Le(cabinet, 8, 4), cabinet.size());
    EXPECT_EQ(Le(cabinet, 32, 2), 12345u);
    // Offset 16 of the header says where the file entry starts. Within the entry the size is at 0,
    // date, time and attributes at 10, 12 and 14, and the zero-terminated name at 16.
    const size_t file = Le(cabinet, 16, 4);
    EXPECT_EQ(Le(cabinet, file, 4), 1000u);
    // Zero here keeps the clock out of the state; a real date or time would make equal data give
    // different bytes.
    EXPECT_EQ(Le(cabinet, file + 10, 2), 0u);  // date
    EXPECT_EQ(Le(cabinet, file + 12, 2), 0u);  // time
    EXPECT_EQ(Le(cabinet, file + 14, 2), 0u);  // attributes
    EXPECT_STREQ(reinterpret_cast<const char*>(&cabinet.at(file + 16)), "//Uncompressed-Data//");

    // The bare cabinet is itself a way in.
    ByteBuffer back;
    CabCompressedBuffer::CreateWithCompressedData(cabinet)->GetOriginalData(back);
    EXPECT_EQ(back, data);
}

TEST(CabCompressedBufferTest, StoredDataComeBackWhole) {
    // MSZIP packs at most 32768 bytes into a block, so the sizes sit just below, on and just above
    // that edge. 65537 leaves a single byte for a third block, and 200000 needs seven.
    for (size_t size : {1u, 32767u, 32768u, 32769u, 65537u, 200000u}) {
        for (bool compressible : {true, false}) {
            SCOPED_TRACE(testing::Message() << size << (compressible ? " compressible" : " random"));
            const ByteBuffer data = Sample(size, compressible);
            const ByteBuffer state = StateOf(data);
            EXPECT_EQ(Decoded(state), data);
            // The same buffer is input and output here: on success the state is replaced by the
            // original bytes.
            ByteBuffer inPlace = state;
            EXPECT_TRUE(CabCompressedBuffer::TryToUncompressStateData(inPlace));
            EXPECT_EQ(inPlace, data);
        }
    }
}

TEST(CabCompressedBufferTest, StatesWithoutAFooterAreRefused) {
    const ByteBuffer valid = StateOf(Sample(100, true));
    ByteBuffer wrongSignature = valid;
    wrongSignature.back() = '6';
    // Each entry fails on its footer alone, before the content matters. Seven bytes are one short
    // of the smallest footer, which has a size and a signature of four bytes each.
    const ByteBuffer refused[] = {
        ByteBuffer(),
        Text("COM5"),
        Text("xxxCOM5"),  // 7 bytes
        wrongSignature,
        Text("plain settings without any footer"),
        // Stated sizes from outside: negative, above the cap, far above it.
        Sample(50, false) + Footer(2, -1, -1),
        Sample(50, false) + Footer(2, -1, CompressedBuffer::kMaxOriginalDataSize + 1),
        Sample(50, false) + Footer(2, -1, 0x7FFFFFFF),
    };
    for (const ByteBuffer& state : refused) {
        SCOPED_TRACE(state.size());
        EXPECT_THROW(CabCompressedBuffer::CreateWithBufferState(state), ExceptionMissingOrBadCompressedBufferFooter);
        // The non-raising way must refuse the same states, and a refused buffer has to come back
        // byte for byte.
        ByteBuffer buffer = state;
        EXPECT_FALSE(CabCompressedBuffer::TryToUncompressStateData(buffer));
        EXPECT_EQ(buffer, state);
    }
}

TEST(CabCompressedBufferTest, BadContentNeverReachesTheCallersBuffer) {
    // Bytes that don't shrink keep the cabinet large, so its middle byte lies in compressed data
    // and not in the headers. At 40000 bytes the data also span two blocks.
    const ByteBuffer data = Sample(40000, false);
    const ByteBuffer state = StateOf(data);
    const ByteBuffer cabinet(state.begin(), state.end() - 13);
    ByteBuffer damaged = state;
    // XOR with a nonzero value is sure to change the byte, whatever it was.
    damaged[damaged.size() / 2] ^= 0x5A;
    // A size that is wrong by one in either direction counts as bad content, so the recorded size
    // must equal what the cabinet unpacks to.
    const struct {
        const char* what;
        ByteBuffer state;
    } cases[] = {
        {"damaged cabinet", damaged},
        {"states more than it holds", cabinet + Footer(2, -1, 40001)},
        {"states less than it holds", cabinet + Footer(2, -1, 39999)},
        {"states far more than its bytes can hold", Sample(20, false) + Footer(2, -1, 1000000)},
        {"random bytes ending in a footer", Sample(5000, false) + Footer(2, -1, 5000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBuffer buffer = c.state;
        EXPECT_FALSE(CabCompressedBuffer::TryToUncompressStateData(buffer));
        EXPECT_EQ(buffer, c.state);

        std::unique_ptr<CabCompressedBuffer> read;
        ByteBuffer out = Text("untouched");
        // The refusal may come while the object is made or while the data are read, so both calls
        // are inside the block and either exception type will do. Returning from both without one
        // is the failure.
        try {
            read = CabCompressedBuffer::CreateWithBufferState(c.state);
            read->GetOriginalData(out);
            ADD_FAILURE() << "accepted";
        } catch (const ExceptionMissingOrBadCompressedBufferFooter&) {
        } catch (const ExceptionCompression&) {
        }
        // Holds even when some blocks unpacked before the error was found: output reaches the
        // caller after the whole has been accepted.
        EXPECT_EQ(out, Text("untouched"));
    }
}

TEST(CabCompressedBufferTest, OlderZlibStatesAreConvertedToCabinets) {
    const ByteBuffer settings = Sample(360, true);
    const ByteBuffer deflated = Hex(kDeflatedSettings);
    const ByteBuffer largest = Sample(32767, false);
    // COM4 footers have level, size and signature (12 bytes), COMP ones have size and signature (8
    // bytes), and a COM5 footer with format 1 also marks zlib data. COMP has no place for a level,
    // so -1 is expected after conversion.
    const struct {
        const char* what;
        ByteBuffer state;
        // A reference, so the buffers it names must outlive the table; settings and largest are
        // declared above it for that reason.
        const ByteBuffer& original;
        LONG level;
    } cases[] = {
        {"COM4 deflated", deflated + BigEndian(9) + BigEndian(360) + Text("COM4"), settings, 9},
        {"COM4 stored, largest", ZlibStored(largest) + BigEndian(6) + BigEndian(32767) + Text("COM4"), largest, 6},
        {"COMP deflated", deflated + BigEndian(360) + Text("COMP"), settings, -1},
        {"COM5 with zlib format", deflated + Footer(1, 3, 360), settings, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CabCompressedBuffer> read = CabCompressedBuffer::CreateWithBufferState(c.state);
        ByteBuffer out;
        read->GetOriginalData(out);
        EXPECT_EQ(out, c.original);
        // The object already holds the current layout: asking for its state gives format 2 with
        // the old level and size, and that state must unpack by itself.
        ByteBuffer upgraded = read->GetCompressedBufferState();
        EXPECT_EQ(ByteBuffer(upgraded.end() - 13, upgraded.end()),
                  Footer(2, c.level, static_cast<LONG>(c.original.size())));
        EXPECT_EQ(Decoded(upgraded), c.original);

        ByteBuffer buffer = c.state;
        EXPECT_TRUE(CabCompressedBuffer::TryToUncompressStateData(buffer));
        EXPECT_EQ(buffer, c.original);
    }
}

TEST(CabCompressedBufferTest, UnconvertibleFormatsAreRefused) {
    // One byte more than the largest zlib state that the conversion test accepts (32767), in an
    // otherwise well-formed stream.
    const ByteBuffer tooLarge = ZlibStored(Sample(32768, false)) + BigEndian(6) + BigEndian(32768) + Text("COM4");
    // The stream and size are good; the format number 3 alone causes the refusal.
    const ByteBuffer unknownFormat = Hex(kDeflatedSettings) + Footer(3, -1, 360);
    for (const ByteBuffer* state : {&tooLarge, &unknownFormat}) {
        EXPECT_THROW(CabCompressedBuffer::CreateWithBufferState(*state), ExceptionIncompatibleCompressionFormat);
        ByteBuffer buffer = *state;
        EXPECT_FALSE(CabCompressedBuffer::TryToUncompressStateData(buffer));
        EXPECT_EQ(buffer, *state);
    }
    // The footer is well formed and its size small, so here it is the stream itself that fails to
    // inflate.
    ByteBuffer corruptZlib = Text("xx not deflate data") + BigEndian(6) + BigEndian(100) + Text("COM4");
    ByteBuffer buffer = corruptZlib;
    EXPECT_FALSE(CabCompressedBuffer::TryToUncompressStateData(buffer));
    EXPECT_EQ(buffer, corruptZlib);
}

TEST(CabCompressedBufferTest, ShortStatesFallBackToTheOldestFooter) {
    // 12 bytes ending in "COM5": too short for its own layout, read as the
    // 8-byte one (size 0 here), and written back in the current layout.
    std::unique_ptr<CabCompressedBuffer> read =
        CabCompressedBuffer::CreateWithBufferState(Text("AAAA") + BigEndian(0) + Text("COM5"));
    EXPECT_EQ(read->GetOriginalDataSize(), 0);
    EXPECT_EQ(read->GetCompressedBufferState(), CabCompressedBuffer().GetCompressedBufferState());

    // Copies and clones keep the whole state.
    const ByteBuffer data = Sample(3000, true);
    std::unique_ptr<CabCompressedBuffer> made = CabCompressedBuffer::CreateWithUncompressedData(data, 7);
    // Cloned through the base class, so comparing whole states shows that level, size and cabinet
    // all came along.
    std::unique_ptr<CompressedBuffer> clone = made->Clone();
    CabCompressedBuffer copy;
    copy = *made;
    EXPECT_EQ(clone->GetCompressedBufferState(), made->GetCompressedBufferState());
    ByteBuffer out;
    copy.GetOriginalData(out);
    EXPECT_EQ(out, data);
}

TEST(CabCompressedBufferTest, PresentedZlibDataAreACabinetForOtherReaders) {
    if (std::system("command -v cabextract >/dev/null 2>&1") != 0) GTEST_SKIP() << "cabextract is not installed";
    ByteBuffer cabinet;
    CabCompressedBuffer::MakeZlibDataLookLikeCabinetData(Hex(kDeflatedSettings), 360, cabinet);
    // The wrapping costs 91 bytes on top of the zlib stream. With the 22 bytes used here the
    // cabinet has 113.
    ASSERT_EQ(cabinet.size(), 91u + Hex(kDeflatedSettings).size());
    kqtest::TempFolder temp;
    const std::string path = temp.Path() + "/zlib.cab";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // cabextract opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(cabinet.data()),
                                                static_cast<std::streamsize>(cabinet.size()));
    EXPECT_EQ(std::system(("cabextract -q -t " + path + " >/dev/null 2>&1").c_str()), 0);
    FILE* pipe = popen(("cabextract -q -p " + path + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    ByteBuffer extracted;
    // The variable is an int so that a data byte of FF is not taken for EOF.
    for (int c; (c = std::fgetc(pipe)) != EOF;) extracted.push_back(static_cast<unsigned char>(c));
    pclose(pipe);
    EXPECT_EQ(extracted, Sample(360, true));

    // Blocks or sizes beyond one data block give nothing.
    ByteBuffer none;
    // The sizes in a cabinet data block have 16 bits, at most 65535. The first call exceeds that
    // with the original size, the second with the 65540 bytes of its stream.
    CabCompressedBuffer::MakeZlibDataLookLikeCabinetData(Hex(kDeflatedSettings), 65536, none);
    CabCompressedBuffer::MakeZlibDataLookLikeCabinetData(ByteBuffer(65540, 0), 100, none);
    EXPECT_TRUE(none.empty());
}

namespace {

// The corpus the stored states hold: settings blobs, the product's text
// table, and a stretch no compressor can shrink between them.
ByteBuffer SettingsCorpus(size_t size) {
    ByteBuffer text;
    {
        std::ifstream in(std::string(KQ_TEXT_TABLES_DIR) + "/en-us/kqtxt.txt", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_FALSE(text.empty()) << "the text table is missing";
    ByteBuffer out;
    // Each round adds a settings blob and the text table; rounds 1, 4, 7 and so on add random
    // bytes too, 5097 in round 1 and 5388 in round 4. The loop overshoots, and the resize below
    // cuts the result to the exact size.
    for (int seed = 0; out.size() < size; ++seed) {
        ByteBuffer blob;
        abtest::MakeSettingsSet(seed).GetAttributeBytesIndexedListState(blob);
        out = out + blob + text;
        if (seed % 3 == 1) out = out + Sample(5000 + 97 * seed, false);
    }
    out.resize(size);
    return out;
}

// Without the tool the caller skips that reader and the test can still pass. When CI is "true" a
// missing tool is recorded as a failure, so the comparison can't quietly drop out there.
bool HavePeer(const char* tool) {
    if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0) return true;
    const char* ci = std::getenv("CI");
    EXPECT_FALSE(ci && std::string(ci) == "true") << tool << " is needed in CI";
    return false;
}

ByteBuffer ReadFile(const std::string& path) {
    // A missing file reads as an empty buffer, which then differs from the expected data, since
    // size 0 is not compared.
    std::ifstream in(path, std::ios::binary);
    // The braces matter: with parentheses this would declare a function instead of a vector.
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ByteBuffer(bytes.data(), static_cast<unsigned long>(bytes.size()));
}

}  // namespace

// Every stored state is a cabinet other MSZIP readers take: cabextract and
// gcab extract the bytes stored, as the platform's reader does, for sizes on
// and around every block boundary.
TEST(CabCompressedBufferTest, StatesAreCabinetsOtherReadersExtractOnEveryBlockBoundary) {
    const bool cabextract = HavePeer("cabextract");
    const bool gcab = HavePeer("gcab");
    kqtest::TempFolder temp;
    const ByteBuffer corpus = SettingsCorpus(5 * 32768 + 7);
    const std::string internal = "//Uncompressed-Data//";
    const std::string plain = "uncompressed-data.bin";  // the same length: the blocks stay where they are
    for (size_t size : {0u, 1u, 2u, 32767u, 32768u, 32769u, 65535u, 65536u, 65537u, 98303u, 3u * 32768u,
                        3u * 32768u + 5u, 5u * 32768u + 7u}) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        // Each size is a prefix of one corpus, so the block edges fall at the same places in the
        // content every time.
        const ByteBuffer data(corpus.begin(), corpus.begin() + static_cast<std::ptrdiff_t>(size));
        CabCompressedBuffer buffer;
        buffer.Store(data);
        ByteBuffer back;
        CabCompressedBuffer::CreateWithBufferState(buffer.GetCompressedBufferState())->GetOriginalData(back);
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print two buffers of up to 163847
        // bytes.
        EXPECT_TRUE(back == data);
        if (size == 0) {
            EXPECT_EQ(buffer.GetCompressedBufferStateSize(), 13u);  // no cabinet at all
            continue;
        }
        ByteBuffer cabinet;
        buffer.GetCompressedData(cabinet);
        auto name = std::search(cabinet.begin(), cabinet.end(), internal.begin(), internal.end());
        ASSERT_NE(name, cabinet.end());
        // The stored name starts with slashes, which extractors treat as part of a path. Both
        // names have 21 characters, so no offset in the cabinet changes, and block checksums don't
        // cover the file entry.
        std::copy(plain.begin(), plain.end(), name);
        const std::string dir = temp.Path() + "/" + std::to_string(size);
        // Each tool extracts into its own folder, so neither can pass on a file the other one
        // wrote.
        std::filesystem::create_directories(dir + "/cabextract");
        std::filesystem::create_directories(dir + "/gcab");
        const std::string cab = dir + "/state.cab";
        std::ofstream(cab, std::ios::binary).write(reinterpret_cast<const char*>(cabinet.data()),
                                                   static_cast<std::streamsize>(cabinet.size()));
        if (cabextract) {
            ASSERT_EQ(std::system(("cabextract -q -d " + dir + "/cabextract " + cab + " >/dev/null 2>&1").c_str()), 0);
            EXPECT_TRUE(ReadFile(dir + "/cabextract/" + plain) == data) << "cabextract";
        }
        if (gcab) {
            ASSERT_EQ(std::system(("gcab -x -C " + dir + "/gcab " + cab + " >/dev/null 2>&1").c_str()), 0);
            EXPECT_TRUE(ReadFile(dir + "/gcab/" + plain) == data) << "gcab";
        }
    }
}

}  // namespace cab_compressed_buffer_test
