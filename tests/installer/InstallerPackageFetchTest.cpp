// FilePackFetcher: the disc, the printer's web server and the Web as the
// switches allow, with python's http.server serving the packages in a
// network namespace and WinVerifyTrust deciding which downloads count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "installer/installer2/steps/FilePackFetcher.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "platform/system/PlatformDebug.h"
#include "platform/files/WinFile.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/CodeSigning.h"
#include "tests/support/HttpPeers.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"

namespace installer_package_fetch_test {

namespace {

using kqtest::LinuxPath;
using kqtest::W;

// A package program: appends a line to ran.txt in its current folder.
const char kProgram[] = "#!/bin/sh\necho ran >> ran.txt\nexit 0\n";

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

int InNamespace(const std::function<void()>& body) {
    return kqtest::RunInNetNamespace([&]() -> int {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

class InstallerPackageFetchTest : public testing::Test {
protected:
    void SetUp() override {
        kqtest::UseInstallerTexts("41357\tDownload the driver\n41358\tDownloading\n41359\tDownloaded\n"
                                  "41360\tNot downloaded\n41361\tDriver download\n");
        fetcher.installerTempDir = u"C:\\Temp\\Zelor\\Installer2";
        fetcher.sources = DownloadSources{true, true, true};
    }
    // Signs a copy of the program into the peer's folder as name.
    void Serve(const std::string& name, const std::string& signer) {
        const std::string path = served.Path() + "/" + name;
        Write(path, kProgram);
        if (!signer.empty()) {
            ASSERT_TRUE(signers.Sign(path, signer));
        }
    }
    static TargetEnvironment Target(bool folder, const char16_t* temp) {
        TargetEnvironment target;
        target.isFolderOnCD = folder;
        target.tempPath = temp;
        return target;
    }

    kqtest::InstallerFolder folder;
    kqtest::TempFolder served;
    kqtest::CodeSigners signers{kqtest::MachineRoot() + "/keys"};
    DriverEntry driver;
    FilePackFetcher fetcher;
};

TEST_F(InstallerPackageFetchTest, EachSourceAsTheSwitchesAndTheSignaturesAllow) {
    KQ_REQUIRE_TOOL("openssl");
    KQ_REQUIRE_NET_NAMESPACE();
    ASSERT_TRUE(signers.Ready());
    kqtest::TrustCodeAuthorities(W(signers.Authority().c_str()));
    Serve("signed.exe", "code");
    Serve("unsigned.exe", "");
    Serve("wrongly.exe", "server");
    Serve("strange.exe", "stranger");
    // A folder package on the disc, with a program that must not run.
    Write(LinuxPath(u"D:\\Drivers\\Lobby\\lobby.inf"), "[Version]\n");
    Write(LinuxPath(u"D:\\Drivers\\Lobby\\setup.exe"), kProgram);
    EXPECT_EQ(0, InNamespace([&] {
        kqtest::HttpPeer web("files", {served.Path()}, 80);
        ASSERT_TRUE(web.Started());
        struct Case {
            const char* name;
            bool folderPackage;
            const char16_t* cdPath;
            const char16_t* printerUrl;
            const char16_t* webUrl;
            bool fetched;
            int source;
            std::vector<std::string> asked;  // the paths the peer was asked for
        };
        const Case cases[] = {
            {"a folder from the disc", true, u"D:\\Drivers\\Lobby", u"http://127.0.0.1/signed.exe", u"", true, 1, {}},
            {"a missing CD path goes on to the printer", false, u"D:\\Drivers\\Missing\\pack.exe",
             u"http://127.0.0.1/signed.exe", u"", true, 2, {"/signed.exe"}},
            {"unsigned, wrongly and strangely signed are passed over", false, u"",
             u"http://127.0.0.1/unsigned.exe", u"http://127.0.0.1/wrongly.exe", false, 0,
             {"/unsigned.exe", "/wrongly.exe"}},
            {"the Web after an unsigned printer package", false, u"", u"http://127.0.0.1/strange.exe",
             u"http://127.0.0.1/signed.exe", true, 3, {"/strange.exe", "/signed.exe"}},
            {"a Web page that is not there", true, u"", u"",
             u"http://127.0.0.1/get?FileName=pkg/signed.exe", false, 0, {"/get?FileName=pkg/signed.exe"}},
            {"a Web folder URL without FileName= asks nothing", true, u"", u"", u"http://127.0.0.1/signed.exe",
             false, 0, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::filesystem::remove(web.LogPath());
            const char16_t* temp = c.folderPackage ? (*c.cdPath != 0 ? u"C:\\Temp\\Zelor\\Installer2\\Lobby"
                                                                     : u"C:\\Temp\\Zelor\\Installer2\\WebPack")
                                                   : u"C:\\Temp\\Zelor\\Installer2\\p\\pack.exe";
            TargetEnvironment target = Target(c.folderPackage, temp);
            target.cdPath = c.cdPath;
            target.webInstallPath = c.printerUrl;
            target.webPath = c.webUrl;
            EXPECT_EQ(fetcher.Fetch(&driver, &target), c.fetched);
            EXPECT_EQ(fetcher.lastSource, c.source);
            std::vector<std::string> asked;
            for (const std::string& line : web.Requests()) {
                const size_t start = line.find("\"path\": \"") + 9;
                asked.push_back(line.substr(start, line.find('"', start) - start));
            }
            EXPECT_EQ(asked, c.asked);
            if (!c.folderPackage) {
                EXPECT_EQ(std::filesystem::exists(LinuxPath(temp)), c.fetched) << "what failed the check is removed";
            }
        }
        // The folder from the disc was copied, its program not run.
        EXPECT_TRUE(std::filesystem::exists(LinuxPath(u"C:\\Temp\\Zelor\\Installer2\\Lobby\\lobby.inf")));
        EXPECT_FALSE(std::filesystem::exists(LinuxPath(u"C:\\Temp\\Zelor\\Installer2\\Lobby\\ran.txt")));
    }));
}

TEST_F(InstallerPackageFetchTest, ADownloadedFolderPackageRunsOnceInItsFolder) {
    KQ_REQUIRE_TOOL("openssl");
    KQ_REQUIRE_NET_NAMESPACE();
    ASSERT_TRUE(signers.Ready());
    kqtest::TrustCodeAuthorities(W(signers.Authority().c_str()));
    Write(served.Path() + "/pkg/signed.exe", kProgram);
    ASSERT_TRUE(signers.Sign(served.Path() + "/pkg/signed.exe", "code"));
    EXPECT_EQ(0, InNamespace([&] {
        kqtest::HttpPeer web("files", {served.Path()}, 80);
        ASSERT_TRUE(web.Started());
        fetcher.sources = DownloadSources{false, false, true};
        TargetEnvironment target = Target(true, u"C:\\Temp\\Zelor\\Installer2\\Web");
        target.webPath = u"http://127.0.0.1/pkg/signed.exe?FileName=pkg/signed.exe";
        const std::u16string before = [] {
            WCHAR path[MAX_PATH] = {};
            GetCurrentDirectoryW(MAX_PATH, path);
            return std::u16string(path);
        }();
        EXPECT_TRUE(fetcher.Fetch(&driver, &target));
        EXPECT_EQ(fetcher.lastSource, FilePackFetcher::Web);
        EXPECT_EQ(Read(LinuxPath(u"C:\\Temp\\Zelor\\Installer2\\Web\\ran.txt")), "ran\n") << "once, in its folder";
        WCHAR after[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, after);
        EXPECT_EQ(std::u16string(after), before) << "the current folder restored";
    }));
}

TEST_F(InstallerPackageFetchTest, OnlyHttpsAnsweringIsTakenOverHttps) {
    KQ_REQUIRE_TOOL("openssl");
    KQ_REQUIRE_NET_NAMESPACE();
    ASSERT_TRUE(signers.Ready());
    kqtest::TrustCodeAuthorities(W(signers.Authority().c_str()));
    Serve("signed.exe", "code");
    const std::string certificates = kqtest::MachineRoot() + "/tls";
    std::filesystem::create_directories(certificates);
    ASSERT_TRUE(kqtest::MakeTestCertificates(certificates));
    kqtest::SetMachineText(u"Software\\Zelor\\Platform\\WinHttp", u"ExtraCAFile",
                           W((certificates + "/ca.pem").c_str()));
    EXPECT_EQ(0, InNamespace([&] {
        kqtest::HttpPeer secure(
            "files", {served.Path(), "--https", certificates + "/server.pem", certificates + "/server.key", "--no-http"},
            443);
        ASSERT_TRUE(secure.Started());
        fetcher.sources = DownloadSources{false, true, false};
        TargetEnvironment target = Target(false, u"C:\\Temp\\Zelor\\Installer2\\s\\pack.exe");
        target.webInstallPath = u"http://127.0.0.1/signed.exe";
        EXPECT_TRUE(fetcher.Fetch(&driver, &target));
        EXPECT_EQ(fetcher.lastSource, FilePackFetcher::Printer);
        const std::vector<std::string> requests = secure.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_NE(requests[0].find("\"scheme\": \"https\""), std::string::npos);
    }));
}

TEST_F(InstallerPackageFetchTest, OnlyTheInstallersOwnFoldersAreClearedFirst) {
    Write(LinuxPath(u"D:\\Drivers\\Lobby\\lobby.inf"), "[Version]\n");
    Write(LinuxPath(u"C:\\Users\\me\\Documents\\letter.txt"), "keep me");
    Write(LinuxPath(u"C:\\Temp\\Zelor\\Installer2\\Old\\stale.txt"), "stale");
    Write(LinuxPath(u"C:\\Temp\\Zelor\\Installer2\\keep.txt"), "the folder itself");
    PlatformClearDebugOutput();
    fetcher.sources = DownloadSources{true, false, false};
    for (const char16_t* temp : {u"C:\\Users\\me\\Documents", u"C:\\Temp\\Zelor\\Installer2\\Old",
                                 u"C:\\Temp\\Zelor\\Installer2", u"C:\\TEMP\\zelor\\installer2\\old"}) {
        SCOPED_TRACE(kqtest::N(temp));
        TargetEnvironment target = Target(true, temp);
        target.cdPath = u"D:\\Drivers\\Lobby";
        EXPECT_TRUE(fetcher.Fetch(&driver, &target));
        EXPECT_TRUE(std::filesystem::exists(LinuxPath((std::u16string(temp) + u"\\lobby.inf").c_str())));
    }
    EXPECT_EQ(Read(LinuxPath(u"C:\\Users\\me\\Documents\\letter.txt")), "keep me");
    EXPECT_FALSE(std::filesystem::exists(LinuxPath(u"C:\\Temp\\Zelor\\Installer2\\Old\\stale.txt")));
    EXPECT_EQ(Read(LinuxPath(u"C:\\Temp\\Zelor\\Installer2\\keep.txt")), "the folder itself")
        << "only below the installer's folder";
    std::string debug;
    for (const std::u16string& line : PlatformRecentDebugOutput()) debug += kqtest::N(line.c_str()) + "\n";
    EXPECT_NE(debug.find("C:\\Users\\me\\Documents is outside the installer's temporary folder"), std::string::npos);
    // A single-file package: its folder is the one judged.
    TargetEnvironment file = Target(false, u"C:\\Users\\me\\Documents\\lobby.inf");
    file.cdPath = u"D:\\Drivers\\Lobby\\lobby.inf";
    EXPECT_TRUE(fetcher.Fetch(&driver, &file));
    EXPECT_EQ(Read(LinuxPath(u"C:\\Users\\me\\Documents\\letter.txt")), "keep me");
    EXPECT_FALSE(fetcher.Fetch(nullptr, &file));
    EXPECT_EQ(fetcher.lastSource, FilePackFetcher::Disc) << "untouched without an argument";
}

}  // namespace

}  // namespace installer_package_fetch_test
