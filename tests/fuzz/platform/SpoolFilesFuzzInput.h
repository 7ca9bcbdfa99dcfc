#pragma once
// One fuzz input through the spooler's readers of files from outside: the
// machine description (PlatformSeedMachine) and driver INF files
// (PrintUIEntryW /ia). The first byte chooses the reader, the rest is the
// file. Needs a machine root and an administrator identity.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include "platform/files/WinPath.h"
#include "platform/spooler/WinPrintUi.h"
#include "platform/spooler/WinSpool.h"

namespace spoolfuzz {

inline void Run(const uint8_t* data, size_t size) {
    if (size == 0) return;
    std::string folder;
    if (!PlatformWindowsPathToLinux(u"C:\\fuzz", folder)) return;
    std::filesystem::create_directories(folder);
    const bool inf = (data[0] & 1) != 0;
    std::ofstream(folder + (inf ? "/pkg.inf" : "/seed.ini"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    if (inf) {
        PrintUIEntryW(nullptr, nullptr, u"/ia /m \"Zelor Model 1234\" /h x64 /f \"C:\\fuzz\\pkg.inf\"", 5);
    } else {
        DWORD line = 0;
        PlatformSeedMachine(u"C:\\fuzz\\seed.ini", &line);
    }
}

}  // namespace spoolfuzz
