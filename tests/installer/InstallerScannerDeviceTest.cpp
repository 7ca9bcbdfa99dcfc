// Device installation from an INF: the scanner's device node,
// its driver, its restart, the ScanInstall hand-over to the scan driver's
// setup code and the scan utility's RUN_ALWAYS.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/installer2/records/ElementsToInstall.h"
#include "installer/installer2/devices/ScannerDevice.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/setup/WinSetupApi.h"
#include "tests/support/TestSupport.h"

namespace installer_scanner_device_test {

namespace {

using kqtest::PutFile;

const GUID kImageClass = {0x6BDD1FC6, 0x810F, 0x11D0, {0xBE, 0xC7, 0x08, 0x00, 0x2B, 0xE2, 0x09, 0x2F}};
const char16_t kScanInstall[] = u"Software\\Zelor\\Installer3\\ScanInstall";
const char16_t kScanUtility[] = u"Software\\Zelor\\ZelorScanUtility";

// A scan driver's INF; friendly: the driver key's FriendlyName (empty: none),
// description: the model line's (empty: none).
std::string ScannerInf(const std::string& friendly = "Zelor Lobby Scanner",
                       const std::string& description = "Zelor Lobby Scanner Device") {
    std::string inf =
        "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Image\r\nClassGUID={6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\r\n"
        "Provider=Zelor\r\n[Manufacturer]\r\nZelor = Zelor, NTamd64\r\n[Zelor.NTamd64]\r\n\"" +
        description + "\" = Scan.Install, ZELOR_SCANNER\r\n[Scan.Install.NTamd64]\r\nCopyFiles = Scan.Files\r\n";
    if (!friendly.empty()) inf += "AddReg = Scan.Reg\r\n[Scan.Reg]\r\nHKR,,FriendlyName,,\"" + friendly + "\"\r\n";
    inf += "[Scan.Files]\r\nzscan.dll\r\n";
    return inf;
}

void PutScanner(const std::string& inf = ScannerInf()) {
    PutFile(u"C:\\Temp\\Scan\\scan.inf", inf);
    PutFile(u"C:\\Temp\\Scan\\zscan.dll", "scan driver");
}

std::u16string UserText(const char16_t* key, const char16_t* name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return u"(none)";
    WCHAR text[256] = {};
    DWORD size = sizeof(text) - 2, type = 0;
    const LSTATUS status = RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS) return u"(none)";
    if (type == REG_DWORD) {
        DWORD number = 0;
        std::memcpy(&number, text, sizeof number);
        return kqtest::W(std::to_string(number).c_str());
    }
    return text;
}

void SetUserNumber(const char16_t* key, const char16_t* name, DWORD value) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(handle);
}

std::vector<std::u16string> RootDevices() {
    std::vector<std::u16string> ids;
    HDEVINFO set = SetupDiGetClassDevsW(nullptr, u"ROOT", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        WCHAR id[MAX_DEVICE_ID_LEN + 1] = {};
        SetupDiGetDeviceInstanceIdW(set, &device, id, MAX_DEVICE_ID_LEN + 1, nullptr);
        ids.push_back(id);
    }
    SetupDiDestroyDeviceInfoList(set);
    return ids;
}

// What the scan driver's setup code sees while its device installs, and
// what it may do there.
struct ScanDriverSetup {
    std::u16string ipAddress, dnsName, folder;
    std::vector<std::u16string> restarted;
    int installs = 0;
    DWORD promptForReboot = 0;  // set when not 0
    static void Hook(DWORD event, PCWSTR instance, PCWSTR, void* context) {
        auto* self = static_cast<ScanDriverSetup*>(context);
        if (event == PLATFORM_DEVICE_RESTARTED) {
            self->restarted.push_back(instance);
            return;
        }
        ++self->installs;
        self->ipAddress = UserText(kScanInstall, u"IPAddress");
        self->dnsName = UserText(kScanInstall, u"DNSName");
        WCHAR folder[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, folder);
        self->folder = folder;
        if (self->promptForReboot != 0) SetUserNumber(kScanInstall, u"PromptForReboot", self->promptForReboot);
    }
};

class InstallerScannerDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        element.ipAddress = CZString(u"10.0.0.7");
        element.dnsName = CZString(u"lobby.example");
        request.infPath = CZString(u"C:\\Temp\\Scan\\scan.inf");
        request.hardwareId = CZString(u"ZELOR_SCANNER");
        request.element = &element;
        PlatformSetDeviceHook(&ScanDriverSetup::Hook, &setup);
        SetCurrentDirectoryW(u"C:\\");
    }
    void TearDown() override { PlatformSetDeviceHook(nullptr, nullptr); }
    void ExpectNoScanInstallValues() {
        for (const char16_t* name : {u"IPAddress", u"DNSName", u"PromptForReboot"})
            EXPECT_EQ(UserText(kScanInstall, name), u"(none)") << kqtest::N(name);
    }

    ElementToInstall element;
    ScannerInstallRequest request;
    ScanDriverSetup setup;
};

TEST_F(InstallerScannerDeviceTest, TheScannerBecomesADeviceOfItsInfsDriver) {
    PutScanner();
    EXPECT_EQ(InstallScannerDevice(request), kDeviceInstalled);
    EXPECT_EQ(setup.installs, 1);
    EXPECT_EQ(setup.ipAddress, u"10.0.0.7") << "the scan driver's setup code reads the address";
    EXPECT_EQ(setup.dnsName, u"lobby.example");
    EXPECT_EQ(setup.folder, u"C:\\Temp\\Scan") << "the INF's folder while the driver installs";
    WCHAR folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    EXPECT_EQ(std::u16string(folder), u"C:\\") << "restored";
    EXPECT_EQ(request.displayName, CZString(u"Zelor Lobby Scanner"));
    EXPECT_FALSE(request.restartNeeded);
    ExpectNoScanInstallValues();
    EXPECT_EQ(RootDevices(), (std::vector<std::u16string>{u"ROOT\\IMAGE\\0000"}));
    EXPECT_EQ(setup.restarted, (std::vector<std::u16string>{u"ROOT\\IMAGE\\0000"}));

    // "CreateFileName" = "AUTO" in the device's driver key, ten bytes.
    HDEVINFO set = SetupDiGetClassDevsW(&kImageClass, u"ROOT", nullptr, DIGCF_PRESENT);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &device));
    HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ);
    ASSERT_NE(key, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
    WCHAR value[16] = {};
    DWORD size = sizeof(value), type = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"CreateFileName", nullptr, &type, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::u16string(value), u"AUTO");
    RegCloseKey(key);
    SetupDiDestroyDeviceInfoList(set);
}

