// FDI: the cabinet reader behind the caller's file callbacks.
#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include "platform/src/setup/CabinetReader.h"
#include "platform/setup/WinCabinet.h"

namespace {

using kqcab::CabinetFileEntry;
using kqcab::CabinetReader;

// An HFDI is a pointer to this struct, which FDICreate places in memory from the caller's own
// allocator. In a created context only erf may be null, since FDICreate turns away any null
// callback.
struct FdiContext {
    PFNALLOC alloc;
    PFNFREE free;
    PFNOPEN open;
    PFNREAD read;
    PFNWRITE write;
    PFNCLOSE close;
    PFNSEEK seek;
    PERF erf;
};

constexpr int kSeekSet = 0;
constexpr int kSeekEnd = 2;

// The cabinet as the caller's read and seek callbacks present it.
class CallbackSource : public kqcab::CabinetSource {
public:
    CallbackSource(const FdiContext& fdi, INT_PTR handle) : m_fdi(fdi), m_handle(handle) {}

    // Gives exactly size bytes or fails. It seeks on every call, so it does not matter where Size
    // or an earlier read left the file position.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
        // The seek callback takes a signed LONG; a larger offset would change its value in the
        // cast and land elsewhere.
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<LONG>::max())) return false;
        if (m_fdi.seek(m_handle, static_cast<LONG>(offset), kSeekSet) != static_cast<LONG>(offset)) return false;
        auto* out = static_cast<char*>(buffer);
        while (size > 0) {
            // A short read is no error, the loop asks again for the rest. 150000 bytes are asked
            // for as 65536, 65536 and 18928 when each read is full.
            const UINT chunk = static_cast<UINT>(std::min<std::size_t>(size, 0x10000));
            const UINT got = m_fdi.read(m_handle, out, chunk);
            // As a UINT, -1 is larger than any chunk, so this must come before out and size move.
            if (got == 0 || got > chunk) return false;  // the end, or -1
            out += got;
            size -= got;
        }
        return true;
    }

    std::int64_t Size() override {
        const LONG end = m_fdi.seek(m_handle, 0, kSeekEnd);
        return end < 0 ? -1 : end;
    }

private:
    // Held by reference: the context must outlive the source.
    const FdiContext& m_fdi;
    INT_PTR m_handle;
};

FdiContext* Context(HFDI hfdi) { return static_cast<FdiContext*>(hfdi); }

// Always FALSE, so an entry point can report and return in one statement. A caller that gave no
// PERF only gets the FALSE.
BOOL Fail(const FdiContext& fdi, FDIERROR code) {
    if (fdi.erf) {
        fdi.erf->erfOper = code;
        fdi.erf->erfType = 0;
        fdi.erf->fError = TRUE;
    }
    return FALSE;
}

// The copy loop of FDICopy once the cabinet is open.
FDIERROR CopyFiles(const FdiContext& fdi, CabinetReader& reader, std::string cabinetPath, PFNFDINOTIFY notify,
                   void* user) {
    const FDIERROR directory = reader.ReadDirectory();
    if (directory != FDIERROR_NONE) return directory;
    const kqcab::CabinetHeader& header = reader.Header();
    // Notifications carry non-const char pointers, so the callback gets these copies and cannot
    // write into the reader's header.
    std::string next = header.nextCabinet, nextDisk = header.nextDisk;
    std::string prev = header.prevCabinet, prevDisk = header.prevDisk;

    // Takes n by value: what a callback changes in the structure is dropped, and the caller's n
    // can be used again for the next notification.
    auto Notify = [&](FDINOTIFICATIONTYPE type, FDINOTIFICATION n) {
        n.pv = user;
        n.setID = header.setId;
        n.iCabinet = header.cabinetNumber;
        return notify(type, &n);
    };

    FDINOTIFICATION info{};
    info.psz1 = next.data();
    info.psz2 = nextDisk.data();
    info.psz3 = cabinetPath.data();
    if (Notify(fdintCABINET_INFO, info) == -1) return FDIERROR_USER_ABORT;

    for (const CabinetFileEntry& file : reader.Files()) {
        std::string name = file.name;
        FDINOTIFICATION n{};
        n.psz1 = name.data();
        n.date = file.date;
        n.time = file.time;
        n.attribs = file.attributes;
        n.iFolder = file.folder;
        // The data of such a file begins in an earlier cabinet, so it is announced and passed
        // over; only -1 ends the copy.
        if (file.folder == kqcab::kFolderContinuedFromPrev || file.folder == kqcab::kFolderContinuedPrevAndNext) {
            n.psz2 = prev.data();
            n.psz3 = prevDisk.data();
            if (Notify(fdintPARTIAL_FILE, n) == -1) return FDIERROR_USER_ABORT;
            continue;
        }
        if (file.folder == kqcab::kFolderContinuedToNext) {
            n.psz1 = next.data();
            n.psz2 = nextDisk.data();
            n.psz3 = cabinetPath.data();
            return Notify(fdintNEXT_CABINET, n) == -1 ? FDIERROR_USER_ABORT : FDIERROR_CABINET_NOT_FOUND;
        }
        n.cb = static_cast<LONG>(file.size);
        const INT_PTR target = Notify(fdintCOPY_FILE, n);
        if (target == -1) return FDIERROR_USER_ABORT;
        // 0 means the callback does not want this file, and nothing is extracted for it.
        if (target == 0) continue;

        // A short write, or -1 as a UINT, differs from size and makes the sink return false.
        const FDIERROR extracted = reader.Extract(file, [&](const std::uint8_t* data, std::size_t size) {
            return fdi.write(target, const_cast<std::uint8_t*>(data), static_cast<UINT>(size)) == size;
        });
        if (extracted != FDIERROR_NONE) {
            // No close notification has been sent for target yet, so it is closed here.
            fdi.close(target);
            return extracted;
        }
        // n still holds the name, date, time and attributes from the copy notification. cb now
        // carries the run flag instead of the size, and closing target is up to the callback.
        n.hf = target;
        n.cb = (file.attributes & _A_EXEC) ? 1 : 0;
        const INT_PTR closed = Notify(fdintCLOSE_FILE_INFO, n);
        // Unlike the copy notification, 0 here ends the whole copy.
        if (closed == FALSE || closed == -1) return FDIERROR_USER_ABORT;
    }
    return FDIERROR_NONE;
}

}  // namespace

