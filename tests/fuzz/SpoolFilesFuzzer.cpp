// libFuzzer entry for the spooler's readers of files from outside: the
// machine description (PlatformSeedMachine) and driver INF files
// (PrintUIEntryW /ia). The first byte chooses the reader.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "platform/MachineRoot.h"
#include "platform/WinPath.h"
#include "platform/WinPrintUi.h"
#include "platform/WinSecurity.h"
#include "platform/WinSpool.h"

namespace {

// The static's initializer runs on the first call alone, so the temporary folder, the environment
// variable and the process identity are set up once and shared by later inputs.
const std::string& Root() {
    static const std::string root = [] {
        // mkdtemp fills in the six X's in place, so it needs this writable string; it returns null
        // on failure.
        std::string base = std::filesystem::temp_directory_path().string() + "/kq-spoolfuzz-XXXXXX";
        char* made = mkdtemp(base.data());
        std::string folder = made != nullptr ? made : "/tmp";
        setenv("KQ_MACHINE_ROOT", folder.c_str(), 1);
        PlatformResetMachineRoot();
        PlatformSetProcessIdentity(u"fuzzadmin", nullptr, TRUE);
        return folder;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string folder;
    // Called for its setup; the returned folder is not needed here.
    Root();
    if (!PlatformWindowsPathToLinux(u"C:\\fuzz", folder)) return 0;
    std::filesystem::create_directories(folder);
    // Only the lowest bit counts: 0x03 picks the INF reader, 0x02 the seed reader.
    const bool inf = (data[0] & 1) != 0;
    // The temporary stream closes at the end of this statement, so the bytes are on file before a
    // reader opens it. Opening truncates the previous input, and a one-byte input leaves an empty
    // file.
    std::ofstream(folder + (inf ? "/pkg.inf" : "/seed.ini"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    if (inf) {
        PrintUIEntryW(nullptr, nullptr, u"/ia /m \"Zelor Model 1234\" /h x64 /f \"C:\\fuzz\\pkg.inf\"", 5);
    } else {
        DWORD line = 0;
        PlatformSeedMachine(u"C:\\fuzz\\seed.ini", &line);
    }
    return 0;
}
