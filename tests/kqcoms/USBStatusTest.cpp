// USB printers through the platform's device-information calls over devices
// the test describes: discovery, raw printing and the status channel, whose
// printer end a test thread serves.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "communications/commdll/DeviceDiscovery.h"
#include "communications/commdll/USBDiscovery.h"
#include "communications/commdll/USBPrint.h"
#include "communications/commdll/USBStatus.h"
#include "tests/support/TestSupport.h"
#include "platform/files/WinFile.h"
#include "platform/setup/WinSetupApi.h"
#include "platform/network/WinSock.h"
#include "platform/process/WinThread.h"

namespace usb_status_test {

namespace {

std::string Text(const CZString& text) { return std::string(text.GetAsMultiByte().data()); }

const char16_t kPrinterPath[] = u"\\\\?\\usb#vid_0924&pid_42b6#5&2a3b&0&1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
const char16_t kImagePath[] = u"\\\\?\\usb#vid_0924&pid_42b6#5&2a3b&0&1#{6bdd1fc6-810f-11d0-bec7-08002be2092f}";
const char16_t kDecoyImagePath[] = u"\\\\?\\usb#vid_0924&pid_42b7#5&9999&0&1#{6bdd1fc6-810f-11d0-bec7-08002be2092f}";

// Two printers on ports USB0010 (listed first) and USB001, their parents
// and status interfaces, and a printer whose model text is unusable.
class UsbDevices : public ::testing::Test {
protected:
    void SetUp() override {
        output = folder.Path() + "/printed.bin";
        const PLATFORM_USB_DEVICE devices[] = {
            {u"USBPRINT\\ZELORC900\\7&AAAA&0&USB0010", &GUID_DEVINTERFACE_USBPRINT,
             u"\\\\?\\usb#vid_0924&pid_42b7#5&9999&0&1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}",
             u"USB\\Vid_0924&Pid_42B7&Rev_0100", nullptr, "MFG:Zelor;MDL:Zelor C900:X;", nullptr},
            {u"USBPRINT\\ZELORC300\\7&1F2E3D&0&USB001", &GUID_DEVINTERFACE_USBPRINT, kPrinterPath,
             u"USB\\Vid_0924&Pid_42B6&Rev_0100", nullptr, "MFG:Zelor;CMD:PCL,PJL;MDL:Zelor C300;CLS:PRINTER;",
             output.c_str()},
            {u"USB\\VID_0924&PID_42B7\\5&9999&0&1", nullptr, nullptr, nullptr, u"7&AAAA&0", nullptr, nullptr},
            {u"USB\\VID_0924&PID_42B6\\5&2A3B&0&1", nullptr, nullptr, nullptr, u"7&1f2e3d&0", nullptr, nullptr},
            {u"USB\\VID_0924&PID_42B7&MI_01\\6&9&0&1", &GUID_DEVINTERFACE_IMAGE, kDecoyImagePath, nullptr, nullptr,
             nullptr, nullptr},
            {u"USB\\VID_0924&PID_42B6&MI_01\\6&1&0&1", &GUID_DEVINTERFACE_IMAGE, kImagePath, nullptr, nullptr,
             nullptr, nullptr},
        };
        for (const PLATFORM_USB_DEVICE& device : devices) ASSERT_TRUE(PlatformAddUsbDevice(&device));
    }

