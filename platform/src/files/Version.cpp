// The version the process sees, the architecture and the command line.
#include "platform/files/WinVersion.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/src/files/PathText.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace {

struct VersionSetting {
    DWORD major = 6;
    DWORD minor = 1;
    DWORD build = 7601;
    BYTE productType = VER_NT_WORKSTATION;
    std::u16string servicePack = u"Service Pack 1";
    WORD architecture = PROCESSOR_ARCHITECTURE_AMD64;
    DWORD platformId = VER_PLATFORM_WIN32_NT;
    bool serverR2 = false;
};

std::mutex g_lock;

VersionSetting FromEnvironment() {
    VersionSetting setting;
    const char* value = std::getenv("KQ_WINDOWS_VERSION");
    unsigned major = 0, minor = 0, build = 0;
    if (value == nullptr) return setting;
    const std::string text(value);
    const size_t blank = text.find(' ');
    const std::string number = text.substr(0, blank);
    const std::string kind = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    int read = std::sscanf(number.c_str(), "%u.%u.%u", &major, &minor, &build);
    if (read < 2 || (kind != "" && kind != "9x" && kind != "x86" && kind != "x64")) return setting;
    setting.major = major;
    setting.minor = minor;
    setting.build = read == 3 ? build : 0;
    setting.servicePack.clear();
    if (kind == "9x") setting.platformId = VER_PLATFORM_WIN32_WINDOWS;
    if (kind == "9x" || kind == "x86") setting.architecture = PROCESSOR_ARCHITECTURE_INTEL;
    return setting;
}

VersionSetting& Setting() {
    static VersionSetting* setting = new VersionSetting(FromEnvironment());
    return *setting;
}

void FillSystemInfo(LPSYSTEM_INFO info) {
    if (info == nullptr) return;
    *info = SYSTEM_INFO{};
    {
        std::lock_guard<std::mutex> hold(g_lock);
        info->wProcessorArchitecture = Setting().architecture;
    }
    info->dwPageSize = 4096;
    info->dwAllocationGranularity = 65536;
    info->dwNumberOfProcessors = 1;
    info->dwActiveProcessorMask = 1;
}

// The number of a "Service Pack n" text, else 0.
WORD ServicePackMajor(const std::u16string& text) {
    const std::u16string prefix = u"Service Pack ";
    if (text.compare(0, prefix.size(), prefix) != 0) return 0;
    WORD number = 0;
    for (size_t i = prefix.size(); i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        number = static_cast<WORD>(number * 10 + (text[i] - u'0'));
    }
    return number;
}

std::u16string Quoted(const std::u16string& text) {
    return text.find(u' ') == std::u16string::npos ? text : u"\"" + text + u"\"";
}

// An argument as Windows' argument rules read it back: quoted when it is
// empty or holds a blank, tab or quote; a quote as \" and the backslashes
// before a quote or the closing quote doubled.
std::u16string Argument(const std::u16string& text) {
    if (!text.empty() && text.find_first_of(u" \t\"") == std::u16string::npos) return text;
    std::u16string quoted = u"\"";
    size_t backslashes = 0;
    for (char16_t c : text) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, u'\\');
    return quoted + u'"';
}

std::u16string BuildCommandLine() {
    WCHAR program[4096] = {};
    GetModuleFileNameW(nullptr, program, 4096);
    std::u16string line = Quoted(program);
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::string current;
    for (char c : all) {
        if (c == '\0') {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    for (size_t i = 1; i < arguments.size(); ++i) line += u" " + Argument(kqplatform::WidePath(arguments[i]));
    return line;
}

}  // namespace

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    if (info == nullptr || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                            info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    const VersionSetting& setting = Setting();
    info->dwMajorVersion = setting.major;
    info->dwMinorVersion = setting.minor;
    // Windows 9x keeps the major and minor version in the build number's
    // high word.
    info->dwBuildNumber = setting.platformId == VER_PLATFORM_WIN32_WINDOWS
                              ? (setting.major << 24) | ((setting.minor & 0xFF) << 16) | (setting.build & 0xFFFF)
                              : setting.build;
    info->dwPlatformId = setting.platformId;
    size_t length = setting.servicePack.size() < 127 ? setting.servicePack.size() : 127;
    setting.servicePack.copy(info->szCSDVersion, length);
    info->szCSDVersion[length] = u'\0';
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
        LPOSVERSIONINFOEXW extended = reinterpret_cast<LPOSVERSIONINFOEXW>(info);
        extended->wServicePackMajor = ServicePackMajor(setting.servicePack);
        extended->wServicePackMinor = 0;
        extended->wSuiteMask = 0;
        extended->wProductType = setting.productType;
        extended->wReserved = 0;
    }
    return TRUE;
}

void GetSystemInfo(LPSYSTEM_INFO info) { FillSystemInfo(info); }

void GetNativeSystemInfo(LPSYSTEM_INFO info) { FillSystemInfo(info); }

LPWSTR GetCommandLineW() {
    static std::u16string* line = new std::u16string(BuildCommandLine());
    return &(*line)[0];
}

void PlatformSetWindowsVersion(DWORD major, DWORD minor, DWORD build, BYTE productType, LPCWSTR servicePack,
                               WORD architecture) {
    std::lock_guard<std::mutex> hold(g_lock);
    VersionSetting& setting = Setting();
    setting.major = major;
    setting.minor = minor;
    setting.build = build;
    setting.productType = productType;
    setting.servicePack = servicePack != nullptr ? servicePack : u"";
    setting.architecture = architecture;
    setting.platformId = VER_PLATFORM_WIN32_NT;
    setting.serverR2 = false;
}

void PlatformSetWindowsPlatform(DWORD platformId, BOOL serverR2) {
    std::lock_guard<std::mutex> hold(g_lock);
    Setting().platformId = platformId;
    Setting().serverR2 = serverR2 != FALSE;
}

bool PlatformIsServerR2() {
    std::lock_guard<std::mutex> hold(g_lock);
    return Setting().serverR2;
}

BOOL IsWow64Process(HANDLE process, BOOL* wow64) {
    if (process == nullptr || wow64 == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *wow64 = FALSE;
    return TRUE;
}

void PlatformResetWindowsVersion() {
    std::lock_guard<std::mutex> hold(g_lock);
    Setting() = FromEnvironment();
}
