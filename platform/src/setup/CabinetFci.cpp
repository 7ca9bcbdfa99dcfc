// FCI: the cabinet writer behind the caller's file callbacks.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "platform/src/setup/CabinetFormat.h"
#include "platform/setup/WinCabinet.h"

namespace {

using kqcab::Put16;
using kqcab::Put32;

// Builds a cabinet in memory and writes it out in one pass through the caller's callbacks. Added
// files are read into a pending block, which is turned into a checksummed data block of the
// current folder whenever it fills. Closing a folder emits the partial block and moves the folder
// to the finished list, and flushing the cabinet closes the last folder, computes the offsets and
// writes everything. All state lives in the context behind the handle, from FCICreate to
// FCIDestroy. Internal steps return an error code, which the exported calls store in the caller's
// error structure.
constexpr std::uint64_t kMaxCabinetSize = 0xFFFFFFFFull;
// These counts are stored in 16-bit fields.
constexpr std::uint32_t kMaxCount = 0xFFFF;  // folders, files and blocks per folder

// The uncompressed total gives the next file its offset, so it also counts bytes still waiting in
// the pending block.
struct FolderData {
    TCOMP compression = tcompTYPE_NONE;
    std::vector<std::uint8_t> blocks;  // the data blocks as written, checksums included
    std::uint32_t blockCount = 0;
    std::uint64_t uncompressed = 0;
};

typedef kqcab::CabinetFileEntry FileData;

// What FCICreate was given.
struct FciCallbacks {
    PERF erf;
    PFNFCIFILEPLACED filePlaced;
    PFNFCIALLOC alloc;
    PFNFCIFREE free;
    PFNFCIOPEN open;
    PFNFCIREAD read;
    PFNFCIWRITE write;
    PFNFCICLOSE close;
    CCAB ccab;
    void* pv;
};

// While a folder is open its index is folders.size(), the place it takes when closed.
struct FciContext : FciCallbacks {
    explicit FciContext(const FciCallbacks& callbacks) : FciCallbacks(callbacks) {}

