#include "environment/TCPMonPort.h"

#include <gtest/gtest.h>

#include <vector>
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "platform/system/WinError.h"

namespace tcp_mon_port_test {

namespace {

class TCPMonPortTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        envtest::EnvironmentTest::SetUp();
        envtest::BecomeAdministrator();
    }
    static PORT_DATA_1 ConfigOf(const CZString& port) {
        PORT_DATA_1 record{};
        std::vector<WCHAR> name = Name(CZString(u",XcvPort ") + port);
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
        HANDLE handle = nullptr;
        EXPECT_TRUE(OpenPrinterW(name.data(), &handle, &defaults));
        CONFIG_INFO_DATA_1 request{};
        request.dwVersion = 1;
        DWORD needed = 0, status = 1;
        EXPECT_TRUE(XcvDataW(handle, u"GetConfigInfo", reinterpret_cast<PBYTE>(&request), sizeof(request),
                             reinterpret_cast<PBYTE>(&record), sizeof(record), &needed, &status));
        EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS));
        ClosePrinter(handle);
        return record;
    }
    static std::vector<WCHAR> Name(const CZString& text) {
        return std::vector<WCHAR>(text.c_str(), text.c_str() + text.GetLength() + 1);
    }
    static std::u16string Answer(const CZString& port, const WCHAR* dataName) {
        std::vector<WCHAR> name = Name(CZString(u",XcvPort ") + port);
        HANDLE handle = nullptr;
        EXPECT_TRUE(OpenPrinterW(name.data(), &handle, nullptr));
        WCHAR answer[100] = {};
        DWORD needed = 0, status = 1;
        EXPECT_TRUE(XcvDataW(handle, dataName, nullptr, 0, reinterpret_cast<PBYTE>(answer), sizeof(answer), &needed,
                             &status));
        ClosePrinter(handle);
        return status == ERROR_SUCCESS ? std::u16string(answer) : std::u16string(u"<failed>");
    }
    static bool Listed(const std::u16string& port) {
        DWORD needed = 0, count = 0;
        EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count);
        std::vector<BYTE> buffer(needed);
        EXPECT_TRUE(EnumPortsW(nullptr, 1, buffer.data(), needed, &needed, &count));
        const PORT_INFO_1W* ports = reinterpret_cast<const PORT_INFO_1W*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
            if (port == ports[i].pName) return true;
        }
        return false;
    }
};

TEST_F(TCPMonPortTest, RawPortIsCreatedWithItsConfiguration) {
    TCPMonPort port;
    ASSERT_TRUE(port.AddTCPPort(CZString(u"10.1.2.3"), TCPMonPort::PortTypeRaw));
    EXPECT_TRUE(port.GetPortName() == u"Z_10_1_2_3");
    EXPECT_TRUE(Listed(u"Z_10_1_2_3"));
    PORT_DATA_1 record = ConfigOf(CZString(u"Z_10_1_2_3"));
    EXPECT_EQ(record.dwProtocol, 1u);
    EXPECT_EQ(record.dwPortNumber, 9100u);
    EXPECT_EQ(record.dwSNMPEnabled, 0u);
    EXPECT_EQ(record.cbSize, 964u);
    EXPECT_EQ(std::u16string(record.sztHostAddress), u"10.1.2.3");
    EXPECT_EQ(Answer(CZString(u"Z_10_1_2_3"), u"IPAddress"), u"10.1.2.3");

    TCPMonPort opened;
    ASSERT_TRUE(opened.OpenPort(CZString(u"Z_10_1_2_3")));
    EXPECT_TRUE(opened.GetPortAddress() == u"10.1.2.3");
    EXPECT_EQ(opened.GetPortType(), TCPMonPort::PortTypeRaw);
}

TEST_F(TCPMonPortTest, PortIsReusedForItsAddressAndNumberedForAnother) {
    TCPMonPort first;
    ASSERT_TRUE(first.AddTCPPort(CZString(u"Office"), CZString(u"printer.example"), TCPMonPort::PortTypeRaw));
    EXPECT_EQ(Answer(CZString(u"Office"), u"HostName"), u"printer.example");
    // Host names compare ignoring case.
    TCPMonPort again;
    ASSERT_TRUE(again.AddTCPPort(CZString(u"Office"), CZString(u"PRINTER.example"), TCPMonPort::PortTypeRaw));
    EXPECT_TRUE(again.GetPortName() == u"Office");
    EXPECT_FALSE(Listed(u"Office_1"));

    TCPMonPort other;
    ASSERT_TRUE(other.AddTCPPort(CZString(u"Office"), CZString(u"10.9.9.9"), TCPMonPort::PortTypeRaw));
    EXPECT_TRUE(other.GetPortName() == u"Office_1");
    EXPECT_EQ(Answer(CZString(u"Office"), u"HostName"), u"printer.example");
    TCPMonPort third;
    ASSERT_TRUE(third.AddTCPPort(CZString(u"Office"), CZString(u"10.9.9.10"), TCPMonPort::PortTypeRaw));
    EXPECT_TRUE(third.GetPortName() == u"Office_2");
    TCPMonPort backToSecond;
    ASSERT_TRUE(backToSecond.AddTCPPort(CZString(u"Office"), CZString(u"10.9.9.9"), TCPMonPort::PortTypeRaw));
    EXPECT_TRUE(backToSecond.GetPortName() == u"Office_1");
}

