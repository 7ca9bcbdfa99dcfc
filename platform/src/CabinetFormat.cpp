#include "platform/src/CabinetFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kqcab {

std::uint32_t Checksum(const std::uint8_t* data, std::size_t size, std::uint32_t seed) {
    std::uint32_t sum = seed;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) sum ^= Get32(data + i);
    std::uint32_t last = 0;
    for (; i < size; ++i) last = (last << 8) | data[i];
    return sum ^ last;
}

std::uint32_t DataBlockChecksum(const std::uint8_t* headerAfterChecksum, std::size_t headerSize,
                                const std::uint8_t* data, std::size_t dataSize) {
    return Checksum(headerAfterChecksum, headerSize, Checksum(data, dataSize, 0));
}

MszipWindow::MszipWindow() : m_bytes(new std::uint8_t[kWindowSize]) {}

void MszipWindow::Append(const std::uint8_t* data, std::size_t size) {
    if (size >= kWindowSize) {
        std::memcpy(m_bytes.get(), data + size - kWindowSize, kWindowSize);
        m_size = kWindowSize;
        return;
    }
    const std::size_t keep = std::min(m_size, kWindowSize - size);
    if (keep != m_size) std::memmove(m_bytes.get(), m_bytes.get() + m_size - keep, keep);
    if (size != 0) std::memcpy(m_bytes.get() + keep, data, size);
    m_size = keep + size;
}

MszipEncoder::MszipEncoder() {
    m_ok = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (m_ok) {
        m_packedCapacity = 2 + deflateBound(&m_stream, static_cast<uLong>(kBlockSize));
        m_packed.reset(new std::uint8_t[m_packedCapacity]);
    }
}

MszipEncoder::~MszipEncoder() {
    if (m_ok) deflateEnd(&m_stream);
}

bool MszipEncoder::Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    if (!m_ok || size > kBlockSize || deflateReset(&m_stream) != Z_OK) return false;
    if (m_window.Size() != 0 &&
        deflateSetDictionary(&m_stream, m_window.Data(), static_cast<uInt>(m_window.Size())) != Z_OK)
        return false;
    std::uint8_t* packed = m_packed.get();
    packed[0] = 'C';
    packed[1] = 'K';
    m_stream.next_in = const_cast<Bytef*>(data);
    m_stream.avail_in = static_cast<uInt>(size);
    m_stream.next_out = packed + 2;
    m_stream.avail_out = static_cast<uInt>(m_packedCapacity - 2);
    if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END) return false;
    out.assign(packed, packed + (m_packedCapacity - m_stream.avail_out));
    m_window.Append(data, size);
    return true;
}

MszipDecoder::MszipDecoder() : m_block(new std::uint8_t[kBlockSize]), m_window(new std::uint8_t[kWindowSize]) {
    m_ok = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
}

MszipDecoder::~MszipDecoder() {
    if (m_ok) inflateEnd(&m_stream);
}

const std::uint8_t* MszipDecoder::Decode(const std::uint8_t* block, std::size_t size, std::size_t outSize) {
    if (!m_ok || size < 2 || block[0] != 'C' || block[1] != 'K' || outSize > kBlockSize) return nullptr;
    if (inflateReset(&m_stream) != Z_OK) return nullptr;
    // inflate takes its own copy of the history before it writes the block.
    const bool primed = m_historySize != 0;
    if (primed && inflateSetDictionary(&m_stream, m_history, static_cast<uInt>(m_historySize)) != Z_OK)
        return nullptr;
    m_historySize = 0;
    m_stream.next_in = const_cast<Bytef*>(block + 2);
    m_stream.avail_in = static_cast<uInt>(size - 2);
    m_stream.next_out = m_block.get();
    m_stream.avail_out = static_cast<uInt>(outSize);
    const int result = inflate(&m_stream, Z_FINISH);
    // A block whose stream lacks its final-block mark still counts when it
    // gave exactly the bytes its header promised.
    const bool complete = result == Z_STREAM_END || ((result == Z_OK || result == Z_BUF_ERROR) &&
                                                     m_stream.avail_out == 0);
    if (!complete || m_stream.avail_out != 0) return nullptr;
    if (outSize == kWindowSize) {
        m_history = m_block.get();
        m_historySize = outSize;
    } else if (!primed) {
        std::memcpy(m_window.get(), m_block.get(), outSize);
        m_history = m_window.get();
        m_historySize = outSize;
    } else {
        // inflate's window holds the last kWindowSize bytes of history and block.
        uInt length = 0;
        if (inflateGetDictionary(&m_stream, m_window.get(), &length) != Z_OK) return nullptr;
        m_history = m_window.get();
        m_historySize = length;
    }
    return m_block.get();
}

bool MszipDecoder::Decode(const std::uint8_t* block, std::size_t size, std::uint8_t* out, std::size_t outSize) {
    const std::uint8_t* bytes = Decode(block, size, outSize);
    if (bytes == nullptr) return false;
    if (outSize != 0) std::memcpy(out, bytes, outSize);
    return true;
}

}  // namespace kqcab