    std::vector<FolderData> folders;  // closed folders of the cabinet being built
    std::vector<FileData> files;
    bool folderOpen = false;
    FolderData current;
    // The bytes of the current folder not yet in a block: the first
    // pendingSize of a block's room, which the source is read into.
    std::vector<std::uint8_t> pending;
    std::size_t pendingSize = 0;
    kqcab::MszipEncoder encoder;
    std::vector<std::uint8_t> packed;  // room for a compressed block, kept between blocks
};

FciContext* Context(HFCI hfci) { return static_cast<FciContext*>(hfci); }

// Always returns FALSE so that callers can return its result directly. The error structure is
// optional and is written only on failure.
BOOL Fail(PERF erf, FCIERROR code, int type = 0) {
    if (erf) {
        erf->erfOper = code;
        erf->erfType = type;
        erf->fError = TRUE;
    }
    return FALSE;
}

// One nonzero size is enough: the cabinet header then carries all three sizes.
bool HasReserve(const CCAB& ccab) {
    return ccab.cbReserveCFHeader || ccab.cbReserveCFFolder || ccab.cbReserveCFData;
}

// Compresses the pending bytes into one data block of the current folder.
FCIERROR EmitBlock(FciContext& fci, PFNFCISTATUS status) {
    // The caller makes sure that something is pending. The limit is tested first, so a refused
    // block leaves the folder unchanged.
    if (fci.current.blockCount >= kMaxCount) return FCIERR_CAB_FORMAT_LIMIT;
    const std::uint8_t* data = fci.pending.data();
    std::size_t size = fci.pendingSize;
    if (fci.current.compression == tcompTYPE_MSZIP) {
        if (!fci.encoder.Encode(fci.pending.data(), fci.pendingSize, fci.packed, size)) return FCIERR_MCI_FAIL;
        data = fci.packed.data();
    }
    // The stored size has 16 bits, and compression can make data larger.
    if (size > 0xFFFF) return FCIERR_MCI_FAIL;
    std::vector<std::uint8_t>& out = fci.current.blocks;
    const std::size_t start = out.size();
    // Placeholder for the checksum, which covers the fields and data written after it.
    Put32(out, 0);
    Put16(out, static_cast<std::uint32_t>(size));
    Put16(out, static_cast<std::uint32_t>(fci.pendingSize));
    out.insert(out.end(), fci.ccab.cbReserveCFData, 0);
    // Counts the two size fields and the reserve: with 8 reserved bytes this is 4 + 8 = 12.
    const std::size_t headerAfterChecksum = out.size() - start - 4;
    out.insert(out.end(), data, data + size);
    // The pointer into the output is taken only now, because the inserts above may have moved the
    // buffer.
    const std::uint32_t checksum =
        kqcab::DataBlockChecksum(out.data() + start + 4, headerAfterChecksum, data, size);
    // Stored low byte first: 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i) out[start + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
    ++fci.current.blockCount;
    const ULONG unpacked = static_cast<ULONG>(fci.pendingSize);
    // Cleared before the status call, so a block already in the folder is not emitted again if the
    // caller aborts.
    fci.pendingSize = 0;
    if (status && status(statusFile, static_cast<ULONG>(size), unpacked, fci.pv) == -1) return FCIERR_USER_ABORT;
    return FCIERR_NONE;
}

// Does nothing without an open folder, so a flush may follow another flush. If the status callback
// aborts, the folder stays open.
FCIERROR CloseFolder(FciContext& fci, PFNFCISTATUS status) {
    if (!fci.folderOpen) return FCIERR_NONE;
    if (fci.pendingSize != 0) {
        const FCIERROR emitted = EmitBlock(fci, status);
        if (emitted != FCIERR_NONE) return emitted;
    }
    const ULONG total = static_cast<ULONG>(fci.current.uncompressed);
    if (status && status(statusFolder, total, total, fci.pv) == -1) return FCIERR_USER_ABORT;
    fci.folders.push_back(std::move(fci.current));
    // A moved-from folder has no dependable contents, so a new one takes its place.
    fci.current = FolderData();
    fci.folderOpen = false;
    // MSZIP blocks may refer back to data of earlier blocks in the same folder, so the next folder
    // must start without that history.
    fci.encoder.Reset();
    return FCIERR_NONE;
}

// Reads the whole source into the current folder, straight into the room
// left in the pending block.
FCIERROR ReadSource(FciContext& fci, INT_PTR source, std::uint32_t& size, PFNFCISTATUS status, int& err) {
    // Allocates the block on the first read; later files reuse it.
    if (fci.pending.size() != kqcab::kBlockSize) fci.pending.resize(kqcab::kBlockSize);
    for (;;) {
        // A block is not tied to one file. The next file continues in the room its predecessor
        // left, which is never zero here because a full block is emitted at once.
        const UINT room = static_cast<UINT>(kqcab::kBlockSize - fci.pendingSize);
        const UINT got = fci.read(source, fci.pending.data() + fci.pendingSize, room, &err, fci.pv);
        if (got == 0) return FCIERR_NONE;
        // Also catches the callback's failure value: -1 as an unsigned number is larger than any
        // room.
        if (got > room) return FCIERR_READ_SRC;
        // Tested before adding, which also keeps the 32-bit file size from overflowing, as a file
        // is never larger than its folder's total.
        if (fci.current.uncompressed + got > kMaxCabinetSize) return FCIERR_CAB_FORMAT_LIMIT;
        fci.current.uncompressed += got;
        size += got;
        fci.pendingSize += got;
        if (fci.pendingSize == kqcab::kBlockSize) {
            const FCIERROR emitted = EmitBlock(fci, status);
            if (emitted != FCIERR_NONE) return emitted;
        }
    }
}

FCIERROR AddFile(FciContext& fci, const char* source, const char* name, BOOL execute, PFNFCISTATUS status,
                 PFNFCIGETOPENINFO openInfo, TCOMP compression, int& err) {
    if (compression != tcompTYPE_NONE && compression != tcompTYPE_MSZIP) return FCIERR_BAD_COMPR_TYPE;
    // Looking one character past the limit tells a name of exactly the greatest length from one
    // that is too long, without scanning further.
    const std::size_t nameLength = name ? strnlen(name, kqcab::kMaxNameLength + 1) : 0;
    if (!source || !openInfo || nameLength == 0 || nameLength > kqcab::kMaxNameLength) return FCIERR_OPEN_SRC;
    if (fci.files.size() >= kMaxCount) return FCIERR_CAB_FORMAT_LIMIT;
    // A folder has a single compression type, so a change of type starts a new folder.
    if (fci.folderOpen && fci.current.compression != compression) {
        const FCIERROR closed = CloseFolder(fci, status);
        if (closed != FCIERR_NONE) return closed;
    }
    if (!fci.folderOpen) {
        if (fci.folders.size() >= kMaxCount) return FCIERR_CAB_FORMAT_LIMIT;
        if (!fci.encoder.Ok()) return FCIERR_ALLOC_FAIL;
        fci.current.compression = compression;
        fci.folderOpen = true;
    }

    FileData file;
    file.name.assign(name, nameLength);
    // Must follow the closing above, which changes the index. If files of 1000 and 500 bytes open
    // a folder, their offsets are 0 and 1000.
    file.folder = static_cast<std::uint16_t>(fci.folders.size());
    file.folderOffset = static_cast<std::uint32_t>(fci.current.uncompressed);
    // The callback takes a writable string, so it gets a copy.
    std::string sourceName = source;
    USHORT date = 0, time = 0, attributes = 0;
    const INT_PTR handle = openInfo(sourceName.data(), &date, &time, &attributes, &err, fci.pv);
    if (handle == -1) return FCIERR_OPEN_SRC;
    const FCIERROR read = ReadSource(fci, handle, file.size, status, err);
    // Kept apart from err so that closing does not overwrite the error of a failed read. The
    // source is closed in either case.
    int closeErr = 0;
    fci.close(handle, &closeErr, fci.pv);
    if (read != FCIERR_NONE) return read;
    file.date = date;
    file.time = time;
    // Other bits from the callback are dropped; the execute bit comes only from the caller's
    // argument.
    file.attributes = static_cast<std::uint16_t>((attributes & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH |
                                                                _A_NAME_IS_UTF)) |
                                                 (execute ? _A_EXEC : 0));
    fci.files.push_back(file);
    // The entry is already stored, so whatever the callback does to this name does not reach the
    // cabinet.
    if (fci.filePlaced && fci.filePlaced(&fci.ccab, file.name.data(), static_cast<LONG>(file.size), FALSE,
                                         fci.pv) == -1)
        return FCIERR_USER_ABORT;
    // Tested only after a whole file, so a file never spans folders and a folder may exceed the
    // threshold. Pending bytes count at their uncompressed size: 90000 in blocks and 12000 pending
    // reach a threshold of 100000. Zero turns the test off.
    if (fci.ccab.cbFolderThresh != 0 &&
        fci.current.blocks.size() + fci.pendingSize >= fci.ccab.cbFolderThresh)
        return CloseFolder(fci, status);
    return FCIERR_NONE;
}

