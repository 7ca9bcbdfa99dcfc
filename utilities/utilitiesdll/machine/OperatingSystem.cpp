#include "utilities/utilitiesdll/machine/OperatingSystem.h"

#include <atomic>
#include <memory>
#include <vector>

#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/machine/MachineRegistry.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/spooler/WinSpool.h"
#include "platform/process/WinLibrary.h"
#include "platform/system/WinLocale.h"
#include "platform/registry/WinRegistry.h"
#include "platform/shell/WinShell.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/files/WinVersion.h"

namespace {

// Computed once per process; a reader only ever sees a finished value.
std::atomic<int> g_currentOs{OperatingSystem::Unknown};
std::atomic<int> g_64bitOs{OperatingSystem::TriNotAsked};

const FILEOP_FLAGS kNoUserInterface = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;

// The shell takes lists of names, each terminated, ending in an empty name.
std::vector<WCHAR> NameList(const CZString& name) {
    std::vector<WCHAR> list(name.c_str(), name.c_str() + name.GetLength());
    list.push_back(0);
    list.push_back(0);
    return list;
}

bool ReadVersion(OSVERSIONINFOEXW& info) {
    info = OSVERSIONINFOEXW{};
    info.dwOSVersionInfoSize = sizeof(info);
    return GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)) != FALSE;
}

// query(buffer, size) answers the folder's length; empty when it does not fit.
template <class Query>
CZString FolderQuery(Query query) {
    WCHAR buffer[MAX_PATH] = {};
    const DWORD length = query(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return CZString();
    return CZString(buffer, static_cast<int>(length));
}

bool FileTimeOf(const CZString& path, FILETIME* time, bool creation) {
    if (time == nullptr) return false;
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BOOL read = creation ? GetFileTime(file, time, nullptr, nullptr) : GetFileTime(file, nullptr, nullptr, time);
    CloseHandle(file);
    return read != FALSE;
}

CZString WithoutTrailingBackslash(const CZString& path) {
    if (path.GetLength() > 0 && path[path.GetLength() - 1] == u'\\') return path.Left(path.GetLength() - 1);
    return path;
}

}  // namespace

OperatingSystem::OperatingSystem() : m_codePage(GetACP()), m_languageId(GetUserDefaultLangID()) {}

OperatingSystem::~OperatingSystem() { UnloadModule(); }

// ---- Versions and editions -----------------------------------------------------------------

bool OperatingSystem::IsOsVersionGreaterThanOrEqual(unsigned long major, unsigned long minor) {
    OSVERSIONINFOEXW info;
    if (!ReadVersion(info)) return false;
    return info.dwMajorVersion > major || (info.dwMajorVersion == major && info.dwMinorVersion >= minor);
}

bool OperatingSystem::IsOsVersionVistaOrLater() { return IsOsVersionGreaterThanOrEqual(6, 0); }

bool OperatingSystem::IsOsVersionWin7OrLater() { return IsOsVersionGreaterThanOrEqual(6, 1); }

