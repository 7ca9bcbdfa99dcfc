#include "utilities/compression/CabCompressedBuffer.h"

#include <cstring>
#include "utilities/compression/CabBufferAsFile.h"
#include "utilities/compression/CabCompressionContext.h"
#include "utilities/compression/CabDecompressionContext.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZelorException.h"

CriticalResource CabCompressedBuffer::m_scCabCompressedBufferResource(u"CabCompressedBuffer");

namespace {

const char kUncompressedName[] = "//Uncompressed-Data//";
const char kCompressedName[] = "//Compressed-Data//";
constexpr LONG kLargestConvertibleZlibSize = 32767;

// Each data block of a cabinet yields at most 32768 bytes and takes at
// least its 8-byte header, which bounds what a cabinet of n bytes can hold.
constexpr unsigned long long kMostOriginalBytesPerCabinetByte = 32768 / 8;

void AppendLittleEndian(ByteBuffer& out, DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Writes the one file of the cabinet into exactly size bytes; refuses a
// file of any other length.
void UncompressToSize(const ByteBuffer& cabinet, LONG size, ByteBuffer& out, volatile CriticalResource& lock) {
    ZLR_OWN_RESOURCE(lock);
    ByteBuffer result;
    result.reserve(static_cast<size_t>(size));
    CabBufferAsFile input(CZString(kCompressedName), const_cast<ByteBuffer&>(cabinet), nullptr, false);
    CabBufferAsFile output(CZString(kUncompressedName), result, size, nullptr, false);
    {
        CabDecompressionContext context(input, output);
        context.DecompressSourceFile();
    }
    if (output.GetReadableSize() != size) {
        ZLR_THROW(ExceptionMissingOrBadCompressedBufferFooter,
                  u"the cabinet holds %ld original bytes where its footer states %ld",
                  static_cast<LONG>(output.GetReadableSize()), size);
    }
    out.swap(result);
}

}  // namespace

CabCompressedBuffer::CabCompressedBuffer() : CompressedBuffer(CompressionFormatCab, -1) {}

CabCompressedBuffer::CabCompressedBuffer(const ByteBuffer& state) : CabCompressedBuffer() {
    InitializeWithCompressedBufferState(state);
}

CabCompressedBuffer::CabCompressedBuffer(const ByteBuffer& state, bool& success) : CabCompressedBuffer() {
    success = TryToInitializeWithCompressedBufferState(state);
}

CabCompressedBuffer::~CabCompressedBuffer() = default;

std::unique_ptr<CompressedBuffer> CabCompressedBuffer::Clone() const {
    return std::make_unique<CabCompressedBuffer>(*this);
}

std::unique_ptr<CabCompressedBuffer> CabCompressedBuffer::CreateWithBufferState(const ByteBuffer& state) {
    return std::unique_ptr<CabCompressedBuffer>(new CabCompressedBuffer(state));
}

std::unique_ptr<CabCompressedBuffer> CabCompressedBuffer::CreateWithUncompressedData(const ByteBuffer& data, int) {
    auto buffer = std::make_unique<CabCompressedBuffer>();
    buffer->Store(data);
    return buffer;
}

std::unique_ptr<CabCompressedBuffer> CabCompressedBuffer::CreateWithCompressedData(const ByteBuffer& cabinet) {
    ByteBuffer original;
    UncompressBuffer(cabinet, original);
    return CreateWithUncompressedData(original, -1);
}

bool CabCompressedBuffer::TryToUncompressStateData(ByteBuffer& buffer) {
    bool success = false;
    CabCompressedBuffer read(buffer, success);
    if (!success) return false;
    try {
        ByteBuffer original;
        read.GetOriginalData(original);
        buffer.swap(original);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CabCompressedBuffer::CompressBuffer(const unsigned char* data, DWORD count, ByteBuffer& out, LONG) {
    ZLR_OWN_RESOURCE(m_scCabCompressedBufferResource);
    out.clear();
    CabBufferAsFile input(kUncompressedName, const_cast<unsigned char*>(data), static_cast<LONG>(count),
                          static_cast<LONG>(count), nullptr, false);
    CabBufferAsFile output(CZString(kCompressedName), out, nullptr, false);
    CabCompressionContext context(input, output);
    context.CompressSourceFile();
}

void CabCompressedBuffer::UncompressBuffer(const ByteBuffer& cabinet, ByteBuffer& out) {
    ZLR_OWN_RESOURCE(m_scCabCompressedBufferResource);
    CabBufferAsFile input(CZString(kCompressedName), const_cast<ByteBuffer&>(cabinet), nullptr, false);
    CabBufferAsFile output(CZString(kUncompressedName), out, nullptr, false);
    CabDecompressionContext context(input, output);
    context.DecompressSourceFile();
}

void CabCompressedBuffer::CompressData(const unsigned char* data, DWORD count, ByteBuffer& out, LONG level) const {
    CompressBuffer(data, count, out, level);
}

void CabCompressedBuffer::UncompressData(const ByteBuffer& compressed, LONG originalSize, ByteBuffer& out) const {
    if (originalSize < 0 || originalSize > kMaxOriginalDataSize ||
        static_cast<unsigned long long>(originalSize) > compressed.size() * kMostOriginalBytesPerCabinetByte) {
        ZLR_THROW(ExceptionMissingOrBadCompressedBufferFooter,
                  u"the footer states %ld original bytes, which %lu compressed bytes cannot hold", originalSize,
                  static_cast<DWORD>(compressed.size()));
    }
    UncompressToSize(compressed, originalSize, out, m_scCabCompressedBufferResource);
}

bool CabCompressedBuffer::ConvertCompressedDataToNativeFormat(CompressionFormatEnum format, LONG level,
                                                              LONG originalSize, ByteBuffer& data,
                                                              bool raise) const {
    if (format == CompressionFormatCab) return true;
    if (format != CompressionFormatZlib || originalSize > kLargestConvertibleZlibSize) {
        if (raise) {
            ZLR_THROW(ExceptionIncompatibleCompressionFormat,
                      u"compressed data of format %d and %ld original bytes cannot be converted (zlib data of up to "
                      u"%ld bytes can)",
                      static_cast<int>(format), originalSize, static_cast<LONG>(kLargestConvertibleZlibSize));
        }
        return false;
    }
    if (originalSize == 0) {
        data.clear();
        return true;
    }
    try {
        ByteBuffer cabinet;
        MakeZlibDataLookLikeCabinetData(data, originalSize, cabinet);
        ByteBuffer original;
        UncompressToSize(cabinet, originalSize, original, m_scCabCompressedBufferResource);
        ByteBuffer converted;
        CompressBuffer(original.data(), static_cast<DWORD>(original.size()), converted, level);
        data.swap(converted);
        return true;
    } catch (const std::exception& e) {
        if (!raise) return false;
        CZString text;
        text.Format(u"Exception thrown while trying to convert the ZLIB data into CAB format. Original data size "
                    u"was %ld bytes. Note that original Zlib data > 32K (%ld) bytes will always fail when trying "
                    u"to use CabCompressedBuffer.",
                    originalSize, kLargestConvertibleZlibSize);
        ZelorException::DisplayExceptionMessage(false, false, &e, ZelorExceptionSupport::SourceFileName(__FILE__),
                                                __LINE__,
                                                CZString(u"CabCompressedBuffer::ConvertCompressedDataToNativeFormat"),
                                                nullptr, nullptr, CZString(), text);
    }
    ZLR_THROW(ExceptionIncompatibleCompressionFormat, u"the zlib data of %ld original bytes cannot be converted",
              originalSize);
}

void CabCompressedBuffer::MakeZlibDataLookLikeCabinetData(const ByteBuffer& zlibData, LONG originalSize,
                                                          ByteBuffer& out) {
    if (zlibData.size() < 2 || originalSize < 0) return;
    ByteBuffer block;
    block.push_back('C');
    block.push_back('K');
    block.insert(block.end(), zlibData.begin() + 2, zlibData.end());
    if (block.size() > 65535 || originalSize > 65535) return;
    const DWORD blockLength = static_cast<DWORD>(block.size());
    out.insert(out.end(), {'M', 'S', 'C', 'F'});
    AppendLittleEndian(out, 0, 4);
    AppendLittleEndian(out, 91 + blockLength, 4);
    AppendLittleEndian(out, 0, 4);
    AppendLittleEndian(out, 44, 4);
    AppendLittleEndian(out, 0, 4);
    out.push_back(3);
    out.push_back(1);
    AppendLittleEndian(out, 1, 2);  // folders
    AppendLittleEndian(out, 1, 2);  // files
    AppendLittleEndian(out, 0, 2);  // flags
    AppendLittleEndian(out, 0, 2);  // set id
    AppendLittleEndian(out, 0, 2);  // cabinet number
    AppendLittleEndian(out, 83, 4);
    AppendLittleEndian(out, 1, 2);
    AppendLittleEndian(out, tcompTYPE_MSZIP, 2);
    AppendLittleEndian(out, static_cast<DWORD>(originalSize), 4);
    AppendLittleEndian(out, 0, 4);
    AppendLittleEndian(out, 0, 2);
    AppendLittleEndian(out, 0x226C, 2);
    AppendLittleEndian(out, 0x59BA, 2);
    AppendLittleEndian(out, 0, 2);
    out.insert(out.end(), kUncompressedName, kUncompressedName + sizeof kUncompressedName);
    out.push_back(0);
    AppendLittleEndian(out, 0, 4);  // no checksum
    AppendLittleEndian(out, blockLength, 2);
    AppendLittleEndian(out, static_cast<DWORD>(originalSize), 2);
    out.insert(out.end(), block.begin(), block.end());
}