// Writes closed folders only, so the current one must be closed first.
FCIERROR WriteCabinet(FciContext& fci, PFNFCISTATUS status, int& err) {
    const CCAB& ccab = fci.ccab;
    const bool reserve = HasReserve(ccab);
    const std::uint64_t headerSize =
        kqcab::kHeaderSize + (reserve ? kqcab::kHeaderReserveFieldsSize + ccab.cbReserveCFHeader : 0);
    const std::uint64_t folderEntry = kqcab::kFolderSize + ccab.cbReserveCFFolder;
    // The header stores absolute offsets, so the layout is computed before anything is written.
    // Without reserves, one folder and a file named a.txt put the file entries at 36 + 8 = 44 and
    // the data at 44 + 16 + 6 = 66.
    std::uint64_t filesOffset = headerSize + folderEntry * fci.folders.size();
    std::uint64_t dataOffset = filesOffset;
    for (const FileData& file : fci.files) dataOffset += kqcab::kFileSize + file.name.size() + 1;
    std::uint64_t total = dataOffset;
    for (const FolderData& folder : fci.folders) total += folder.blocks.size();
    // A cabinet that is too large is an error; it is not split. A caller's limit of zero leaves
    // only the format's own.
    if (total > kMaxCabinetSize || (ccab.cb != 0 && total > ccab.cb)) return FCIERR_CAB_FORMAT_LIMIT;
    // Asked before the file is opened, so an abort leaves an existing cabinet untouched.
    if (status && status(statusCabinet, static_cast<ULONG>(total), static_cast<ULONG>(total), fci.pv) == -1)
        return FCIERR_USER_ABORT;

    std::vector<std::uint8_t> head;
    head.reserve(static_cast<std::size_t>(dataOffset));
    head.insert(head.end(), {'M', 'S', 'C', 'F'});
    Put32(head, 0);
    Put32(head, static_cast<std::uint32_t>(total));
    Put32(head, 0);
    Put32(head, static_cast<std::uint32_t>(filesOffset));
    Put32(head, 0);
    head.push_back(kqcab::kVersionMinor);
    head.push_back(kqcab::kVersionMajor);
    Put16(head, static_cast<std::uint32_t>(fci.folders.size()));
    Put16(head, static_cast<std::uint32_t>(fci.files.size()));
    Put16(head, reserve ? kqcab::kFlagReservePresent : 0);
    Put16(head, ccab.setID);
    // The caller numbers cabinets from 1, the format from 0.
    Put16(head, ccab.iCab > 0 ? static_cast<std::uint32_t>(ccab.iCab - 1) : 0);
    if (reserve) {
        Put16(head, ccab.cbReserveCFHeader);
        // Fits one byte because FCICreate refuses sizes over 255.
        head.push_back(static_cast<std::uint8_t>(ccab.cbReserveCFFolder));
        head.push_back(static_cast<std::uint8_t>(ccab.cbReserveCFData));
        head.insert(head.end(), ccab.cbReserveCFHeader, 0);
    }
    // Runs through the data area in the order in which the blocks are written below; both loops
    // must keep the same folder order.
    std::uint64_t blocksAt = dataOffset;
    for (const FolderData& folder : fci.folders) {
        Put32(head, static_cast<std::uint32_t>(blocksAt));
        Put16(head, folder.blockCount);
        Put16(head, folder.compression);
        head.insert(head.end(), ccab.cbReserveCFFolder, 0);
        blocksAt += folder.blocks.size();
    }
    for (const FileData& file : fci.files) {
        Put32(head, file.size);
        Put32(head, file.folderOffset);
        Put16(head, file.folder);
        Put16(head, file.date);
        Put16(head, file.time);
        Put16(head, file.attributes);
        head.insert(head.end(), file.name.begin(), file.name.end());
        head.push_back(0);
    }

    // The lengths are bounded by the arrays, so a missing terminator is tolerated. No separator is
    // added between path and name.
    std::string path(ccab.szCabPath, strnlen(ccab.szCabPath, sizeof ccab.szCabPath));
    path.append(ccab.szCab, strnlen(ccab.szCab, sizeof ccab.szCab));
    const INT_PTR cabinet =
        fci.open(path.data(), _O_RDWR | _O_BINARY | _O_CREAT | _O_TRUNC, _S_IREAD | _S_IWRITE, &err, fci.pv);
    if (cabinet == -1) return FCIERR_CAB_FILE;
    auto WriteAll = [&](const std::vector<std::uint8_t>& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const UINT chunk = static_cast<UINT>(std::min<std::size_t>(bytes.size() - done, 0x100000));
            const UINT wrote = fci.write(cabinet, const_cast<std::uint8_t*>(bytes.data() + done), chunk, &err, fci.pv);
            // A short write counts as failure and is not continued.
            if (wrote != chunk) return false;
            done += chunk;
        }
        return true;
    };
    bool written = WriteAll(head);
    for (std::size_t i = 0; written && i < fci.folders.size(); ++i) written = WriteAll(fci.folders[i].blocks);
    int closeErr = 0;
    // Closed even after a failed write, whose error then takes precedence. A failed close also
    // fails the cabinet, as data may not have reached the file.
    const bool closed = fci.close(cabinet, &closeErr, fci.pv) != -1;
    if (!written) return FCIERR_CAB_FILE;
    if (!closed) {
        err = closeErr;
        return FCIERR_CAB_FILE;
    }
    // Emptied only on success, so after a failure the same contents can be flushed again.
    fci.folders.clear();
    fci.files.clear();
    return FCIERR_NONE;
}

}  // namespace

