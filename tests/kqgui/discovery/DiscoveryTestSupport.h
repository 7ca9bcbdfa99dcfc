#pragma once
// The discovery page's tests: printers as discovery reports them, a page
// whose host window is the test's own (the element-changed messages are
// read from its queue), and a driver whose models the status threads find.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "deviceinterface/DiscoveredDevice.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/support/SnmpPeers.h"
#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"
#include "uicomponent/discovery/DeviceList.h"
#include "uicomponent/discovery/DeviceListElement.h"
#include "platform/windows/WinUser.h"

namespace discoverytest {

// The maker's models: Lumen 300 read over SNMP, Lumen 400 over the HTTP/XML
// status service, Lumen 100 a USB printer known by its model name.
inline const char kModels[] =
    "Model:Zelor Lumen 300,1.3.6.1.4.1.32473.1.30\r\nFAMPATH:LUMN\r\nCONTROLLERFAMILY:E\r\nPLATFORMVERSION:3.5\r\n"
    "COLORCAPABLE:Color\r\nTONERTYPE:ColorOnOff\r\nAUTO:LUMN\\auto.acf\r\n"
    "Model:Zelor Lumen 400,1.3.6.1.4.1.32473.1.40\r\nFAMPATH:LUMN\r\nCONTROLLERFAMILY:M\r\nPLATFORMVERSION:3.5\r\n"
    "COLORCAPABLE:Color\r\nZBDS_SUPPORT:yes\r\n"
    "Model:Zelor Lumen 100\r\nFAMPATH:LUMN\r\nCOLORCAPABLE:Monochrome\r\n";

class LumenMachine : public devsrctest::DeviceMachine {
public:
    LumenMachine() : DeviceMachine(kModels, {{"Lumen", "Zelor Lumen 300"}}) {}
    HANDLE Printer() { return Product("Lumen").GetAssociatedPrinterHandle(); }
};

inline DiscoveredDevice Network(const char16_t* address, const char16_t* systemName = u"", const char16_t* model = u"",
                              const char16_t* objectId = u"", int type = DiscoveredDevice::NETWORK_SWEEP) {
    DiscoveredDevice device;
    device.m_IPAddress = address;
    device.m_SystemName = systemName;
    device.m_Model = model;
    device.m_SysObjectID = objectId;
    device.m_DiscoveryType = type;
    return device;
}

inline DiscoveredDevice Usb(const char16_t* productId, const char16_t* model) {
    DiscoveredDevice device;
    device.m_USBProductID = productId;
    device.m_Model = model;
    device.m_DiscoveryType = DiscoveredDevice::USB;
    return device;
}

// A page whose host is a window of the test's thread.
class Page {
public:
    Page() {
        host = CreateWindowExW(0, u"STATIC", u"host", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(host, nullptr);
        molecule.SetHostWindowForTesting(host);
    }
    ~Page() {
        if (host != nullptr) DestroyWindow(host);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Takes the element-changed messages queued so far, by element.
    void Collect() {
        MSG message;
        while (PeekMessageW(&message, host, DeviceDiscoveryUIMolecule::kMessageElementChanged,
                            DeviceDiscoveryUIMolecule::kMessageElementChanged, PM_REMOVE)) {
            EXPECT_EQ(message.wParam, 0u);
            ++posted[reinterpret_cast<DeviceListElement*>(message.lParam)];
        }
    }
    int Posted(DeviceListElement* element) {
        Collect();
        return posted[element];
    }

    HWND host = nullptr;
    DeviceDiscoveryUIMolecule molecule;
    std::map<DeviceListElement*, int> posted;
};

// Waits (bounded, so that a hang fails the test) until done answers true.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 60000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(10);
    }
    return true;
}

// Until both threads of the element have ended.
inline bool RunEnded(DeviceListElement* element, int milliseconds = 60000) {
    return WaitUntil([&] { return element->ThreadsEndedForTesting(); }, milliseconds);
}

}  // namespace discoverytest