OperatingSystem::OperatingSystemType OperatingSystem::GetCurrentOS() {
    int cached = g_currentOs.load();
    if (cached != Unknown) return static_cast<OperatingSystemType>(cached);
    OperatingSystemType type = Other;
    OSVERSIONINFOEXW info;
    if (ReadVersion(info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        const bool is64 = Is64BitProcess();
        const bool workstation = info.wProductType == VER_NT_WORKSTATION;
        if (info.dwMajorVersion == 5) {
            if (info.dwMinorVersion == 0) {
                type = Win2000;
            } else if (info.dwMinorVersion == 1) {
                type = is64 ? WinXP64 : WinXP32;
            } else if (info.dwMinorVersion == 2) {
                if (!workstation) {
                    type = is64 ? WinServer2003_64 : WinServer2003_32;
                } else {
                    type = is64 ? WinXP64 : Other;
                }
            }
        } else if (info.dwMajorVersion == 6) {
            if (info.dwMinorVersion == 0) {
                type = workstation ? (is64 ? Vista64 : Vista32) : (is64 ? WinServer2008_64 : WinServer2008_32);
            } else if (info.dwMinorVersion == 1) {
                type = is64 ? Win7_64 : Win7_32;
            }
        }
    }
    g_currentOs.store(type);
    return type;
}

CZString OperatingSystem::GetOSEnumAsString(OperatingSystemType type) {
    if (type == Unknown) type = GetCurrentOS();
    switch (type) {
    case Unknown: return CZString(u"Unknown");
    case Win2000: return CZString(u"Win2000");
    case WinXP32: return CZString(u"WinXP32");
    case WinXP64: return CZString(u"WinXP64");
    case WinServer2003_32: return CZString(u"WinServer2003_32");
    case WinServer2003_64: return CZString(u"WinServer2003_64");
    case Vista32: return CZString(u"Vista32");
    case Vista64: return CZString(u"Vista64");
    case Win7_32: return CZString(u"Win7_32");
    case Win7_64: return CZString(u"Win7_64");
    case WinServer2008_32: return CZString(u"WinServer2008_32");
    case WinServer2008_64: return CZString(u"WinServer2008_64");
    default: return CZString(u"Other");
    }
}

bool OperatingSystem::IsOSSupported(const CZString& list, bool inclusive, OperatingSystemType type) {
    const bool found = list.Find(GetOSEnumAsString(type).c_str()) >= 0;
    return inclusive ? found : !found;
}

bool OperatingSystem::IsServerOS(bool defaultValue) {
    OSVERSIONINFOEXW info;
    if (!ReadVersion(info)) return defaultValue;
    return info.wProductType == VER_NT_SERVER || info.wProductType == VER_NT_DOMAIN_CONTROLLER;
}

bool OperatingSystem::IsServerOsVersion() { return false; }

bool OperatingSystem::Is64BitProcess() {
    int cached = g_64bitOs.load();
    if (cached != TriNotAsked) return cached == TriYes;
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    const bool is64 = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                      info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
    g_64bitOs.store(is64 ? TriYes : TriNo);
    return is64;
}

CZString OperatingSystem::GetDisplayableOsVersion() {
    OSVERSIONINFOEXW info;
    if (!ReadVersion(info)) return CZString();
    const int bits = Is64BitProcess() ? 64 : 32;
    CZString text;
    if (info.szCSDVersion[0] != 0) {
        text.Format(u"Windows %d.%d, build %u (%d bit) with %s", static_cast<int>(info.dwMajorVersion),
                    static_cast<int>(info.dwMinorVersion), info.dwBuildNumber, bits, info.szCSDVersion);
    } else {
        text.Format(u"Windows %d.%d, build %u (%d bit)", static_cast<int>(info.dwMajorVersion),
                    static_cast<int>(info.dwMinorVersion), info.dwBuildNumber, bits);
    }
    return text;
}

bool OperatingSystem::IsCitrixPresenationServer4x() {
    return GetNameOfModule(nullptr, false).CompareNoCase(u"cpsvc.exe") == 0;
}

// ---- Sessions --------------------------------------------------------------------------------------
// There are no terminal services on this platform: the session query fails
// as it does where the service is absent.

int OperatingSystem::GetTerminalServicesClientProtocol() { return -1; }

bool OperatingSystem::IsTerminalServicesOrCitrixSession() { return GetTerminalServicesClientProtocol() != -1; }

bool OperatingSystem::IsRdpTerminalServicesConsoleSession() { return GetTerminalServicesClientProtocol() == 0; }

bool OperatingSystem::IsIcaCitrixSession() { return GetTerminalServicesClientProtocol() == 1; }

bool OperatingSystem::IsRdpTerminalServicesSession() { return GetTerminalServicesClientProtocol() == 2; }

int OperatingSystem::GetTerminalServicesSessionId() { return -1; }

// ---- User settings ----------------------------------------------------------------------------------

bool OperatingSystem::UseEnglishPaperSizes() {
    if (m_englishPaperSizes == TriNotAsked) {
        // A failed read counts as the United States.
        WCHAR country[16] = u"1";
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, country, 16);
        const int code = CZString(country).IsContainNumericCharsOnly() ? _wtoi(country) : 1;
        const bool letter = (code >= 0 && code <= 2) || (code >= 50 && code <= 59) || (code >= 500 && code <= 599);
        m_englishPaperSizes = letter ? TriYes : TriNo;
    }
    return m_englishPaperSizes == TriYes;
}

bool OperatingSystem::IsMetricCountry() {
    if (m_metricCountry == TriNotAsked) {
        WCHAR measure[8] = {};
        const bool read = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, 8) > 0;
        m_metricCountry = (!read || _wtoi(measure) == 0) ? TriYes : TriNo;
    }
    return m_metricCountry == TriYes;
}