// The seek, delete and temporary file callbacks are not used, since the cabinet is built in memory
// and written front to back.
HFCI FCICreate(PERF perf, PFNFCIFILEPLACED pfnfcifp, PFNFCIALLOC pfna, PFNFCIFREE pfnf, PFNFCIOPEN pfnopen,
               PFNFCIREAD pfnread, PFNFCIWRITE pfnwrite, PFNFCICLOSE pfnclose, PFNFCISEEK, PFNFCIDELETE,
               PFNFCIGETTEMPFILE, PCCAB pccab, void* pv) {
    if (!pfnfcifp || !pfna || !pfnf || !pfnopen || !pfnread || !pfnwrite || !pfnclose || !pccab) {
        Fail(perf, FCIERR_OPEN_SRC);
        return nullptr;
    }
    if (pccab->cbReserveCFHeader > kqcab::kMaxHeaderReserve || pccab->cbReserveCFFolder > 255 ||
        pccab->cbReserveCFData > 255) {
        Fail(perf, FCIERR_CAB_FORMAT_LIMIT);
        return nullptr;
    }
    // Only the context itself comes from the caller's allocator; its vectors use the ordinary one.
    void* memory = pfna(sizeof(FciContext));
    if (!memory) {
        Fail(perf, FCIERR_ALLOC_FAIL);
        return nullptr;
    }
    auto* fci = new (memory)
        FciContext(FciCallbacks{perf, pfnfcifp, pfna, pfnf, pfnopen, pfnread, pfnwrite, pfnclose, *pccab, pv});
    if (!fci->encoder.Ok()) {
        // Placement new requires the destructor to be called by hand before the memory goes back.
        fci->~FciContext();
        pfnf(memory);
        Fail(perf, FCIERR_ALLOC_FAIL);
        return nullptr;
    }
    return fci;
}

