// The system parameters and their probes.
#include "registration/probes/SysParameter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/WinFile.h"
#include "platform/gdi/WinGdi.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinRegistry.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinSystemFacts.h"
#include "platform/network/WinTapi.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/files/WinVersion.h"
#include "platform/afx/CWinApp.h"
#include "registration/probes/CpuInfo.h"
#include "registration/probes/CpuSpeed.h"
#include "registration/probes/HardwareProbes.h"
#include "registration/channels/InternetLibrary.h"
#include "registration/probes/OsVersion.h"
#include "registration/probes/WMIQuery.h"

namespace {

const WCHAR* const kProcessorKey = u"Hardware\\Description\\System\\CentralProcessor\\0";

PmString Decimal(unsigned long long value) {
    PmString text;
    text.Format(u"%I64u", value);
    return text;
}

OSVERSIONINFOW Version() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = 276;
    GetVersionExW(&version);
    return version;
}

// A string value of a key below HKEY_LOCAL_MACHINE, read into at most bytes
// bytes; false when it cannot be read.
bool ReadValue(HKEY handle, const WCHAR* name, DWORD bytes, PmString& text) {
    std::vector<WCHAR> buffer(bytes / sizeof(WCHAR) + 1, 0);
    DWORD size = bytes;
    DWORD type = 0;
    const LONG status = RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    buffer[size / sizeof(WCHAR) < buffer.size() ? size / sizeof(WCHAR) : buffer.size() - 1] = 0;
    text = PmString(buffer.data());
    return true;
}

bool ReadText(HKEY root, const WCHAR* key, const WCHAR* name, DWORD bytes, PmString& text) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    const bool read = ReadValue(handle, name, bytes, text);
    RegCloseKey(handle);
    return read;
}

CpuInfo ProcessorInfo() {
    CpuInfo info{};
    GetCpuInfo(&info);
    return info;
}

PmString Narrow(const char* text) {
    PmString wide;
    for (const char* p = text; *p != 0; ++p) wide += static_cast<WCHAR>(static_cast<unsigned char>(*p));
    return wide;
}

PmString OsHex() { return OsHexText(); }
PmString OsName() { return OsNameText(); }
PmString OsNumber() { return OsVersionNumberText(); }
PmString OsPack() { return OsPackText(); }
PmString DirectX() { return DirectXVersionText(); }
PmString Browser() {
    LoadBrowserInfo();
    return PmString(GetBrowserName());
}
PmString BrowserVersion() {
    LoadBrowserInfo();
    return PmString(GetBrowserVersion());
}
PmString Platform() { return PmString(u"Windows"); }

PmString VideoResolution() {
    HDC screen = GetDC(nullptr);
    const int bits = screen != nullptr ? GetDeviceCaps(screen, BITSPIXEL) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    PmString text;
    text.Format(u"%ld x %ld x %ld", static_cast<LONG>(GetSystemMetrics(SM_CXSCREEN)),
                static_cast<LONG>(GetSystemMetrics(SM_CYSCREEN)), static_cast<LONG>(bits));
    return text;
}

PmString VideoCard() {
    WCHAR adapter[128] = {}, monitor[128] = {};
    GetDisplayDevices(0, adapter, monitor);
    return PmString(adapter);
}

PmString VideoMonitor() {
    WCHAR adapter[128] = {}, monitor[128] = {};
    GetDisplayDevices(0, adapter, monitor);
    return PmString(monitor);
}

PmString VideoCardVersion() {
    WCHAR buffer[256] = {};
    GetHardwareVersion(u"DISPLAY", buffer, 256);
    return PmString(buffer);
}

PmString CpuVendor() { return Narrow(ProcessorInfo().vendor); }
PmString CpuDescription() { return Narrow(ProcessorInfo().modelName); }

PmString MainDiskFormat() {
    WCHAR windows[MAX_PATH] = {};
    if (GetWindowsDirectoryW(windows, MAX_PATH) < 3) return PmString(u"Unknown");
    const WCHAR root[4] = {windows[0], windows[1], windows[2], 0};
    WCHAR name[261] = {};
    if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, name, 261)) return PmString(u"Unknown");
    return PmString(name);
}

PmString CpuSpeedPrintable() { return FormatCpuSpeed(); }

PmString CpuType() {
    PmString text;
    return ReadText(HKEY_LOCAL_MACHINE, kProcessorKey, u"VendorIdentifier", 512, text) ? text : PmString(u"Unknown");
}

PmString CpuTypeSpecific() {
    PmString text;
    if (ReadText(HKEY_LOCAL_MACHINE, kProcessorKey, u"ProcessorNameString", 512, text)) return text.TrimLeft();
    if (ReadText(HKEY_LOCAL_MACHINE, kProcessorKey, u"Identifier", 512, text)) return text;
    return PmString(u"Unknown");
}

