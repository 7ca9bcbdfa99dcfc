#include "installer/installer2/devices/ScannerDevice.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "environment/User.h"
#include "installer/installer2/records/ElementsToInstall.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinRegistry.h"
#include "platform/process/WinThread.h"

namespace {

const WCHAR kScanInstallKey[] = u"ScanInstall";
const WCHAR kInstallerComponent[] = u"Installer3";
const WCHAR kScanUtilityComponent[] = u"ZelorScanUtility";

// A registry write that fails does not stop the installation.
template <typename Write>
void Quietly(Write write) {
    try {
        write();
    } catch (const std::exception&) {
    }
}

// The full path of a file (empty when it has none under 260 characters).
CZString FullPathOf(const CZString& path) {
    WCHAR full[MAX_PATH] = {};
    WCHAR* name = nullptr;
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, &name);
    if (length == 0 || length >= MAX_PATH) return CZString();
    return CZString(full);
}

// A multi-string property of the device, the buffer grown to the size the
// system reports; empty when it has none.
std::vector<std::u16string> MultiStringProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
    std::vector<BYTE> buffer(8192);
    DWORD type = 0, needed = 0;
    while (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, buffer.data(),
                                              static_cast<DWORD>(buffer.size()), &needed)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) return {};
        buffer.resize(needed);
    }
    std::vector<std::u16string> texts;
    std::u16string current;
    for (size_t i = 0; i + 1 < needed && i + 1 < buffer.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
        if (c != 0) {
            current.push_back(c);
        } else if (current.empty()) {
            break;
        } else {
            texts.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) texts.push_back(current);
    return texts;
}

// A text property of at most capacity characters; empty when it has none.
CZString TextProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property, size_t capacity) {
    std::vector<WCHAR> text(capacity + 1, 0);
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(text.data()),
                                           static_cast<DWORD>(capacity * sizeof(WCHAR)), nullptr))
        return CZString();
    return CZString(text.data());
}

// The new device's instance id, as the configuration manager names it.
CZString DeviceIdOf(HDEVINFO set, const SP_DEVINFO_DATA& device) {
    SP_DEVINFO_LIST_DETAIL_DATA_W detail{};
    detail.cbSize = sizeof(detail);
    if (!SetupDiGetDeviceInfoListDetailW(set, &detail)) return CZString();
    WCHAR id[MAX_DEVICE_ID_LEN + 1] = {};
    if (CM_Get_Device_ID_ExW(device.DevInst, id, MAX_DEVICE_ID_LEN + 1, 0, detail.RemoteMachineHandle) != CR_SUCCESS)
        return CZString();
    return CZString(id);
}

}  // namespace

CZString GetDeviceDisplayName(HDEVINFO set, SP_DEVINFO_DATA& device) {
    CZString name = TextProperty(set, device, SPDRP_FRIENDLYNAME, 460);
    if (!name.IsEmpty()) return name;
    const CZString driver = TextProperty(set, device, SPDRP_DRIVER, 460);
    if (!driver.IsEmpty()) {
        CZString path;
        path.Format(u"SYSTEM\\CurrentControlSet\\Control\\Class\\%s", driver.c_str());
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
            WCHAR text[461] = {};
            DWORD size = 460 * sizeof(WCHAR), type = 0;
            if (RegQueryValueExW(key, u"FriendlyName", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                    ERROR_SUCCESS &&
                (type == REG_SZ || type == REG_EXPAND_SZ))
                name = CZString(text);
            RegCloseKey(key);
            if (!name.IsEmpty()) return name;
        }
    }
    name = TextProperty(set, device, SPDRP_DEVICEDESC, 460);
    return name.IsEmpty() ? CZString(u"Scanner") : name;
}