// The edge cases, each on a fresh machine's device list.
TEST_F(InstallerScannerDeviceTest, EdgeCases) {
    // An INF whose class cannot be read: no device node, the values gone.
    PutScanner("[Version]\r\nSignature=\"$Windows NT$\"\r\n");
    EXPECT_EQ(InstallScannerDevice(request), kDeviceFailed);
    EXPECT_TRUE(RootDevices().empty());
    ExpectNoScanInstallValues();
    EXPECT_EQ(setup.installs, 0);

    // A path of 260 characters or more.
    ScannerInstallRequest longPath = request;
    std::u16string path = u"C:\\";
    while (path.size() < 251) path += u"a";
    longPath.infPath = CZString((path + u"\\scan.inf").c_str());
    ASSERT_EQ(longPath.infPath.GetLength(), 260);
    EXPECT_EQ(InstallRootEnumeratedDevice(longPath.infPath, longPath.hardwareId, longPath.displayName), kDeviceFailed);
    EXPECT_EQ(InstallScannerDevice(longPath), kDeviceFailed);
    ExpectNoScanInstallValues();

    // Nothing to install from.
    CZString name;
    EXPECT_EQ(InstallRootEnumeratedDevice(CZString(), request.hardwareId, name), kDeviceNothingGiven);
    EXPECT_EQ(InstallRootEnumeratedDevice(request.infPath, CZString(), name), kDeviceNothingGiven);
    EXPECT_EQ(UpdateDeviceDriver(CZString(), request.hardwareId), kDeviceNothingGiven);

    // No friendly name, no driver-key name, no description: "Scanner".
    PutScanner(ScannerInf("", ""));
    EXPECT_EQ(InstallScannerDevice(request), kDeviceInstalled);
    EXPECT_EQ(request.displayName, CZString(u"Scanner"));
    // A description alone names the device.
    PutScanner(ScannerInf("", "Lobby Scanner Device"));
    EXPECT_EQ(InstallScannerDevice(request), kDeviceInstalled);
    EXPECT_EQ(request.displayName, CZString(u"Lobby Scanner Device"));
    // Every device of the id, the earlier two too, is restarted.
    setup.restarted.clear();
    PutScanner();
    EXPECT_EQ(InstallScannerDevice(request), kDeviceInstalled);
    EXPECT_EQ(setup.restarted,
              (std::vector<std::u16string>{u"ROOT\\IMAGE\\0000", u"ROOT\\IMAGE\\0001", u"ROOT\\IMAGE\\0002"}));
    EXPECT_EQ(RootDevices().size(), 3u);
    EXPECT_FALSE(request.restartNeeded);

    // The scan driver's setup code asks for a restart.
    setup.promptForReboot = 1;
    EXPECT_EQ(InstallScannerDevice(request), kDeviceInstalled);
    EXPECT_TRUE(request.restartNeeded) << "PromptForReboot set while the device installed";
    ExpectNoScanInstallValues();
    setup.promptForReboot = 0;

    // A machine that asks for restarts: result 1.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Devices", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD on = 1;
    RegSetValueExW(key, u"InstallNeedsRestart", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
    RegCloseKey(key);
    ScannerInstallRequest restart = request;
    restart.restartNeeded = false;
    EXPECT_EQ(InstallScannerDevice(restart), kDeviceInstalledRestart);
    EXPECT_TRUE(restart.restartNeeded);
    EXPECT_EQ(RestartMatchingDevices(request.hardwareId), kDeviceInstalledRestart);
    EXPECT_EQ(RestartMatchingDevices(CZString(u"NOBODY")), kDeviceInstalled);

    // A driver the INF lacks for the id fails the installation, with the
    // system's reason kept.
    ScannerInstallRequest other = request;
    other.hardwareId = CZString(u"ANOTHER_SCANNER");
    EXPECT_EQ(InstallScannerDevice(other), kDeviceFailed);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_COMPAT_DRIVERS));
}

// RUN_ALWAYS of the scan utility: switched on for the installation, kept
// after a success, put back to 0 after a failure only when it was 0.
TEST_F(InstallerScannerDeviceTest, TheScanUtilitysRunAlwaysIsKeptOrRestored) {
    const struct {
        bool flag;
        int before;  // -1: missing
        bool succeeds;
        const char16_t* after;
    } cases[] = {
        {true, 0, true, u"1"},  {true, 0, false, u"0"},     {true, -1, false, u"1"},
        {true, 1, false, u"1"}, {false, 0, true, u"0"},     {false, -1, false, u"(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flag) + " " + std::to_string(c.before) + " " + std::to_string(c.succeeds));
        RegDeleteKeyW(HKEY_CURRENT_USER, kScanUtility);
        if (c.before >= 0) SetUserNumber(kScanUtility, u"RUN_ALWAYS", static_cast<DWORD>(c.before));
        PutScanner(c.succeeds ? ScannerInf() : std::string("[Version]\r\nClass=Image\r\n"));
        request.installScanUtility = c.flag;
        EXPECT_EQ(InstallScannerDevice(request), c.succeeds ? kDeviceInstalled : kDeviceFailed);
        EXPECT_EQ(UserText(kScanUtility, u"RUN_ALWAYS"), c.after);
    }
}

}  // namespace

}  // namespace installer_scanner_device_test