PmString CpuSpeedText() {
    unsigned long mhz = GetWmiCpuSpeed();
    if (mhz == 0) mhz = GetCpuSpeedMHz();
    if (mhz == 0) return PmString(u"Unknown");
    PmString text;
    text.Format(u"%lu", mhz);
    return text;
}

PmString DiskFree() {
    uint32_t freeMB = 0, totalMB = 0;
    GetDiskSpaceMB(u"C:\\", freeMB, totalMB);
    PmString text;
    text.Format(u"%ld", static_cast<LONG>(freeMB));
    return text;
}

PmString DiskTotal() {
    uint32_t freeMB = 0, totalMB = 0;
    GetDiskSpaceMB(u"C:\\", freeMB, totalMB);
    PmString text;
    text.Format(u"%ld", static_cast<LONG>(totalMB));
    return text;
}

PmString PageFile() {
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory)) return PmString(u"0");
    return Decimal(memory.ullTotalPageFile >> 20);
}

PmString PrinterName() {
    WCHAR name[512] = {};
    DWORD size = 512;
    if (!GetDefaultPrinterW(name, &size)) return PmString();
    return PmString(name);
}

PmString SoundCard() {
    WCHAR buffer[256] = {};
    GetHardwareDescription(u"MEDIA", buffer, 256);
    return PmString(buffer);
}

PmString SoundCardVersion() {
    WCHAR buffer[256] = {};
    GetHardwareVersion(u"MEDIA", buffer, 256);
    return PmString(buffer);
}

PmString Network() {
    if (!BindWinInet()) return PmString(u"Unknown");
    DWORD flags = 0;
    WinInet().getConnectedState(&flags, 0);
    return PmString((flags & INTERNET_CONNECTION_LAN) != 0 ? u"Yes" : u"No");
}

void CALLBACK IgnoreLineMessage(DWORD, DWORD, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

// The telephony application with its line device count; null when the
// telephony cannot be initialised.
HLINEAPP InitializeTelephony(DWORD& devices) {
    CWinApp* app = AfxGetApp();
    HLINEAPP handle = nullptr;
    devices = 0;
    if (lineInitialize(&handle, app != nullptr ? app->m_hInstance : nullptr, &IgnoreLineMessage, nullptr, &devices) !=
        0)
        return nullptr;
    return handle;
}

PmString HasModem() {
    DWORD devices = 0;
    HLINEAPP handle = InitializeTelephony(devices);
    if (handle == nullptr) return PmString();
    lineShutdown(handle);
    return PmString(devices > 0 ? u"Yes" : u"No");
}

// The speed class of line device 0 from its bearer modes and maximum rate.
PmString ModemSpeedClass(DWORD bearerModes, DWORD maxRate) {
    if (bearerModes & LINEBEARERMODE_MULTIUSE) return PmString(u"ISDN");
    if (maxRate < 28800) return PmString(u"14.4");
    if (maxRate < 33600) return PmString(u"28.8");
    if (maxRate < 56000) return PmString(u"33.6");
    if (maxRate == 56000) return PmString(u"56k");
    PmString text;
    text.Format(u"%.1f", static_cast<double>(maxRate) / 1000.0);
    return text;
}

PmString ModemSpeed() {
    HMODULE tapi = LoadLibraryW(u"TAPI32");
    if (tapi == nullptr) return PmString();
    auto devCaps = PlatformProcAs<decltype(&lineGetDevCapsA)>(GetProcAddress(tapi, "lineGetDevCapsA"));
    PmString text;
    DWORD devices = 0;
    HLINEAPP handle = devCaps != nullptr ? InitializeTelephony(devices) : nullptr;
    if (handle != nullptr) {
        DWORD version = 0;
        LINEEXTENSIONID extension{};
        alignas(LINEDEVCAPS) BYTE block[268] = {};
        auto* caps = reinterpret_cast<LINEDEVCAPS*>(block);
        caps->dwTotalSize = sizeof block;
        if (devices > 0 && lineNegotiateAPIVersion(handle, 0, 0x00010000u, 0x00010004u, &version, &extension) == 0 &&
            devCaps(handle, 0, version, 0, caps) == 0)
            text = ModemSpeedClass(caps->dwBearerModes, caps->dwMaxRate);
        lineShutdown(handle);
    }
    FreeLibrary(tapi);
    return text;
}

// The parameter list consulted after the table, on every platform.
const SysParameterRow kParameterList[] = {
    {u"CPUTYPE", CpuType},         {u"CPUSPD", CpuSpeedText},  {u"DISKSIZE", DiskFree},
    {u"DISKSPACE", DiskTotal},     {u"HASMODEM", HasModem},    {u"MODEMSPD", ModemSpeed},
    {u"CPUTYPESPECIFIC", CpuTypeSpecific},
    {u"PAGEFILE", PageFile},       {u"PRINTERNAME", PrinterName}, {u"SNDCARD", SoundCard},
    {u"SNDCARDVERS", SoundCardVersion}, {u"NETWORK", Network},
};

void CopyCut(const PmString& text, WCHAR* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return;
    int length = text.GetLength();
    if (length > capacity - 1) length = capacity - 1;
    std::memcpy(buffer, text.c_str(), static_cast<size_t>(length) * sizeof(WCHAR));
    buffer[length] = 0;
}

}  // namespace

