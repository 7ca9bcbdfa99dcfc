#include "registration/probes/OsVersion.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinRegistry.h"
#include "platform/shell/WinShell.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

OSVERSIONINFOW g_osVersion = {};
bool g_osVersionLoaded = false;

constexpr size_t kBrowserNameLength = 261;
constexpr size_t kBrowserVersionLength = 100;
WCHAR g_browserName[kBrowserNameLength];
WCHAR g_browserVersion[kBrowserVersionLength];
bool g_browserLoaded = false;
bool g_browserDefaultsSet = false;

// The export as the function type the caller knows it by; null without it.
template <typename Function>
Function Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void Copy(WCHAR* to, size_t size, const std::u16string& text) {
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    text.copy(to, length);
    to[length] = u'\0';
}

void SetBrowserDefaults() {
    if (g_browserDefaultsSet) return;
    Copy(g_browserName, kBrowserNameLength, u"Unknown browser");
    Copy(g_browserVersion, kBrowserVersionLength, u"Unknown version");
    g_browserDefaultsSet = true;
}

// The number of "Service Pack n", else 0.
unsigned ServicePackNumber(const WCHAR* text) {
    const std::u16string prefix = u"Service Pack ";
    const std::u16string value = text;
    if (value.compare(0, prefix.size(), prefix) != 0) return 0;
    unsigned number = 0;
    size_t i = prefix.size();
    if (i >= value.size() || value[i] < u'0' || value[i] > u'9') return 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) number = number * 10 + (value[i] - u'0');
    return number;
}

OSVERSIONINFOEXW FreshExtended() {
    OSVERSIONINFOEXW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&version))) version = OSVERSIONINFOEXW{};
    return version;
}

std::u16string Edition(const OSVERSIONINFOEXW& version) {
    const DWORD major = version.dwMajorVersion, minor = version.dwMinorVersion;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        if (minor == 0) return u"95";
        if (minor == 10) return u"98";
        if (minor == 90) return u"Me";
        return u"";
    }
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) return u"";
    const bool workstation = version.wProductType == VER_NT_WORKSTATION;
    if (major == 3) return u"NT 3.51";
    if (major == 4) return u"NT 4.0";
    if (major == 5 && minor == 0) return u"2000";
    if (major == 5 && minor == 1) return u"XP";
    if (major == 5 && minor == 2) return GetSystemMetrics(SM_SERVERR2) != 0 ? u"2003 R2" : u"2003";
    if (major == 6 && minor == 0) return workstation ? u"Vista" : u"2008";
    if (major == 6 && minor == 1) return workstation ? u"7" : u"2008 R2";
    return u"";
}

