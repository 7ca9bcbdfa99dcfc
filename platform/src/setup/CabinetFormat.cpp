#include "platform/src/setup/CabinetFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace kqcab {

std::uint32_t Checksum(const std::uint8_t* data, std::size_t size, std::uint32_t seed) {
    std::uint32_t sum = seed;
    std::size_t i = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // XOR does not care for order: eight words at a time in four 64-bit
    // lanes, whose halves are the little-endian words, folded at the end.
    std::uint64_t lanes[4] = {0, 0, 0, 0};
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, data + i + 8 * k, sizeof word);
            lanes[k] ^= word;
        }
    }
    const std::uint64_t folded = lanes[0] ^ lanes[1] ^ lanes[2] ^ lanes[3];
    sum ^= static_cast<std::uint32_t>(folded) ^ static_cast<std::uint32_t>(folded >> 32);
#endif
    for (; i + 4 <= size; i += 4) sum ^= Get32(data + i);
    std::uint32_t last = 0;
    for (; i < size; ++i) last = (last << 8) | data[i];
    return sum ^ last;
}

std::uint32_t DataBlockChecksum(const std::uint8_t* headerAfterChecksum, std::size_t headerSize,
                                const std::uint8_t* data, std::size_t dataSize) {
    return Checksum(headerAfterChecksum, headerSize, Checksum(data, dataSize, 0));
}

MszipEncoder::MszipEncoder() {
    m_ok = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

MszipEncoder::~MszipEncoder() {
    if (m_ok) deflateEnd(&m_stream);
}

void MszipEncoder::Reset() {
    // Done when the next block comes: a cabinet's last folder needs none.
    m_resetPending = m_ok;
}

bool MszipEncoder::Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    std::size_t packedSize = 0;
    if (!Encode(data, size, out, packedSize)) return false;
    out.resize(packedSize);
    return true;
}

bool MszipEncoder::Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                          std::size_t& packedSize) {
    if (!m_ok || size > kBlockSize) return false;
    if (m_resetPending) {
        m_resetPending = false;
        m_ok = deflateReset(&m_stream) == Z_OK;
        if (!m_ok) return false;
    }
    // "CK", the block's deflate data ended by a sync flush (byte-aligned, the
    // stream and its history kept for the next block), then an empty final
    // fixed block, so the block is a complete deflate stream on its own.
    const std::size_t room = 2 + deflateBound(&m_stream, static_cast<uLong>(size)) + 16;
    if (out.size() < room) out.resize(room);
    out[0] = 'C';
    out[1] = 'K';
    m_stream.next_in = const_cast<Bytef*>(data);
    m_stream.avail_in = static_cast<uInt>(size);
    std::size_t used = 2;
    for (;;) {
        // Two bytes stay free for the final block.
        m_stream.next_out = out.data() + used;
        m_stream.avail_out = static_cast<uInt>(out.size() - 2 - used);
        const int result = deflate(&m_stream, Z_SYNC_FLUSH);
        used = out.size() - 2 - m_stream.avail_out;
        // Z_BUF_ERROR: nothing was given since the last flush.
        if (result != Z_OK && !(result == Z_BUF_ERROR && m_stream.avail_in == 0)) {
            m_ok = false;
            return false;
        }
        if (m_stream.avail_out != 0) break;
        out.resize(out.size() * 2);
    }
    out[used] = 0x03;  // BFINAL 1, BTYPE 01 (fixed codes)
    out[used + 1] = 0x00;  // end-of-block code 256, seven zero bits
    packedSize = used + 2;
    return true;
}

// ---- MSZIP decompression -----------------------------------------------------------------
// A deflate decoder over the block's bytes, all present at once. It answers
// as inflate does for every block: the same errors, and wherever inflate
// would stop for more input or for room it stops too (a block that has given
// all its bytes then counts, whatever follows).

