// The version tests, the library and browser versions, the system's names
// and the DirectX text, over versions the platform is set to.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinRegistry.h"
#include "platform/network/WinSock.h"
#include "registration/probes/OsVersion.h"

namespace os_version_test {

namespace {

// One Windows version to run the probes on. The number alone does not name a system: 4.0 is both
// Windows 95 and NT 4.0, told apart by nineX, and 6.0 is both Vista and 2008, told apart by
// productType. A null servicePack means none is installed.
struct System {
    DWORD major, minor, build;
    bool nineX;
    BYTE productType;
    const char16_t* servicePack;
    bool serverR2;
};

const System k95 = {4, 0, 950, true, VER_NT_WORKSTATION, nullptr, false};
const System k98 = {4, 10, 2222, true, VER_NT_WORKSTATION, nullptr, false};
const System kMe = {4, 90, 3000, true, VER_NT_WORKSTATION, nullptr, false};
const System kNt4 = {4, 0, 1381, false, VER_NT_WORKSTATION, u"Service Pack 6", false};
const System k2000 = {5, 0, 2195, false, VER_NT_WORKSTATION, u"Service Pack 4", false};
// This and the next system differ in the service pack alone, so they show whether the pack takes
// part in a comparison.
const System kXpSp2 = {5, 1, 2600, false, VER_NT_WORKSTATION, u"Service Pack 2", false};
const System kXpSp3 = {5, 1, 2600, false, VER_NT_WORKSTATION, u"Service Pack 3", false};
const System k2003 = {5, 2, 3790, false, VER_NT_SERVER, nullptr, false};
const System k2003R2 = {5, 2, 3790, false, VER_NT_SERVER, u"Service Pack 2", true};
const System kVista = {6, 0, 6002, false, VER_NT_WORKSTATION, u"Service Pack 2", false};
const System k2008 = {6, 0, 6002, false, VER_NT_SERVER, nullptr, false};
const System k7 = {6, 1, 7601, false, VER_NT_WORKSTATION, u"Service Pack 1", false};
// A domain controller has a product type of its own and must still be named as a server, not as
// Windows 7.
const System k2008R2 = {6, 1, 7600, false, VER_NT_DOMAIN_CONTROLLER, nullptr, false};
const System k8 = {6, 2, 9200, false, VER_NT_WORKSTATION, nullptr, false};

// Makes the given system the current one for the platform and for the probes. LoadOsVersion keeps
// the version it loaded first, so the old one has to be forgotten after the platform is set and
// before loading; otherwise the probes would go on answering for the system before.
void Use(const System& system) {
    PlatformSetWindowsVersion(system.major, system.minor, system.build, system.productType, system.servicePack,
                              PROCESSOR_ARCHITECTURE_INTEL);
    PlatformSetWindowsPlatform(system.nineX ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT, system.serverR2);
    ForgetOsVersion();
    LoadOsVersion();
}

std::u16string Name(const System& system) {
    Use(system);
    OSVERSIONINFOEXW version = {};
    // The size tells GetVersionExW that the longer structure is passed. With the shorter size the
    // product type would not be filled in, and a server could not be told from a workstation.
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&version));
    WCHAR name[100] = {};
    BuildOsName(version, name, 100);
    return name;
}

class OsVersionTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a version set by one test does not reach the next.
    void TearDown() override { PlatformResetWindowsVersion(); }
};

