#pragma once
// The seeded machine the spooler tests share: two queues on one driver with
// different settings, a queue on a standard TCP/IP port, a queue on a WSD
// port, a connection to another server, users and a job.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"
#include "platform/security/WinSecurity.h"
#include "platform/spooler/WinSpool.h"

namespace spooltest {

inline const char* const kMachine = R"(# the test machine
[user alice]
default = Office

[user bob]

[user spooladmin]
admin = yes

[driver Zelor Universal]
driver = unidrv.dll
data = zobycqd.gpd
config = unidrvui.dll
help = unidrv.hlp
dependent = kqcore.dll, kqup.dll
manufacturer = Zelor
hardwareid = usbprint\zelorobyc

[printprocessor ZelorV5Print]

[port IP_10.0.0.5]
monitor = Standard TCP/IP Port
description = Standard TCP/IP Port

[port WSD-1234]
monitor = WSD Port
deviceid = uuid:0011-2233

[port IP_LOBBY]
server = \\PRINTSRV
monitor = Standard TCP/IP Port
hostname = lobby.example

[printer Office]
driver = Zelor Universal
port = IP_10.0.0.5
data PrinterDriverData\zModelId = sz:OBYC
data PrinterDriverData\zColor = sz:color
data PrinterDriverData\zEmpty = binary:
data DsDriver\printLanguage = multi_sz:PCLXL|PostScript

[printer Office Mono]
driver = Zelor Universal
port = LPT1:
shared = yes
share = MonoShare
printprocessor = ZelorV5Print
data PrinterDriverData\zColor = sz:monochrome
data PrinterDriverData\zCount = dword:7

[printer Hall]
driver = Zelor Universal
port = WSD-1234

[connection \\PRINTSRV\Lobby]
driver = Zelor Universal
port = IP_LOBBY

[form Photo 4x6]
size = 101600, 152400

[job Office 7]
document = Report
user = alice
parameters = L5=7;
pages = 3
submitted = 2026-01-02 09:05:07.250
)";

// Writes text as a file under the machine root and answers its path.
inline std::u16string WriteFile(const std::string& name, const std::string& text) {
    std::string path = kqtest::MachineRoot() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return kqtest::W(path.c_str());
}

inline std::vector<BYTE> Bytes(const std::u16string& text) {
    // UTF-16LE with its terminator, byte by byte over the buffer's own size.
    std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
    for (size_t at = 0; at < bytes.size(); ++at) {
        const char16_t unit = at / 2 < text.size() ? text[at / 2] : u'\0';
        bytes[at] = static_cast<BYTE>(at % 2 == 0 ? unit & 0xFF : unit >> 8);
    }
    return bytes;
}

// A printer handle closed at the end of a scope.
class Printer {
public:
    explicit Printer(const char16_t* name, ACCESS_MASK access = 0) {
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
        m_ok = OpenPrinterW(const_cast<LPWSTR>(name), &m_handle, access != 0 ? &defaults : nullptr);
        m_error = m_ok ? 0 : GetLastError();
    }
    ~Printer() {
        if (m_ok) ClosePrinter(m_handle);
    }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    bool Ok() const { return m_ok != FALSE; }
    DWORD Error() const { return m_error; }
    operator HANDLE() const { return m_handle; }

private:
    HANDLE m_handle = nullptr;
    BOOL m_ok = FALSE;
    DWORD m_error = 0;
};

// A Get/Enum call made as callers make it: size query, then read.
template <class Call>
std::vector<BYTE> Query(Call call) {
    DWORD needed = 0;
    EXPECT_FALSE(call(nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buffer(needed);
    DWORD again = 0;
    EXPECT_TRUE(call(buffer.data(), needed, &again)) << GetLastError();
    return buffer;
}

inline std::vector<BYTE> PrinterInfo(HANDLE printer, DWORD level) {
    return Query([&](LPBYTE b, DWORD n, LPDWORD need) { return GetPrinterW(printer, level, b, n, need); });
}

// Seeds the machine and acts as its administrator; the process identity and
// the spooler's test answers are restored afterwards.
class SpoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD line = 0;
        ASSERT_TRUE(PlatformSeedMachine(WriteFile("machine.ini", kMachine).c_str(), &line)) << "line " << line;
        AsUser(u"spooladmin");
    }
    void TearDown() override {
        PlatformSetProcessIdentity(nullptr, nullptr, FALSE);
        PlatformSpoolResetTestState();
    }
    static void AsUser(const char16_t* name) { ASSERT_TRUE(PlatformSetProcessIdentity(name, nullptr, FALSE)); }
};

}  // namespace spooltest
