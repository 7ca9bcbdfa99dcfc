#pragma once
// Compressed bytes kept together with a footer that records how they were
// compressed and how long the original data were. The state (compressed
// bytes + footer) is what callers store and hand back.
//
// Current footer, 13 bytes, big-endian fields: format (1 byte), level (4),
// original size (4), "COM5". Older footers still read: level (4), size (4),
// "COM4" (zlib); size (4), "COMP" (zlib, level -1).
//
// Stated original sizes come from outside: a footer stating a negative size
// or more than kMaxOriginalDataSize is refused as malformed, so no reading
// allocates more than that cap.
#include <memory>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "platform/system/WinTypes.h"

class CompressedBuffer {
public:
    enum CompressionFormatEnum : int { CompressionFormatZlib = 1, CompressionFormatCab = 2 };

    // 64 MiB: the largest original data a state may state or Store take.
    static constexpr LONG kMaxOriginalDataSize = 64L * 1024L * 1024L;

    static const char m_skrchSignatureBytes[4];    // "COM5"
    static const char m_skrchSignatureBytes40[4];  // "COM4"
    static const char m_skrchSignatureBytes37[4];  // "COMP"
    static int GetSizeOfFooterInfo() { return 13; }
    static int GetSizeOf40FooterInfo() { return 12; }
    static int GetSizeOf37FooterInfo() { return 8; }

    virtual ~CompressedBuffer();
    virtual std::unique_ptr<CompressedBuffer> Clone() const = 0;
    virtual void Dump() const {}

    // Replaces the state by the compressed data and a new footer. More than
    // kMaxOriginalDataSize bytes raise ExceptionCompression.
    void Store(const unsigned char* data, DWORD count);
    void Store(const ByteBuffer& data);
    // The original data; empty for a recorded size below 1.
    void GetOriginalData(ByteBuffer& out) const;

    ByteBuffer GetCompressedBufferState() const { return m_oState; }
    const unsigned char* GetCompressedBufferStateLpbyte() const { return m_oState.data(); }
    size_t GetCompressedBufferStateSize() const { return m_oState.size(); }
    DWORD GetCompressedBufferStateDword() const { return static_cast<DWORD>(m_oState.size()); }
    LONG GetOriginalDataSize() const { return m_lOriginalDataSize; }

protected:
    CompressedBuffer(CompressionFormatEnum format, LONG level);
    CompressedBuffer(const CompressedBuffer&) = default;
    CompressedBuffer& operator=(const CompressedBuffer&) = default;

    virtual void CompressData(const unsigned char* data, DWORD count, ByteBuffer& out, LONG level) const = 0;
    // Fills out with exactly originalSize bytes or raises, leaving out as it was.
    virtual void UncompressData(const ByteBuffer& compressed, LONG originalSize, ByteBuffer& out) const = 0;
    // True when data are now in this object's own format.
    virtual bool ConvertCompressedDataToNativeFormat(CompressionFormatEnum format, LONG level, LONG originalSize,
                                                     ByteBuffer& data, bool raise) const = 0;

    void GetCompressedData(ByteBuffer& out) const;
    // Both leave the object unchanged when the state is refused.
    void InitializeWithCompressedBufferState(const ByteBuffer& state);
    bool TryToInitializeWithCompressedBufferState(const ByteBuffer& state);

private:
    static bool GetFooterInfo(const ByteBuffer& state, LONG& originalSize, LONG& level,
                              CompressionFormatEnum& format, int& footerSize, bool raise);
    static void AddFooterInfo(ByteBuffer& state, LONG originalSize, LONG level, CompressionFormatEnum format);
    bool DoInitialize(const ByteBuffer& state, bool raise);

    ByteBuffer m_oState;
    LONG m_lOriginalDataSize = 0;
    LONG m_lCompressionLevel;
    CompressionFormatEnum m_eCompressionFormat;
};