BOOL FCIAddFile(HFCI hfci, char* pszSourceFile, char* pszFileName, BOOL fExecute, PFNFCIGETNEXTCABINET,
                PFNFCISTATUS pfnfcis, PFNFCIGETOPENINFO pfnfcigoi, TCOMP typeCompress) {
    if (!hfci) return FALSE;
    FciContext& fci = *Context(hfci);
    int err = 0;
    const FCIERROR result = AddFile(fci, pszSourceFile, pszFileName, fExecute, pfnfcis, pfnfcigoi, typeCompress, err);
    return result == FCIERR_NONE ? TRUE : Fail(fci.erf, result, err);
}

// Passes no callback error, because closing a folder touches no file.
BOOL FCIFlushFolder(HFCI hfci, PFNFCIGETNEXTCABINET, PFNFCISTATUS pfnfcis) {
    if (!hfci) return FALSE;
    FciContext& fci = *Context(hfci);
    const FCIERROR result = CloseFolder(fci, pfnfcis);
    return result == FCIERR_NONE ? TRUE : Fail(fci.erf, result);
}

BOOL FCIFlushCabinet(HFCI hfci, BOOL, PFNFCIGETNEXTCABINET, PFNFCISTATUS pfnfcis) {
    if (!hfci) return FALSE;
    FciContext& fci = *Context(hfci);
    // The last folder has to be closed first, or its files would refer to a folder the cabinet
    // does not contain.
    FCIERROR result = CloseFolder(fci, pfnfcis);
    int err = 0;
    if (result == FCIERR_NONE) result = WriteCabinet(fci, pfnfcis, err);
    return result == FCIERR_NONE ? TRUE : Fail(fci.erf, result, err);
}

// Writes nothing: files not yet flushed are discarded.
BOOL FCIDestroy(HFCI hfci) {
    if (!hfci) return FALSE;
    FciContext* fci = Context(hfci);
    // Copied out first, because the context may not be read after its destructor has run.
    const PFNFCIFREE release = fci->free;
    fci->~FciContext();
    release(fci);
    return TRUE;
}