bool RunsUnderWow64() {
    HMODULE kernel = GetModuleHandleW(u"KERNEL32");
    if (kernel == nullptr) return false;
    typedef BOOL (*IsWow64Call)(HANDLE, BOOL*);
    auto call = Entry<IsWow64Call>(kernel, "IsWow64Process");
    BOOL wow64 = FALSE;
    return call != nullptr && call(GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace

void LoadOsVersion() {
    if (g_osVersionLoaded) return;
    g_osVersion = OSVERSIONINFOW{};
    g_osVersion.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    GetVersionExW(&g_osVersion);
    g_osVersionLoaded = true;
}

bool IsWindows9x() { return g_osVersion.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS; }

bool IsWindowsNT() { return g_osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT; }

bool IsOsVersionAtLeast(unsigned major9x, unsigned minor9x, unsigned majorNt, unsigned minorNt,
                        unsigned servicePackNt) {
    const DWORD major = g_osVersion.dwMajorVersion, minor = g_osVersion.dwMinorVersion;
    if (IsWindows9x()) return major > major9x || (major == major9x && minor >= minor9x);
    if (!IsWindowsNT()) return false;
    if (major != majorNt) return major > majorNt;
    if (minor != minorNt) return minor > minorNt;
    return (ServicePackNumber(g_osVersion.szCSDVersion) & 0xFFFF) >= (servicePackNt & 0xFFFF);
}

DWORD GetPlatformId() {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    return GetVersionExW(&version) ? version.dwPlatformId : 0;
}

DWORD LastErrorIfZero(DWORD code) { return code != 0 ? code : GetLastError(); }

const WCHAR* GetVersionString(const void* block, const WCHAR* name) {
    static const WCHAR* const kTables[] = {u"\\StringFileInfo\\000004b0\\%s", u"\\StringFileInfo\\040904b0\\%s",
                                           u"\\StringFileInfo\\000004e4\\%s", u"\\StringFileInfo\\040904e4\\%s"};
    for (const WCHAR* table : kTables) {
        WCHAR path[101] = {};
        if (_snwprintf(path, 100, table, name) < 0) continue;
        void* value = nullptr;
        UINT length = 0;
        if (VerQueryValueW(block, path, &value, &length) && value != nullptr) return static_cast<const WCHAR*>(value);
    }
    return nullptr;
}

void LoadBrowserInfo() {
    SetBrowserDefaults();
    if (g_browserLoaded) return;
    HMODULE shlwapi = LoadLibraryW(u"SHLWAPI.DLL");
    if (shlwapi == nullptr) return;
    typedef HRESULT (*AssocCall)(ASSOCF, ASSOCSTR, LPCWSTR, LPCWSTR, LPWSTR, DWORD*);
    auto assoc = Entry<AssocCall>(shlwapi, "AssocQueryStringW");
    if (assoc == nullptr) {
        FreeLibrary(shlwapi);
        return;
    }
    WCHAR program[261] = {};
    DWORD size = 261;
    const HRESULT result = assoc(0, ASSOCSTR_EXECUTABLE, u"http", u"open", program, &size);
    FreeLibrary(shlwapi);
    if (FAILED(result)) return;
    DWORD handle = 0;
    const DWORD blockSize = GetFileVersionInfoSizeW(program, &handle);
    if (blockSize == 0) return;
    std::vector<BYTE> block(blockSize);
    if (!GetFileVersionInfoW(program, handle, blockSize, block.data())) return;
    if (const WCHAR* description = GetVersionString(block.data(), u"FileDescription")) {
        Copy(g_browserName, kBrowserNameLength, description);
    } else {
        const std::u16string path = program;
        const size_t slash = path.rfind(u'\\');
        const std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
        _snwprintf(g_browserName, kBrowserNameLength - 1, u"Unknown Browser (%s)", file.c_str());
        g_browserName[kBrowserNameLength - 1] = u'\0';
    }
    if (const WCHAR* version = GetVersionString(block.data(), u"ProductVersion")) {
        Copy(g_browserVersion, kBrowserVersionLength, version);
    }
    g_browserLoaded = true;
}

const WCHAR* GetBrowserName() {
    LoadBrowserInfo();
    return g_browserName;
}

const WCHAR* GetBrowserVersion() {
    LoadBrowserInfo();
    return g_browserVersion;
}

void BuildOsName(const OSVERSIONINFOEXW& version, WCHAR* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    std::u16string name = u"Windows " + Edition(version);
    if (version.szCSDVersion[0] != u'\0') name += u" " + std::u16string(version.szCSDVersion);
    if (version.dwMajorVersion >= 5 && RunsUnderWow64()) name += u" x64";
    Copy(buffer, size, name);
}

PmString OsHexText() {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExW(&version);
    PmString text;
    text.Format(u"0x%2.2ld%2.2ld", version.dwMajorVersion, version.dwMinorVersion);
    return text;
}

PmString OsVersionNumberText() {
    const OSVERSIONINFOEXW version = FreshExtended();
    DWORD build = version.dwBuildNumber;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) build &= 0xFFFF;
    PmString text;
    text.Format(u"%d.%d.%d", version.dwMajorVersion, version.dwMinorVersion, build);
    return text;
}

PmString OsPackText() {
    const OSVERSIONINFOEXW version = FreshExtended();
    PmString text;
    if (version.wServicePackMajor > 0) text.Format(u"SP%d", version.wServicePackMajor);
    return text;
}

PmString OsNameText() {
    WCHAR name[300] = {};
    BuildOsName(FreshExtended(), name, 300);
    return PmString(name);
}

PmString DirectXVersionText() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\DirectX", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return PmString(u"Unknown");
    }
    WCHAR text[101] = {};
    DWORD bytes = 100 * sizeof(WCHAR);
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, u"Version", nullptr, &type, reinterpret_cast<LPBYTE>(text), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return PmString(u"Unknown");
    const PmString value(text);
    return value.GetLength() < 2 ? PmString() : value.Mid(2);
}

void ForgetOsVersion() {
    g_osVersion = OSVERSIONINFOW{};
    g_osVersionLoaded = false;
    g_browserLoaded = false;
    g_browserDefaultsSet = false;
}