    kqtest::TempFolder folder;
    std::string output;
};

TEST(USBDiscoveryTest, ModelOfDeviceIdAndIdsOfPath) {
    struct Case {
        std::string id;
        bool found;
        const char* model;
    } cases[] = {
        {"MFG:Zelor;CMD:PCL;MDL:Zelor C300;", true, "Zelor C300"},
        {"MDL:C300", true, "C300"},
        {"MFG:Zelor;MDL:Zelor C300:2;", false, ""},  // a second ":"
        {"MFG:Zelor;CMD:PCL;", false, ""},
        {std::string("MFG:Z;\0MDL:C300;", 16), false, ""},  // text ends at the NUL
    };
    for (const Case& c : cases) {
        CZString model;
        EXPECT_EQ(c.found, USBDiscovery::ModelFromDeviceId(c.id.data(), static_cast<int>(c.id.size()), model)) << c.id;
        if (c.found) {
            EXPECT_EQ(c.model, Text(model));
        }
    }
    // Read within the count: the model stops where the count does.
    const char unterminated[] = {'M', 'D', 'L', ':', 'A', 'B', 'C', 'D'};
    CZString model;
    EXPECT_TRUE(USBDiscovery::ModelFromDeviceId(unterminated, 6, model));
    EXPECT_EQ("AB", Text(model));
    EXPECT_EQ("0924", Text(USBDiscovery::IdAfter(CZString(kPrinterPath), u"vid_")));
    EXPECT_EQ("42b6", Text(USBDiscovery::IdAfter(CZString(kPrinterPath), u"pid_")));
    EXPECT_EQ("", Text(USBDiscovery::IdAfter(CZString(u"x#vid_09"), u"vid_")));
}

TEST_F(UsbDevices, DiscoveryListsPrintersReportingAModel) {
    std::vector<PrintingDevice> devices;
    EXPECT_FALSE(USBDiscovery().DiscoverDevices(devices));
    ASSERT_EQ(1u, devices.size());
    EXPECT_EQ("0924", Text(devices[0].m_USBVendor));
    EXPECT_EQ("42b6", Text(devices[0].m_USBProductID));
    EXPECT_EQ("Zelor C300", Text(devices[0].m_Model));
    EXPECT_EQ(PrintingDevice::USB, devices[0].m_DiscoveryType);
}

TEST_F(UsbDevices, RawWriteLandsOnThePrinterChosenByProductId) {
    USBPrint print;
    EXPECT_FALSE(print.ConnectToPort(CZString("9999")));
    ASSERT_TRUE(print.ConnectToPort(CZString("42B6")));
    EXPECT_EQ(std::string(kPrinterPath, kPrinterPath + std::char_traits<char16_t>::length(kPrinterPath)),
              std::string(Text(print.GetInterfaceName())));
    const std::string job = std::string("\x1b%-12345X@PJL\r\n", 16) + std::string(70000, 'j') + std::string(1, '\0');
    const std::string source = folder.Path() + "/job.prn";
    std::ofstream(source, std::ios::binary) << job;
    EXPECT_EQ(job.size(), print.WriteFile(CZString(source.c_str())));
    std::ifstream printed(output, std::ios::binary);
    std::stringstream bytes;
    bytes << printed.rdbuf();
    EXPECT_EQ(job, bytes.str());
    USBPrint first;
    EXPECT_TRUE(first.ConnectToPort(CZString()));
}

TEST_F(UsbDevices, WithoutSetupEntriesEverythingFailsCleanly) {
    PlatformHideBuiltInEntry("SetupDiGetDeviceRegistryPropertyW", true);
    std::vector<PrintingDevice> devices;
    USBDiscovery().DiscoverDevices(devices);
    EXPECT_TRUE(devices.empty());
    EXPECT_FALSE(USBPrint().ConnectToPort(CZString()));
    EXPECT_EQ(USBStatus::USB_NO_SETUP, USBStatus().FindStatusEndPointFromPrinterPort(CZString("USB001")));
    PlatformHideBuiltInEntry("SetupDiGetDeviceRegistryPropertyW", false);
}

// The printer's end: reads one request message, answers with the packets.
struct Printer {
    HANDLE requests = nullptr, responses = nullptr;
    std::vector<std::pair<int, int>> received;  // length, last flag per packet
    std::string request;

