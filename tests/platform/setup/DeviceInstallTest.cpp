// Device installation from an INF: the class of an INF, root-enumerated
// device nodes in the machine hive beside the USB devices, the driver of a
// hardware id ("newdev.dll"), property changes and the device hook.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"
#include "platform/setup/WinSetupApi.h"
#include "tests/support/TestSupport.h"

namespace device_install_test {

namespace {

using kqtest::PutFile;

// Must stay equal to the ClassGUID text in kScannerInf and to the braced form the tests expect in
// the registry; the tests compare the binary and the text form with each other.
const GUID kImageClass = {0x6BDD1FC6, 0x810F, 0x11D0, {0xBE, 0xC7, 0x08, 0x00, 0x2B, 0xE2, 0x09, 0x2F}};

// Covers the INF syntax the tests depend on: %names% taken from [Strings], a model line continued
// with a backslash, sections decorated with .NTamd64, a copy list next to a single @file, and HKR
// values with and without a subkey. Two refusal cases find and replace exact substrings of this
// text, so a change of spacing here has to be made there too.
const char kScannerInf[] =
    "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=%ClassName%\r\n"
    "ClassGUID={6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\r\nProvider=%Maker%\r\nDriverVer=09/17/2010,5.167.12.0\r\n"
    "[Manufacturer]\r\n%Maker% = Zelor, NTamd64\r\n"
    "[Zelor.NTamd64]\r\n%Desc% = Scan.Install, USB\\VID_1234&PID_0001, \\\r\n  ZELOR_SCANNER\r\n"
    "[Scan.Install.NTamd64]\r\nCopyFiles = Scan.Files, @zscan.ini\r\nAddReg = Scan.Reg\r\n"
    "[Scan.Files]\r\nzscan.dll\r\n"
    "[Scan.Reg]\r\nHKR,,FriendlyName,,\"Zelor Lobby Scanner\"\r\nHKR,Settings,Resolution,0x00010001,600\r\n"
    "[DestinationDirs]\r\nScan.Files = 11, twain_32\r\nDefaultDestDir = 10\r\n"
    "[Strings]\r\nMaker = \"Zelor\"\r\nDesc = \"Zelor Lobby Scanner Device\"\r\nClassName = Image\r\n";

// Makes a string of the buffer up to its first null, so that EXPECT_EQ compares characters and not
// two addresses.
std::u16string Text(const WCHAR* text) { return text; }

// A new root device of the class with the hardware ids, registered.
bool MakeDevice(const std::u16string& ids, SP_DEVINFO_DATA& device, HDEVINFO& set,
                const std::u16string& name = u"Image") {
    // The set goes back through the reference and belongs to the caller, who destroys it after the
    // last use of the device.
    set = SetupDiCreateDeviceInfoList(&kImageClass, nullptr);
    if (set == INVALID_HANDLE_VALUE) return false;
    device = SP_DEVINFO_DATA{};
    device.cbSize = sizeof(device);
    // A REG_MULTI_SZ value ends each string with a null and the list with one more. The caller
    // puts nulls only between ids; the two added here close the last id and the list.
    // "ZELOR_SCANNER" thus becomes 13 + 2 = 15 units, 30 bytes.
    std::u16string multi = ids;
    multi.push_back(0);
    multi.push_back(0);
    // The order matters: the hardware id needs the device element, and registration comes last so
    // that the node is published with its id already set. The && chain stops at the first failure
    // and leaves its error code for the caller.
    return SetupDiCreateDeviceInfoW(set, name.c_str(), &kImageClass, nullptr, nullptr, DICD_GENERATE_ID, &device) &&
           SetupDiSetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID,
                                             reinterpret_cast<const BYTE*>(multi.data()),
                                             static_cast<DWORD>(multi.size() * 2)) &&
           SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &device);
}

// Uses EXPECT and not ASSERT because gtest's fatal assertions can only return from a void
// function.
std::u16string InstanceId(const SP_DEVINFO_DATA& device) {
    WCHAR id[MAX_DEVICE_ID_LEN + 1] = {};
    EXPECT_EQ(CM_Get_Device_ID_ExW(device.DevInst, id, MAX_DEVICE_ID_LEN + 1, 0, nullptr), CR_SUCCESS);
    return id;
}