const SysParameterRow SysParameterTable[24] = {
    {u"OSHEX", OsHex},
    {u"OSVERSTR", OsName},
    {u"OSVERNUM", OsNumber},
    {u"MEMORY", GetMemoryMB},
    {u"VIDRES", VideoResolution},
    {u"VIDCARD", VideoCard},
    {u"VIDCARDVERS", VideoCardVersion},
    {u"VIDMON", VideoMonitor},
    {u"CPUVENDOR", CpuVendor},
    {u"CPUDESC", CpuDescription},
    {u"DIRECTX", DirectX},
    {u"BROWSER", Browser},
    {u"BROWSEVER", BrowserVersion},
    {u"CHIPSETMFGR", GetChipsetManufacturer},
    {u"CHIPSETID", GetChipsetId},
    {u"MAINDISKFORMAT", MainDiskFormat},
    {u"RAIDINUSE", IsRaidInUse},
    {u"DEDICATEDGFX", HasDedicatedGraphics},
    {u"VIDMFGR", GetVideoManufacturer},
    {u"CHASSISTYPE", GetChassisType},
    {u"MEMORYPRINTABLE", FormatMemory},
    {u"CPUSPDPRINTABLE", CpuSpeedPrintable},
    {u"OSPACK", OsPack},
    {u"PLATFORM", Platform},
};

void GetSysParameter(const WCHAR* name, WCHAR* buffer, int capacity) {
    PmString upper(name);
    for (int i = 0; i < upper.GetLength(); ++i) {
        const WCHAR c = upper.GetAt(i);
        if (c >= u'a' && c <= u'z') upper.SetAt(i, static_cast<WCHAR>(c - u'a' + u'A'));
    }
    for (const SysParameterRow& row : SysParameterTable) {
        if (upper == row.name) {
            CopyCut(row.produce(), buffer, capacity);
            return;
        }
    }
    for (const SysParameterRow& row : kParameterList) {
        if (upper == row.name) {
            CopyCut(row.produce(), buffer, capacity);
            return;
        }
    }
    CopyCut(PmString(u"Unknown"), buffer, capacity);
}

int GetDiskSpaceMB(const WCHAR* root, uint32_t& freeMB, uint32_t& totalMB) {
    freeMB = totalMB = 0;
    HMODULE kernel = GetModuleHandleW(u"Kernel32");
    if (kernel == nullptr) return 0;
    auto space = PlatformProcAs<decltype(&GetDiskFreeSpaceExW)>(GetProcAddress(kernel, "GetDiskFreeSpaceExW"));
    if (space == nullptr) return 0;
    ULARGE_INTEGER toCaller{}, total{}, free{};
    if (!space(root, &toCaller, &total, &free)) return 0;
    freeMB = static_cast<uint32_t>(free.QuadPart >> 20);
    totalMB = static_cast<uint32_t>(total.QuadPart >> 20);
    return 1;
}

