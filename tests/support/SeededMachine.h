#pragma once
// The machine-seed text (PlatformSeedMachine) of one driver, "Zelor
// Universal", on one standard TCP/IP port ("IP_<address>"), with queues of
// given product facts. Shared by tests and benchmarks that open a seeded queue.
#include <string>
#include <vector>

namespace kqtest {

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