bool OperatingSystem::IsHighContrastAccessibilityEnabled() {
    if (m_highContrast == TriNotAsked) {
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof(contrast);
        const bool read = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) != FALSE;
        m_highContrast = read && (contrast.dwFlags & HCF_HIGHCONTRASTON) ? TriYes : TriNo;
    }
    return m_highContrast == TriYes;
}

bool OperatingSystem::IsUiThemeEnabled() {
    if (m_uiTheme != TriNotAsked) return m_uiTheme == TriYes;
    m_uiTheme = TriNo;
    const CZString library = GetSystemDirectoryW() + u"\\UxTheme.dll";
    if (!FileExists(library)) return false;
    try {
        OperatingSystem loader;
        HMODULE module = loader.LoadModule(library, false);
        if (module != nullptr) {
            typedef BOOL (*IsThemeActiveFunction)();
            FARPROC entry = GetProcAddress(module, "IsThemeActive");
            if (entry != nullptr && PlatformProcAs<IsThemeActiveFunction>(entry)()) m_uiTheme = TriYes;
        }
    } catch (const ZelorException&) {
        m_uiTheme = TriNo;
    }
    return m_uiTheme == TriYes;
}

bool OperatingSystem::ReadIeVersion() {
    if (m_ieQueried) return m_ieComplete;
    m_ieQueried = true;
    CZString version;
    try {
        if (const MachineRegistryAccess* registry = MachineRegistry())
            version = registry->machineString(CZString(u"Software\\Microsoft\\Internet Explorer\\"), u"Version");
    } catch (const ZelorException&) {
        version.Empty();
    }
    if (version.IsEmpty()) return false;
    std::vector<CZString> parts = version.Tokenize(u'.');
    for (size_t i = 0; i < parts.size() && i < 4; ++i) m_ieVersion[i] = static_cast<WORD>(_wtoi(parts[i].c_str()));
    m_ieComplete = parts.size() >= 4;
    return m_ieComplete;
}

int OperatingSystem::GetInternetExplorerVersion(WORD& major, WORD& minor, WORD& build, WORD& subBuild) {
    const bool complete = ReadIeVersion();
    major = m_ieVersion[0];
    minor = m_ieVersion[1];
    build = m_ieVersion[2];
    subBuild = m_ieVersion[3];
    return complete ? 1 : 0;
}

bool OperatingSystem::IsIeProtectedModeProcess() {
    const CZString library = GetSystemDirectoryW() + u"\\ieframe.dll";
    HMODULE module = LoadLibraryW(library.c_str());
    if (module == nullptr) return false;
    typedef HRESULT (*ProtectedModeFunction)(BOOL*);
    FARPROC entry = GetProcAddress(module, "IEIsProtectedModeProcess");
    bool answer = false;
    if (entry != nullptr) {
        BOOL isProtected = FALSE;
        HRESULT result = PlatformProcAs<ProtectedModeFunction>(entry)(&isProtected);
        answer = result >= 0 && isProtected != FALSE;
        if (result == E_NOTIMPL && IsOsVersionVistaOrLater() &&
            GetNameOfModule(nullptr, false).CompareNoCase(u"splwow64.exe") == 0) {
            try {
                if (const MachineRegistryAccess* registry = MachineRegistry())
                    registry->storeUserString(CZString(u"PrinterDriver"), u"IEProtectedModeTest", u"Data", u"1", true);
            } catch (const ZelorException&) {
                answer = true;
            }
        }
    }
    FreeLibrary(module);
    return answer;
}

bool OperatingSystem::IsThreadWithLowPermissions() {
    const MachineRegistryAccess* registry = MachineRegistry();
    return registry != nullptr && !registry->userKeyWritable(CZString(u"Software\\Zelor"));
}

// ---- Modules -----------------------------------------------------------------------------------------

CZString OperatingSystem::GetNameOfModule(HMODULE module, bool fullPath) {
    CZString path = ZelorUtilities::getModuleName(module);
    return fullPath ? path : ZelorUtilities::getFileNameFromFullPath(path);
}

CZString OperatingSystem::GetNameOfModule(bool fullPath) const { return GetNameOfModule(m_module, fullPath); }

CZString OperatingSystem::GetModulePath(HMODULE module) {
    CZString path = GetNameOfModule(module, true);
    int slash = path.ReverseFind(u'\\');
    return slash >= 0 ? path.Left(slash) : CZString();
}

