// The software step with the recorder program as the package (it writes the
// success value a test names and reads "PrinterName" while it runs), the
// scanner step's stand-in device installation, and the configured programs
// of each stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/steps/LaunchConfiguredExecutable.h"
#include "installer/installer2/steps/ScannerSoftwareInstallation.h"
#include "platform/system/PlatformRecords.h"
#include "platform/registry/WinRegistry.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace installer_software_install_test {

namespace {

using kqtest::LinuxPath;

const char kTexts[] =
    "42301\tInstall %s\n42302\tInstalling %s\n42303\tGet %s\n42304\tGetting %s\n42305\t%s ready\n"
    "42306\t%s was not found.\n42307\t%s files\n42313\tRun %s\n42314\tRunning %s\n42315\t%s installed\n"
    "42316\t%s could not be installed.\n42317\t%s\n41439\tScanner Install\n41440\tInstalling your scanner\n"
    "41441\tGet the scan files\n41446\tInstall the scanner\n41402\tNo package.\n41405\tNo scanner.\n";

const std::string kStatusKey = "Software\\Zelor\\Installer3\\SoftwarePackages\\Helper";

DWORD StatusValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kqtest::W(kStatusKey.c_str()).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0xFFFFFFFFu;
    DWORD value = 0, size = sizeof(value), type = 0;
    if (RegQueryValueExW(key, u"InstallStatus", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        value = 0xFFFFFFFFu;
    RegCloseKey(key);
    return value;
}

class InstallerSoftwareInstallTest : public testing::Test {
protected:
    void SetUp() override {
        module = folder.Load();
        kqtest::UseInstallerTexts(kTexts);
        std::filesystem::create_directories(LinuxPath(u"D:\\Packages"));
        std::filesystem::copy_file(KQ_RECORDER, LinuxPath(u"D:\\Packages\\helper.exe"));
        module->installType = 1;
        module->fetcher.sources = DownloadSources{true, false, false};
        module->pathVariables.Set(CZString(u"!INSTALLERTEMPDIR!"), CZString(u"C:\\Temp\\Zelor\\Installer2"));
        module->copyFromDisc = true;
        module->webInstallEnabled = false;
        module->downloadFromWeb = false;
        setenv("KQ_RECORDER_READ", "SOFTWARE\\Zelor\\SorvaneInstall|PrinterName", 1);
    }
    void TearDown() override {
        unsetenv("KQ_RECORDER_READ");
        unsetenv("KQ_RECORDER_WRITE");
    }
    static ElementToInstall Package(const char16_t* regKey, const char16_t* cdPath = u"D:\\Packages\\helper.exe") {
        ElementToInstall element;
        element.driver.kind = 2;
        element.driver.name = u"Helper";
        element.driver.regKey = regKey;
        element.driver.driverType = 9;
        element.modelInfo.modelName = u"Zelor Lobby 5";
        element.target.isFolderOnCD = false;
        element.target.cdPath = cdPath;
        element.target.tempPath = u"C:\\Temp\\Zelor\\Installer2\\sw\\helper.exe";
        return element;
    }

    kqtest::InstallerFolder folder;
    std::unique_ptr<InstallerDataModule> module;
};

TEST_F(InstallerSoftwareInstallTest, APackageCountsByTheSuccessValueItWrites) {
    struct Case {
        const char* name;
        const char16_t* regKey;
        const char* writes;  // KQ_RECORDER_WRITE, or none
        bool oldStatus;      // an "InstallStatus" 1 left by an earlier run
        const char16_t* cdPath;
        int result;
        const char* resultText;
        bool ran;
    };
    const std::string write = kStatusKey + "|InstallStatus|1";
    const Case cases[] = {
        {"writes 1", u"Helper", write.c_str(), false, u"D:\\Packages\\helper.exe", 1, "", true},
        {"writes nothing", u"Helper", nullptr, false, u"D:\\Packages\\helper.exe", 2, "Helper could not be installed.", true},
        {"an old value does not count", u"Helper", nullptr, true, u"D:\\Packages\\helper.exe", 2,
         "Helper could not be installed.", true},
        {"no RegKey", u"", nullptr, false, u"D:\\Packages\\helper.exe", 1, "", true},
        {"not fetched", u"Helper", nullptr, false, u"D:\\Packages\\missing.exe", 2, "Helper was not found.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(kqtest::MachineRoot() + "/records/programs");
        if (c.writes != nullptr) setenv("KQ_RECORDER_WRITE", c.writes, 1);
        else unsetenv("KQ_RECORDER_WRITE");
        if (c.oldStatus) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kqtest::W(kStatusKey.c_str()).c_str(), 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            const DWORD one = 1;
            RegSetValueExW(key, u"InstallStatus", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
            RegCloseKey(key);
        }
        module->installOutcome = 0;
        module->elementsToInstall.Clear();
        module->elementsToInstall.Append(Package(c.regKey, c.cdPath));
        EXPECT_EQ(InstallSoftwareElements(*module), c.result == 1);
        const ElementToInstall& element = module->elementsToInstall.At(0);
        EXPECT_EQ(element.result, c.result);
        EXPECT_EQ(kqtest::N(element.resultText.c_str()), c.resultText);
        EXPECT_EQ(module->installOutcome, c.result == 1 ? 1 : 3);
        EXPECT_EQ(module->finalProgressState, c.result == 1 ? 2 : 3) << "the last element's page stays open";
        const auto runs = PlatformReadRecords("programs");
        ASSERT_EQ(runs.size(), c.ran ? 1u : 0u);
        if (c.ran) {
            EXPECT_EQ(runs[0].back(), u"Zelor Lobby 5") << "PrinterName while it runs";
            EXPECT_NE(runs[0][0].find(u"sw"), std::u16string::npos) << "the fetched copy ran: " << kqtest::N(runs[0][0].c_str());
        }
        if (c.oldStatus) {
            EXPECT_EQ(StatusValue(), 0xFFFFFFFFu) << "the old value was removed first";
        }
        HKEY sorvane = nullptr;
        DWORD size = 0;
        const bool present =
            RegOpenKeyExW(HKEY_CURRENT_USER, kSorvaneInstallKey, 0, KEY_READ, &sorvane) == ERROR_SUCCESS &&
            RegQueryValueExW(sorvane, u"PrinterName", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
        if (sorvane != nullptr) RegCloseKey(sorvane);
        EXPECT_FALSE(present) << "PrinterName only while it runs";
        module->progressPage->Stop(ProgressData::kNotStarted);
    }
}

TEST_F(InstallerSoftwareInstallTest, AScannerFailsWithoutDeviceInstallation) {
    ElementToInstall scanner = Package(u"");
    scanner.driver.kind = 1;
    scanner.driver.name = u"USB\\VID_1234&PID_0005";
    scanner.target.isFolderOnCD = true;
    scanner.target.cdPath = u"D:\\Packages";
    scanner.target.tempPath = u"C:\\Temp\\Zelor\\Installer2\\scan";
    scanner.target.inf = u"scan.inf";
    module->elementsToInstall.Append(scanner);
    module->elementsToInstall.Append(Package(u""));  // a software element after it
    EXPECT_FALSE(InstallScannerElements(*module));
    const ElementToInstall& element = module->elementsToInstall.At(0);
    EXPECT_EQ(element.result, 2);
    EXPECT_EQ(kqtest::N(element.resultText.c_str()), "No scanner.");
    EXPECT_FALSE(element.errorText.IsEmpty());
    EXPECT_EQ(module->installOutcome, 3);
    EXPECT_FALSE(module->progressPage->IsRunning()) << "not the last element: its page is stopped";
    EXPECT_TRUE(std::filesystem::exists(LinuxPath(u"C:\\Temp\\Zelor\\Installer2\\scan\\helper.exe"))) << "fetched";
}

TEST_F(InstallerSoftwareInstallTest, ALastScannerWithoutItsPackageStopsThePageOfPrintersAndScanners) {
    ElementToInstall scanner = Package(u"", u"D:\\Packages\\none");
    scanner.driver.kind = 1;
    scanner.target.isFolderOnCD = true;
    scanner.target.tempPath = u"C:\\Temp\\Zelor\\Installer2\\scan";
    module->elementsToInstall.Append(scanner);
    for (int type : {3, 6}) {  // 6: the same install after a web-initiated choice
        SCOPED_TRACE(type);
        module->installType = type;
        module->finalProgressState = 2;  // as the printers left it
        module->installOutcome = 1;
        module->elementsToInstall.At(0).result = 0;
        EXPECT_TRUE(InstallScannerElements(*module));
        EXPECT_EQ(module->elementsToInstall.At(0).result, 2);
        EXPECT_EQ(kqtest::N(module->elementsToInstall.At(0).resultText.c_str()), "No package.");
        EXPECT_EQ(module->installOutcome, 2);
        EXPECT_EQ(module->progressPage->IsRunning(), type != 3);
        EXPECT_EQ(module->finalProgressState, type == 3 ? 2 : 3);
        module->progressPage->Stop(ProgressData::kFailed);
    }
}

TEST_F(InstallerSoftwareInstallTest, ConfiguredProgramsByStageAndCondition) {
    unsetenv("KQ_RECORDER_READ");
    struct Case {
        int stage;
        int condition;
        int installType;
        bool printers;
        bool scanners;
        bool runs;
    };
    const Case cases[] = {
        {4, 1, 1, false, false, true},  {1, 1, 1, true, false, true},  {1, 1, 1, false, false, false},
        {2, 2, 2, false, true, true},   {2, 2, 2, false, false, false}, {1, 0, 1, true, false, true},
        {1, 0, 1, false, false, false}, {2, 0, 2, false, false, false}, {2, 0, 3, true, false, false},
        {2, 0, 3, true, true, true},    {0, 7, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " condition " << c.condition << " type "
                                        << c.installType << " printers " << c.printers << " scanners " << c.scanners);
        std::filesystem::remove(kqtest::MachineRoot() + "/records/programs");
        module->installType = c.installType;
        module->printersInstalled = c.printers;
        module->scannersInstalled = c.scanners;
        LaunchExecutableEntry entry;
        entry.path = u"!PROGRAMS!\\helper.exe";
        entry.params = u"/quiet \"two words\"";
        entry.condition = c.condition;
        entry.stage = c.stage;
        entry.waitMode = 2;
        LaunchExecutableEntry missing = entry;
        missing.path = u"D:\\Packages\\missing.exe";
        LaunchExecutableEntry otherStage = entry;
        otherStage.stage = c.stage == 5 ? 4 : 5;
        module->launchExecutables = {missing, entry, otherStage};
        module->pathVariables.Set(CZString(u"!PROGRAMS!"), CZString(u"D:\\Packages"));
        LaunchConfiguredExecutable(*module, *module, module->pathVariables, c.stage);
        const auto runs = PlatformReadRecords("programs");
        ASSERT_EQ(runs.size(), c.runs ? 1u : 0u);
        if (c.runs) {
            EXPECT_EQ(std::vector<std::u16string>(runs[0].begin() + 2, runs[0].end()),
                      (std::vector<std::u16string>{u"/quiet", u"two words"}));
        }
        EXPECT_EQ(kqtest::N(module->launchExecutables[1].path.c_str()), "D:\\Packages\\helper.exe")
            << "the entry keeps its expanded path";
    }
}

}  // namespace

}  // namespace installer_software_install_test
