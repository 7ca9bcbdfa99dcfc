#pragma once
// A compressed buffer whose compressed bytes are a one-file MSZIP cabinet
// built in memory. States written by older versions with zlib (up to 32767
// original bytes) are converted to a cabinet when read. Every compression
// and decompression in the process runs under one named lock.
#include "utilities/compression/CompressedBuffer.h"
#include "utilities/ground/CriticalResource.h"

class CabCompressedBuffer : public CompressedBuffer {
public:
    CabCompressedBuffer();
    CabCompressedBuffer(const CabCompressedBuffer&) = default;
    CabCompressedBuffer& operator=(const CabCompressedBuffer&) = default;
    ~CabCompressedBuffer() override;
    std::unique_ptr<CompressedBuffer> Clone() const override;
    void Dump() const override {}

    // Raises ExceptionMissingOrBadCompressedBufferFooter or
    // ExceptionIncompatibleCompressionFormat for a state it cannot take.
    static std::unique_ptr<CabCompressedBuffer> CreateWithBufferState(const ByteBuffer& state);
    // The integer is not used: cabinet compression takes no level.
    static std::unique_ptr<CabCompressedBuffer> CreateWithUncompressedData(const ByteBuffer& data, int level);
    static std::unique_ptr<CabCompressedBuffer> CreateWithCompressedData(const ByteBuffer& cabinet);
    // Replaces a valid state by its original data and answers true;
    // otherwise answers false and leaves the buffer exactly as it was.
    static bool TryToUncompressStateData(ByteBuffer& buffer);

    using CompressedBuffer::GetCompressedData;

    // Bare cabinet operations. CompressBuffer writes the cabinet into out
    // (emptied first); UncompressBuffer writes the cabinet's file from the
    // start of out. Both raise ExceptionCompression or
    // ExceptionFileOperationCompression.
    static void CompressBuffer(const unsigned char* data, DWORD count, ByteBuffer& out, LONG level);
    static void UncompressBuffer(const ByteBuffer& cabinet, ByteBuffer& out);

    // zlib data (2-byte header, deflate data, checksum) presented as a
    // one-file MSZIP cabinet; appends nothing when they cannot fit one block.
    static void MakeZlibDataLookLikeCabinetData(const ByteBuffer& zlibData, LONG originalSize, ByteBuffer& out);

protected:
    void CompressData(const unsigned char* data, DWORD count, ByteBuffer& out, LONG level) const override;
    void UncompressData(const ByteBuffer& compressed, LONG originalSize, ByteBuffer& out) const override;
    bool ConvertCompressedDataToNativeFormat(CompressionFormatEnum format, LONG level, LONG originalSize,
                                             ByteBuffer& data, bool raise) const override;

private:
    explicit CabCompressedBuffer(const ByteBuffer& state);
    CabCompressedBuffer(const ByteBuffer& state, bool& success);

    static CriticalResource m_scCabCompressedBufferResource;
};
