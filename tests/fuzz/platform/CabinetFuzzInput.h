#pragma once
// One fuzz input through the cabinet readers: the bytes are a cabinet file
// under the machine root, which FDIIsCabinet measures, FDICopy extracts into
// a scratch folder over file callbacks, and SetupIterateCabinetW extracts
// under the names the cabinet stores. Every reader must end, close every
// handle it was given and write nothing outside the output folder; a breach
// aborts. Needs a machine root.
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include "platform/setup/WinCabinet.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/setup/WinSetupApi.h"

namespace cabinetfuzz {

// What one input did.
struct Outcome {
    bool isCabinet = false;
    bool copied = false;    // FDICopy succeeded
    int copiedFiles = 0;    // files FDICopy wrote whole
    bool iterated = false;  // SetupIterateCabinetW succeeded
};

namespace detail {

struct Files {
    std::set<INT_PTR> open;
    std::string outFolder;
    int written = 0;
};

inline Files& State() {
    static Files files;
    return files;
}

inline void* Alloc(ULONG size) { return std::malloc(size); }
inline void Free(void* memory) { std::free(memory); }

inline INT_PTR Open(char* name, int flags, int) {
    int mode = O_RDONLY;
    if (flags & _O_WRONLY) mode = O_WRONLY;
    if (flags & _O_RDWR) mode = O_RDWR;
    if (flags & _O_CREAT) mode |= O_CREAT;
    if (flags & _O_TRUNC) mode |= O_TRUNC;
    const int fd = ::open(name, mode | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    State().open.insert(fd);
    return fd;
}

inline UINT Read(INT_PTR handle, void* buffer, UINT size) {
    if (!State().open.count(handle)) std::abort();  // a handle FDI was never given
    const ssize_t got = ::read(static_cast<int>(handle), buffer, size);
    return got < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(got);
}

inline UINT Write(INT_PTR handle, void* buffer, UINT size) {
    if (!State().open.count(handle)) std::abort();
    const ssize_t wrote = ::write(static_cast<int>(handle), buffer, size);
    return wrote < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(wrote);
}

inline int Close(INT_PTR handle) {
    if (State().open.erase(handle) == 0) std::abort();  // closed twice, or never opened
    return ::close(static_cast<int>(handle));
}

inline LONG Seek(INT_PTR handle, LONG distance, int origin) {
    if (!State().open.count(handle)) std::abort();
    const off_t at = ::lseek(static_cast<int>(handle), distance, origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END);
    return static_cast<LONG>(at);
}

// Files are written under numbers, whatever the cabinet calls them.
inline INT_PTR Notify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION n) {
    Files& files = State();
    if (type == fdintCOPY_FILE) {
        std::string target = files.outFolder + "/" + std::to_string(files.written);
        return Open(target.data(), _O_CREAT | _O_TRUNC | _O_WRONLY, 0);
    }
    if (type == fdintCLOSE_FILE_INFO) {
        Close(n->hf);
        ++files.written;
        return TRUE;
    }
    return 0;
}

// Setup's iteration: every file to the output folder under its stored name.
inline UINT SetupNotify(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR) {
    if (notification != SPFILENOTIFY_FILEINCABINET) return NO_ERROR;
    auto* entry = reinterpret_cast<FILE_IN_CABINET_INFO_W*>(param1);
    std::u16string target = *static_cast<const std::u16string*>(context) + entry->NameInCabinet;
    if (target.size() >= MAX_PATH) return FILEOP_SKIP;
    std::copy(target.begin(), target.end(), entry->FullTargetName);
    entry->FullTargetName[target.size()] = 0;
    return FILEOP_DOIT;
}

// Aborts when anything but the work folder, its cabinet and the output
// folder's tree is below root (two levels above the output).
inline void CheckNothingOutside(const std::string& root, const std::string& work, const std::string& out) {
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = item.path().string();
        if (path == work || path == work + "/in.cab") continue;
        if (path == out || path.rfind(out + "/", 0) == 0) continue;
        std::abort();
    }
}

}  // namespace detail

inline Outcome Run(const uint8_t* data, size_t size) {
    Outcome outcome;
    std::string root;
    if (!PlatformWindowsPathToLinux(u"C:\\fuzzcab", root)) std::abort();
    const std::string work = root + "/work";
    std::filesystem::remove_all(work);
    const std::string out = work + "/out";
    std::filesystem::create_directories(out);
    std::ofstream(work + "/in.cab", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    detail::Files& files = detail::State();
    files = detail::Files();
    files.outFolder = out;

    ERF erf{};
    HFDI fdi = FDICreate(detail::Alloc, detail::Free, detail::Open, detail::Read, detail::Write, detail::Close,
                         detail::Seek, cpu80386, &erf);
    if (fdi == nullptr) std::abort();
    std::string cabinet = work + "/in.cab";
    const INT_PTR handle = detail::Open(cabinet.data(), _O_RDONLY | _O_BINARY, 0);
    if (handle == -1) std::abort();
    FDICABINETINFO info{};
    outcome.isCabinet = FDIIsCabinet(fdi, handle, &info) != FALSE;
    detail::Close(handle);

    std::string name = "in.cab", path = work + "/";
    outcome.copied = FDICopy(fdi, name.data(), path.data(), 0, detail::Notify, nullptr, nullptr) != FALSE;
    outcome.copiedFiles = files.written;
    FDIDestroy(fdi);
    if (!files.open.empty()) std::abort();  // a handle left open

    const std::u16string target = u"C:\\fuzzcab\\work\\out\\";
    outcome.iterated = SetupIterateCabinetW(u"C:\\fuzzcab\\work\\in.cab", 0, detail::SetupNotify,
                                            const_cast<std::u16string*>(&target)) != FALSE;
    detail::CheckNothingOutside(root, work, out);
    std::filesystem::remove_all(work);
    return outcome;
}

}  // namespace cabinetfuzz