// Reads a property as text. A failure gives "(none)", and the test may then look at GetLastError.
// Of a multi-string value only the first string comes back, since the result stops at the first
// null.
std::u16string Property(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
    WCHAR text[512] = {};
    DWORD type = 0;
    // Two bytes less than the buffer are offered, so the last unit stays zero and the text ends
    // even if the stored value has no terminator.
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(text), sizeof(text) - 2,
                                           nullptr))
        return u"(none)";
    return text;
}

// Reads a machine hive value without the setup calls, to check what they really wrote. "(no key)"
// and "(none)" tell a missing key from a missing value in the failure message.
std::u16string MachineText(const std::u16string& key, const char16_t* name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return u"(no key)";
    WCHAR text[512] = {};
    DWORD size = sizeof(text) - 2, type = 0;
    const LSTATUS status = RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    // Closed before the status is looked at, so the success and the failure path both release the
    // key.
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? std::u16string(text) : u"(none)";
}

// Switches on the machine setting under which driver installs and property changes report a needed
// restart. It returns void because ASSERT_EQ requires that.
void AskForRestarts(DWORD on) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Devices", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"InstallNeedsRestart", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
    RegCloseKey(key);
}

// Collects the device hook's calls in order. The hook holds a bare pointer to this object, so a
// test unsets the hook before the object goes out of scope.
struct HookEvents {
    std::vector<std::pair<DWORD, std::u16string>> events;
    // Static, because the hook is a plain function pointer; the object comes back through the
    // context argument. The instance id is copied into a string, so the record does not depend on
    // how long the caller's text lives.
    static void Record(DWORD event, PCWSTR instance, PCWSTR, void* context) {
        static_cast<HookEvents*>(context)->events.emplace_back(event, instance);
    }
};

