// The MSZIP decoder against zlib's inflate driven block by block over one
// kept window (a new raw stream per block, the folder's history kept): the
// same bytes for every folder the encoder writes, and the same verdict and
// bytes for damaged blocks and for hand-made blocks at the edges (a match
// past the promised size, history reached back to, stored blocks, codes
// that do not exist).
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>
#include "platform/src/setup/CabinetFormat.h"

namespace mszip_decoder_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// zlib over the same blocks: inflate's window holds the folder's last bytes.
class ZlibBlocks {
public:
    ZlibBlocks() : m_ok(inflateInit2(&m_stream, -MAX_WBITS) == Z_OK), m_block(kqcab::kBlockSize) {}
    ~ZlibBlocks() {
        if (m_ok) inflateEnd(&m_stream);
    }
    ZlibBlocks(const ZlibBlocks&) = delete;
    ZlibBlocks& operator=(const ZlibBlocks&) = delete;

    void Reset() { inflateReset(&m_stream); }
    const std::uint8_t* Decode(const Bytes& block, std::size_t outSize) {
        if (!m_ok || block.size() < 2 || block[0] != 'C' || block[1] != 'K' || outSize > kqcab::kBlockSize)
            return nullptr;
        if (inflateResetKeep(&m_stream) != Z_OK) return nullptr;
        m_stream.next_in = const_cast<Bytef*>(block.data() + 2);
        m_stream.avail_in = static_cast<uInt>(block.size() - 2);
        m_stream.next_out = m_block.data();
        m_stream.avail_out = static_cast<uInt>(outSize);
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        const bool complete = result == Z_STREAM_END ||
                              ((result == Z_OK || result == Z_BUF_ERROR) && m_stream.avail_out == 0);
        return complete && m_stream.avail_out == 0 ? m_block.data() : nullptr;
    }

private:
    z_stream m_stream{};
    bool m_ok;
    Bytes m_block;
};

struct Block {
    Bytes packed;
    std::size_t outSize;
};

// Decodes the folder both ways; a failure names the block where they part.
void ExpectSameAsZlib(const std::vector<Block>& folder, const std::string& what, std::size_t blocksHint) {
    ZlibBlocks zlib;
    kqcab::MszipDecoder ours;
    ASSERT_TRUE(ours.Ok());
    zlib.Reset();
    ours.Reset(blocksHint);
    for (std::size_t n = 0; n < folder.size(); ++n) {
        const std::uint8_t* expected = zlib.Decode(folder[n].packed, folder[n].outSize);
        const std::uint8_t* got = ours.Decode(folder[n].packed.data(), folder[n].packed.size(), folder[n].outSize);
        ASSERT_EQ(got != nullptr, expected != nullptr) << what << ", block " << n;
        if (expected == nullptr) return;  // the folder starts again after a failure
        ASSERT_TRUE(std::equal(got, got + folder[n].outSize, expected)) << what << ", block " << n;
    }
}

std::vector<Block> Encode(const std::vector<Bytes>& blocks) {
    kqcab::MszipEncoder encoder;
    std::vector<Block> folder;
    for (const Bytes& data : blocks) {
        Block block{{}, data.size()};
        EXPECT_TRUE(encoder.Encode(data.data(), data.size(), block.packed));
        folder.push_back(std::move(block));
    }
    return folder;
}

// Settings-like text: words from a small set, now and then a random byte.
Bytes Text(std::mt19937& random, std::size_t size, bool noisy) {
    static const char* const words[] = {"feature", "value", " = ", "tray ", "copies", "\r\n", "duplex", "A4", "7"};
    Bytes text;
    while (text.size() < size) {
        const char* word = words[random() % 9];
        text.insert(text.end(), word, word + std::strlen(word));
        if (noisy && random() % 4 == 0) text.push_back(static_cast<std::uint8_t>(random()));
    }
    text.resize(size);
    return text;
}

Bytes Noise(std::mt19937& random, std::size_t size) {
    Bytes noise(size);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    return noise;
}