int UpdateDeviceDriver(const CZString& infPath, const CZString& hardwareId) {
    if (infPath.IsEmpty() || hardwareId.IsEmpty()) return kDeviceNothingGiven;
    const CZString full = FullPathOf(infPath);
    if (full.IsEmpty() || GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) return kDeviceFailed;
    HMODULE library = LoadLibraryW(u"newdev.dll");
    if (library == nullptr) return kDeviceFailed;
    using Update = BOOL (*)(HWND, PCWSTR, PCWSTR, DWORD, BOOL*);
    auto update = PlatformProcAs<Update>(GetProcAddress(library, "UpdateDriverForPlugAndPlayDevicesW"));
    int result = kDeviceFailed;
    DWORD error = ERROR_PROC_NOT_FOUND;
    if (update != nullptr) {
        BOOL reboot = FALSE;
        if (update(nullptr, hardwareId.c_str(), full.c_str(), INSTALLFLAG_FORCE, &reboot))
            result = reboot ? kDeviceInstalledRestart : kDeviceInstalled;
        error = GetLastError();
    }
    FreeLibrary(library);
    SetLastError(error);
    return result;
}

int RestartMatchingDevices(const CZString& hardwareId) {
    HDEVINFO set = SetupDiGetClassDevsExW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT, nullptr,
                                          nullptr, nullptr);
    if (set == INVALID_HANDLE_VALUE) return kDeviceFailed;
    const DWORD error = GetLastError();
    int restarted = 0;
    bool restart = false;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
        bool matches = false;
        for (DWORD property : {SPDRP_HARDWAREID, SPDRP_COMPATIBLEIDS})
            for (const std::u16string& id : MultiStringProperty(set, device, property))
                matches = matches || CZString(id.c_str()).CompareNoCase(hardwareId.c_str()) == 0;
        if (!matches) continue;
        SP_PROPCHANGE_PARAMS change{};
        change.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
        change.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
        change.StateChange = DICS_PROPCHANGE;
        change.Scope = DICS_FLAG_CONFIGSPECIFIC;
        change.HwProfile = 0;
        if (!SetupDiSetClassInstallParamsW(set, &device, &change.ClassInstallHeader, sizeof(change)) ||
            !SetupDiCallClassInstaller(DIF_PROPERTYCHANGE, set, &device))
            continue;
        ++restarted;
        SP_DEVINSTALL_PARAMS_W params{};
        params.cbSize = sizeof(params);
        if (SetupDiGetDeviceInstallParamsW(set, &device, &params) &&
            (params.Flags & (DI_NEEDREBOOT | DI_NEEDRESTART)) != 0)
            restart = true;
    }
    SetupDiDestroyDeviceInfoList(set);
    SetLastError(error);
    return restarted > 0 && restart ? kDeviceInstalledRestart : kDeviceInstalled;
}

