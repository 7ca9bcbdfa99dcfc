#pragma once
// The machine-seed text (PlatformSeedMachine) of one driver, "Zelor
// Universal", on one standard TCP/IP port ("IP_<address>"), with queues of
// given product facts. Shared by tests and benchmarks that open a seeded queue.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "platform/files/WinPath.h"
#include "platform/spooler/WinSpool.h"

namespace kqtest {

// Writes text to C:\seed\machine.txt and seeds the machine from it; empty
// when it was taken, else what went wrong.
inline std::string SeedMachine(const std::string& text) {
    const std::u16string seed = u"C:\\seed\\machine.txt";
    std::string path;
    if (!PlatformWindowsPathToLinux(seed.c_str(), path)) return "no path for the seed file";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    DWORD line = 0;
    std::string message;
    if (!PlatformSeedMachine(seed.c_str(), &line, &message)) return "line " + std::to_string(line) + ": " + message;
    return std::string();
}

struct SeededQueue {
    std::string name = "Office";
    std::string productId = "OBYC";
    std::string model = "Zelor Velora 4500";
    std::string pdl = "PCLXL";  // empty: no driver language value
};

inline std::string SeededMachineText(const std::vector<SeededQueue>& queues = {SeededQueue()},
                                     bool withDependents = true,
                                     const std::string& portAddress = "10.0.0.5") {
    std::string text =
        "[driver Zelor Universal]\n"
        "environment = Windows x64\n"
        "version = 3\n"
        "driver = unidrv.dll\n"
        "data = zOBYCxqd.gpd\n"
        "config = unidrvui.dll\n";
    if (withDependents) text += "dependent = kqcore.dll, libkqutil.so\n";
    const std::string port = "IP_" + portAddress;
    text += "[port " + port + "]\nmonitor = Standard TCP/IP Port\n";
    for (const SeededQueue& queue : queues) {
        text += "[printer " + queue.name + "]\ndriver = Zelor Universal\nport = " + port + "\n";
        text += "data PrinterDriverData\\zProdUID = sz:" + queue.productId + "\n";
        text += "data PrinterDriverData\\zModelId = sz:" + queue.model + "\n";
        if (!queue.pdl.empty()) text += "data PrinterDriverData\\zPDL = sz:" + queue.pdl + "\n";
    }
    return text;
}

}  // namespace kqtest
