#pragma once
// A machine for the device-data source tests: one driver whose product
// cabinet describes models of the Quenta and Ostrel families at several
// platform versions and restriction supports, and one queue per model.
// Pumping runs the calling thread's message loop, as a dialog would.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "environment/PrintDriver.h"
#include "environment/ProductData.h"
#include "tests/kqutil/ProductCabinetWriter.h"
#include "tests/support/SeededMachine.h"
#include "tests/support/TestSupport.h"
#include "platform/system/HostContext.h"
#include "platform/spooler/WinSpool.h"
#include "platform/windows/WinUser.h"

namespace devsrctest {

inline const char kModelsMap[] =
    "Model:Zelor Velora 4500\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
    "CBR_SUPPORT:0.9\r\nZCAP:OBYC\\zcap.xml\r\nAUTO:OBYC\\auto.acf\r\n"
    "Model:Zelor Velora 4600\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.6\r\nCBR_SUPPORT:0.89\r\n"
    "Model:Zelor Velora 4400\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.4\r\nCBR_SUPPORT:0.89\r\n"
    "Model:Zelor Velora 4700\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.7\r\nCBR_SUPPORT:0.89\r\n"
    "ZBDS_SUPPORT:yes\r\n"
    "Model:Zelor Ostra 7000\r\nFAMPATH:OSTR\r\nCONTROLLERFAMILY:E\r\nPLATFORMVERSION:3.5\r\nCBR_SUPPORT:0.89\r\n"
    // The job-status models: Quenta platforms around 3.0 and 3.7, an Ostrel
    // model that reports no jobs, the Fennic, Caldris and QuillSP families.
    "Model:Zelor Velora 2900\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:2.9\r\n"
    "Model:Zelor Velora 3000\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.0\r\n"
    "Model:Zelor Velora 3700\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.7\r\n"
    "Model:Zelor Velora 3800\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.8\r\n"
    "Model:Zelor Ostra 7100\r\nFAMPATH:DRKX\r\nCONTROLLERFAMILY:E\r\nPLATFORMVERSION:3.5\r\n"
    "Model:Zelor Fenna 500\r\nFAMPATH:FENA\r\nCONTROLLERFAMILY:G\r\nPLATFORMVERSION:1.0\r\n"
    "Model:Zelor Caldra 60\r\nFAMPATH:CALD\r\nCONTROLLERFAMILY:Y\r\nPLATFORMVERSION:1.0\r\n"
    "Model:Zelor Quill 9\r\nFAMPATH:QUIL\r\nCONTROLLERFAMILY:D\r\nPLATFORMVERSION:4.0\r\n"
    "Model:Zelor Quill 9 BDS\r\nFAMPATH:QUIL\r\nCONTROLLERFAMILY:D\r\nPLATFORMVERSION:4.0\r\nZBDS_SUPPORT:1\r\n";

// Queue name to model.
inline const std::map<std::string, std::string>& Queues() {
    static const std::map<std::string, std::string> queues = {{"Office", "Zelor Velora 4500"},
                                                              {"Q36", "Zelor Velora 4600"},
                                                              {"Q34", "Zelor Velora 4400"},
                                                              {"Q37", "Zelor Velora 4700"},
                                                              {"Ostra", "Zelor Ostra 7000"},
                                                              // The job-status queues.
                                                              {"Q29", "Zelor Velora 2900"},
                                                              {"Q30", "Zelor Velora 3000"},
                                                              {"Q37Plain", "Zelor Velora 3700"},
                                                              {"Q38", "Zelor Velora 3800"},
                                                              {"OstraDRKX", "Zelor Ostra 7100"},
                                                              {"Fenna", "Zelor Fenna 500"},
                                                              {"Caldra", "Zelor Caldra 60"},
                                                              {"Quill", "Zelor Quill 9"},
                                                              {"QuillBDS", "Zelor Quill 9 BDS"}};
    return queues;
}

class DeviceMachine {
public:
    // Another models map and queues (queue name to model) than the default
    // ones; pdl: every queue's driver language ("PostScript", "PCLXL", ...);
    // productId: every queue's product id (the driver's product cabinet is
    // named after its data file, "OBYC", whatever the queue's id);
    // capabilities: the capability document of the product id's model;
    // files: further files of its product folder, by name.
    explicit DeviceMachine(const std::string& modelsMap = kModelsMap,
                           const std::map<std::string, std::string>& queues = Queues(), const std::string& pdl = "",
                           const std::string& productId = "OBYC",
                           const std::string& capabilities = "<zcap version=\"1\"/>",
                           const std::vector<std::pair<std::string, std::string>>& files = {})
        : m_queues(queues) {
        ProductData::ResetMappingsForTesting();
        PrintDriver::ClearCapabilityCacheForTesting();
        // The spooler unpacks the queues' product cabinet, as at installation.
        PlatformSetHostContext(PlatformHostContext::Spooler);
        std::vector<kqtest::SeededQueue> seeded;
        for (const auto& queue : m_queues) seeded.push_back({queue.first, productId, queue.second, pdl});
        const std::string machine = kqtest::SeededMachineText(seeded, true, "127.0.0.1");
        const std::u16string seed = u"C:\\seed\\machine.txt";
        kqtest::PutFile(seed, machine);
        DWORD line = 0;
        EXPECT_TRUE(PlatformSeedMachine(seed.c_str(), &line)) << "line " << line;
        // The cabinet's entries all carry one date, and unpacking keeps a
        // file of the same date: what an earlier machine unpacked goes first.
        std::error_code ignored;
        std::filesystem::remove_all(
            kqtest::LinuxPath(u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\x64\\3\\Zelor\\Product Data"), ignored);
        std::vector<std::pair<std::string, std::string>> entries = {
            {"V5.0\\models.map", modelsMap}, {"V5.0\\" + productId + "\\zcap.xml", capabilities}};
        for (const auto& file : files) entries.emplace_back("V5.0\\" + productId + "\\" + file.first, file.second);
        kqtest::PutFile(u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\x64\\3\\kqOBYCQD.cab",
                        productcab::MakeCabinet(entries));
        for (const auto& queue : m_queues) Product(queue.first);
        PlatformResetHostContext();
    }
    ~DeviceMachine() {
        m_products.clear();
        for (HANDLE printer : m_printers) ClosePrinter(printer);
        ProductData::ResetMappingsForTesting();
        PrintDriver::ClearCapabilityCacheForTesting();
    }
    DeviceMachine(const DeviceMachine&) = delete;
    DeviceMachine& operator=(const DeviceMachine&) = delete;

    // The product data of the queue, with its printer handle.
    ProductData& Product(const std::string& queue) {
        std::unique_ptr<ProductData>& product = m_products[queue];
        if (!product) {
            std::u16string name = kqtest::W(queue.c_str());
            HANDLE printer = nullptr;
            PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
            EXPECT_TRUE(OpenPrinterW(name.data(), &printer, &defaults)) << queue;
            m_printers.push_back(printer);
            product.reset(new ProductData(printer, CZString(), ProductData::ModelTypeQueueModel, CZString()));
        }
        return *product;
    }

private:
    std::map<std::string, std::string> m_queues;
    std::vector<HANDLE> m_printers;
    std::map<std::string, std::unique_ptr<ProductData>> m_products;
};

inline ByteBuffer Bytes(const std::string& text) {
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size()));
}

// Runs the calling thread's messages until done answers true or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(5);
    }
}

}  // namespace devsrctest

