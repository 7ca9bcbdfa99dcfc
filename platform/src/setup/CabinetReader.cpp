#include "platform/src/setup/CabinetReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kqcab {

namespace {
constexpr std::uint8_t kSignature[4] = {'M', 'S', 'C', 'F'};
}

CabinetReader::CabinetReader(CabinetSource& source) : m_source(source) {}

bool CabinetReader::Read(std::uint64_t offset, void* buffer, std::size_t size) {
    if (offset > m_limit || size > m_limit - offset) return false;
    return m_source.ReadAt(offset, buffer, size);
}

bool CabinetReader::ReadString(std::uint64_t& offset, std::string& out) {
    if (offset >= m_limit) return false;
    const std::size_t available =
        static_cast<std::size_t>(std::min<std::uint64_t>(kMaxNameLength + 1, m_limit - offset));
    char text[kMaxNameLength + 1];
    if (!Read(offset, text, available)) return false;
    const void* end = std::memchr(text, 0, available);
    if (!end) return false;
    out.assign(text, static_cast<std::size_t>(static_cast<const char*>(end) - text));
    offset += out.size() + 1;
    return true;
}

FDIERROR CabinetReader::ReadHeader() {
    m_header = CabinetHeader();
    m_folders.clear();
    m_files.clear();
    m_folder = -1;
    const std::int64_t size = m_source.Size();
    m_limit = size >= 0 ? static_cast<std::uint64_t>(size) : std::numeric_limits<std::uint64_t>::max();

    std::uint8_t h[kHeaderSize];
    if (!Read(0, h, sizeof h) || std::memcmp(h, kSignature, 4) != 0) return FDIERROR_NOT_A_CABINET;
    if (h[25] != kVersionMajor || h[24] != kVersionMinor) return FDIERROR_UNKNOWN_CABINET_VERSION;
    m_header.cabinetSize = Get32(h + 8);
    m_header.filesOffset = Get32(h + 16);
    m_header.folderCount = Get16(h + 26);
    m_header.fileCount = Get16(h + 28);
    m_header.flags = Get16(h + 30);
    m_header.setId = Get16(h + 32);
    m_header.cabinetNumber = Get16(h + 34);
    if (m_header.cabinetSize < kHeaderSize || m_header.cabinetSize > m_limit) return FDIERROR_CORRUPT_CABINET;
    m_limit = m_header.cabinetSize;  // what follows the cabinet is not its business

    std::uint64_t offset = kHeaderSize;
    if (m_header.flags & kFlagReservePresent) {
        std::uint8_t r[kHeaderReserveFieldsSize];
        if (!Read(offset, r, sizeof r)) return FDIERROR_CORRUPT_CABINET;
        m_header.headerReserve = Get16(r);
        m_header.folderReserve = r[2];
        m_header.dataReserve = r[3];
        if (m_header.headerReserve > kMaxHeaderReserve) return FDIERROR_CORRUPT_CABINET;
        offset += sizeof r + m_header.headerReserve;
    }
    if (m_header.flags & kFlagPrevCabinet) {
        if (!ReadString(offset, m_header.prevCabinet) || !ReadString(offset, m_header.prevDisk))
            return FDIERROR_CORRUPT_CABINET;
    }
    if (m_header.flags & kFlagNextCabinet) {
        if (!ReadString(offset, m_header.nextCabinet) || !ReadString(offset, m_header.nextDisk))
            return FDIERROR_CORRUPT_CABINET;
    }
    m_header.foldersOffset = static_cast<std::uint32_t>(offset);
    const std::uint64_t folderTable =
        static_cast<std::uint64_t>(m_header.folderCount) * (kFolderSize + m_header.folderReserve);
    if (offset > m_limit || folderTable > m_limit - offset || m_header.filesOffset > m_limit)
        return FDIERROR_CORRUPT_CABINET;
    return FDIERROR_NONE;
}

