#pragma once
// A machine for the device-data source tests: one driver whose product
// cabinet describes models of the Quenta and Ostrel families at several
// platform versions and restriction supports, and one queue per model.
// Pumping runs the calling thread's message loop, as a dialog would.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include "environment/PrintDriver.h"
#include "environment/ProductData.h"
#include "tests/kqutil/ProductCabinetWriter.h"
#include "tests/support/TestSupport.h"
#include "platform/HostContext.h"
#include "platform/WinSpool.h"
#include "platform/WinUser.h"

namespace devsrctest {

inline const char kModelsMap[] =
    "Model:Zelor Velora 4500\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
    "CBR_SUPPORT:0.9\r\nZCAP:OBYC\\zcap.xml\r\n"
    "Model:Zelor Velora 4600\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.6\r\nCBR_SUPPORT:0.89\r\n"
    "Model:Zelor Velora 4400\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.4\r\nCBR_SUPPORT:0.89\r\n"
    "Model:Zelor Velora 4700\r\nFAMPATH:OBYC\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.7\r\nCBR_SUPPORT:0.89\r\n"
    "ZBDS_SUPPORT:yes\r\n"
    "Model:Zelor Ostra 7000\r\nFAMPATH:OSTR\r\nCONTROLLERFAMILY:E\r\nPLATFORMVERSION:3.5\r\nCBR_SUPPORT:0.89\r\n";

// Queue name to model.
inline const std::map<std::string, std::string>& Queues() {
    static const std::map<std::string, std::string> queues = {{"Office", "Zelor Velora 4500"},
                                                              {"Q36", "Zelor Velora 4600"},
                                                              {"Q34", "Zelor Velora 4400"},
                                                              {"Q37", "Zelor Velora 4700"},
                                                              {"Ostra", "Zelor Ostra 7000"}};
    return queues;
}

class DeviceMachine {
public:
    DeviceMachine() {
        ProductData::ResetMappingsForTesting();
        PrintDriver::ClearCapabilityCacheForTesting();
        std::string machine =
            "[driver Zelor Universal]\nenvironment = Windows x64\nversion = 3\ndriver = unidrv.dll\n"
            "data = zOBYCxqd.gpd\nconfig = unidrvui.dll\ndependent = kqcore.dll\n"
            "[port IP_127.0.0.1]\nmonitor = Standard TCP/IP Port\n";
        for (const auto& queue : Queues()) {
            machine += "[printer " + queue.first + "]\ndriver = Zelor Universal\nport = IP_127.0.0.1\n" +
                       "data PrinterDriverData\\zProdUID = sz:OBYC\n" +
                       "data PrinterDriverData\\zModelId = sz:" + queue.second + "\n";
        }
        const std::u16string seed = u"C:\\seed\\machine.txt";
        kqtest::PutFile(seed, machine);
        DWORD line = 0;
        EXPECT_TRUE(PlatformSeedMachine(seed.c_str(), &line)) << "line " << line;
        kqtest::PutFile(u"C:\\WINDOWS\\system32\\spool\\DRIVERS\\x64\\3\\kqOBYCQD.cab",
                        productcab::MakeCabinet({{"V5.0\\models.map", kModelsMap},
                                                 {"V5.0\\OBYC\\zcap.xml", "<zcap version=\"1\"/>"}}));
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
    std::vector<HANDLE> m_printers;
    std::map<std::string, std::unique_ptr<ProductData>> m_products;
};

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
