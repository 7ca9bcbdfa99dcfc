#include "platform/src/CabinetFormat.h"

#include <algorithm>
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

void MszipWindow::Append(const std::uint8_t* data, std::size_t size) {
    if (size >= kWindowSize) {
        m_bytes.assign(data + size - kWindowSize, data + size);
        return;
    }
    const std::size_t keep = std::min(m_bytes.size(), kWindowSize - size);
    m_bytes.erase(m_bytes.begin(), m_bytes.end() - static_cast<std::ptrdiff_t>(keep));
    m_bytes.insert(m_bytes.end(), data, data + size);
}

MszipEncoder::MszipEncoder() {
    m_ok = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

MszipEncoder::~MszipEncoder() {
    if (m_ok) deflateEnd(&m_stream);
}

bool MszipEncoder::Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    if (!m_ok || size > kBlockSize || deflateReset(&m_stream) != Z_OK) return false;
    const auto& history = m_window.Bytes();
    if (!history.empty() &&
        deflateSetDictionary(&m_stream, history.data(), static_cast<uInt>(history.size())) != Z_OK)
        return false;
    out.assign(2 + deflateBound(&m_stream, static_cast<uLong>(size)), 0);
    out[0] = 'C';
    out[1] = 'K';
    m_stream.next_in = const_cast<Bytef*>(data);
    m_stream.avail_in = static_cast<uInt>(size);
    m_stream.next_out = out.data() + 2;
    m_stream.avail_out = static_cast<uInt>(out.size() - 2);
    if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END) return false;
    out.resize(out.size() - m_stream.avail_out);
    m_window.Append(data, size);
    return true;
}

MszipDecoder::MszipDecoder() { m_ok = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK; }

MszipDecoder::~MszipDecoder() {
    if (m_ok) inflateEnd(&m_stream);
}

bool MszipDecoder::Decode(const std::uint8_t* block, std::size_t size, std::uint8_t* out, std::size_t outSize) {
    if (!m_ok || size < 2 || block[0] != 'C' || block[1] != 'K' || outSize > kBlockSize) return false;
    if (inflateReset(&m_stream) != Z_OK) return false;
    const auto& history = m_window.Bytes();
    if (!history.empty() &&
        inflateSetDictionary(&m_stream, history.data(), static_cast<uInt>(history.size())) != Z_OK)
        return false;
    m_stream.next_in = const_cast<Bytef*>(block + 2);
    m_stream.avail_in = static_cast<uInt>(size - 2);
    m_stream.next_out = out;
    m_stream.avail_out = static_cast<uInt>(outSize);
    const int result = inflate(&m_stream, Z_FINISH);
    // A block whose stream lacks its final-block mark still counts when it
    // gave exactly the bytes its header promised.
    const bool complete = result == Z_STREAM_END || ((result == Z_OK || result == Z_BUF_ERROR) &&
                                                     m_stream.avail_out == 0);
    if (!complete || m_stream.avail_out != 0) return false;
    m_window.Append(out, outSize);
    return true;
}

}  // namespace kqcab