    explicit Printer(const char16_t* path) { EXPECT_TRUE(PlatformOpenUsbPrinterSide(path, &requests, &responses)); }
    ~Printer() {
        CloseHandle(requests);
        CloseHandle(responses);
    }
    bool Read(unsigned char* out, DWORD count) {
        DWORD have = 0;
        while (have < count) {
            DWORD read = 0;
            if (!ReadFile(requests, out + have, count - have, &read, nullptr) || read == 0) return false;
            have += read;
        }
        return true;
    }
    void Serve(const std::vector<std::string>& packets) {
        for (bool last = false; !last;) {
            unsigned char header[10];
            if (!Read(header, 10)) return;
            const int length = (header[4] << 8) | header[5];
            last = header[2] == 1;
            received.emplace_back(length, header[2]);
            std::string payload(static_cast<size_t>(length), '\0');
            if (!Read(reinterpret_cast<unsigned char*>(&payload[0]), static_cast<DWORD>(length))) return;
            request += payload;
        }
        for (const std::string& packet : packets) {
            DWORD written = 0;
            WriteFile(responses, packet.data(), static_cast<DWORD>(packet.size()), &written, nullptr);
        }
    }
};

std::string Packet(const std::string& payload, bool last, char signature = 'x') {
    std::string header = {signature, 1, static_cast<char>(last ? 1 : 0), 0,
                          static_cast<char>(payload.size() >> 8), static_cast<char>(payload.size() & 0xFF),
                          0, 1, 0, 2};
    return header + payload;
}

TEST_F(UsbDevices, StatusChannelFindsThePortAsAWholeName) {
    USBStatus status;
    EXPECT_EQ(USBStatus::USB_PORT_NOT_FOUND, status.FindStatusEndPointFromPrinterPort(CZString("USB002")));
    WCHAR buffer[16];
    DWORD capacity = 16;
    EXPECT_EQ(USBStatus::USB_NOT_OPEN, status.RequestXML(CZString("x"), buffer, &capacity));
    EXPECT_EQ(USBStatus::USB_OK, status.FindStatusEndPointFromPrinterPort(CZString("usb001")));
    Printer printer(kImagePath);
    std::thread serve([&] { printer.Serve({Packet("<ok/>", true)}); });
    EXPECT_EQ(USBStatus::USB_OK, status.RequestXML(CZString("<q/>"), buffer, &capacity));
    serve.join();
    EXPECT_EQ("<soap-env><q/></soap-env>", printer.request);
    EXPECT_EQ("<ok/>", Text(CZString(buffer)));
    EXPECT_EQ(6u, capacity);

    CZString prefix;
    EXPECT_FALSE(USBStatus::PrefixForPort(CZString("USBPRINT\\A\\7&1&0&USB0010"), CZString("USB001"), prefix));
    EXPECT_TRUE(USBStatus::PrefixForPort(CZString("USBPRINT\\A\\7&1&0&USB001"), CZString("USB001"), prefix));
    EXPECT_EQ("7&1&0", Text(prefix));
}

TEST_F(UsbDevices, LongRequestGoesOutWholeInPacketsAndResponseMeetsTheCapacity) {
    const std::string body(5000 - 21, 'r');  // wrapped: 5000 bytes
    const std::vector<std::string> response = {Packet(std::string(3000, 'a'), false),
                                               Packet(std::string(1200, 'b'), true)};
    // 4200 bytes need 4201 characters with the terminator.
    for (DWORD room : {4201u, 4200u, 4199u}) {
        USBStatus status;
        ASSERT_EQ(USBStatus::USB_OK, status.FindStatusEndPointFromPrinterPort(CZString("USB001")));
        Printer printer(kImagePath);
        std::thread serve([&] { printer.Serve(response); });
        std::vector<WCHAR> buffer(room, u'?');
        DWORD capacity = room;
        const int result = status.RequestXML(CZString(body.c_str()), buffer.data(), &capacity);
        serve.join();
        EXPECT_EQ((std::vector<std::pair<int, int>>{{4096, 0}, {904, 1}}), printer.received);
        EXPECT_EQ("<soap-env>" + body + "</soap-env>", printer.request);
        EXPECT_EQ(4201u, capacity);
        if (room == 4201u) {
            EXPECT_EQ(USBStatus::USB_OK, result);
            EXPECT_EQ(std::string(3000, 'a') + std::string(1200, 'b'), Text(CZString(buffer.data())));
        } else {
            EXPECT_EQ(USBStatus::USB_TOO_LONG, result);
        }
    }
}

TEST_F(UsbDevices, BadHeadersShortReadsAndTheFileForm) {
    struct Case {
        std::vector<std::string> packets;
        int result;
    } cases[] = {
        {{Packet("<a/>", true, 'y')}, USBStatus::USB_BAD_HEADER},
        {{Packet("<a/>", true).substr(0, 12)}, USBStatus::USB_READ_FAILED},  // payload cut short
        {{Packet(std::string(5000, 'z'), true)}, USBStatus::USB_TOO_LONG},    // over 4146 bytes
        {{Packet("<part>", false), Packet("</part>", true)}, USBStatus::USB_OK},
    };
    const std::string path = folder.Path() + "/status.xml";
    for (const Case& c : cases) {
        USBStatus status;
        ASSERT_EQ(USBStatus::USB_OK, status.FindStatusEndPointFromPrinterPort(CZString("USB001")));
        Printer printer(kImagePath);
        std::thread serve([&] {
            printer.Serve(c.packets);
            CloseHandle(printer.responses);  // the printer goes quiet
            printer.responses = nullptr;
        });
        EXPECT_EQ(c.result, status.RequestXMLToFile(CZString("<q/>"), CZString(path.c_str())));
        serve.join();
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ("<part></part>", text.str());
}

}  // namespace

namespace {

struct Deliveries {
    std::vector<std::string> models;
    int completions = 0;
    static void Callback(DeviceDiscovery::DiscoveryCallbackType type, PrintingDevice* device, void* data) {
        auto* self = static_cast<Deliveries*>(data);
        if (type == DeviceDiscovery::DEVICE_FOUND) self->models.push_back(Text(device->m_Model));
        if (type == DeviceDiscovery::DISCOVERY_COMPLETE) ++self->completions;
        DeviceDiscovery::ReleaseObject(device);
    }
};

TEST_F(UsbDevices, DiscoveryDeliversUsbPrintersMatchingTheModels) {
    ModelsToDiscover models;
    _ModelToDiscover entry;
    entry.m_Printer = "Zelor C300 PCL";
    entry.m_USBVendor = "0924";
    entry.m_USBProductID = "42B6";
    models.AddModelIfUnique(entry);
    Deliveries deliveries;
    {
        DeviceDiscovery discovery;
        discovery.Initialize(&deliveries, Deliveries::Callback, {PrintingDevice::USB}, models, CZString(),
                             PrintingDevice::PCL_XL);
        discovery.DiscoverLocalDevices();
        for (int i = 0; i < 100 && deliveries.completions == 0; ++i) Sleep(20);
    }
    EXPECT_EQ((std::vector<std::string>{"Zelor C300"}), deliveries.models);
    EXPECT_EQ(1, deliveries.completions);
}

}  // namespace

}  // namespace usb_status_test