HMODULE OperatingSystem::GetCurrentModule() {
    ++m_moduleUseCount;
    return m_module;
}

void OperatingSystem::ReleaseModule() {
    if (m_moduleUseCount > 0) --m_moduleUseCount;
}

HMODULE OperatingSystem::LoadModule(const CZString& name, bool raise) {
    UnloadModule();
    if (raise && m_module != nullptr) {
        ZLR_THROW(ExceptionOperatingSystemFailure, u"cannot load %s: this object still holds another module in use",
                  name.c_str());
    }
    if (m_module != nullptr) return nullptr;
    HMODULE module = LoadLibraryW(name.c_str());
    if (module == nullptr) {
        if (raise) ZLR_THROW(ExceptionOperatingSystemFailure, u"cannot load %s: %s", name.c_str(),
                             ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
        return nullptr;
    }
    m_module = module;
    ++m_moduleUseCount;
    return m_module;
}

void OperatingSystem::UnloadModule(HMODULE module) {
    if (module == nullptr) return;
    if (module == m_module) {
        if (m_moduleUseCount > 0) --m_moduleUseCount;
        if (m_moduleUseCount > 0) return;
    }
    FreeLibrary(module);
}

void OperatingSystem::UnloadModule() {
    if (m_module == nullptr) return;
    UnloadModule(m_module);
    if (m_moduleUseCount == 0) m_module = nullptr;
}

// ---- File versions --------------------------------------------------------------------------------
// Files on this platform carry no version resources, so every block read
// answers none and the version queries answer that there is no version.

const ByteBuffer* OperatingSystem::GetFileVersionBlock(const CZString&) {
    m_versionBlock.clear();
    return nullptr;
}

bool OperatingSystem::GetFileVersion(const CZString& path, ULONGLONG& version) {
    version = 0;
    GetFileVersionBlock(path);
    return false;
}

bool OperatingSystem::GetFileVersion(HMODULE module, ULONGLONG& version) {
    return GetFileVersion(GetNameOfModule(module, true), version);
}

bool OperatingSystem::GetFileVersion(ULONGLONG& version) { return GetFileVersion(m_module, version); }

DWORD OperatingSystem::GetFileLanguage(const CZString& path) {
    GetFileVersionBlock(path);
    ZLR_THROW(ExceptionOperatingSystemFailure, u"%s has no version resource to tell its language", path.c_str());
}

DWORD OperatingSystem::GetFileLanguage(HMODULE module) { return GetFileLanguage(GetNameOfModule(module, true)); }

CZString OperatingSystem::GetDisplayableFileVersion(const CZString& path) {
    ULONGLONG version = 0;
    if (!GetFileVersion(path, version)) return CZString(u"??.??.??.??");
    return ZelorUtilities::GetDisplayableFileVersion(version);
}

CZString OperatingSystem::GetDisplayableFileVersion(HMODULE module) {
    return GetDisplayableFileVersion(GetNameOfModule(module, true));
}

// ---- Files and folders ----------------------------------------------------------------------------

bool OperatingSystem::FileExists(const CZString& path) { return PathFileExistsW(path.c_str()) != FALSE; }

bool OperatingSystem::IsFileInUse(const CZString& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return true;
    CloseHandle(file);
    return false;
}

bool OperatingSystem::GetFileCreationTime(const CZString& path, FILETIME* time) { return FileTimeOf(path, time, true); }

bool OperatingSystem::GetFileModifiedTime(const CZString& path, FILETIME* time) {
    return FileTimeOf(path, time, false);
}

bool OperatingSystem::FileIsReadOnly(const CZString& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void OperatingSystem::SetFileReadonlyHidden(const CZString& path, bool set) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    const DWORD both = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    attributes = set ? (attributes | both) : (attributes & ~both);
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    SetFileAttributesW(path.c_str(), attributes);
}

bool OperatingSystem::DeleteFileW(const CZString& path) { return ::DeleteFileW(path.c_str()) != FALSE; }

bool OperatingSystem::CreateDirectoryW(const CZString& path) {
    if (::CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
    CZString folder = WithoutTrailingBackslash(path);
    int start = -1;
    int drive = folder.Find(u":\\");
    int share = folder.Find(u"\\\\");
    if (drive >= 0) {
        start = drive + 2;
    } else if (share >= 0) {
        int serverEnd = folder.Find(u'\\', share + 2);
        if (serverEnd >= 0) start = serverEnd + 1;
    }
    if (start >= 0) {
        for (int slash = folder.Find(u'\\', start); slash >= 0; slash = folder.Find(u'\\', slash + 1)) {
            CZString ancestor = folder.Left(slash);
            if (!::CreateDirectoryW(ancestor.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
        }
    }
    ::CreateDirectoryW(folder.c_str(), nullptr);
    DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool OperatingSystem::DeleteDirectory(const CZString& folder, const CZString& pattern) {
    const CZString previous = GetCurrentDirectoryW();
    if (previous.IsEmpty()) return false;
    if (folder == u"." || folder == u"..") return true;
    if (!SetCurrentDirectoryW(folder.c_str())) return false;
    WCHAR full[MAX_PATH] = {};
    if (GetFullPathNameW(pattern.c_str(), MAX_PATH, full, nullptr) == 0) {
        SetCurrentDirectoryW(previous.c_str());
        return false;
    }
    const CZString here = GetCurrentDirectoryW();
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(full, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            CZString name(found.cFileName);
            if (name == u"." || name == u"..") continue;
            CZString entry = here + u'\\' + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteDirectory(entry, pattern);
            } else {
                SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(entry.c_str());
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    find = FindFirstFileW((here + u"\\*.*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            CZString name(found.cFileName);
            if (name == u"." || name == u"..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) DeleteDirectory(here + u'\\' + name, pattern);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    SetCurrentDirectoryW(previous.c_str());
    RemoveDirectoryW(WithoutTrailingBackslash(here).c_str());
    return true;
}

bool OperatingSystem::DeleteDirectoryUsingShell(const CZString& folder) {
    std::vector<WCHAR> from = NameList(folder);
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.data();
    operation.fFlags = kNoUserInterface;
    return SHFileOperationW(&operation) == 0;
}

bool OperatingSystem::CopyDirectoryUsingShell(const CZString& source, const CZString& target) {
    CZString pattern;
    pattern.Format(u"%s\\*.*", source.c_str());
    std::vector<WCHAR> from = NameList(pattern);
    std::vector<WCHAR> to = NameList(target);
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_COPY;
    operation.pFrom = from.data();
    operation.pTo = to.data();
    operation.fFlags = kNoUserInterface;
    return SHFileOperationW(&operation) == 0;
}

CZString OperatingSystem::GetTempPathW() {
    return FolderQuery([](LPWSTR buffer, UINT size) { return ::GetTempPathW(size, buffer); });
}

CZString OperatingSystem::GetWindowsDirectoryW() { return FolderQuery(&::GetWindowsDirectoryW); }

CZString OperatingSystem::GetSystemDirectoryW() { return FolderQuery(&::GetSystemDirectoryW); }

CZString OperatingSystem::GetCurrentDirectoryW() {
    return FolderQuery([](LPWSTR buffer, UINT size) { return ::GetCurrentDirectoryW(size, buffer); });
}

CZString OperatingSystem::GetColorDirectoryPath() {
    DWORD size = 0;
    GetColorDirectoryW(nullptr, nullptr, &size);
    if (size == 0) return CZString();
    std::vector<WCHAR> buffer(size / sizeof(WCHAR) + 1, 0);
    if (!GetColorDirectoryW(nullptr, buffer.data(), &size)) return CZString();
    return CZString(buffer.data());
}

CZString OperatingSystem::GetTempFileNameW(const CZString& folder, const CZString& prefix, UINT unique) {
    WCHAR name[MAX_PATH + 1] = {};
    if (::GetTempFileNameW(folder.c_str(), prefix.c_str(), unique, name) == 0) return CZString();
    return CZString(name);
}

CZString OperatingSystem::GetTempFileNameW(const CZString& prefix, UINT unique) {
    return GetTempFileNameW(GetTempPathW(), prefix, unique);
}

// The window manager here takes foreground requests from any thread and
// offers no input attachment, so the request is made directly.
bool OperatingSystem::SetForegroundWindowAcrossProcesses(HWND window, bool topmost) {
    if (topmost) {
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        BringWindowToTop(window);
    }
    return SetForegroundWindow(window) != FALSE;
}

bool GetWordPageSizeAndOrientation(int*, double*, double*, bool*) { return false; }

bool GetPowerPointOrientation(bool*) { return false; }
