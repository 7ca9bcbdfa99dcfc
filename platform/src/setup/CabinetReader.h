#pragma once
// Reads a cabinet from any byte source: header, folder and file tables, and
// the bytes of each file, decoded block by block. Every size and offset read
// from the cabinet is checked against the cabinet's extent before use.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/src/setup/CabinetFormat.h"
#include "platform/setup/WinCabinet.h"

namespace kqcab {

// Random access to the bytes of a cabinet.
class CabinetSource {
public:
    virtual ~CabinetSource() = default;
    // Exactly size bytes at offset, or false.
    virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
    // The total size when the source can tell it, else -1.
    virtual std::int64_t Size() = 0;
};

struct CabinetHeader {
    std::uint32_t cabinetSize = 0;
    std::uint32_t filesOffset = 0;
    std::uint16_t folderCount = 0;
    std::uint16_t fileCount = 0;
    std::uint16_t flags = 0;
    std::uint16_t setId = 0;
    std::uint16_t cabinetNumber = 0;
    std::uint16_t headerReserve = 0;
    std::uint8_t folderReserve = 0;
    std::uint8_t dataReserve = 0;
    std::string prevCabinet, prevDisk, nextCabinet, nextDisk;
    std::uint32_t foldersOffset = 0;  // where the folder table starts
};

struct CabinetFolder {
    std::uint32_t dataOffset = 0;
    std::uint16_t blockCount = 0;
    std::uint16_t compression = 0;
};

class CabinetReader {
public:
    explicit CabinetReader(CabinetSource& source);
    CabinetReader(const CabinetReader&) = delete;
    CabinetReader& operator=(const CabinetReader&) = delete;

    // The header alone: FDIERROR_NONE, FDIERROR_NOT_A_CABINET or
    // FDIERROR_UNKNOWN_CABINET_VERSION, or FDIERROR_CORRUPT_CABINET for a
    // header that does not fit the bytes present.
    FDIERROR ReadHeader();
    // The header, then the folder and file tables.
    FDIERROR ReadDirectory();

    const CabinetHeader& Header() const { return m_header; }
    const std::vector<CabinetFolder>& Folders() const { return m_folders; }
    const std::vector<CabinetFileEntry>& Files() const { return m_files; }

    // Hands the file's bytes, in order, to sink; a false answer from the sink
    // stops with FDIERROR_TARGET_FILE. The file must lie in a folder of this
    // cabinet. Files may be asked for in any order.
    FDIERROR Extract(const CabinetFileEntry& file, const std::function<bool(const std::uint8_t*, std::size_t)>& sink);

private:
    bool Read(std::uint64_t offset, void* buffer, std::size_t size);
    bool ReadString(std::uint64_t& offset, std::string& out);
    FDIERROR StartFolder(std::uint16_t index);
    FDIERROR NextBlock();

    CabinetSource& m_source;
    CabinetHeader m_header;
    std::vector<CabinetFolder> m_folders;
    std::vector<CabinetFileEntry> m_files;
    std::uint64_t m_limit = 0;  // the end of the cabinet's bytes

    // Decoding state of the current folder.
    int m_folder = -1;
    std::uint16_t m_nextBlock = 0;
    std::uint64_t m_nextBlockOffset = 0;
    std::uint64_t m_blockStart = 0;  // folder offset of m_block[0]
    // The current block's bytes: in the decoder, or in m_raw when stored.
    const std::uint8_t* m_block = nullptr;
    std::size_t m_blockSize = 0;
    std::vector<std::uint8_t> m_raw;  // grows to the largest block read, never shrinks
    MszipDecoder m_decoder;
};

}  // namespace kqcab