TEST_F(TCPMonPortTest, LongNamesKeepTheirNumberedVariantsApart) {
    const CZString longName(std::u16string(70, u'p').c_str());
    TCPMonPort first, second, third;
    ASSERT_TRUE(first.AddTCPPort(longName, CZString(u"10.0.0.1"), TCPMonPort::PortTypeRaw));
    ASSERT_TRUE(second.AddTCPPort(longName, CZString(u"10.0.0.2"), TCPMonPort::PortTypeRaw));
    ASSERT_TRUE(third.AddTCPPort(longName, CZString(u"10.0.0.3"), TCPMonPort::PortTypeRaw));
    EXPECT_EQ(first.GetPortName().GetLength(), 63);
    EXPECT_TRUE(second.GetPortName() == (std::u16string(61, u'p') + u"_1").c_str());
    EXPECT_TRUE(third.GetPortName() == (std::u16string(61, u'p') + u"_2").c_str());
    EXPECT_TRUE(first.OpenPort(first.GetPortName()));
    EXPECT_TRUE(first.GetPortAddress() == u"10.0.0.1");
    EXPECT_TRUE(second.OpenPort(second.GetPortName()));
    EXPECT_TRUE(second.GetPortAddress() == u"10.0.0.2");
}

TEST_F(TCPMonPortTest, AddressOverFortyEightCharactersIsRefused) {
    const CZString longHost((std::u16string(45, u'h') + u".example").c_str());
    TCPMonPort port;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);  // an older call's
    EXPECT_FALSE(port.AddTCPPort(CZString(u"Long"), longHost, TCPMonPort::PortTypeRaw));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(Listed(u"Long"));
    const CZString fits(std::u16string(48, u'h').c_str());
    EXPECT_TRUE(port.AddTCPPort(CZString(u"Fits"), fits, TCPMonPort::PortTypeRaw));
}

TEST_F(TCPMonPortTest, LprPortIsCreatedWithAQueue) {
    TCPMonPort port;
    ASSERT_TRUE(port.AddTCPPort(CZString(u"Lpr"), CZString(u"10.0.0.8"), TCPMonPort::PortTypeLpr));
    PORT_DATA_1 record = ConfigOf(CZString(u"Lpr"));
    EXPECT_EQ(record.dwProtocol, 2u);
    EXPECT_EQ(record.dwPortNumber, 515u);
    EXPECT_EQ(std::u16string(record.sztQueue), TCPMonPort::kLprQueue);
    TCPMonPort opened;
    ASSERT_TRUE(opened.OpenPort(CZString(u"Lpr")));
    EXPECT_EQ(opened.GetPortType(), TCPMonPort::PortTypeLpr);
}

TEST_F(TCPMonPortTest, MissingPortLeavesTheRecordAndNonAdministratorGetsFalse) {
    TCPMonPort port;
    ASSERT_TRUE(port.AddTCPPort(CZString(u"10.1.1.1"), TCPMonPort::PortTypeRaw));
    EXPECT_FALSE(port.OpenPort(CZString(u"NoSuchPort")));
    EXPECT_TRUE(port.GetPortName() == u"Z_10_1_1_1");

    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    TCPMonPort user;
    EXPECT_FALSE(user.AddTCPPort(CZString(u"10.2.2.2"), TCPMonPort::PortTypeRaw));
    EXPECT_FALSE(user.OpenPort(CZString(u"Z_10_1_1_1")));
    EXPECT_FALSE(Listed(u"Z_10_2_2_2"));
}

TEST_F(TCPMonPortTest, MonitorRefusesAnExistingNameAndBadRecords) {
    std::vector<WCHAR> name = Name(CZString(u",XcvMonitor Standard TCP/IP Port"));
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    HANDLE monitor = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &monitor, &defaults));
    PORT_DATA_1 record{};
    record.dwVersion = 1;
    record.cbSize = sizeof(record);
    record.dwProtocol = 1;
    std::u16string existing = u"IP_10.0.0.5";
    std::copy(existing.begin(), existing.end(), record.sztPortName);
    std::u16string host = u"10.7.7.7";
    std::copy(host.begin(), host.end(), record.sztHostAddress);
    DWORD needed = 0, status = 0;
    ASSERT_TRUE(XcvDataW(monitor, u"AddPort", reinterpret_cast<PBYTE>(&record), sizeof(record), nullptr, 0, &needed,
                         &status));
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Answer(CZString(u"IP_10.0.0.5"), u"IPAddress"), u"10.0.0.5");

    // No terminator in the name, a wrong size, a short buffer.
    PORT_DATA_1 unterminated = record;
    std::fill(std::begin(unterminated.sztPortName), std::end(unterminated.sztPortName), u'x');
    PORT_DATA_1 badSize = record;
    badSize.cbSize = 100;
    for (const PORT_DATA_1* bad : {&unterminated, &badSize}) {
        ASSERT_TRUE(XcvDataW(monitor, u"AddPort", reinterpret_cast<PBYTE>(const_cast<PORT_DATA_1*>(bad)),
                             sizeof(record), nullptr, 0, &needed, &status));
        EXPECT_EQ(status, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    ASSERT_TRUE(XcvDataW(monitor, u"AddPort", reinterpret_cast<PBYTE>(&record), 100, nullptr, 0, &needed, &status));
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ClosePrinter(monitor);
}

}  // namespace

}  // namespace tcp_mon_port_test
