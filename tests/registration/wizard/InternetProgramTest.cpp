// The registration program from dist/bin, as a new user runs it, registering
// over the internet in a network namespace: the redirect document on 80 and
// the service over TLS on 443 under the deployment's names of the hosts file:
// the record sent, 'R' in the user's settings and the thank-you page opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/PlatformRecords.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"
#include "tests/registration/RegistrationPeers.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestSupport.h"

namespace internet_program_test {

namespace {

std::string Narrow(const std::vector<std::u16string>& row) {
    std::string text;
    for (const std::u16string& field : row) text += std::string(field.begin(), field.end()) + " | ";
    return text;
}

// Every RegStatus value under key, depth first.
void CollectRegStatus(HKEY key, std::vector<std::u16string>& statuses) {
    WCHAR value[64] = {};
    DWORD size = sizeof(value) - sizeof(WCHAR), type = 0;
    if (RegQueryValueExW(key, u"RegStatus", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS)
        statuses.push_back(value);
    for (DWORD i = 0;; ++i) {
        WCHAR name[256] = {};
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY child = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        CollectRegStatus(child, statuses);
        RegCloseKey(child);
    }
}

TEST(InternetProgramTest, ANewUserSubmitsTheStandardPages) {
    KQ_REQUIRE_NET_NAMESPACE();
    kqtest::WriteHostsFile();
    const int failed = kqtest::RunInNetNamespace([&]() -> int {
        std::string certificate, key;
        if (!kqtest::MakeServiceCertificates(true, certificate, key)) return 1;
        kqtest::RegistrationPeer peer(
            "{\"max_seconds\": 60, \"listeners\": [{\"port\": 80, \"kind\": \"document\", \"routes\": "
            "{\"/droplocs/enrolapp.rpc\": [200, \"https://xmlrpc.zelor.invalid/xmlrpc\\r\\n\"]}}, "
            "{\"port\": 443, \"kind\": \"service\", \"tls\": [\"" + certificate + "\", \"" + key +
                "\"], \"answer\": \"ok:thanks\"}]}",
            {80, 443});
        if (!peer.Started()) return 1;
        // The personal page as EnrolAppProgramTest fills it; on the product
        // page the serial number, the month and year of purchase, Submit.
        const std::string steps =
            "window Zelor Product Registration\n"
            "click 1021\n"
            "type 1.3 Ann\ntype 1.5 Lee\ntype 1.7 ann@example.com\ntype 1.13 1 Main Street\n"
            "type 1.18 Springfield\nchoose 1041 36\ntype 1.21 43004\n"
            "click 1051\n"
            "type 1.2 QX123456\n"
            "menu June\nclick 1.4\nmenu 1\nclick 2.1\nmenu 2017\nclick 3.1\n"
            "capture product-internet\n"
            "click 1081\n";
        kqtest::PutFile(u"C:\\script.txt", steps);
        const kqtest::ProgramResult result =
            kqtest::ProgramRun(KQ_ENROLAPP)
                .Arguments({"/Install", "/MODL=Zelor Quenta 300", "/PRTP=Zelor", "/SERV=1", "/OSYS=Windows 7"})
                .Setting("KQ_IDENTITY", "NEWPC\\newuser")
                .Setting("KQ_WINDOWS_VERSION", "6.1.7601 x64")
                .Setting("KQ_SCREENSHOT_NAME", "enrolapp-internet")
                .Setting("KQ_USER_SCRIPT", kqtest::LinuxPath(u"C:\\script.txt"))
                .Setting("KQ_USER_WAIT_SECONDS", "5")
                .Run();
        EXPECT_FALSE(result.timedOut) << result.standardError;
        for (const auto& row : PlatformReadRecords("user-script")) ADD_FAILURE() << "step " << Narrow(row);
        for (const auto& row : PlatformReadRecords("user-waits")) ADD_FAILURE() << "left waiting in " << Narrow(row);
        for (const auto& row : PlatformReadRecords("message-boxes")) ADD_FAILURE() << "box " << Narrow(row);
        EXPECT_EQ(1, peer.Count("\"call\": \"sendRegistration\""));
        EXPECT_EQ(1, peer.Count("\"FNAM\": \"Ann\""));
        EXPECT_EQ(1, peer.Count("\"SRNU\": \"QX123456\""));
        // After the thanks the program closes by itself.
        EXPECT_EQ(0, result.status) << result.standardError;
        // The thank-you page, opened for the user's name.
        const auto opened = PlatformReadRecords("shell-opened");
        EXPECT_EQ(1u, opened.size());
        if (!opened.empty()) {
            const std::u16string url = opened[0][0];
            EXPECT_EQ(0u, url.find(u"http://register.zelor.invalid/zelor/app/?")) << Narrow(opened[0]);
            EXPECT_NE(std::u16string::npos, url.find(u"PAGE=thx")) << Narrow(opened[0]);
            EXPECT_NE(std::u16string::npos, url.find(u"FNAM=Ann")) << Narrow(opened[0]);
        }
        // 'R' in the new user's own settings, under the product's key.
        EXPECT_TRUE(PlatformSetProcessIdentity(u"newuser", u"NEWPC", FALSE));
        std::vector<std::u16string> statuses;
        HKEY programs = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Pelmartech\\Tamrelon", 0, KEY_READ, &programs) == ERROR_SUCCESS) {
            CollectRegStatus(programs, statuses);
            RegCloseKey(programs);
        }
        PlatformSetProcessIdentity(nullptr, nullptr, FALSE);
        EXPECT_EQ(1u, statuses.size());
        if (!statuses.empty()) {
            EXPECT_EQ(u'R', statuses[0][0]);
        }
        if (::testing::Test::HasFailure())
            for (const std::string& line : peer.Requests()) std::fprintf(stderr, "peer: %s\n", line.c_str());
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, failed);
}

}  // namespace

}  // namespace internet_program_test
