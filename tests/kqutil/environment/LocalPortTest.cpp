#include "environment/LocalPort.h"

#include <gtest/gtest.h>

#include <vector>
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "platform/system/WinError.h"

namespace local_port_test {

namespace {

using LocalPortTest = envtest::EnvironmentTest;

DWORD CountPorts() {
    DWORD needed = 0, count = 0;
    EnumPortsW(nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &count));
    return count;
}

TEST_F(LocalPortTest, PortIsAddedOnce) {
    envtest::BecomeAdministrator();
    const DWORD before = CountPorts();
    LocalPort port;
    EXPECT_FALSE(port.OpenPort(CZString(u"C:\\out\\print.prn")));
    ASSERT_TRUE(port.AddLocalPort(CZString(u"C:\\out\\print.prn")));
    EXPECT_TRUE(port.OpenPort(CZString(u"C:\\out\\print.prn")));
    EXPECT_TRUE(port.AddLocalPort(CZString(u"c:\\OUT\\print.prn")));
    EXPECT_TRUE(port.AddLocalPort(CZString(u"LPT1:")));
    EXPECT_EQ(CountPorts(), before + 1);

    // The monitor itself refuses a second port of the same name.
    WCHAR name[] = u",XcvMonitor Local Port";
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    HANDLE monitor = nullptr;
    ASSERT_TRUE(OpenPrinterW(name, &monitor, &defaults));
    WCHAR existing[] = u"C:\\out\\print.prn";
    DWORD needed = 0, status = 0;
    ASSERT_TRUE(XcvDataW(monitor, u"AddPort", reinterpret_cast<PBYTE>(existing), sizeof(existing), nullptr, 0, &needed,
                         &status));
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    WCHAR unterminated[] = {u'a', u'b'};
    ASSERT_TRUE(XcvDataW(monitor, u"AddPort", reinterpret_cast<PBYTE>(unterminated), sizeof(unterminated), nullptr, 0,
                         &needed, &status));
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ClosePrinter(monitor);
}

TEST_F(LocalPortTest, NonAdministratorGetsFalse) {
    LocalPort port;
    EXPECT_FALSE(port.AddLocalPort(CZString(u"C:\\out\\user.prn")));
    WCHAR name[] = u",XcvMonitor Local Port";
    HANDLE monitor = nullptr;
    EXPECT_FALSE(OpenPrinterW(name, &monitor, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace

}  // namespace local_port_test
