#include "utilities/compression/CompressedBuffer.h"

#include <cstring>
#include "utilities/ground/ThrowSupport.h"

const char CompressedBuffer::m_skrchSignatureBytes[4] = {'C', 'O', 'M', '5'};
const char CompressedBuffer::m_skrchSignatureBytes40[4] = {'C', 'O', 'M', '4'};
const char CompressedBuffer::m_skrchSignatureBytes37[4] = {'C', 'O', 'M', 'P'};

namespace {

LONG BigEndianAt(const unsigned char* bytes) {
    return static_cast<LONG>((static_cast<DWORD>(bytes[0]) << 24) | (static_cast<DWORD>(bytes[1]) << 16) |
                             (static_cast<DWORD>(bytes[2]) << 8) | static_cast<DWORD>(bytes[3]));
}

void AppendBigEndian(ByteBuffer& out, LONG value) {
    DWORD bits = static_cast<DWORD>(value);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(bits >> shift));
}

}  // namespace

CompressedBuffer::CompressedBuffer(CompressionFormatEnum format, LONG level)
    : m_lCompressionLevel(level), m_eCompressionFormat(format) {
    AddFooterInfo(m_oState, 0, m_lCompressionLevel, m_eCompressionFormat);
}

CompressedBuffer::~CompressedBuffer() = default;

void CompressedBuffer::Store(const unsigned char* data, DWORD count) {
    if (count > static_cast<DWORD>(kMaxOriginalDataSize)) {
        ZLR_THROW(ExceptionCompression, u"%lu bytes are more than a compressed buffer takes (%ld)", count,
                  static_cast<LONG>(kMaxOriginalDataSize));
    }
    ByteBuffer state;
    if (count > 0) CompressData(data, count, state, m_lCompressionLevel);
    AddFooterInfo(state, static_cast<LONG>(count), m_lCompressionLevel, m_eCompressionFormat);
    m_oState.swap(state);
    m_lOriginalDataSize = static_cast<LONG>(count);
    Dump();
}

void CompressedBuffer::Store(const ByteBuffer& data) { Store(data.data(), static_cast<DWORD>(data.size())); }

void CompressedBuffer::GetOriginalData(ByteBuffer& out) const {
    Dump();
    if (m_lOriginalDataSize < 1) {
        out.clear();
        return;
    }
    UncompressData(m_oState, m_lOriginalDataSize, out);
}

void CompressedBuffer::GetCompressedData(ByteBuffer& out) const {
    size_t footer = static_cast<size_t>(GetSizeOfFooterInfo());
    out.assign(m_oState.begin(), m_oState.end() - static_cast<std::ptrdiff_t>(footer < m_oState.size() ? footer : m_oState.size()));
}

void CompressedBuffer::InitializeWithCompressedBufferState(const ByteBuffer& state) { DoInitialize(state, true); }

bool CompressedBuffer::TryToInitializeWithCompressedBufferState(const ByteBuffer& state) {
    return DoInitialize(state, false);
}

bool CompressedBuffer::DoInitialize(const ByteBuffer& state, bool raise) {
    LONG originalSize = 0;
    LONG level = -1;
    CompressionFormatEnum format = CompressionFormatZlib;
    int footerSize = 0;
    if (!GetFooterInfo(state, originalSize, level, format, footerSize, raise)) return false;
    ByteBuffer data(state.begin(), state.end() - footerSize);
    if (!ConvertCompressedDataToNativeFormat(format, level, originalSize, data, raise)) return false;
    AddFooterInfo(data, originalSize, level, m_eCompressionFormat);
    m_oState.swap(data);
    m_lOriginalDataSize = originalSize;
    m_lCompressionLevel = level;
    return true;
}

bool CompressedBuffer::GetFooterInfo(const ByteBuffer& state, LONG& originalSize, LONG& level,
                                     CompressionFormatEnum& format, int& footerSize, bool raise) {
    bool found = false;
    const size_t size = state.size();
    if (size >= static_cast<size_t>(GetSizeOf37FooterInfo())) {
        const unsigned char* end = state.data() + size;
        const unsigned char* signature = end - 4;
        const bool current = std::memcmp(signature, m_skrchSignatureBytes, 4) == 0;
        const bool older40 = std::memcmp(signature, m_skrchSignatureBytes40, 4) == 0;
        const bool older37 = std::memcmp(signature, m_skrchSignatureBytes37, 4) == 0;
        if (current || older40 || older37) {
            originalSize = BigEndianAt(end - 8);
            if (current && size >= static_cast<size_t>(GetSizeOfFooterInfo())) {
                level = BigEndianAt(end - 12);
                format = static_cast<CompressionFormatEnum>(*(end - 13));
                footerSize = GetSizeOfFooterInfo();
            } else if (older40 && size >= static_cast<size_t>(GetSizeOf40FooterInfo())) {
                level = BigEndianAt(end - 12);
                format = CompressionFormatZlib;
                footerSize = GetSizeOf40FooterInfo();
            } else {
                // The oldest layout carries no format; its data came from zlib.
                level = -1;
                format = CompressionFormatZlib;
                footerSize = GetSizeOf37FooterInfo();
            }
            found = originalSize >= 0 && originalSize <= kMaxOriginalDataSize;
        }
    }
    if (!found && raise) {
        ZLR_THROW(ExceptionMissingOrBadCompressedBufferFooter,
                  u"the %lu compressed bytes end in no valid footer (a known signature and a size of 0 to %ld)",
                  static_cast<DWORD>(size), static_cast<LONG>(kMaxOriginalDataSize));
    }
    return found;
}

void CompressedBuffer::AddFooterInfo(ByteBuffer& state, LONG originalSize, LONG level, CompressionFormatEnum format) {
    state.push_back(static_cast<unsigned char>(format & 0xFF));
    AppendBigEndian(state, level);
    AppendBigEndian(state, originalSize);
    state.insert(state.end(), m_skrchSignatureBytes, m_skrchSignatureBytes + 4);
}