TEST(DeviceInstallTest, AnInfNamesItsClass) {
    PutFile(u"C:\\drivers\\scan\\scan.inf", kScannerInf);
    GUID guid{};
    WCHAR name[MAX_CLASS_NAME_LEN] = {};
    DWORD needed = 0;
    ASSERT_TRUE(SetupDiGetINFClassW(u"C:\\drivers\\scan\\scan.inf", &guid, name, MAX_CLASS_NAME_LEN, &needed));
    EXPECT_EQ(Text(name), u"Image");
    // The size counts the terminator: "Image" is 5 characters, so 6. The call with room for only 3
    // must report the same 6, which lets a caller allocate and try again.
    EXPECT_EQ(needed, 6u);
    EXPECT_EQ(std::memcmp(&guid, &kImageClass, sizeof guid), 0);
    EXPECT_FALSE(SetupDiGetINFClassW(u"C:\\drivers\\scan\\scan.inf", &guid, name, 3, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, 6u);

    // Either entry alone is enough when it is known: a class name, or a GUID from which the name
    // is found. A malformed GUID is refused even beside a valid Class line, so there is no falling
    // back to the name.
    const struct {
        const char* version;
        const char16_t* name;  // null: refused with ERROR_INVALID_CLASS
    } cases[] = {
        {"Class=Printer", u"Printer"},
        {"ClassGUID={6BDD1FC6-810F-11D0-BEC7-08002BE2092F}", u"Image"},
        {"Class=Unheard", nullptr},
        {"ClassGUID={not-a-guid}\r\nClass=Image", nullptr},
        {"Signature=\"$Windows NT$\"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The leading comment line and the lower-case section name are part of each case: the
        // first must be skipped and the second matched without regard to case.
        PutFile(u"C:\\drivers\\other.inf", std::string("; a comment\r\n[version]\r\n") + c.version + "\r\n");
        const BOOL ok = SetupDiGetINFClassW(u"C:\\drivers\\other.inf", &guid, name, MAX_CLASS_NAME_LEN, nullptr);
        EXPECT_EQ(ok != FALSE, c.name != nullptr);
        // The name is compared only on success, because the buffer is not cleared between cases
        // and may still hold the previous class.
        if (c.name != nullptr) EXPECT_EQ(Text(name), c.name);
        else EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CLASS));
    }
    // A UTF-16 INF reads the same.
    std::string utf16 = "\xFF\xFE";
    // Adds a zero high byte after each ASCII character, which gives UTF-16 little endian after the
    // FF FE mark. The null is appended as a char, since a string literal would end at it.
    for (char c : std::string("[Version]\r\nClass=Image\r\n")) utf16 += std::string(1, c) + '\0';
    PutFile(u"C:\\drivers\\wide.inf", utf16);
    ASSERT_TRUE(SetupDiGetINFClassW(u"C:\\drivers\\wide.inf", &guid, name, MAX_CLASS_NAME_LEN, nullptr));
    EXPECT_EQ(Text(name), u"Image");
    EXPECT_FALSE(SetupDiGetINFClassW(u"C:\\drivers\\none.inf", &guid, name, MAX_CLASS_NAME_LEN, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(DeviceInstallTest, ARegisteredDeviceNodeIsListedBesideTheUsbDevices) {
    const PLATFORM_USB_DEVICE usb = {u"USB\\VID_1234&PID_0002\\A1", nullptr, nullptr, u"USB\\VID_1234&PID_0002",
                                     nullptr, nullptr, nullptr};
    // USB devices are registered for the whole process and not for a set, so the test clears them
    // at its end.
    ASSERT_TRUE(PlatformAddUsbDevice(&usb));
    HDEVINFO set = SetupDiCreateDeviceInfoList(&kImageClass, nullptr);
    ASSERT_NE(set, INVALID_HANDLE_VALUE);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    ASSERT_TRUE(SetupDiCreateDeviceInfoW(set, u"Image", &kImageClass, u"A new scanner", nullptr, DICD_GENERATE_ID,
                                         &device));
    EXPECT_EQ(InstanceId(device), u"ROOT\\IMAGE\\0000");
    EXPECT_EQ(Property(set, device, SPDRP_DEVICEDESC), u"A new scanner");
    // Not yet registered: no other set sees it.
    auto listed = [] {
        // Opens a fresh set on each call, so the result shows what is registered on the machine
        // and not what the test's own set holds.
        std::vector<std::u16string> ids;
        HDEVINFO all = SetupDiGetClassDevsExW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT, nullptr,
                                              nullptr, nullptr);
        SP_DEVINFO_DATA one{};
        one.cbSize = sizeof(one);
        for (DWORD i = 0; SetupDiEnumDeviceInfo(all, i, &one); ++i) {
            WCHAR id[MAX_DEVICE_ID_LEN + 1] = {};
            // PCI nodes are left out so that the exact lists below depend only on the devices this
            // test adds.
            if (SetupDiGetDeviceInstanceIdW(all, &one, id, MAX_DEVICE_ID_LEN + 1, nullptr) &&
                std::u16string(id).compare(0, 4, u"PCI\\") != 0)
                ids.push_back(id);
        }
        SetupDiDestroyDeviceInfoList(all);
        return ids;
    };
    EXPECT_EQ(listed(), (std::vector<std::u16string>{u"USB\\VID_1234&PID_0002\\A1"}));
    // Built in pieces because a literal with a null inside would be cut there on conversion to a
    // string. The result is 15 units, the 30 bytes that the size query further down expects.
    const std::u16string ids = std::u16string(u"ZELOR_SCANNER") + u'\0' + u'\0';
    ASSERT_TRUE(SetupDiSetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID,
                                                  reinterpret_cast<const BYTE*>(ids.data()),
                                                  static_cast<DWORD>(ids.size() * 2)));
    ASSERT_TRUE(SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &device));
    // Registering is not repeatable: the second call on the same element has to fail and must not
    // add a second node, which the list after it confirms.
    EXPECT_FALSE(SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &device));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVINST_ALREADY_EXISTS));
    EXPECT_EQ(listed(), (std::vector<std::u16string>{u"USB\\VID_1234&PID_0002\\A1", u"ROOT\\IMAGE\\0000"}));
    // A node's key is the Enum key followed by its instance id.
    const std::u16string key = u"SYSTEM\\CurrentControlSet\\Enum\\ROOT\\IMAGE\\0000";
    EXPECT_EQ(MachineText(key, u"ClassGUID"), u"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}");
    EXPECT_EQ(MachineText(key, u"Class"), u"Image");
    EXPECT_EQ(MachineText(key, u"DeviceDesc"), u"A new scanner");

    // Listed by its class and by the "ROOT" enumerator, with its properties.
    HDEVINFO images = SetupDiGetClassDevsW(&kImageClass, u"ROOT", nullptr, DIGCF_PRESENT);
    SP_DEVINFO_DATA found{};
    found.cbSize = sizeof(found);
    ASSERT_TRUE(SetupDiEnumDeviceInfo(images, 0, &found));
    // A separate structure for the call that must fail, so that the checks below still use the
    // element in found as it was filled in.
    SP_DEVINFO_DATA beyond{};
    beyond.cbSize = sizeof(beyond);
    EXPECT_FALSE(SetupDiEnumDeviceInfo(images, 1, &beyond));
    // The same node reached through another set has the same DevInst: the number belongs to the
    // device and not to the set.
    EXPECT_EQ(found.DevInst, device.DevInst) << "one device node per device";
    EXPECT_EQ(std::memcmp(&found.ClassGuid, &kImageClass, sizeof(GUID)), 0);
    EXPECT_EQ(Property(images, found, SPDRP_HARDWAREID), u"ZELOR_SCANNER");
    DWORD type = 0, needed = 0;
    BYTE small[4];
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(images, &found, SPDRP_HARDWAREID, &type, small, sizeof small, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, 30u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(Property(images, found, SPDRP_FRIENDLYNAME), u"(none)");
    // Has to follow the property read directly, since another call could replace the last error. A
    // property that was never set is reported as ERROR_INVALID_DATA.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // Without a driver there is no driver key; the device key is made.
    EXPECT_EQ(SetupDiOpenDevRegKey(images, &found, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ),
              reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_KEY_DOES_NOT_EXIST));
    HKEY parameters = SetupDiOpenDevRegKey(images, &found, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_ALL_ACCESS);
    // SetupDiOpenDevRegKey reports failure with INVALID_HANDLE_VALUE and not with null, so a null
    // check would take a failure for a key.
    ASSERT_NE(parameters, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
    RegCloseKey(parameters);
    SetupDiDestroyDeviceInfoList(images);
    SP_DEVINFO_LIST_DETAIL_DATA_W detail{};
    detail.cbSize = sizeof(detail);
    ASSERT_TRUE(SetupDiGetDeviceInfoListDetailW(set, &detail));
    EXPECT_EQ(detail.RemoteMachineHandle, nullptr);
    EXPECT_EQ(std::memcmp(&detail.ClassGuid, &kImageClass, sizeof(GUID)), 0);

    // The next generated id is the next number; a class other than the set's
    // is refused.
    SP_DEVINFO_DATA second{};
    second.cbSize = sizeof(second);
    // The lower-case name still gives an upper-case ROOT\IMAGE id, and 0000 is taken, so the
    // number is 0001.
    ASSERT_TRUE(SetupDiCreateDeviceInfoW(set, u"image", &kImageClass, nullptr, nullptr, DICD_GENERATE_ID, &second));
    EXPECT_EQ(InstanceId(second), u"ROOT\\IMAGE\\0001");
    const GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_FALSE(SetupDiCreateDeviceInfoW(set, u"Image", &other, nullptr, nullptr, DICD_GENERATE_ID, &second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_MISMATCH));
    // Without DICD_GENERATE_ID the name is a complete instance id, which here belongs to the
    // registered device.
    EXPECT_FALSE(SetupDiCreateDeviceInfoW(set, u"ROOT\\IMAGE\\0000", &kImageClass, nullptr, nullptr, 0, &second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVINST_ALREADY_EXISTS));
    SetupDiDestroyDeviceInfoList(set);

    WCHAR id[4];
    // The set is already destroyed, yet the node is still known by its DevInst. ROOT\IMAGE\0000
    // needs 15 characters and a terminator, so 4 are too few. The next call uses the same short
    // buffer and must still complain about the node, which is therefore checked first.
    EXPECT_EQ(CM_Get_Device_ID_ExW(device.DevInst, id, 4, 0, nullptr), CR_BUFFER_SMALL);
    EXPECT_EQ(CM_Get_Device_ID_ExW(0x7FFFFFFF, id, 4, 0, nullptr), CR_INVALID_DEVNODE);
    // The calls by name, as the installer binds them.
    HMODULE setup = LoadLibraryW(u"setupapi.dll");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(PlatformProcAs<decltype(&SetupDiCallClassInstaller)>(GetProcAddress(setup, "SetupDiCallClassInstaller")),
              &SetupDiCallClassInstaller);
    FreeLibrary(setup);
    PlatformClearUsbDevices();
}