PmString FindHardwareKey(const WCHAR* setupClass) {
    const bool nt = Version().dwPlatformId == VER_PLATFORM_WIN32_NT;
    const WCHAR* roots[2] = {nt ? u"SYSTEM\\CurrentControlSet\\Enum\\PCI" : u"Enum\\PCI", nt ? nullptr : u"Enum\\BIOS"};
    for (const WCHAR* root : roots) {
        if (root == nullptr) break;
        HKEY rootKey = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, root, 0, KEY_READ, &rootKey) != ERROR_SUCCESS) continue;
        PmString driver;
        WCHAR deviceName[256];
        for (DWORD d = 0; driver.IsEmpty(); ++d) {
            DWORD length = 256;
            if (RegEnumKeyExW(rootKey, d, deviceName, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            HKEY deviceKey = nullptr;
            if (RegOpenKeyExW(rootKey, deviceName, 0, KEY_READ, &deviceKey) != ERROR_SUCCESS) continue;
            WCHAR instanceName[256];
            for (DWORD i = 0; driver.IsEmpty(); ++i) {
                length = 256;
                if (RegEnumKeyExW(deviceKey, i, instanceName, &length, nullptr, nullptr, nullptr, nullptr) !=
                    ERROR_SUCCESS)
                    break;
                HKEY instance = nullptr;
                if (RegOpenKeyExW(deviceKey, instanceName, 0, KEY_READ, &instance) != ERROR_SUCCESS) continue;
                PmString className, description, value;
                if (ReadValue(instance, u"Class", 60, className) &&
                    className.CompareNoCase(setupClass) == 0 &&
                    ReadValue(instance, u"DeviceDesc", 100, description) &&
                    description.Find(u"Joystick") < 0 && ReadValue(instance, u"Driver", 150, value))
                    driver = value;
                RegCloseKey(instance);
            }
            RegCloseKey(deviceKey);
        }
        RegCloseKey(rootKey);
        if (!driver.IsEmpty()) {
            return PmString(nt ? u"System\\CurrentControlSet\\Control\\Class\\"
                               : u"System\\CurrentControlSet\\Services\\Class\\") +
                   driver;
        }
    }
    return PmString();
}

void GetHardwareDescription(const WCHAR* setupClass, WCHAR* buffer, int capacity) {
    const PmString key = FindHardwareKey(setupClass);
    if (key.IsEmpty()) return CopyCut(PmString(u"Unknown"), buffer, capacity);
    PmString text;
    ReadText(HKEY_LOCAL_MACHINE, key.c_str(), u"DriverDesc", static_cast<DWORD>(capacity) * sizeof(WCHAR), text);
    CopyCut(text, buffer, capacity);
}

void GetHardwareVersion(const WCHAR* setupClass, WCHAR* buffer, int capacity) {
    const OSVERSIONINFOW version = Version();
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion < 5)
        return CopyCut(PmString(u"Unknown"), buffer, capacity);
    const PmString key = FindHardwareKey(setupClass);
    if (key.IsEmpty()) return CopyCut(PmString(u"Unknown"), buffer, capacity);
    PmString text;
    ReadText(HKEY_LOCAL_MACHINE, key.c_str(), u"DriverVersion", static_cast<DWORD>(capacity) * sizeof(WCHAR), text);
    CopyCut(text, buffer, capacity);
}

int GetDisplayDevices(DWORD index, WCHAR* adapter, WCHAR* monitor) {
    adapter[0] = monitor[0] = 0;
    const OSVERSIONINFOW version = Version();
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion < 5) {
        CopyCut(PmString(u"Unknown"), adapter, 128);
        CopyCut(PmString(u"Unknown"), monitor, 128);
        return 1;
    }
    HMODULE user = LoadLibraryW(u"User32.DLL");
    if (user == nullptr) return 0;
    auto enumerate = PlatformProcAs<decltype(&EnumDisplayDevicesW)>(GetProcAddress(user, "EnumDisplayDevicesW"));
    int found = 0;
    if (enumerate != nullptr) {
        DISPLAY_DEVICEW device{};
        device.cb = sizeof device;
        if (enumerate(nullptr, index, &device, 0)) {
            CopyCut(PmString(device.DeviceString), adapter, 128);
            DISPLAY_DEVICEW screen{};
            screen.cb = sizeof screen;
            if (enumerate(device.DeviceName, 0, &screen, 0)) CopyCut(PmString(screen.DeviceString), monitor, 128);
            found = 1;
        }
    }
    FreeLibrary(user);
    return found;
}

unsigned long GetWmiCpuSpeed() {
    WMIQuery wmi;
    PmString clock = wmi.GetFirstValue(u"select * from win32_processor", u"MaxClockSpeed");
    if (clock.IsEmpty()) clock = wmi.GetFirstValue(u"select * from win32_processor", u"CurrentClockSpeed");
    std::string narrow;
    for (int i = 0; i < clock.GetLength(); ++i) narrow.push_back(static_cast<char>(clock.GetAt(i) & 0x7F));
    return std::strtoul(narrow.c_str(), nullptr, 10);
}

PmString FormatCpuSpeed() {
    WCHAR answer[20] = {};
    GetSysParameter(u"CPUSPD", answer, 20);
    std::string narrow;
    for (const WCHAR* p = answer; *p != 0; ++p) narrow.push_back(static_cast<char>(*p & 0x7F));
    const long n = std::strtol(narrow.c_str(), nullptr, 10);
    PmString text;
    if (n >= 1000) text.Format(u"%0.2f GHz", static_cast<double>(n) / 1000.0);
    else text.Format(u"%d MHz", static_cast<int>(n));
    return text;
}