// A block from its deflate bits, given least significant first.
class BitWriter {
public:
    BitWriter& Put(unsigned value, unsigned bits) {
        for (unsigned i = 0; i < bits; ++i, ++m_used) {
            if (m_used % 8 == 0) m_bytes.push_back(0);
            if ((value >> i) & 1) m_bytes.back() |= static_cast<std::uint8_t>(1u << (m_used % 8));
        }
        return *this;
    }
    // A Huffman code, most significant bit first.
    BitWriter& Code(unsigned code, unsigned bits) {
        for (unsigned i = bits; i-- > 0;) Put((code >> i) & 1, 1);
        return *this;
    }
    BitWriter& Raw(std::initializer_list<std::uint8_t> bytes) {
        m_used = (m_used + 7) / 8 * 8;
        for (std::uint8_t byte : bytes) {
            m_bytes.push_back(byte);
            m_used += 8;
        }
        return *this;
    }
    Bytes Block() const {
        Bytes block(2 + m_bytes.size());
        block[0] = 'C';
        block[1] = 'K';
        std::copy(m_bytes.begin(), m_bytes.end(), block.begin() + 2);
        return block;
    }

private:
    Bytes m_bytes;
    unsigned m_used = 0;
};

// Fixed codes: literals 0-143 are 8 bits from 0x30, end-of-block 7 zero bits,
// lengths 257-279 7 bits from 1, distances 5 bits.
BitWriter& FixedLiteral(BitWriter& w, unsigned byte) { return w.Code(0x30 + byte, 8); }
BitWriter& FixedEnd(BitWriter& w) { return w.Code(0, 7); }

}  // namespace

TEST(MszipDecoder, DecodesEveryFolderTheEncoderWritesAsZlibDoes) {
    std::mt19937 random(151);
    const struct {
        const char* what;
        std::vector<std::size_t> sizes;
    } shapes[] = {
        {"one empty block", {0}},
        {"one byte", {1}},
        {"one full block", {kqcab::kBlockSize}},
        {"a short last block", {kqcab::kBlockSize, kqcab::kBlockSize, 700}},
        {"short blocks inside the folder", {300, 5, 40000 % kqcab::kBlockSize, 1, kqcab::kBlockSize}},
        {"twenty full blocks (the history moved)", std::vector<std::size_t>(20, kqcab::kBlockSize)},
    };
    for (const auto& shape : shapes) {
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<Bytes> blocks;
            for (std::size_t size : shape.sizes)
                blocks.push_back(kind == 0 ? Noise(random, size) : Text(random, size, kind == 2));
            const std::vector<Block> folder = Encode(blocks);
            const std::string what =
                std::string(shape.what) + (kind == 0 ? ", noise" : kind == 1 ? ", text" : ", noisy text");
            for (std::size_t hint : {std::size_t{1}, shape.sizes.size()}) ExpectSameAsZlib(folder, what, hint);
            // Round trip as well: zlib could be wrong only together with us.
            kqcab::MszipDecoder decoder;
            decoder.Reset(shape.sizes.size());
            for (std::size_t n = 0; n < folder.size(); ++n) {
                const std::uint8_t* bytes =
                    decoder.Decode(folder[n].packed.data(), folder[n].packed.size(), folder[n].outSize);
                ASSERT_NE(bytes, nullptr) << what << ", block " << n;
                ASSERT_TRUE(std::equal(blocks[n].begin(), blocks[n].end(), bytes)) << what << ", block " << n;
            }
        }
    }
}