namespace mszipdecode {

// One entry of a decoding table: what a code stands for and its length.
struct Code {
    std::uint16_t value;  // a literal, a base length or distance, or a subtable's offset
    std::uint8_t bits;    // the code's length; for a link, the subtable's index bits
    std::uint8_t kind;    // below kLiteral: a base with that many extra bits
};
constexpr std::uint8_t kLiteral = 0x10;
constexpr std::uint8_t kEndOfBlock = 0x20;
constexpr std::uint8_t kInvalid = 0x40;
constexpr std::uint8_t kLink = 0x80;

enum class Alphabet { kCodeLengths, kLiteralLength, kDistance };

constexpr unsigned kMaxCodeLength = 15;
constexpr unsigned kLiteralLengthRoot = 10;
constexpr unsigned kDistanceRoot = 8;
constexpr unsigned kCodeLengthsRoot = 7;
// A root table and, for the codes longer than its index, subtables indexed
// by the rest of the longest code (at most one per code).
constexpr std::size_t kLiteralLengthEntries = (1u << kLiteralLengthRoot) + 288 * (1u << (15 - kLiteralLengthRoot));
constexpr std::size_t kDistanceEntries = (1u << kDistanceRoot) + 32 * (1u << (15 - kDistanceRoot));
constexpr std::size_t kCodeLengthsEntries = 1u << kCodeLengthsRoot;

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                             33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

Code SymbolCode(Alphabet alphabet, unsigned symbol, unsigned length) {
    const auto bits = static_cast<std::uint8_t>(length);
    switch (alphabet) {
        case Alphabet::kCodeLengths: return {static_cast<std::uint16_t>(symbol), bits, kLiteral};
        case Alphabet::kLiteralLength:
            if (symbol < 256) return {static_cast<std::uint16_t>(symbol), bits, kLiteral};
            if (symbol == 256) return {0, bits, kEndOfBlock};
            if (symbol < 286) return {kLengthBase[symbol - 257], bits, kLengthExtra[symbol - 257]};
            return {0, bits, kInvalid};
        case Alphabet::kDistance:
            if (symbol < 30) return {kDistanceBase[symbol], bits, kDistanceExtra[symbol]};
            return {0, bits, kInvalid};
    }
    return {0, bits, kInvalid};
}

unsigned Reversed(unsigned code, unsigned length) {
    unsigned reversed = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1) reversed = (reversed << 1) | (code & 1);
    return reversed;
}