FDIERROR CabinetReader::ReadDirectory() {
    const FDIERROR header = ReadHeader();
    if (header != FDIERROR_NONE) return header;

    m_folders.reserve(m_header.folderCount);
    std::uint64_t offset = m_header.foldersOffset;
    for (unsigned i = 0; i < m_header.folderCount; ++i) {
        std::uint8_t f[kFolderSize];
        if (!Read(offset, f, sizeof f)) return FDIERROR_CORRUPT_CABINET;
        CabinetFolder folder;
        folder.dataOffset = Get32(f);
        folder.blockCount = Get16(f + 4);
        folder.compression = Get16(f + 6);
        m_folders.push_back(folder);
        offset += sizeof f + m_header.folderReserve;
    }

    m_files.reserve(m_header.fileCount);
    offset = m_header.filesOffset;
    for (unsigned i = 0; i < m_header.fileCount; ++i) {
        std::uint8_t f[kFileSize];
        if (!Read(offset, f, sizeof f)) return FDIERROR_CORRUPT_CABINET;
        offset += sizeof f;
        CabinetFileEntry file;
        file.size = Get32(f);
        file.folderOffset = Get32(f + 4);
        file.folder = Get16(f + 8);
        file.date = Get16(f + 10);
        file.time = Get16(f + 12);
        file.attributes = Get16(f + 14);
        if (!ReadString(offset, file.name)) return FDIERROR_CORRUPT_CABINET;
        if (file.folder >= m_header.folderCount && file.folder < kFolderContinuedFromPrev)
            return FDIERROR_CORRUPT_CABINET;
        m_files.push_back(std::move(file));
    }
    return FDIERROR_NONE;
}

FDIERROR CabinetReader::StartFolder(std::uint16_t index) {
    const CabinetFolder& folder = m_folders[index];
    const unsigned type = folder.compression & tcompMASK_TYPE;
    if (type != tcompTYPE_NONE && type != tcompTYPE_MSZIP) return FDIERROR_BAD_COMPR_TYPE;
    if (!m_decoder.Ok()) return FDIERROR_ALLOC_FAIL;
    m_folder = index;
    m_nextBlock = 0;
    m_nextBlockOffset = folder.dataOffset;
    m_blockStart = 0;
    m_block = nullptr;
    m_blockSize = 0;
    m_decoder.Reset(type == tcompTYPE_MSZIP ? folder.blockCount : 0);
    return FDIERROR_NONE;
}

FDIERROR CabinetReader::NextBlock() {
    const CabinetFolder& folder = m_folders[static_cast<std::size_t>(m_folder)];
    if (m_nextBlock >= folder.blockCount) return FDIERROR_CORRUPT_CABINET;  // a file runs past the folder's data
    const std::size_t headerSize = kDataSize + m_header.dataReserve;
    std::uint8_t h[kDataSize + 255];
    if (!Read(m_nextBlockOffset, h, headerSize)) return FDIERROR_CORRUPT_CABINET;
    const std::uint32_t checksum = Get32(h);
    const std::size_t packed = Get16(h + 4);
    const std::size_t unpacked = Get16(h + 6);
    if (unpacked > kBlockSize) return FDIERROR_CORRUPT_CABINET;
    if (m_raw.size() < packed) m_raw.resize(packed);
    if (!Read(m_nextBlockOffset + headerSize, m_raw.data(), packed)) return FDIERROR_CORRUPT_CABINET;
    if (checksum != 0 && DataBlockChecksum(h + 4, headerSize - 4, m_raw.data(), packed) != checksum)
        return FDIERROR_CORRUPT_CABINET;

    m_blockStart += m_blockSize;
    m_block = nullptr;
    m_blockSize = 0;
    const std::uint8_t* bytes = m_raw.data();
    if ((folder.compression & tcompMASK_TYPE) == tcompTYPE_NONE) {
        if (packed != unpacked) return FDIERROR_CORRUPT_CABINET;
    } else if ((bytes = m_decoder.Decode(m_raw.data(), packed, unpacked)) == nullptr) {
        return FDIERROR_MDI_FAIL;
    }
    m_block = bytes;
    m_blockSize = unpacked;
    m_nextBlockOffset += headerSize + packed;
    ++m_nextBlock;
    return FDIERROR_NONE;
}

FDIERROR CabinetReader::Extract(const CabinetFileEntry& file,
                                const std::function<bool(const std::uint8_t*, std::size_t)>& sink) {
    if (file.folder >= m_folders.size()) return FDIERROR_CORRUPT_CABINET;
    if (file.size == 0) return FDIERROR_NONE;
    if (m_folder != file.folder || file.folderOffset < m_blockStart) {
        const FDIERROR started = StartFolder(file.folder);
        if (started != FDIERROR_NONE) return started;
    }
    std::uint64_t position = file.folderOffset;
    const std::uint64_t end = position + file.size;
    while (position < end) {
        const std::uint64_t blockEnd = m_blockStart + m_blockSize;
        if (position >= m_blockStart && position < blockEnd) {
            const std::uint64_t stop = std::min(end, blockEnd);
            if (!sink(m_block + (position - m_blockStart), static_cast<std::size_t>(stop - position)))
                return FDIERROR_TARGET_FILE;
            position = stop;
            continue;
        }
        const FDIERROR next = NextBlock();
        if (next != FDIERROR_NONE) {
            m_folder = -1;  // start over on the next request
            return next;
        }
    }
    return FDIERROR_NONE;
}

}  // namespace kqcab