TEST(MszipDecoder, AnswersDamagedBlocksAsZlibDoes) {
    std::mt19937 random(1510);
    for (int folderNumber = 0; folderNumber < 60; ++folderNumber) {
        std::vector<Bytes> blocks;
        const int count = 1 + folderNumber % 3;
        for (int n = 0; n < count; ++n) {
            const std::size_t size = n + 1 < count ? kqcab::kBlockSize : random() % 3000;
            blocks.push_back(folderNumber % 4 == 0 ? Noise(random, size) : Text(random, size, folderNumber % 2 == 1));
        }
        const std::vector<Block> folder = Encode(blocks);
        for (int damage = 0; damage < 40; ++damage) {
            std::vector<Block> damaged = folder;
            Block& block = damaged[random() % damaged.size()];
            std::string what = "folder " + std::to_string(folderNumber) + ", damage " + std::to_string(damage);
            switch (damage % 4) {
                case 0:  // bits flipped
                    for (int k = 0; k < 1 + damage % 3; ++k) {
                        const std::size_t at = 2 + random() % (block.packed.size() - 2);
                        block.packed[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                    }
                    break;
                case 1:  // cut short
                    block.packed.resize(2 + random() % (block.packed.size() - 1));
                    break;
                case 2:  // a header byte replaced
                    block.packed[2 + random() % std::min<std::size_t>(block.packed.size() - 2, 40)] =
                        static_cast<std::uint8_t>(random());
                    break;
                default:  // another size promised
                    block.outSize = random() % (kqcab::kBlockSize + 1);
                    break;
            }
            ExpectSameAsZlib(damaged, what, damaged.size());
        }
    }
}

TEST(MszipDecoder, AnswersHandMadeBlocksAsZlibDoes) {
    // "ab", then a match of 10 at distance 2: length code 264 (7 bits, 8),
    // distance code 1 (distance 2).
    auto abMatch = [] {
        BitWriter w;
        w.Put(1, 1).Put(1, 2);
        FixedLiteral(w, 'a');
        FixedLiteral(w, 'b');
        w.Code(264 - 256, 7).Code(1, 5);
        FixedEnd(w);
        return w.Block();
    };
    BitWriter abMatchThenType3;  // the same, not final, then a block of type 3
    abMatchThenType3.Put(0, 1).Put(1, 2);
    FixedLiteral(abMatchThenType3, 'a');
    FixedLiteral(abMatchThenType3, 'b');
    abMatchThenType3.Code(264 - 256, 7).Code(1, 5);
    FixedEnd(abMatchThenType3).Put(1, 1).Put(3, 2);
    BitWriter farBack;  // a match at distance 3 with 1 byte of history
    farBack.Put(1, 1).Put(1, 2);
    FixedLiteral(farBack, 'x');
    farBack.Code(257 - 256, 7).Code(2, 5);
    FixedEnd(farBack);
    BitWriter distance30;  // fixed distance code 30 does not exist
    distance30.Put(1, 1).Put(1, 2);
    FixedLiteral(distance30, 'x');
    distance30.Code(257 - 256, 7).Code(30, 5);
    BitWriter literal286;  // fixed literal/length code 286 does not exist (8 bits from 0xC0 + 280)
    literal286.Put(1, 1).Put(1, 2).Code(0xC0 + 6, 8);
    BitWriter blockType3;
    blockType3.Put(1, 1).Put(3, 2);
    BitWriter stored;  // a stored block of 3 bytes, then the final empty fixed block
    stored.Put(0, 1).Put(0, 2).Raw({3, 0, 0xFC, 0xFF, 'x', 'y', 'z'}).Put(1, 1).Put(1, 2);
    FixedEnd(stored);
    BitWriter storedBadLength;
    storedBadLength.Put(1, 1).Put(0, 2).Raw({3, 0, 0xFC, 0xFE, 'x', 'y', 'z'});
    BitWriter noFinal;  // a fixed block that is not the last, and nothing after it
    noFinal.Put(0, 1).Put(1, 2);
    FixedLiteral(noFinal, 'q');
    FixedEnd(noFinal);

    Bytes withTail = abMatch();
    withTail.insert(withTail.end(), {0xDE, 0xAD});  // bytes after the stream's end

    const struct {
        const char* what;
        std::vector<Block> folder;
    } cases[] = {
        {"a match copying its own output", {{abMatch(), 12}}},
        {"a match past the size promised", {{abMatch(), 7}}},
        {"fewer bytes than promised", {{abMatch(), 13}}},
        {"a match past the size promised, damage after it", {{abMatchThenType3.Block(), 7}}},
        {"all bytes given, damage after them", {{abMatchThenType3.Block(), 12}}},
        {"bytes after the stream", {{withTail, 12}}},
        {"a match reaching past the history", {{farBack.Block(), 2}}},
        {"the same match into the last block's bytes", {{abMatch(), 12}, {farBack.Block(), 2}}},
        {"a distance code that does not exist", {{distance30.Block(), 4}}},
        {"a literal/length code that does not exist", {{literal286.Block(), 1}}},
        {"the literal/length code not needed", {{literal286.Block(), 0}}},
        {"block type 3", {{blockType3.Block(), 1}}},
        {"a stored block", {{stored.Block(), 3}}},
        {"a stored block cut short", {{stored.Block(), 2}}},
        {"stored lengths that do not match", {{storedBadLength.Block(), 3}}},
        {"no final block, all bytes given", {{noFinal.Block(), 1}}},
        {"no final block, a byte missing", {{noFinal.Block(), 2}}},
        {"no signature", {{Bytes{'C', 'J', 3, 0}, 0}}},
        {"nothing after the signature", {{Bytes{'C', 'K'}, 0}, {Bytes{'C', 'K'}, 1}}},
    };
    for (const auto& c : cases) ExpectSameAsZlib(c.folder, c.what, c.folder.size());
}

}  // namespace mszip_decoder_test