HFDI FDICreate(PFNALLOC pfnalloc, PFNFREE pfnfree, PFNOPEN pfnopen, PFNREAD pfnread, PFNWRITE pfnwrite,
               PFNCLOSE pfnclose, PFNSEEK pfnseek, int, PERF perf) {
    // Built on the stack first, so Fail can reach perf before any memory has been allocated.
    FdiContext fdi{pfnalloc, pfnfree, pfnopen, pfnread, pfnwrite, pfnclose, pfnseek, perf};
    if (!pfnalloc || !pfnfree || !pfnopen || !pfnread || !pfnwrite || !pfnclose || !pfnseek) {
        Fail(fdi, FDIERROR_ALLOC_FAIL);
        return nullptr;
    }
    void* memory = pfnalloc(sizeof(FdiContext));
    if (!memory) {
        Fail(fdi, FDIERROR_ALLOC_FAIL);
        return nullptr;
    }
    return new (memory) FdiContext(fdi);
}

// Reads the header only, not the directory. The handle stays open and remains the caller's, though
// its position has moved.
BOOL FDIIsCabinet(HFDI hfdi, INT_PTR hf, PFDICABINETINFO pfdici) {
    if (!hfdi) return FALSE;
    const FdiContext& fdi = *Context(hfdi);
    if (hf == -1 || !pfdici) return Fail(fdi, FDIERROR_NOT_A_CABINET);
    CallbackSource source(fdi, hf);
    CabinetReader reader(source);
    const FDIERROR result = reader.ReadHeader();
    if (result != FDIERROR_NONE) return Fail(fdi, result);
    const kqcab::CabinetHeader& header = reader.Header();
    pfdici->cbCabinet = static_cast<LONG>(header.cabinetSize);
    pfdici->cFolders = header.folderCount;
    pfdici->cFiles = header.fileCount;
    pfdici->setID = header.setId;
    pfdici->iCabinet = header.cabinetNumber;
    pfdici->fReserve = (header.flags & kqcab::kFlagReservePresent) ? TRUE : FALSE;
    pfdici->hasprev = (header.flags & kqcab::kFlagPrevCabinet) ? TRUE : FALSE;
    pfdici->hasnext = (header.flags & kqcab::kFlagNextCabinet) ? TRUE : FALSE;
    return TRUE;
}

BOOL FDICopy(HFDI hfdi, char* pszCabinet, char* pszCabPath, int, PFNFDINOTIFY pfnfdin, PFNFDIDECRYPT, void* pvUser) {
    if (!hfdi) return FALSE;
    const FdiContext& fdi = *Context(hfdi);
    if (!pfnfdin) return Fail(fdi, FDIERROR_USER_ABORT);
    const std::string cabinetPath = pszCabPath ? pszCabPath : "";
    // The parts are joined as they are: "in\" and "a.cab" give "in\a.cab", but "in" would give
    // "ina.cab". A null part counts as empty.
    std::string path = cabinetPath + (pszCabinet ? pszCabinet : "");
    const INT_PTR handle = fdi.open(path.data(), _O_BINARY | _O_RDONLY | _O_SEQUENTIAL, 0);
    if (handle == -1) return Fail(fdi, FDIERROR_CABINET_NOT_FOUND);
    FDIERROR result;
    {
        // The inner scope destroys the reader and the source before the handle they read through
        // is closed.
        CallbackSource source(fdi, handle);
        CabinetReader reader(source);
        result = CopyFiles(fdi, reader, cabinetPath, pfnfdin, pvUser);
    }
    fdi.close(handle);
    return result == FDIERROR_NONE ? TRUE : Fail(fdi, result);
}

BOOL FDIDestroy(HFDI hfdi) {
    if (!hfdi) return FALSE;
    FdiContext* fdi = Context(hfdi);
    // The free callback lives inside the memory it releases, so it is copied out before the struct
    // is destroyed.
    const PFNFREE release = fdi->free;
    fdi->~FdiContext();
    release(fdi);
    return TRUE;
}