#include <fstream>
#include <vector>
#include "tests/support/HttpPeers.h"
#include "tests/support/NetNamespace.h"

namespace devsrctest {

// One page of the device peer (peers.py device).
struct Route {
    std::string path;
    std::string body;
    std::string basic;  // "user:password" the page asks for; empty: none
    bool prefix = false;
    std::string gate = {};  // a file the page waits for (up to 10 s); empty: none
};

inline std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The printer's web pages on port 80 of the namespace's loopback. later: by
// route path, the bodies of the requests after the first, the last repeating.
inline std::unique_ptr<kqtest::HttpPeer> StartDevicePeer(
    const std::vector<Route>& routes, const std::map<std::string, std::vector<std::string>>& later = {}) {
    static int count = 0;
    const std::string file = kqtest::MachineRoot() + "/routes-" + std::to_string(++count) + ".json";
    std::ofstream out(file);
    out << "[";
    for (size_t i = 0; i < routes.size(); ++i) {
        const Route& r = routes[i];
        out << (i ? "," : "") << "{\"path\":" << JsonText(r.path) << ",\"body\":" << JsonText(r.body);
        if (!r.basic.empty()) out << ",\"basic\":" << JsonText(r.basic);
        if (r.prefix) out << ",\"prefix\":true";
        if (!r.gate.empty()) out << ",\"gate\":" << JsonText(r.gate);
        const auto bodies = later.find(r.path);
        if (bodies != later.end()) {
            out << ",\"later\":[";
            for (size_t k = 0; k < bodies->second.size(); ++k) out << (k ? "," : "") << JsonText(bodies->second[k]);
            out << "]";
        }
        out << "}";
    }
    out << "]";
    out.close();
    return std::unique_ptr<kqtest::HttpPeer>(new kqtest::HttpPeer("device", {file}, 80));
}

// The WS-Print responder on port 3303 in one of peers.py's modes.
inline std::unique_ptr<kqtest::HttpPeer> StartWsPrintPeer(const std::string& mode) {
    return std::unique_ptr<kqtest::HttpPeer>(new kqtest::HttpPeer("soap", {mode}, 3303));
}

// The paths the peer was asked for, in order.
inline std::vector<std::string> RequestedPaths(const kqtest::HttpPeer& peer) {
    std::vector<std::string> paths;
    for (const std::string& line : peer.Requests()) {
        const size_t key = line.find("\"path\": \"");
        if (key == std::string::npos) continue;
        const size_t start = key + 9;
        paths.push_back(line.substr(start, line.find('"', start) - start));
    }
    return paths;
}

// Runs body in a network namespace of its own; its failures fail the caller.
inline void InNamespace(const std::function<void()>& body) {
    const int code = kqtest::RunInNetNamespace([&]() -> int {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, code) << "failures in the namespace are reported above";
}

}  // namespace devsrctest