// Needs a process in which the version has not been loaded yet; Use() in the later tests loads it.
TEST_F(OsVersionTest, NothingHoldsBeforeTheVersionIsLoaded) {
    EXPECT_FALSE(IsWindowsNT());
    EXPECT_FALSE(IsWindows9x());
    // Any loaded version would be at least 0.0, so false here can only mean that nothing is
    // loaded.
    EXPECT_FALSE(IsOsVersionAtLeast(0, 0, 0, 0, 0));
    LoadOsVersion();
    EXPECT_TRUE(IsWindowsNT());
    EXPECT_TRUE(IsOsVersionAtLeast(0, 0, 6, 1, 1));
    PlatformSetWindowsVersion(5, 0, 2195, VER_NT_WORKSTATION, nullptr, PROCESSOR_ARCHITECTURE_INTEL);
    // The platform now reports 5.0, but the second load keeps the first version, so the question
    // for 6.1 still holds.
    LoadOsVersion();
    EXPECT_TRUE(IsOsVersionAtLeast(0, 0, 6, 1, 0)) << "loaded once, never refreshed";
    EXPECT_EQ(GetPlatformId(), static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

// The first two arguments are the major and minor version asked of a 9x system, the last three the
// major, minor and service pack asked of an NT one; the other group is ignored. So 95 passes {4,
// 0, 9, 0, 0} although 9 is far above it. The pack counts only when the version is equal: XP SP2
// fails 5.1 pack 3 but passes 5.0 pack 9, as 5.1 is already newer.
TEST_F(OsVersionTest, AtLeastByPlatform) {
    const struct {
        const System* system;
        unsigned args[5];
        bool expected;
    } cases[] = {
        {&k98, {4, 90, 5, 0, 0}, false},  {&kNt4, {4, 90, 5, 0, 0}, false}, {&kMe, {4, 90, 5, 0, 0}, true},
        {&k2000, {4, 90, 5, 0, 0}, true}, {&k7, {4, 90, 5, 0, 0}, true},     {&kXpSp2, {0, 0, 5, 1, 2}, true},
        {&kXpSp2, {0, 0, 5, 1, 3}, false}, {&k95, {4, 0, 9, 0, 0}, true},    {&kXpSp2, {4, 0, 5, 0, 9}, true},
    };
    for (const auto& c : cases) {
        Use(*c.system);
        EXPECT_EQ(IsOsVersionAtLeast(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]), c.expected)
            << c.system->major << "." << c.system->minor << " against " << c.args[0] << "," << c.args[1] << ","
            << c.args[2] << "," << c.args[3] << "," << c.args[4];
        EXPECT_EQ(IsWindows9x(), c.system->nineX);
    }
}

// A service pack is appended after a space, and without one no space is left at the end. A version
// without a name of its own, here 6.2, leaves just the prefix "Windows ".
TEST_F(OsVersionTest, SystemNames) {
    const struct {
        const System* system;
        const char16_t* name;
    } cases[] = {
        {&k95, u"Windows 95"},
        {&k98, u"Windows 98"},
        {&kMe, u"Windows Me"},
        {&kNt4, u"Windows NT 4.0 Service Pack 6"},
        {&k2000, u"Windows 2000 Service Pack 4"},
        {&kXpSp3, u"Windows XP Service Pack 3"},
        {&k2003, u"Windows 2003"},
        {&k2003R2, u"Windows 2003 R2 Service Pack 2"},
        {&kVista, u"Windows Vista Service Pack 2"},
        {&k2008, u"Windows 2008"},
        {&k7, u"Windows 7 Service Pack 1"},
        {&k2008R2, u"Windows 2008 R2"},
        {&k8, u"Windows "},
    };
    for (const auto& c : cases) EXPECT_EQ(Name(*c.system), c.name);
    WCHAR small[10] = {};
    Use(kXpSp3);
    OSVERSIONINFOEXW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&version));
    // The capacity counts the closing zero: 10 places hold the nine characters of "Windows X".
    BuildOsName(version, small, 10);
    EXPECT_EQ(std::u16string(small), u"Windows X") << "cut to the buffer";
}

TEST_F(OsVersionTest, RecordTexts) {
    Use(kXpSp3);
    // The major version takes the first two digits and the minor the last two.
    EXPECT_EQ(OsHexText(), u"0x0501");
    EXPECT_EQ(OsPackText(), u"SP3");
    EXPECT_EQ(OsVersionNumberText(), u"5.1.2600");
    EXPECT_EQ(OsNameText(), u"Windows XP Service Pack 3");
    Use(k98);
    // Minor 10 appears in its decimal digits, 0x0410, where a plain hex conversion would give
    // 0x040A.
    EXPECT_EQ(OsHexText(), u"0x0410");
    EXPECT_EQ(OsPackText(), u"");
    EXPECT_EQ(OsVersionNumberText(), u"4.10.2222") << "the build's low word on 9x";
}

// Creates the DirectX key and, unless version is null, its "Version" value. An existing key is
// opened as it is, so null does not take away a value set earlier.
void SetDirectX(const char16_t* version) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\DirectX", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (version != nullptr) {
        RegSetValueExW(key, u"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                       static_cast<DWORD>((std::u16string(version).size() + 1) * sizeof(WCHAR)));
    }
    RegCloseKey(key);
}

