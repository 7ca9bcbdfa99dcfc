#include "platform/src/setup/CabinetFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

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
    if (m_ok) m_ok = deflateReset(&m_stream) == Z_OK;
}

bool MszipEncoder::Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    if (!m_ok || size > kBlockSize) return false;
    // "CK", the block's deflate data ended by a sync flush (byte-aligned, the
    // stream and its history kept for the next block), then an empty final
    // fixed block, so the block is a complete deflate stream on its own.
    out.resize(2 + deflateBound(&m_stream, static_cast<uLong>(size)) + 16);
    out[0] = 'C';
    out[1] = 'K';
    m_stream.next_in = const_cast<Bytef*>(data);
    m_stream.avail_in = static_cast<uInt>(size);
    std::size_t used = 2;
    for (;;) {
        m_stream.next_out = out.data() + used;
        m_stream.avail_out = static_cast<uInt>(out.size() - used);
        const int result = deflate(&m_stream, Z_SYNC_FLUSH);
        used = out.size() - m_stream.avail_out;
        // Z_BUF_ERROR: nothing was given since the last flush.
        if (result != Z_OK && !(result == Z_BUF_ERROR && m_stream.avail_in == 0)) {
            m_ok = false;
            return false;
        }
        if (m_stream.avail_out != 0) break;
        out.resize(out.size() * 2);
    }
    out.resize(used + 2);
    out[used] = 0x03;  // BFINAL 1, BTYPE 01 (fixed codes)
    out[used + 1] = 0x00;  // end-of-block code 256, seven zero bits
    return true;
}

MszipDecoder::MszipDecoder() : m_block(new std::uint8_t[kBlockSize]) {
    m_ok = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
}

MszipDecoder::~MszipDecoder() {
    if (m_ok) inflateEnd(&m_stream);
}

void MszipDecoder::Reset() {
    if (m_ok) m_ok = inflateReset(&m_stream) == Z_OK;
}

const std::uint8_t* MszipDecoder::Decode(const std::uint8_t* block, std::size_t size, std::size_t outSize) {
    if (!m_ok || size < 2 || block[0] != 'C' || block[1] != 'K' || outSize > kBlockSize) return nullptr;
    // A new deflate stream over inflate's window, which holds the last
    // kWindowSize bytes of the folder so far.
    if (inflateResetKeep(&m_stream) != Z_OK) return nullptr;
    m_stream.next_in = const_cast<Bytef*>(block + 2);
    m_stream.avail_in = static_cast<uInt>(size - 2);
    m_stream.next_out = m_block.get();
    m_stream.avail_out = static_cast<uInt>(outSize);
    // Not Z_FINISH: that would leave the window unkept after the first block.
    const int result = inflate(&m_stream, Z_NO_FLUSH);
    // A block whose stream lacks its final-block mark still counts when it
    // gave exactly the bytes its header promised.
    const bool complete = result == Z_STREAM_END || ((result == Z_OK || result == Z_BUF_ERROR) &&
                                                     m_stream.avail_out == 0);
    if (!complete || m_stream.avail_out != 0) return nullptr;
    return m_block.get();
}

bool MszipDecoder::Decode(const std::uint8_t* block, std::size_t size, std::uint8_t* out, std::size_t outSize) {
    const std::uint8_t* bytes = Decode(block, size, outSize);
    if (bytes == nullptr) return false;
    if (outSize != 0) std::memcpy(out, bytes, outSize);
    return true;
}

}  // namespace kqcab
