/*
 * Describes a whole print machine as text, writes it to a file under the test's machine root and
 * has the platform seed its state from that file. A test that derives from the fixture starts as
 * an ordinary user in an application process, may raise itself to administrator, and has its
 * impersonation, host context and spooler state reset afterwards. The order matters: the identity
 * is set only after the seeding has succeeded.
 */
#pragma once
// The seeded machine of the environment tests: two queues on one driver
// with different settings, a queue on a standard TCP/IP port, queues on
// Internet, mobile and iPrint ports, users, forms and jobs. "Nowhere" is a
// queue the machine does not have.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include "tests/support/TestSupport.h"
#include "platform/system/HostContext.h"
#include "platform/security/WinSecurity.h"
#include "platform/spooler/WinSpool.h"
#include "platform/process/WinThread.h"

namespace envtest {

inline const char* const kMachine = R"(# environment test machine
[user alice]
groups = Print Operators

[user bob]

[user spooladmin]
admin = yes

[driver Zelor Universal]
driver = unidrv.dll
data = zobycqd.gpd
config = unidrvui.dll
dependent = kqcore.dll, kqup.dll
manufacturer = Zelor

[port IP_10.0.0.5]
monitor = Standard TCP/IP Port
description = Standard TCP/IP Port
hostname = printer1.example
ipaddress = 10.0.0.5

[port IP_V6]
monitor = Standard TCP/IP Port
description = Standard TCP/IP Port
ipaddress = [fe80::1]

[port http://printhost.example/ipp/office]
monitor = Internet Port

[port http://web.example/printers/x.printer]
monitor = Internet Port

[port MOBILE_1]
monitor = Zelor Mobile Port

[port IPRINT_1]
monitor = iPrint Server Port

[port USB001]
monitor = USB Monitor

[port WSD-1234]
monitor = WSD Port
deviceid = uuid:0011-2233

[port IP_LOBBY]
server = \\PRINTSRV
monitor = Standard TCP/IP Port
hostname = lobby.example

[printprocessor ZelorV5Print]

[printer Office]
driver = Zelor Universal
port = IP_10.0.0.5
data PrinterDriverData\zModelId = sz:OBYC
data PrinterDriverData\zProdUID = sz:A1B
data PrinterDriverData\zModelVersion = sz:3

[printer Lobby]
driver = Zelor Universal
port = LPT1:
shared = yes
share = Lobby
data PrinterDriverData\zModelId = sz:0
data PrinterDriverData\zProdUID = sz:ABCDE
data PrinterDriverData\zModelVersion = sz:abc

[printer Web]
driver = Zelor Universal
port = http://printhost.example/ipp/office

[printer WebFolder]
driver = Zelor Universal
port = http://web.example/printers/x.printer

[printer Six]
driver = Zelor Universal
port = IP_V6

[printer Mobile]
driver = Zelor Universal
port = MOBILE_1

[printer Novell]
driver = Zelor Universal
port = IPRINT_1
data PrinterDriverData\NovellSNMPAddressAndPort = sz:novell.example:161

[printer Desk]
driver = Zelor Universal
port = USB001

[printer Hall]
driver = Zelor Universal
port = WSD-1234

[connection \\PRINTSRV\Lobby]
driver = Zelor Universal
port = IP_LOBBY

[job Office 7]
document = Report.docx
user = alice
parameters = L5=7; S6=x;
submitted = 2026-01-02 09:05:07.250
)";

// Seeds the machine and makes alice, an ordinary user, the process's user
// in an application process.
inline void SeedMachine() {
    const std::string path = kqtest::MachineRoot() + "/environment-machine.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the seeding reads it. Binary mode keeps the line ends of the literal.
    std::ofstream(path, std::ios::binary) << kMachine;
    DWORD line = 0;
    // A failed ASSERT returns from this function at once, so identity and host context stay unset;
    // the message gives the seed line that was reported.
    ASSERT_TRUE(PlatformSeedMachine(kqtest::W(path.c_str()).c_str(), &line)) << "seed line " << line;
    ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
    PlatformSetHostContext(PlatformHostContext::Application);
}

// A failure returns only to the calling test, which goes on running. The new identity holds until
// something sets another, as the next SetUp does with alice.
inline void BecomeAdministrator() { ASSERT_TRUE(PlatformSetProcessIdentity(u"spooladmin", nullptr, TRUE)); }

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override { SeedMachine(); }
    void TearDown() override {
        // Drops an impersonation the test left on the thread; tests that run in the same process
        // share it.
        RevertToSelf();
        PlatformResetHostContext();
        PlatformSpoolResetTestState();
    }
};

}  // namespace envtest