// The table of the canonical code of lengths[0, count), root its index bits.
// False for lengths that make no code: over-subscribed, or incomplete but
// for a single one-bit literal/length or distance code (its other one-bit
// code is invalid). Without any code every lookup is a one-bit invalid code,
// or for code lengths a one-bit zero, as inflate reads them.
bool BuildTable(const std::uint8_t* lengths, unsigned count, Alphabet alphabet, unsigned rootWanted, Code* table,
                unsigned& root) {
    unsigned perLength[kMaxCodeLength + 1] = {};
    for (unsigned symbol = 0; symbol < count; ++symbol) ++perLength[lengths[symbol]];
    unsigned longest = kMaxCodeLength;
    while (longest > 0 && perLength[longest] == 0) --longest;
    if (longest == 0) {
        root = 1;
        table[0] = table[1] = alphabet == Alphabet::kCodeLengths ? Code{0, 1, kLiteral} : Code{0, 1, kInvalid};
        return true;
    }
    int left = 1;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
        left = (left << 1) - static_cast<int>(perLength[length]);
        if (left < 0) return false;
    }
    if (left > 0 && (alphabet == Alphabet::kCodeLengths || longest != 1)) return false;

    unsigned offset[kMaxCodeLength + 2] = {};
    for (unsigned length = 1; length <= kMaxCodeLength; ++length)
        offset[length + 1] = offset[length] + perLength[length];
    std::uint16_t sorted[288];
    for (unsigned symbol = 0; symbol < count; ++symbol) {
        if (lengths[symbol] != 0) sorted[offset[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    }

    root = std::min(rootWanted, longest);
    const unsigned rootSize = 1u << root;
    const unsigned subBits = longest - root;
    unsigned next = rootSize;  // where the next subtable goes
    unsigned prefix = rootSize;  // the root index of the current subtable, none yet
    unsigned subtable = 0;
    unsigned code = 0;  // the canonical code of the next symbol, most significant bit first
    unsigned index = 0;
    for (unsigned length = 1; length <= longest; ++length, code <<= 1) {
        for (unsigned n = 0; n < perLength[length]; ++n, ++code) {
            const Code entry = SymbolCode(alphabet, sorted[index++], length);
            // The stream holds codes from their first bit on, the table is indexed by bits as read.
            const unsigned reversed = Reversed(code, length);
            if (length <= root) {
                for (unsigned at = reversed; at < rootSize; at += 1u << length) table[at] = entry;
                continue;
            }
            const unsigned low = reversed & (rootSize - 1);
            if (low != prefix) {
                prefix = low;
                subtable = next;
                next += 1u << subBits;
                table[low] = Code{static_cast<std::uint16_t>(subtable), static_cast<std::uint8_t>(subBits), kLink};
            }
            for (unsigned at = reversed >> root; at < (1u << subBits); at += 1u << (length - root))
                table[subtable + at] = entry;
        }
    }
    if (left > 0) table[1] = Code{0, 1, kInvalid};  // the single code is 0
    return true;
}

struct FixedTables {
    Code literalLength[1u << 9];
    Code distance[1u << 5];
    unsigned literalLengthRoot = 0;
    unsigned distanceRoot = 0;

    FixedTables() {
        std::uint8_t lengths[288];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        BuildTable(lengths, 288, Alphabet::kLiteralLength, kLiteralLengthRoot, literalLength, literalLengthRoot);
        std::fill(lengths, lengths + 32, 5);
        BuildTable(lengths, 32, Alphabet::kDistance, kDistanceRoot, distance, distanceRoot);
    }
};

const FixedTables& Fixed() {
    static const FixedTables tables;
    return tables;
}

inline std::uint64_t LoadLittleEndian64(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

// Why decoding stopped.
enum class Stop {
    kEnd,    // the end of the final block
    kRoom,   // a byte more to write
    kInput,  // more bits needed than the block holds
    kError,  // data no deflate stream holds
};

// The bytes of one block: bits from its first byte on, least significant
// first. Bits above count are the input's next bits or zeros, so a code is
// looked up before it is known to be whole, as inflate does.
struct BitReader {
    const std::uint8_t* in;
    const std::uint8_t* end;
    std::uint64_t bits = 0;
    unsigned count = 0;

    // At least 56 bits, or all the block has left.
    void Refill() {
        if (end - in >= 8) {
            bits |= LoadLittleEndian64(in) << count;
            in += (63 - count) >> 3;
            count |= 56;
            return;
        }
        while (count <= 56 && in < end) {
            bits |= static_cast<std::uint64_t>(*in++) << count;
            count += 8;
        }
    }
    void Drop(unsigned n) {
        bits >>= n;
        count -= n;
    }
    unsigned Take(unsigned n) {
        const auto value = static_cast<unsigned>(bits & ((std::uint64_t{1} << n) - 1));
        Drop(n);
        return value;
    }
    // To the next byte boundary, the whole bytes held given back.
    void AlignToByte() {
        Drop(count & 7);
        in -= count >> 3;
        bits = 0;
        count = 0;
    }
};

inline Code Lookup(const Code* table, unsigned root, std::uint64_t bits) {
    Code entry = table[bits & ((1u << root) - 1)];
    if (entry.kind == kLink) entry = table[entry.value + ((bits >> root) & ((1u << entry.bits) - 1))];
    return entry;
}

// Copies length bytes from distance back; may write up to 7 bytes past the
// end when the buffer has room for them.
inline std::uint8_t* CopyMatch(std::uint8_t* out, unsigned distance, unsigned length) {
    const std::uint8_t* from = out - distance;
    std::uint8_t* const end = out + length;
    if (distance >= 8) {
        do {
            std::memcpy(out, from, 8);
            out += 8;
            from += 8;
        } while (out < end);
    } else if (distance == 1) {
        std::uint64_t run = 0x0101010101010101ull * *from;
        do {
            std::memcpy(out, &run, 8);
            out += 8;
        } while (out < end);
    } else {
        do *out++ = *from++;
        while (out < end);
    }
    return end;
}

}  // namespace mszipdecode

struct MszipDecoder::Tables {
    mszipdecode::Code literalLength[mszipdecode::kLiteralLengthEntries];
    mszipdecode::Code distance[mszipdecode::kDistanceEntries];
    mszipdecode::Code codeLengths[mszipdecode::kCodeLengthsEntries];
    std::uint8_t lengths[286 + 30];
};

namespace mszipdecode {

// Room past the end of a block for CopyMatch's overrun.
constexpr std::size_t kSlack = 16;
// Longest match, and the most bits a match takes (code, extra, code, extra).
constexpr std::ptrdiff_t kMaxMatch = 258;
constexpr unsigned kMaxMatchBits = 15 + 5 + 15 + 13;

// The dynamic block's header and tables: kEnd once they are read.
Stop ReadDynamicTables(BitReader& reader, MszipDecoder::Tables& tables, unsigned& literalRoot,
                       unsigned& distanceRoot) {
    reader.Refill();
    if (reader.count < 14) return Stop::kInput;
    const unsigned literalCodes = reader.Take(5) + 257;
    const unsigned distanceCodes = reader.Take(5) + 1;
    const unsigned lengthCodes = reader.Take(4) + 4;
    if (literalCodes > 286 || distanceCodes > 30) return Stop::kError;
    std::uint8_t codeLengthLengths[19] = {};
    for (unsigned i = 0; i < lengthCodes; ++i) {
        if (reader.count < 3) reader.Refill();
        if (reader.count < 3) return Stop::kInput;
        codeLengthLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(reader.Take(3));
    }
    unsigned root = 0;
    if (!BuildTable(codeLengthLengths, 19, Alphabet::kCodeLengths, kCodeLengthsRoot, tables.codeLengths, root))
        return Stop::kError;

    std::uint8_t* const lengths = tables.lengths;
    const unsigned total = literalCodes + distanceCodes;
    for (unsigned have = 0; have < total;) {
        if (reader.count < 14) reader.Refill();
        const Code entry = tables.codeLengths[reader.bits & ((1u << root) - 1)];
        if (entry.bits > reader.count) return Stop::kInput;
        if (entry.value < 16) {
            reader.Drop(entry.bits);
            lengths[have++] = static_cast<std::uint8_t>(entry.value);
            continue;
        }
        const unsigned extra = entry.value == 16 ? 2 : entry.value == 17 ? 3 : 7;
        if (entry.bits + extra > reader.count) return Stop::kInput;
        reader.Drop(entry.bits);
        std::uint8_t length = 0;
        unsigned repeat = 0;
        if (entry.value == 16) {
            if (have == 0) return Stop::kError;
            length = lengths[have - 1];
            repeat = 3 + reader.Take(2);
        } else if (entry.value == 17) {
            repeat = 3 + reader.Take(3);
        } else {
            repeat = 11 + reader.Take(7);
        }
        if (have + repeat > total) return Stop::kError;
        std::memset(lengths + have, length, repeat);
        have += repeat;
    }
    if (lengths[256] == 0) return Stop::kError;  // no end-of-block code
    if (!BuildTable(lengths, literalCodes, Alphabet::kLiteralLength, kLiteralLengthRoot, tables.literalLength,
                    literalRoot) ||
        !BuildTable(lengths + literalCodes, distanceCodes, Alphabet::kDistance, kDistanceRoot, tables.distance,
                    distanceRoot))
        return Stop::kError;
    return Stop::kEnd;
}

// A block of codes, to its end-of-block code (kEnd) or a stop. window is the
// oldest byte a match may reach; the buffer has kSlack bytes past outEnd.
Stop DecodeCodes(BitReader& reader, const Code* literalTable, unsigned literalRoot, const Code* distanceTable,
                 unsigned distanceRoot, const std::uint8_t* window, std::uint8_t*& outRef, std::uint8_t* outEnd) {
    std::uint8_t* out = outRef;
    const std::uint64_t literalMask = (1u << literalRoot) - 1;
    const std::uint64_t distanceMask = (1u << distanceRoot) - 1;
    std::uint64_t bits = reader.bits;
    unsigned count = reader.count;
    const std::uint8_t* in = reader.in;
    Stop stop = Stop::kInput;
    // While a whole match fits, bits and room unchecked.
    while (outEnd - out >= kMaxMatch) {
        if (count < kMaxMatchBits) {
            if (reader.end - in < 8) break;
            bits |= LoadLittleEndian64(in) << count;
            in += (63 - count) >> 3;
            count |= 56;
        }
        Code entry = literalTable[bits & literalMask];
        if (entry.kind == kLink)
            entry = literalTable[entry.value + ((bits >> literalRoot) & ((1u << entry.bits) - 1))];
        bits >>= entry.bits;
        count -= entry.bits;
        if (entry.kind == kLiteral) {
            *out++ = static_cast<std::uint8_t>(entry.value);
            continue;
        }
        if (entry.kind >= kLiteral) {
            stop = entry.kind == kEndOfBlock ? Stop::kEnd : Stop::kError;
            break;
        }
        const unsigned length = entry.value + static_cast<unsigned>(bits & ((1u << entry.kind) - 1));
        bits >>= entry.kind;
        count -= entry.kind;
        entry = distanceTable[bits & distanceMask];
        if (entry.kind == kLink)
            entry = distanceTable[entry.value + ((bits >> distanceRoot) & ((1u << entry.bits) - 1))];
        bits >>= entry.bits;
        count -= entry.bits;
        if (entry.kind >= kLiteral) {
            stop = Stop::kError;
            break;
        }
        const unsigned distance = entry.value + static_cast<unsigned>(bits & ((1u << entry.kind) - 1));
        bits >>= entry.kind;
        count -= entry.kind;
        if (distance > static_cast<std::size_t>(out - window)) {
            stop = Stop::kError;
            break;
        }
        out = CopyMatch(out, distance, length);
    }
    reader.bits = bits;
    reader.count = count;
    reader.in = in;
    if (stop != Stop::kInput) {
        outRef = out;
        return stop;
    }
    // Near the end of the input or of the room: each step checked.
    for (;;) {
        reader.Refill();
        Code entry = Lookup(literalTable, literalRoot, reader.bits);
        if (entry.bits > reader.count) {
            stop = Stop::kInput;
            break;
        }
        reader.Drop(entry.bits);
        if (entry.kind == kLiteral) {
            if (out == outEnd) {
                stop = Stop::kRoom;
                break;
            }
            *out++ = static_cast<std::uint8_t>(entry.value);
            continue;
        }
        if (entry.kind >= kLiteral) {
            stop = entry.kind == kEndOfBlock ? Stop::kEnd : Stop::kError;
            break;
        }
        if (entry.kind > reader.count) {
            stop = Stop::kInput;
            break;
        }
        unsigned length = entry.value + reader.Take(entry.kind);
        entry = Lookup(distanceTable, distanceRoot, reader.bits);
        if (entry.bits > reader.count) {
            stop = Stop::kInput;
            break;
        }
        reader.Drop(entry.bits);
        if (entry.kind >= kLiteral) {
            stop = Stop::kError;
            break;
        }
        if (entry.kind > reader.count) {
            stop = Stop::kInput;
            break;
        }
        const unsigned distance = entry.value + reader.Take(entry.kind);
        // As inflate: with no room left the match is not looked at.
        if (out == outEnd) {
            stop = Stop::kRoom;
            break;
        }
        if (distance > static_cast<std::size_t>(out - window)) {
            stop = Stop::kError;
            break;
        }
        // A match longer than the room left fills it and stops there.
        const bool tooLong = length > static_cast<std::size_t>(outEnd - out);
        if (tooLong) length = static_cast<unsigned>(outEnd - out);
        const std::uint8_t* from = out - distance;
        for (unsigned i = 0; i < length; ++i) out[i] = from[i];
        out += length;
        if (tooLong) {
            stop = Stop::kRoom;
            break;
        }
    }
    outRef = out;
    return stop;
}

// One deflate stream into [out, outEnd), its history from window on.
Stop Inflate(BitReader& reader, MszipDecoder::Tables& tables, const std::uint8_t* window, std::uint8_t*& out,
             std::uint8_t* outEnd) {
    for (;;) {
        reader.Refill();
        if (reader.count < 3) return Stop::kInput;
        const bool last = reader.Take(1) != 0;
        const unsigned type = reader.Take(2);
        if (type == 0) {
            reader.AlignToByte();
            if (reader.end - reader.in < 4) return Stop::kInput;
            const unsigned length = Get16(reader.in);
            if (length != (~static_cast<unsigned>(Get16(reader.in + 2)) & 0xFFFF)) return Stop::kError;
            reader.in += 4;
            for (unsigned left = length; left > 0;) {
                if (out == outEnd) return Stop::kRoom;
                if (reader.in == reader.end) return Stop::kInput;
                const std::size_t n = std::min<std::size_t>(
                    {left, static_cast<std::size_t>(outEnd - out), static_cast<std::size_t>(reader.end - reader.in)});
                std::memcpy(out, reader.in, n);
                out += n;
                reader.in += n;
                left -= static_cast<unsigned>(n);
            }
        } else if (type == 3) {
            return Stop::kError;
        } else {
            const Code* literalTable = Fixed().literalLength;
            const Code* distanceTable = Fixed().distance;
            unsigned literalRoot = Fixed().literalLengthRoot;
            unsigned distanceRoot = Fixed().distanceRoot;
            if (type == 2) {
                const Stop read = ReadDynamicTables(reader, tables, literalRoot, distanceRoot);
                if (read != Stop::kEnd) return read;
                literalTable = tables.literalLength;
                distanceTable = tables.distance;
            }
            const Stop stop =
                DecodeCodes(reader, literalTable, literalRoot, distanceTable, distanceRoot, window, out, outEnd);
            if (stop != Stop::kEnd) return stop;
        }
        if (last) return Stop::kEnd;
    }
}

// The buffer holds up to this many blocks after the history before the
// history is moved to its front.
constexpr std::size_t kBlocksPerBuffer = 8;

}  // namespace mszipdecode

MszipDecoder::MszipDecoder() : m_tables(new (std::nothrow) Tables) {}

MszipDecoder::~MszipDecoder() = default;

void MszipDecoder::Reset(std::size_t blocks) {
    m_end = 0;
    m_wanted = std::min(blocks, mszipdecode::kBlocksPerBuffer) * kBlockSize + (blocks > mszipdecode::kBlocksPerBuffer ? kWindowSize : 0);
}

bool MszipDecoder::MakeRoom(std::size_t outSize) {
    if (m_end + outSize + mszipdecode::kSlack <= m_capacity) return true;
    // Only the last kWindowSize bytes can be reached back to.
    const std::size_t keep = std::min(m_end, kWindowSize);
    if (keep + outSize + mszipdecode::kSlack <= m_capacity) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_end - keep, keep);
        m_end = keep;
        return true;
    }
    const std::size_t capacity = std::max(m_wanted, keep + kBlockSize) + mszipdecode::kSlack;
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[capacity]);
    if (!buffer) return false;
    if (keep != 0) std::memcpy(buffer.get(), m_buffer.get() + m_end - keep, keep);
    m_buffer = std::move(buffer);
    m_capacity = capacity;
    m_end = keep;
    return true;
}

const std::uint8_t* MszipDecoder::Decode(const std::uint8_t* block, std::size_t size, std::size_t outSize) {
    if (!Ok() || size < 2 || block[0] != 'C' || block[1] != 'K' || outSize > kBlockSize) return nullptr;
    if (!MakeRoom(outSize)) return nullptr;
    std::uint8_t* const start = m_buffer.get() + m_end;
    std::uint8_t* out = start;
    mszipdecode::BitReader reader{block + 2, block + size};
    const mszipdecode::Stop stop = mszipdecode::Inflate(reader, *m_tables, m_buffer.get(), out, start + outSize);
    // A block whose stream lacks its final-block mark still counts when it
    // gave exactly the bytes its header promised.
    if (stop == mszipdecode::Stop::kError || static_cast<std::size_t>(out - start) != outSize) return nullptr;
    m_end += outSize;
    return start;
}

bool MszipDecoder::Decode(const std::uint8_t* block, std::size_t size, std::uint8_t* out, std::size_t outSize) {
    const std::uint8_t* bytes = Decode(block, size, outSize);
    if (bytes == nullptr) return false;
    if (outSize != 0) std::memcpy(out, bytes, outSize);
    return true;
}

}  // namespace kqcab
