#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/registry/RegistryKey.h"
#include "tests/support/TestSupport.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinLocale.h"
#include "platform/files/WinPath.h"
#include "platform/process/WinThread.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"
#include "platform/files/WinVersion.h"

namespace operating_system_test {

namespace {

class OperatingSystemTest : public ::testing::Test {
protected:
    void TearDown() override {
        PlatformResetWindowsVersion();
        PlatformSetUserLocale(1, 1);
    }
};

// The type is computed once per process: each of these runs in its own.
TEST_F(OperatingSystemTest, Server2008R2IsReportedAsWindows7) {
    PlatformSetWindowsVersion(6, 1, 7601, VER_NT_SERVER, nullptr, PROCESSOR_ARCHITECTURE_AMD64);
    EXPECT_EQ(OperatingSystem::GetCurrentOS(), OperatingSystem::Win7_64);
    EXPECT_EQ(OperatingSystem::GetOSEnumAsString(OperatingSystem::Unknown), CZString(u"Win7_64"));
    EXPECT_TRUE(OperatingSystem::IsServerOS(false));
    EXPECT_TRUE(OperatingSystem::IsOSSupported(CZString(u"Vista64,Win7_64"), true, OperatingSystem::Unknown));
    EXPECT_FALSE(OperatingSystem::IsOSSupported(CZString(u"Vista64,Win7_64"), false, OperatingSystem::Unknown));
    EXPECT_FALSE(OperatingSystem::IsOSSupported(CZString(u"Vista64"), true, OperatingSystem::Unknown));
    EXPECT_TRUE(OperatingSystem::IsOSSupported(CZString(u"Vista64"), false, OperatingSystem::Unknown));
}

TEST_F(OperatingSystemTest, Windows8IsOther) {
    PlatformSetWindowsVersion(6, 2, 9200, VER_NT_WORKSTATION, nullptr, PROCESSOR_ARCHITECTURE_AMD64);
    EXPECT_EQ(OperatingSystem::GetCurrentOS(), OperatingSystem::Other);
    EXPECT_TRUE(OperatingSystem::IsOsVersionWin7OrLater());
    EXPECT_FALSE(OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 3));
    EXPECT_TRUE(OperatingSystem::IsOsVersionGreaterThanOrEqual(5, 9));
    EXPECT_FALSE(OperatingSystem::IsServerOS(true));
}

TEST_F(OperatingSystemTest, XpX64WorkstationNeedsA64BitSystem) {
    PlatformSetWindowsVersion(5, 2, 3790, VER_NT_WORKSTATION, u"Service Pack 2", PROCESSOR_ARCHITECTURE_INTEL);
    EXPECT_FALSE(OperatingSystem::Is64BitProcess());
    EXPECT_EQ(OperatingSystem::GetCurrentOS(), OperatingSystem::Other);
    EXPECT_EQ(OperatingSystem::GetDisplayableOsVersion(), CZString(u"Windows 5.2, build 3790 (32 bit) with Service Pack 2"));
}

TEST_F(OperatingSystemTest, TypeNames) {
    const struct {
        OperatingSystem::OperatingSystemType type;
        const WCHAR* name;
    } cases[] = {{OperatingSystem::Win2000, u"Win2000"},         {OperatingSystem::WinXP32, u"WinXP32"},
                 {OperatingSystem::WinServer2003_64, u"WinServer2003_64"}, {OperatingSystem::Vista32, u"Vista32"},
                 {OperatingSystem::WinServer2008_32, u"WinServer2008_32"}, {OperatingSystem::Other, u"Other"},
                 {static_cast<OperatingSystem::OperatingSystemType>(2), u"Other"}};
    for (const auto& c : cases) EXPECT_EQ(OperatingSystem::GetOSEnumAsString(c.type), CZString(c.name));
    EXPECT_FALSE(OperatingSystem::IsServerOsVersion());
    EXPECT_EQ(OperatingSystem::GetTerminalServicesClientProtocol(), -1);
    EXPECT_FALSE(OperatingSystem::IsTerminalServicesOrCitrixSession());
}

TEST_F(OperatingSystemTest, PaperSizesFollowTheCountry) {
    const struct {
        int country;
        bool letter;
    } cases[] = {{1, true}, {2, true}, {52, true}, {506, true}, {49, false}, {44, false}, {600, false}};
    for (const auto& c : cases) {
        PlatformSetUserLocale(c.country, 1);
        OperatingSystem os;
        EXPECT_EQ(os.UseEnglishPaperSizes(), c.letter) << c.country;
        // The answer is kept by the object.
        PlatformSetUserLocale(49, 1);
        EXPECT_EQ(os.UseEnglishPaperSizes(), c.letter) << c.country;
    }
    PlatformSetUserLocale(49, 0);
    EXPECT_TRUE(OperatingSystem().IsMetricCountry());
    PlatformSetUserLocale(1, 1);
    EXPECT_FALSE(OperatingSystem().IsMetricCountry());
    EXPECT_FALSE(OperatingSystem().IsUiThemeEnabled());
    EXPECT_FALSE(OperatingSystem().IsIeProtectedModeProcess());
}

TEST_F(OperatingSystemTest, HighContrastAndThemesFollowTheMachineSettings) {
    EXPECT_FALSE(OperatingSystem().IsHighContrastAccessibilityEnabled()) << "off by default";
    EXPECT_FALSE(OperatingSystem().IsUiThemeEnabled()) << "off by default";
    ASSERT_TRUE(PlatformSetProcessIdentity(u"root", nullptr, TRUE));
    RegistryKey look = RegistryKey::CreateRegistryKey(
        RegistryKey(HKEY_LOCAL_MACHINE, false), CZString(u"Software\\Zelor\\Platform\\Look"), KEY_ALL_ACCESS, false);
    look.SetLongValue(u"HighContrast", 1);
    look.SetLongValue(u"Themes", 1);
    OperatingSystem os;
    EXPECT_TRUE(os.IsHighContrastAccessibilityEnabled());
    EXPECT_TRUE(os.IsUiThemeEnabled());
    // Each answer is kept by the object.
    look.SetLongValue(u"HighContrast", 0);
    look.SetLongValue(u"Themes", 0);
    EXPECT_TRUE(os.IsHighContrastAccessibilityEnabled());
    EXPECT_TRUE(os.IsUiThemeEnabled());
    EXPECT_FALSE(OperatingSystem().IsHighContrastAccessibilityEnabled());
    EXPECT_FALSE(OperatingSystem().IsUiThemeEnabled());
    // Without the library's file in the system folder there are no themes.
    look.SetLongValue(u"Themes", 1);
    EXPECT_TRUE(OperatingSystem().IsUiThemeEnabled());
    WCHAR folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    std::u16string library = std::u16string(folder, length) + u"\\UxTheme.dll";
    ASSERT_TRUE(DeleteFileW(library.c_str()));
    EXPECT_FALSE(OperatingSystem().IsUiThemeEnabled());
}

TEST_F(OperatingSystemTest, InternetExplorerVersion) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"root", nullptr, TRUE));
    auto setVersion = [](const WCHAR* version) {
        RegistryKey::CreateRegistryKey(RegistryKey(HKEY_LOCAL_MACHINE, false),
                                       CZString(u"Software\\Microsoft\\Internet Explorer\\"), KEY_ALL_ACCESS, false)
            .SetStringValue(u"Version", version);
    };
    WORD parts[4];
    setVersion(u"9.0.8112.16421");
    EXPECT_EQ(OperatingSystem().GetInternetExplorerVersion(parts[0], parts[1], parts[2], parts[3]), 1);
    EXPECT_EQ(parts[0], 9);
    EXPECT_EQ(parts[2], 8112);
    EXPECT_EQ(parts[3], 16421);
    setVersion(u"8.1");
    OperatingSystem os;
    EXPECT_EQ(os.GetInternetExplorerVersion(parts[0], parts[1], parts[2], parts[3]), 0);
    EXPECT_EQ(parts[0], 8);
    EXPECT_EQ(parts[1], 1);
    EXPECT_EQ(parts[2], 0);
    EXPECT_EQ(parts[3], 0);
    // Read once per object.
    setVersion(u"11.0.1.2");
    EXPECT_EQ(os.GetInternetExplorerVersion(parts[0], parts[1], parts[2], parts[3]), 0);
}