TEST(DeviceInstallTest, TheDriverOfAHardwareIdGoesOntoEveryDeviceThatHasIt) {
    PutFile(u"C:\\drivers\\scan\\scan.inf", kScannerInf);
    PutFile(u"C:\\drivers\\scan\\zscan.dll", "scan driver");
    PutFile(u"C:\\drivers\\scan\\zscan.ini", "settings");
    SP_DEVINFO_DATA first{}, second{}, third{};
    HDEVINFO a = nullptr, b = nullptr, c = nullptr;
    ASSERT_TRUE(MakeDevice(u"ZELOR_SCANNER", first, a));
    // The id stands second in the list and in lower case, so this device is found only if the
    // whole list is searched and case is ignored.
    ASSERT_TRUE(MakeDevice(std::u16string(u"OTHER_ID") + u'\0' + u"zelor_scanner", second, b));  // a later id
    ASSERT_TRUE(MakeDevice(u"UNRELATED", third, c));
    HookEvents hook;
    // Set after the three devices are made, so that the events counted below come from the update
    // alone.
    PlatformSetDeviceHook(&HookEvents::Record, &hook);

    HMODULE newdev = LoadLibraryW(u"newdev.dll");
    ASSERT_NE(newdev, nullptr);
    auto update = PlatformProcAs<decltype(&UpdateDriverForPlugAndPlayDevicesW)>(
        GetProcAddress(newdev, "UpdateDriverForPlugAndPlayDevicesW"));
    ASSERT_EQ(update, &UpdateDriverForPlugAndPlayDevicesW);
    // Starts as TRUE, so the FALSE expected below proves that the call wrote it.
    BOOL reboot = TRUE;
    ASSERT_TRUE(update(nullptr, u"ZELOR_SCANNER", u"C:\\drivers\\scan\\scan.inf", INSTALLFLAG_FORCE, &reboot))
        << GetLastError();
    EXPECT_FALSE(reboot);
    // One event for each matching device, in the order of registration; the unrelated device
    // causes none.
    ASSERT_EQ(hook.events.size(), 2u);
    EXPECT_EQ(hook.events[0], std::make_pair(static_cast<DWORD>(PLATFORM_DEVICE_INSTALLING), InstanceId(first)));
    EXPECT_EQ(hook.events[1].second, InstanceId(second));

    for (auto* device : {&first, &second}) {
        HDEVINFO set = device == &first ? a : b;
        EXPECT_EQ(Property(set, *device, SPDRP_DEVICEDESC), u"Zelor Lobby Scanner Device");
        EXPECT_EQ(Property(set, *device, SPDRP_MFG), u"Zelor");
        const std::u16string driver = Property(set, *device, SPDRP_DRIVER);
        // The braced GUID has 38 characters and the backslash is the 39th. What follows names the
        // device's own subkey, so it is not fixed here.
        EXPECT_EQ(driver.substr(0, 39), u"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\");
        const std::u16string driverKey = u"SYSTEM\\CurrentControlSet\\Control\\Class\\" + driver;
        EXPECT_EQ(MachineText(driverKey, u"DriverDesc"), u"Zelor Lobby Scanner Device");
        EXPECT_EQ(MachineText(driverKey, u"FriendlyName"), u"Zelor Lobby Scanner");
        EXPECT_EQ(MachineText(driverKey, u"InfPath"), u"C:\\drivers\\scan\\scan.inf");
        // The model line says only Scan.Install; the section decorated for the platform is the one
        // chosen and recorded.
        EXPECT_EQ(MachineText(driverKey, u"InfSection"), u"Scan.Install.NTamd64");
        // Upper case for the second device as well, although its own id is stored in lower case.
        EXPECT_EQ(MachineText(driverKey, u"MatchingDeviceId"), u"ZELOR_SCANNER");
        EXPECT_EQ(MachineText(driverKey, u"DriverVersion"), u"5.167.12.0");
        // HKR in the INF's AddReg section means this driver key, so the line
        // "HKR,Settings,Resolution" must appear as a subkey with a DWORD value.
        HKEY key = SetupDiOpenDevRegKey(set, device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ);
        ASSERT_NE(key, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
        DWORD resolution = 0, size = sizeof(resolution), type = 0;
        HKEY settings = nullptr;
        ASSERT_EQ(RegOpenKeyExW(key, u"Settings", 0, KEY_READ, &settings), ERROR_SUCCESS);
        EXPECT_EQ(RegQueryValueExW(settings, u"Resolution", nullptr, &type, reinterpret_cast<BYTE*>(&resolution), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(resolution, 600u);
        RegCloseKey(settings);
        RegCloseKey(key);
    }
    EXPECT_NE(Property(a, first, SPDRP_DRIVER), Property(b, second, SPDRP_DRIVER)) << "a driver key each";
    EXPECT_EQ(Property(c, third, SPDRP_DRIVER), u"(none)");
    // Folder id 11 is System32, to which the INF adds twain_32. The @file has no entry of its own
    // in [DestinationDirs], so it follows DefaultDestDir, where 10 is the Windows folder.
    EXPECT_EQ(kqtest::GetFile(u"C:\\Windows\\System32\\twain_32\\zscan.dll"), "scan driver");
    EXPECT_EQ(kqtest::GetFile(u"C:\\Windows\\zscan.ini"), "settings");

    // Again without the force flag: every device has that driver already.
    EXPECT_FALSE(update(nullptr, u"ZELOR_SCANNER", u"C:\\drivers\\scan\\scan.inf", 0, &reboot));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    // A machine that asks for restarts.
    AskForRestarts(1);
    EXPECT_TRUE(update(nullptr, u"ZELOR_SCANNER", u"C:\\drivers\\scan\\scan.inf", INSTALLFLAG_FORCE, &reboot));
    EXPECT_TRUE(reboot);
    PlatformSetDeviceHook(nullptr, nullptr);

    // UNRELATED is on a device but not in the INF, which sets it apart from NOBODY_HAS_IT. The
    // latter is missing from both, so its error shows that the search for a device answers before
    // the search for a model.
    const struct {
        const char16_t* id;
        const char16_t* inf;
        DWORD flags;
        LONG error;
    } failures[] = {
        {u"NOBODY_HAS_IT", u"C:\\drivers\\scan\\scan.inf", INSTALLFLAG_FORCE, ERROR_NO_SUCH_DEVINST},
        {u"UNRELATED", u"C:\\drivers\\scan\\scan.inf", INSTALLFLAG_FORCE, ERROR_NO_COMPAT_DRIVERS},
        {u"ZELOR_SCANNER", u"C:\\drivers\\scan\\missing.inf", INSTALLFLAG_FORCE, ERROR_FILE_NOT_FOUND},
        {u"ZELOR_SCANNER", u"C:\\drivers\\scan\\scan.inf", 0x100, ERROR_INVALID_FLAGS},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(kqtest::N(f.id));
        EXPECT_FALSE(update(nullptr, f.id, f.inf, f.flags, &reboot));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(f.error));
    }
    // A file to copy missing, or a name leading out of the folders.
    std::filesystem::remove(kqtest::LinuxPath(u"C:\\drivers\\scan\\zscan.dll"));
    EXPECT_FALSE(update(nullptr, u"ZELOR_SCANNER", u"C:\\drivers\\scan\\scan.inf", INSTALLFLAG_FORCE, &reboot));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    std::string escaping = kScannerInf;
    // 23 is the length of the text replaced: 12 for the section name, 2 for the line end and 9 for
    // zscan.dll.
    escaping.replace(escaping.find("[Scan.Files]\r\nzscan.dll"), 23, "[Scan.Files]\r\n..\\x.dll");
    PutFile(u"C:\\drivers\\scan\\scan.inf", escaping);
    EXPECT_FALSE(update(nullptr, u"ZELOR_SCANNER", u"C:\\drivers\\scan\\scan.inf", INSTALLFLAG_FORCE, &reboot));
    // The DLL is still deleted at this point, so ERROR_INVALID_DATA and not ERROR_FILE_NOT_FOUND
    // shows that the name is refused before its source is looked for.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // A destination folder leading out of the system folders.
    std::string leaving = kScannerInf;
    // 25 is the length of the entry replaced. From C:\Windows\System32 the new folder would lead
    // to C:\x.
    leaving.replace(leaving.find("Scan.Files = 11, twain_32"), 25, "Scan.Files = 11, ..\\..\\x");
    PutFile(u"C:\\drivers\\scan\\scan.inf", leaving);
    // Put back so that the destination folder is the only thing wrong and a missing source cannot
    // explain the failure.
    PutFile(u"C:\\drivers\\scan\\zscan.dll", "scan driver");
    EXPECT_FALSE(update(nullptr, u"ZELOR_SCANNER", u"C:\\drivers\\scan\\scan.inf", INSTALLFLAG_FORCE, &reboot));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    FreeLibrary(newdev);
    for (HDEVINFO set : {a, b, c}) SetupDiDestroyDeviceInfoList(set);
}

TEST(DeviceInstallTest, APropertyChangeRestartsTheDeviceAndMayAskForARestart) {
    PutFile(u"C:\\drivers\\scan\\scan.inf", kScannerInf);
    PutFile(u"C:\\drivers\\scan\\zscan.dll", "scan driver");
    PutFile(u"C:\\drivers\\scan\\zscan.ini", "settings");
    SP_DEVINFO_DATA device{};
    HDEVINFO set = nullptr;
    ASSERT_TRUE(MakeDevice(u"ZELOR_SCANNER", device, set));
    HookEvents hook;
    PlatformSetDeviceHook(&HookEvents::Record, &hook);
    EXPECT_FALSE(SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set, &device));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_CLASSINSTALL_PARAMS));
    SP_PROPCHANGE_PARAMS change{};
    // The header's size, not that of the whole structure; the full size goes to
    // SetupDiSetClassInstallParamsW as its last argument.
    change.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    change.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
    change.StateChange = DICS_PROPCHANGE;
    change.Scope = DICS_FLAG_CONFIGSPECIFIC;
    ASSERT_TRUE(SetupDiSetClassInstallParamsW(set, &device, &change.ClassInstallHeader, sizeof(change)));
    // Returns both bits, so the comparisons below also prove that a full reboot is not asked for.
    auto restartFlags = [&] {
        SP_DEVINSTALL_PARAMS_W params{};
        params.cbSize = sizeof(params);
        EXPECT_TRUE(SetupDiGetDeviceInstallParamsW(set, &device, &params));
        return params.Flags & (DI_NEEDRESTART | DI_NEEDREBOOT);
    };
    // A machine that asks for restarts: only a device with a driver needs one.
    AskForRestarts(1);
    ASSERT_TRUE(SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set, &device));
    EXPECT_EQ(restartFlags(), 0u);
    BOOL reboot = FALSE;
    ASSERT_TRUE(UpdateDriverForPlugAndPlayDevicesW(nullptr, u"ZELOR_SCANNER", u"C:\\drivers\\scan\\scan.inf",
                                                   INSTALLFLAG_FORCE, &reboot));
    // Uses the change parameters set before the first call; only the driver installed in between
    // makes the result differ.
    ASSERT_TRUE(SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set, &device));
    EXPECT_EQ(restartFlags(), static_cast<DWORD>(DI_NEEDRESTART));
    const std::u16string id = InstanceId(device);
    // Three events: the first change, the install and the second change. The call refused for its
    // missing parameters left none.
    EXPECT_EQ(hook.events, (std::vector<std::pair<DWORD, std::u16string>>{{PLATFORM_DEVICE_RESTARTED, id},
                                                                          {PLATFORM_DEVICE_INSTALLING, id},
                                                                          {PLATFORM_DEVICE_RESTARTED, id}}));
    // No handler for the finishing step of the new-device wizard.
    EXPECT_FALSE(SetupDiCallClassInstaller(DIF_NEWDEVICEWIZARD_FINISHINSTALL, set, &device));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DI_DO_DEFAULT));
    // Unset while the local hook object still exists, because the platform holds a pointer to it.
    PlatformSetDeviceHook(nullptr, nullptr);
    SetupDiDestroyDeviceInfoList(set);
}

}  // namespace

}  // namespace device_install_test
