#include "environment/CWSDFunctionDiscovery.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include "environment/Printer.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "platform/system/WinError.h"

namespace cwsd_function_discovery_test {

namespace {

class CWSDFunctionDiscoveryTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        envtest::EnvironmentTest::SetUp();
        const std::string path = kqtest::MachineRoot() + "/wsd.txt";
        std::ofstream(path, std::ios::binary)
            << "[wsddevice UUID:0011-2233]\nipaddress = 10.0.0.77\nurls = http://10.9.9.9:5357/dev\n\n"
               "[wsddevice UUID:AAAA]\nurls = http://[fe80::1]:5357/dev | http://other/x\n\n"
               "[wsddevice UUID:BBBB]\nurls = http://nopath\n\n"
               "[wsddevice UUID:CCCC]\n";
        DWORD line = 0;
        ASSERT_TRUE(PlatformSeedMachine(kqtest::W(path.c_str()).c_str(), &line)) << line;
    }
    static bool Look(const WCHAR* id, CZString& address) {
        CWSDFunctionDiscovery* discovery = new CWSDFunctionDiscovery();
        bool found = discovery->GetAddressFromDeviceId(CZString(id), address);
        EXPECT_EQ(discovery->Release(), 0u);
        return found;
    }
};

TEST_F(CWSDFunctionDiscoveryTest, HostComesFromTheTransportUrl) {
    const struct {
        const WCHAR* url;
        const WCHAR* host;
    } cases[] = {
        {u"http://192.168.1.20:80/WSD/Device", u"192.168.1.20"},
        {u"https://[fe80::1]:5357/x", u"fe80::1"},
        {u"http://printer/x", u"printer"},
        {u"\\\\printer\\share", u"printer"},
        {u"http://printer", u""},
        {u"printer/x", u""},
        {u"http:///x", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CWSDFunctionDiscovery::GetHostFromUrl(CZString(c.url)), CZString(c.host)) << kqtest::N(c.url);
    }
}

TEST_F(CWSDFunctionDiscoveryTest, IpAddressWinsOverTransportAddresses) {
    CZString address;
    EXPECT_TRUE(Look(u"uuid:0011-2233", address));
    EXPECT_EQ(address, CZString(u"10.0.0.77"));
    EXPECT_TRUE(Look(u"uuid:aaaa", address));
    EXPECT_EQ(address, CZString(u"fe80::1"));
    // No path after the host, no address at all, no such device.
    for (const WCHAR* id : {u"uuid:bbbb", u"uuid:cccc", u"uuid:none"}) {
        EXPECT_FALSE(Look(id, address)) << kqtest::N(id);
        EXPECT_TRUE(address.IsEmpty());
    }
}

TEST_F(CWSDFunctionDiscoveryTest, OverlongDeviceIdIsRefused) {
    CZString address;
    // A long id whose first 260 characters are a seeded device's id must not match it.
    const std::string path = kqtest::MachineRoot() + "/long.txt";
    const std::string id260 = "UUID:" + std::string(255, 'A');
    std::ofstream(path, std::ios::binary) << "[wsddevice " << id260 << "]\nipaddress = 10.1.1.1\n";
    ASSERT_TRUE(PlatformSeedMachine(kqtest::W(path.c_str()).c_str(), nullptr));
    EXPECT_TRUE(Look(kqtest::W(id260.c_str()).c_str(), address));
    EXPECT_FALSE(Look(kqtest::W((id260 + "B").c_str()).c_str(), address));
    EXPECT_TRUE(address.IsEmpty());
}

TEST_F(CWSDFunctionDiscoveryTest, ComObjectAnswersItsInterfaces) {
    CWSDFunctionDiscovery* discovery = new CWSDFunctionDiscovery();
    void* out = nullptr;
    EXPECT_EQ(discovery->QueryInterface(IID_IFunctionDiscoveryNotification, &out), S_OK);
    EXPECT_EQ(out, static_cast<IFunctionDiscoveryNotification*>(discovery));
    EXPECT_EQ(discovery->QueryInterface(IID_IFunctionDiscovery, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(discovery->OnError(0, E_FAIL, nullptr), S_OK);
    EXPECT_EQ(discovery->Release(), 1u);
    EXPECT_EQ(discovery->Release(), 0u);
}

TEST_F(CWSDFunctionDiscoveryTest, QueueOnAWsdPortAnswersItsDevicesAddress) {
    Printer hall(CZString(u"Hall"), false);
    CZString address, monitor;
    EXPECT_TRUE(hall.GetPrinterIPOrHostFromPort(hall.GetPrinterHandle(false), address, monitor));
    EXPECT_EQ(address, CZString(u"10.0.0.77"));
    EXPECT_EQ(monitor, CZString(u"WSD Port"));
}

}  // namespace

}  // namespace cwsd_function_discovery_test
