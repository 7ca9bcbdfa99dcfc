#pragma once
// One fuzz input through the product's own cabinet readers, as a share or a
// driver package delivers cabinets: the bytes are a cabinet file that
// CCabFileMpt extracts whole into one scratch folder and by one entry's name
// into another, and a cabinet held in memory that CabCompressedBuffer takes
// as compressed data and as a stored state. Nothing may be written outside
// the two folders, no descriptor may be left open, and a state that is
// refused must stay as it was; a breach aborts. Needs a machine root.
#include <dirent.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "utilities/compression/CCabFileMpt.h"
#include "utilities/compression/CabCompressedBuffer.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "platform/files/WinPath.h"

namespace cabinetextractfuzz {

// What one input did.
struct Outcome {
    bool extractedAll = false;
    bool extractedOne = false;
    bool compressedData = false;  // CreateWithCompressedData made a buffer
    bool stateData = false;       // TryToUncompressStateData took it
};

namespace detail {

inline int OpenDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) std::abort();
    int count = 0;
    while (readdir(folder) != nullptr) ++count;
    closedir(folder);
    return count;
}

// Aborts when anything but the cabinet and the two output trees is below root.
inline void CheckNothingOutside(const std::string& root, const std::string& work) {
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = item.path().string();
        if (path == work || path == work + "/in.cab") continue;
        bool inside = false;
        for (const char* folder : {"/all", "/one"}) {
            const std::string out = work + folder;
            inside = inside || path == out || path.rfind(out + "/", 0) == 0;
        }
        if (!inside) std::abort();
    }
}

}  // namespace detail

inline Outcome Run(const uint8_t* data, size_t size) {
    Outcome outcome;
    std::string root;
    if (!PlatformWindowsPathToLinux(u"C:\\fuzzcabx", root)) std::abort();
    const std::string work = root + "/work";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work + "/all");
    std::filesystem::create_directories(work + "/one");
    std::ofstream(work + "/in.cab", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const int descriptors = detail::OpenDescriptors();
    const CZString cabinet(u"C:\\fuzzcabx\\work\\in.cab");
    CCabFileMpt extractor;
    DWORD result = 0;
    outcome.extractedAll =
        extractor.ExtractCabFile(cabinet, CZString(u"C:\\fuzzcabx\\work\\all"), result, CAB_OverwriteAlways);
    outcome.extractedOne = extractor.ExtractCabFile(cabinet, CZString(u"C:\\fuzzcabx\\work\\one"), CZString(u"a.txt"),
                                                    result, CAB_OverwriteIfDifferentTime);
    if (detail::OpenDescriptors() != descriptors) std::abort();  // a file left open
    detail::CheckNothingOutside(root, work);
    std::filesystem::remove_all(work);

    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    try {
        outcome.compressedData = CabCompressedBuffer::CreateWithCompressedData(bytes) != nullptr;
    } catch (const std::exception&) {
        // A cabinet it cannot read: refused by an exception, as documented.
    }
    ByteBuffer state = bytes;
    outcome.stateData = CabCompressedBuffer::TryToUncompressStateData(state);
    if (!outcome.stateData && state != bytes) std::abort();  // a refused state was changed
    if (detail::OpenDescriptors() != descriptors) std::abort();
    return outcome;
}

}  // namespace cabinetextractfuzz
