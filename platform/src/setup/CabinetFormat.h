#pragma once
// The cabinet file format: record layouts, the data-block checksum and the
// MSZIP block codec (compression by zlib, decompression our own). Shared by
// the writer and the reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace kqcab {

// Header: "MSCF", reserved, cbCabinet, reserved, coffFiles, reserved,
// versionMinor, versionMajor, cFolders, cFiles, flags, setID, iCabinet.
constexpr std::size_t kHeaderSize = 36;
constexpr std::size_t kHeaderReserveFieldsSize = 4;  // cbCFHeader, cbCFFolder, cbCFData
constexpr std::size_t kFolderSize = 8;               // coffCabStart, cCFData, typeCompress
constexpr std::size_t kFileSize = 16;                // cbFile, uoffFolderStart, iFolder, date, time, attribs
constexpr std::size_t kDataSize = 8;                 // csum, cbData, cbUncomp
constexpr std::uint8_t kVersionMinor = 3;
constexpr std::uint8_t kVersionMajor = 1;

constexpr std::uint16_t kFlagPrevCabinet = 0x0001;
constexpr std::uint16_t kFlagNextCabinet = 0x0002;
constexpr std::uint16_t kFlagReservePresent = 0x0004;

constexpr std::uint16_t kFolderContinuedFromPrev = 0xFFFD;
constexpr std::uint16_t kFolderContinuedToNext = 0xFFFE;
constexpr std::uint16_t kFolderContinuedPrevAndNext = 0xFFFF;

constexpr std::size_t kMaxHeaderReserve = 60000;
constexpr std::size_t kMaxNameLength = 255;  // bytes, without the terminator
constexpr std::size_t kBlockSize = 32768;    // uncompressed bytes in a full data block
constexpr std::size_t kWindowSize = 32768;   // MSZIP history

inline std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The cabinet checksum: little-endian 32-bit words XORed into seed; the
// 1 to 3 bytes left over form one more word, first byte most significant.
std::uint32_t Checksum(const std::uint8_t* data, std::size_t size, std::uint32_t seed);
// The checksum of a data block as stored: over the data, then over cbData,
// cbUncomp and the block's reserve (the bytes after csum in its header).
std::uint32_t DataBlockChecksum(const std::uint8_t* headerAfterChecksum, std::size_t headerSize,
                                const std::uint8_t* data, std::size_t dataSize);

// Compresses MSZIP blocks: "CK" and one complete raw deflate stream per
// block. One deflate stream runs through the folder, so each block refers to
// the previous blocks' history without rebuilding the match state.
class MszipEncoder {
public:
    MszipEncoder();
    ~MszipEncoder();
    MszipEncoder(const MszipEncoder&) = delete;
    MszipEncoder& operator=(const MszipEncoder&) = delete;

    bool Ok() const { return m_ok; }
    // Replaces out by the block of size (at most kBlockSize) bytes. After a
    // failure the encoder stays failed.
    bool Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);
    // The same into the first packedSize bytes of out, which only grows (its
    // bytes beyond the block left as they were), so a buffer kept between
    // blocks is made ready once.
    bool Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out, std::size_t& packedSize);
    // A new folder starts without history.
    void Reset();

private:
    z_stream m_stream{};
    bool m_ok = false;
    bool m_resetPending = false;  // the stream's history dropped before the next block
};

// Decompresses MSZIP blocks in folder order. Each block is a deflate stream
// of its own whose matches may reach back into the earlier blocks of its
// folder: the blocks are decoded one after another into one buffer, so the
// history is read where it was written, never copied into a window. The
// answers are zlib's: a block counts when it gives exactly the bytes asked
// for before an error, the stream's end or the end of its data.
class MszipDecoder {
public:
    MszipDecoder();
    ~MszipDecoder();
    MszipDecoder(const MszipDecoder&) = delete;
    MszipDecoder& operator=(const MszipDecoder&) = delete;

    bool Ok() const { return m_tables != nullptr; }
    // Decodes a block that must give exactly outSize (at most kBlockSize)
    // bytes; the bytes, valid until the next Decode or Reset, or null. Bytes
    // after the end of the deflate stream are ignored. After a failure the
    // folder starts again with Reset.
    const std::uint8_t* Decode(const std::uint8_t* block, std::size_t size, std::size_t outSize);
    // The same, copied to out.
    bool Decode(const std::uint8_t* block, std::size_t size, std::uint8_t* out, std::size_t outSize);
    // A new folder starts without history; blocks, the number it holds,
    // sizes the buffer (a larger folder is decoded all the same).
    void Reset(std::size_t blocks = 1);

    struct Tables;

private:
    // Room for outSize bytes after the history; false when no memory.
    bool MakeRoom(std::size_t outSize);

    std::unique_ptr<Tables> m_tables;
    std::unique_ptr<std::uint8_t[]> m_buffer;  // the folder's last bytes, then the block being decoded
    std::size_t m_capacity = 0;
    std::size_t m_wanted = 0;  // the capacity the folder's block count asks for
    std::size_t m_end = 0;     // the end of the folder's bytes in m_buffer
};

// One file entry (CFFILE) as written and read.
struct CabinetFileEntry {
    std::uint32_t size = 0;
    std::uint32_t folderOffset = 0;
    std::uint16_t folder = 0;
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    std::uint16_t attributes = 0;
    std::string name;
};

}  // namespace kqcab