TEST_F(OperatingSystemTest, ModulesAndVersions) {
    OperatingSystem os;
    EXPECT_THROW(os.LoadModule(CZString(u"nosuchlibrary.dll")), ExceptionOperatingSystemFailure);
    EXPECT_EQ(os.LoadModule(CZString(u"nosuchlibrary.dll"), false), nullptr);
    HMODULE cabinet = os.LoadModule(CZString(u"cabinet.dll"));
    ASSERT_NE(cabinet, nullptr);
    // Held twice: a second load with raising is refused while it is held.
    EXPECT_EQ(os.GetCurrentModule(), cabinet);
    EXPECT_THROW(os.LoadModule(CZString(u"cabinet.dll")), ExceptionOperatingSystemFailure);
    os.ReleaseModule();
    EXPECT_NE(os.LoadModule(CZString(u"cabinet.dll")), nullptr);

    ULONGLONG version = 1;
    EXPECT_FALSE(os.GetFileVersion(OperatingSystem::GetNameOfModule(nullptr, true), version));
    EXPECT_EQ(os.GetDisplayableFileVersion(OperatingSystem::GetNameOfModule(nullptr, true)), CZString(u"??.??.??.??"));
    EXPECT_THROW(os.GetFileLanguage(OperatingSystem::GetNameOfModule(nullptr, true)), ExceptionOperatingSystemFailure);
    CZString program = OperatingSystem::GetNameOfModule(nullptr, true);
    EXPECT_EQ(OperatingSystem::GetModulePath(nullptr) + u'\\' + OperatingSystem::GetNameOfModule(nullptr, false),
              program);
}