int InstallRootEnumeratedDevice(const CZString& infPath, const CZString& hardwareId, CZString& displayName) {
    if (infPath.IsEmpty() || hardwareId.IsEmpty()) return kDeviceNothingGiven;
    const CZString full = FullPathOf(infPath);
    if (full.IsEmpty()) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return kDeviceFailed;
    }
    // The id (at most 255 characters) and a second terminator.
    std::vector<WCHAR> ids(hardwareId.c_str(), hardwareId.c_str() + std::min(hardwareId.GetLength(), 255));
    const DWORD idBytes = static_cast<DWORD>((ids.size() + 2) * sizeof(WCHAR));
    ids.push_back(0);
    ids.push_back(0);

    GUID classGuid{};
    WCHAR className[MAX_CLASS_NAME_LEN] = {};
    if (!SetupDiGetINFClassW(full.c_str(), &classGuid, className, MAX_CLASS_NAME_LEN, nullptr)) return kDeviceFailed;
    HDEVINFO set = SetupDiCreateDeviceInfoList(&classGuid, nullptr);
    if (set == INVALID_HANDLE_VALUE) return kDeviceFailed;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    if (!SetupDiCreateDeviceInfoW(set, className, &classGuid, nullptr, nullptr, DICD_GENERATE_ID, &device) ||
        !SetupDiSetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, reinterpret_cast<const BYTE*>(ids.data()),
                                           idBytes) ||
        !SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &device)) {
        const DWORD error = GetLastError();
        SetupDiDestroyDeviceInfoList(set);
        SetLastError(error);
        return kDeviceFailed;
    }
    CZString line(u"ZDriverInstaller: device ");
    line += DeviceIdOf(set, device);
    line += u" registered for ";
    line += hardwareId;
    OutputDebugStringW(line.c_str());

    int result = kDeviceInstalled;
    WCHAR remembered[MAX_PATH] = {};
    const DWORD rememberedLength = GetCurrentDirectoryW(MAX_PATH, remembered);
    CZString folder = full.Left(full.ReverseFind(u'\\'));
    SetCurrentDirectoryW(folder.c_str());
    DWORD error = ERROR_SUCCESS;
    const int driver = UpdateDeviceDriver(full, hardwareId);
    if (driver == kDeviceFailed || driver == kDeviceNothingGiven) {
        result = kDeviceFailed;
        error = GetLastError();
    } else if (driver == kDeviceInstalledRestart) {
        result = kDeviceInstalledRestart;
    }
    displayName = GetDeviceDisplayName(set, device);
    SetupDiCallClassInstaller(DIF_NEWDEVICEWIZARD_FINISHINSTALL, set, &device);
    HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_ALL_ACCESS);
    if (key != reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE) && key != nullptr) {
        // "AUTO" with its terminator: 10 bytes.
        RegSetValueExW(key, u"CreateFileName", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"AUTO"), 10);
        RegCloseKey(key);
    }
    SetupDiDestroyDeviceInfoList(set);
    if (result != kDeviceFailed) {
        const int restart = RestartMatchingDevices(hardwareId);
        if (restart == kDeviceFailed) {
            result = kDeviceFailed;
            error = GetLastError();
        } else if (restart == kDeviceInstalledRestart) {
            result = kDeviceInstalledRestart;
        }
    }
    if (rememberedLength > 0 && rememberedLength < MAX_PATH) SetCurrentDirectoryW(remembered);
    SetLastError(error);
    return result;
}

int InstallScannerDevice(ScannerInstallRequest& request) {
    User user{CZString(kInstallerComponent)};
    const CZString scanInstall(kScanInstallKey);
    const CZString ipAddress = request.element != nullptr ? request.element->ipAddress : CZString();
    const CZString dnsName = request.element != nullptr ? request.element->dnsName : CZString();
    Quietly([&] { user.StoreUserDataStringInRegistry(scanInstall, CZString(u"IPAddress"), false, ipAddress, false); });
    Quietly([&] { user.StoreUserDataStringInRegistry(scanInstall, CZString(u"DNSName"), false, dnsName, false); });
    Quietly([&] { user.StoreUserDataLongInRegistry(scanInstall, CZString(u"PromptForReboot"), false, 0, false); });

    bool utilityWasOff = false;
    if (request.installScanUtility) {
        user.SetRegComponent(CZString(kScanUtilityComponent));
        utilityWasOff = user.GetUserDataLongFromRegistry(CZString(), CZString(u"RUN_ALWAYS"), 1, false) == 0;
        Quietly([&] { user.StoreUserDataLongInRegistry(CZString(), CZString(u"RUN_ALWAYS"), false, 1, false); });
        user.SetRegComponent(CZString(kInstallerComponent));
    }

    CZString displayName;
    const int result = InstallRootEnumeratedDevice(request.infPath, request.hardwareId, displayName);
    const DWORD error = GetLastError();
    if (result != kDeviceFailed) {
        request.displayName = displayName;
        if (!request.restartNeeded) {
            request.restartNeeded =
                result == kDeviceInstalledRestart ||
                user.GetUserDataLongFromRegistry(scanInstall, CZString(u"PromptForReboot"), 0, false) != 0;
        }
    } else if (utilityWasOff) {
        user.SetRegComponent(CZString(kScanUtilityComponent));
        Quietly([&] { user.StoreUserDataLongInRegistry(CZString(), CZString(u"RUN_ALWAYS"), false, 0, false); });
        user.SetRegComponent(CZString(kInstallerComponent));
    }
    for (const WCHAR* value : {u"PromptForReboot", u"IPAddress", u"DNSName"})
        Quietly([&] { user.DeleteUserDataInRegistry(scanInstall, CZString(value), false); });
    SetLastError(error);
    return result;
}