// The order matters: first no key, then a key without the value, then values, because nothing here
// removes the key again between the steps.
TEST_F(OsVersionTest, DirectXVersion) {
    EXPECT_EQ(DirectXVersionText(), u"Unknown");
    SetDirectX(nullptr);
    EXPECT_EQ(DirectXVersionText(), u"Unknown") << "a key without the value";
    SetDirectX(u"4.09.00.0904");
    // The leading "4." is left out of the answer. A text too short to have anything behind it, as
    // "4" below, gives an empty string and not "Unknown".
    EXPECT_EQ(DirectXVersionText(), u"09.00.0904");
    SetDirectX(u"4");
    EXPECT_EQ(DirectXVersionText(), u"");
}

TEST_F(OsVersionTest, LibraryVersions) {
    const struct {
        const System* system;
        uint32_t shell;
    } cases[] = {{&k7, 6u << 16 | 1}, {&kXpSp2, 6u << 16}, {&k2000, 5u << 16}, {&k98, 4u << 16 | 72},
                 {&kMe, 4u << 16 | 72}, {&k95, 4u << 16}, {&kNt4, 4u << 16}};
    for (const auto& c : cases) {
        Use(*c.system);
        EXPECT_EQ(GetDllVersion(u"shell32.dll"), c.shell) << c.system->major << "." << c.system->minor;
    }
    PlatformHideBuiltInEntry("DllGetVersion", true);
    EXPECT_EQ(GetDllVersion(u"comctl32.dll"), 0u) << "a library without the export";
    // The hiding holds for the process, so it is undone before the next library is asked.
    PlatformHideBuiltInEntry("DllGetVersion", false);
    EXPECT_EQ(GetDllVersion(u"nosuchlibrary.dll"), 0u);
    // Set directly before the call, since other calls may change the last error. A zero result is
    // replaced by that error, and a result other than zero, such as 5 below, passes through.
    SetLastError(ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LastErrorIfZero(0), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LastErrorIfZero(5), 5u);
}

// Stores the command in the key's default value, hence the null name; Windows keeps the program
// for http links there.
void RegisterBrowser(const char16_t* command) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"http\\shell\\open\\command", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command),
                   static_cast<DWORD>((std::u16string(command).size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

TEST_F(OsVersionTest, TheBrowserWithADescriptionAndVersion) {
    EXPECT_EQ(std::u16string(GetBrowserName()), u"Unknown browser");
    EXPECT_EQ(std::u16string(GetBrowserVersion()), u"Unknown version");
    // The path has a space and is quoted, with arguments behind it. The version data below is
    // registered under the bare path, so the quotes and arguments must be cut off to find it.
    RegisterBrowser(u"\"C:\\Program Files\\Surfer\\surfer.exe\" -osint -url \"%1\"");
    EXPECT_EQ(std::u16string(GetBrowserName()), u"Unknown browser") << "a program without version information";
    const PlatformVersionString strings[] = {{u"FileDescription", u"Surfer Web Browser"},
                                             {u"ProductVersion", u"11.0.9600.16428"}};
    PlatformRegisterFileVersionInfo(u"C:\\Program Files\\Surfer\\surfer.exe", 0x000B0000, 0x25800000, 0x0409, 1200,
                                    strings, 2);
    EXPECT_EQ(std::u16string(GetBrowserName()), u"Surfer Web Browser") << "tried again on the next call";
    // The ending ".16428" stands in the ProductVersion string alone, so the version must be taken
    // from that string and not from the numbers passed beside it.
    EXPECT_EQ(std::u16string(GetBrowserVersion()), u"11.0.9600.16428");
}

// An unquoted command, where the program ends before " %1". Without a FileDescription the name
// falls back to the file name in brackets, and the CompanyName is not used in its place. Without a
// ProductVersion string the version stays unknown.
TEST_F(OsVersionTest, TheBrowserWithoutADescription) {
    RegisterBrowser(u"C:\\Tools\\glance.exe %1");
    const PlatformVersionString strings[] = {{u"CompanyName", u"Glance"}};
    PlatformRegisterFileVersionInfo(u"C:\\Tools\\glance.exe", 0x00010000, 0, 0, 1200, strings, 1);
    EXPECT_EQ(std::u16string(GetBrowserName()), u"Unknown Browser (glance.exe)");
    EXPECT_EQ(std::u16string(GetBrowserVersion()), u"Unknown version");
}

}  // namespace

}  // namespace os_version_test