TEST_F(OperatingSystemTest, FileAndFolderChores) {
    EXPECT_TRUE(OperatingSystem::IsFileInUse(CZString(u"C:\\missing.txt")));
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CZString(u"C:\\Tree\\Inner\\Deep")));
    HANDLE file = CreateFileW(u"C:\\Tree\\Inner\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(OperatingSystem::IsFileInUse(CZString(u"C:\\Tree\\Inner\\a.txt")));
    CloseHandle(file);
    EXPECT_FALSE(OperatingSystem::IsFileInUse(CZString(u"C:\\Tree\\Inner\\a.txt")));
    FILETIME created = {}, modified = {};
    EXPECT_TRUE(OperatingSystem::GetFileCreationTime(CZString(u"C:\\Tree\\Inner\\a.txt"), &created));
    EXPECT_TRUE(OperatingSystem::GetFileModifiedTime(CZString(u"C:\\Tree\\Inner\\a.txt"), &modified));
    EXPECT_FALSE(OperatingSystem::GetFileModifiedTime(CZString(u"C:\\Tree\\Inner\\a.txt"), nullptr));

    OperatingSystem::SetFileReadonlyHidden(CZString(u"C:\\Tree\\Inner\\a.txt"), true);
    EXPECT_TRUE(OperatingSystem::FileIsReadOnly(CZString(u"C:\\Tree\\Inner\\a.txt")));
    EXPECT_NE(GetFileAttributesW(u"C:\\Tree\\Inner\\a.txt") & FILE_ATTRIBUTE_HIDDEN, 0u);
    OperatingSystem::SetFileReadonlyHidden(CZString(u"C:\\Tree\\Inner\\a.txt"), false);
    EXPECT_FALSE(OperatingSystem::FileIsReadOnly(CZString(u"C:\\Tree\\Inner\\a.txt")));
    OperatingSystem::SetFileReadonlyHidden(CZString(u"C:\\Tree\\Inner\\a.txt"), true);

    EXPECT_TRUE(OperatingSystem::DeleteDirectory(CZString(u"."), CZString(u"*.*")));
    EXPECT_TRUE(OperatingSystem::FileExists(CZString(u"C:\\Tree")));
    EXPECT_TRUE(OperatingSystem::DeleteDirectory(CZString(u"C:\\Tree"), CZString(u"*.*")));
    EXPECT_FALSE(OperatingSystem::FileExists(CZString(u"C:\\Tree")));
    EXPECT_FALSE(OperatingSystem::DeleteDirectory(CZString(u"C:\\Tree"), CZString(u"*.*")));

    CZString temp = OperatingSystem::GetTempFileNameW(CZString(u"zz"), 0);
    ASSERT_FALSE(temp.IsEmpty());
    EXPECT_TRUE(OperatingSystem::FileExists(temp));
    EXPECT_EQ(temp.Left(OperatingSystem::GetTempPathW().GetLength()), OperatingSystem::GetTempPathW());
    EXPECT_EQ(OperatingSystem::GetSystemDirectoryW(), OperatingSystem::GetWindowsDirectoryW() + u"\\System32");
    const CZString colour = OperatingSystem::GetColorDirectoryPath();
    EXPECT_EQ(colour.CompareNoCase(OperatingSystem::GetSystemDirectoryW() + u"\\spool\\drivers\\color"), 0);
    EXPECT_TRUE(OperatingSystem::FileExists(colour));
}

TEST_F(OperatingSystemTest, NoOfficeDocumentIsEverOpen) {
    int paper = 5;
    double width = 1, height = 2;
    bool portrait = true;
    EXPECT_FALSE(GetWordPageSizeAndOrientation(&paper, &width, &height, &portrait));
    EXPECT_EQ(paper, 5);
    EXPECT_FALSE(GetPowerPointOrientation(&portrait));
    EXPECT_TRUE(portrait);
}

TEST_F(OperatingSystemTest, SelfDeletingLibraryRemovesTheFolderAndItselfAfterTheCall) {
    const CZString victim(u"C:\\leftover");
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(victim + u"\\sub"));
    HANDLE file = CreateFileW((victim + u"\\sub\\data.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    std::string temp;
    ASSERT_TRUE(PlatformWindowsPathToLinux(OperatingSystem::GetTempPathW().c_str(), temp));
    auto helperFolders = [&] {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(temp, error))
            if (entry.path().filename().string().rfind("SelfDeleting", 0) == 0) found.push_back(entry.path());
        return found;
    };

    ASSERT_TRUE(OperatingSystem::DeleteDirUsingSelfDeletingDll(victim));
    // The companion waits for its caller: it sits in a folder of its own that
    // only this account may write.
    std::vector<std::filesystem::path> helpers = helperFolders();
    ASSERT_EQ(helpers.size(), 1u);
    struct stat info{};
    ASSERT_EQ(stat(helpers[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(helpers[0] / "SelfDeleting.dll"));
    EXPECT_TRUE(OperatingSystem::FileExists(victim));

    bool gone = false;
    for (int i = 0; i < 150 && !gone; ++i) {
        Sleep(100);
        gone = !OperatingSystem::FileExists(victim) && helperFolders().empty();
    }
    EXPECT_TRUE(gone) << "the folder, the companion library and its folder are removed";
}

}  // namespace

}  // namespace operating_system_test
