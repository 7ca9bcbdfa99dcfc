#include "startup/MISCRoutines.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFileMapping.h"
#include "platform/shell/WinInternetShortcut.h"
#include "platform/dialogs/WinPrintDlg.h"
#include "platform/windows/WinResource.h"
#include "platform/process/WinProcess.h"
#include "platform/registry/WinRegistry.h"
#include "platform/shell/WinShell.h"
#include "platform/shell/WinShellLink.h"
#include "platform/process/WinShutdown.h"
#include "platform/network/WinSock.h"
#include "platform/spooler/WinSpool.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/files/WinVersion.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/system/WinLocale.h"
#include "platform/security/WinSecurity.h"
#include "platform/shell/WinShellFolders.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace {

// Copies text into a buffer of characters, cut and terminated.
void CopyCut(LPWSTR out, size_t characters, const std::u16string& text) {
    if (out == nullptr || characters == 0) return;
    const size_t length = text.size() < characters ? text.size() : characters - 1;
    text.copy(out, length);
    out[length] = 0;
}

int WindowsClassOf(OperatingSystem::OperatingSystemType type) {
    switch (static_cast<int>(type)) {
    case 1:
        return 0;
    case 2:
        return 1;
    case OperatingSystem::Win2000:
        return 2;
    case OperatingSystem::WinXP32:
    case OperatingSystem::WinXP64:
        return 3;
    case OperatingSystem::WinServer2003_32:
    case OperatingSystem::WinServer2003_64:
        return 4;
    case OperatingSystem::Vista32:
    case OperatingSystem::Vista64:
        return 5;
    default:
        return 6;
    }
}

// The system locale's language abbreviation with its regional variants
// taken to their base language.
std::u16string BaseLanguageCode(std::u16string code) {
    for (char16_t& c : code) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    static const struct {
        const char16_t* read;
        const char16_t* stored;
    } kVariants[] = {{u"DES", u"DEU"}, {u"DEA", u"DEU"}, {u"ITS", u"ITA"}, {u"FRB", u"FRA"}, {u"FRC", u"FRA"},
                     {u"FRS", u"FRA"}, {u"ENG", u"ENU"}, {u"ENA", u"ENU"}, {u"ENC", u"ENU"}, {u"ENZ", u"ENU"},
                     {u"ENI", u"ENU"}, {u"NLB", u"NLD"}, {u"NON", u"NOR"}, {u"PTG", u"PTB"}, {u"ESM", u"ESN"},
                     {u"ESP", u"ESN"}};
    for (const auto& variant : kVariants) {
        if (code == variant.read) return variant.stored;
    }
    return code;
}

// A buffer size in bytes as characters.
size_t Characters(DWORD bytes) { return bytes / sizeof(WCHAR); }

std::u16string Joined(LPCWSTR name, LPCWSTR folder) {
    std::u16string path = folder != nullptr && folder[0] != 0 ? std::u16string(folder) + u"\\" : std::u16string();
    return path + (name != nullptr ? name : u"");
}

// The fixed version of a file: false without version information.
bool FixedVersion(const std::u16string& path, VS_FIXEDFILEINFO& fixed) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return false;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return false;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), u"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return false;
    std::memcpy(&fixed, value, sizeof fixed);
    return true;
}

bool LastWrite(const std::u16string& path, FILETIME& time) {
    WIN32_FIND_DATAW found = {};
    const HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    time = found.ftLastWriteTime;
    return true;
}

ULONGLONG Ticks(const FILETIME& time) { return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }

// Each part of a dotted address text: at most 3 characters.
bool DottedParts(const std::string& text, std::vector<int>& parts) {
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        parts.push_back(std::stoi(part));
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// The default address of an empty name.
constexpr char kDefaultHostAddress[] = "127.0.0.1";

BOOL CloseProcessWindow(HWND window, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(process)) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

_MISCRoutines::_MISCRoutines(HINSTANCE module) : m_module(module) {
    GetWindowsDirectoryW(m_windowsFolder, 260);
    GetSystemDirectoryW(m_systemFolder, 260);
    WCHAR code[8] = {};
    if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SABBREVLANGNAME, code, 8) > 0) {
        CopyCut(m_languageCode, 4, BaseLanguageCode(code));
    }
    m_windowsClass = WindowsClassOf(OperatingSystem::GetCurrentOS());
    m_is64Bit = OperatingSystem::Is64BitProcess();
    m_isServer = OperatingSystem::IsServerOS(false);
}

int _MISCRoutines::GetTempFolder(LPWSTR path, DWORD characters) {
    if (path == nullptr || characters == 0) return 1;
    GetTempPathW(characters, path);
    if (_wcsicmp(path, m_windowsFolder) == 0) {
        const std::u16string folder = std::u16string(path) + u"\\TEMP";
        CopyCut(path, characters, folder);
    }
    CreateFolderPath(path, true);
    return 1;
}

bool _MISCRoutines::GetSpecialFolderPath(int folder, LPWSTR path) {
    LPITEMIDLIST list = nullptr;
    if (path == nullptr || SHGetSpecialFolderLocation(nullptr, folder, &list) != S_OK) return false;
    const BOOL found = SHGetPathFromIDListW(list, path);
    IMalloc* allocator = nullptr;
    if (SHGetMalloc(&allocator) == S_OK) {
        allocator->Free(list);
        allocator->Release();
    }
    return found != FALSE;
}

bool _MISCRoutines::IsUserAdmin(DWORD group) {
    if (m_windowsClass == 0) return true;
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID wanted = nullptr;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, group, 0, 0, 0, 0, 0, 0, &wanted)) {
        return false;
    }
    BOOL member = FALSE;
    if (m_windowsClass >= 2) {
        const HMODULE library = LoadLibraryW((std::u16string(m_systemFolder) + u"\\advapi32.dll").c_str());
        typedef BOOL (*CheckMembership)(HANDLE, PSID, BOOL*);
        const FARPROC check = library != nullptr ? GetProcAddress(library, "CheckTokenMembership") : nullptr;
        if (check == nullptr || !PlatformProcAs<CheckMembership>(check)(nullptr, wanted, &member)) member = FALSE;
        if (library != nullptr) FreeLibrary(library);
    } else {
        HANDLE token = nullptr;
        BOOL opened = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token);
        if (!opened && GetLastError() == ERROR_NO_TOKEN) opened = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
        if (opened) {
            DWORD size = 0;
            GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
            std::vector<unsigned char> buffer(size > 0 ? size : sizeof(TOKEN_GROUPS));
            if (GetTokenInformation(token, TokenGroups, buffer.data(), static_cast<DWORD>(buffer.size()), &size)) {
                const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
                for (DWORD i = 0; i < groups->GroupCount && !member; ++i) {
                    member = EqualSid(groups->Groups[i].Sid, wanted);
                }
            }
            CloseHandle(token);
        }
    }
    FreeSid(wanted);
    return member != FALSE;
}

BOOL _MISCRoutines::CreateFolderPath(LPCWSTR path, bool whole) {
    if (path == nullptr) return FALSE;
    const std::u16string text(path);
    BOOL result = FALSE;
    for (size_t at = text.find(u'\\'); at != std::u16string::npos; at = text.find(u'\\', at + 1)) {
        if (at == 0) continue;
        result = CreateDirectoryW(text.substr(0, at).c_str(), nullptr);
    }
    if (whole) result = CreateDirectoryW(text.c_str(), nullptr);
    return result;
}

_MISCRoutines::~_MISCRoutines() = default;

DWORD _MISCRoutines::ParseVersionText(LPCWSTR text) {
    if (text == nullptr) return 0;
    DWORD parts[4] = {};
    int part = 0;
    int digits = 0;
    for (const WCHAR* c = text; *c != 0; ++c) {
        if (*c == u'.') {
            if (++part > 3) break;
            digits = 0;
        } else if (*c >= u'0' && *c <= u'9' && digits < 3) {
            parts[part] = parts[part] * 10 + static_cast<DWORD>(*c - u'0');
            ++digits;
        }
    }
    if (part < 3) return 0;
    return (parts[0] << 24) + (parts[1] << 16) + (parts[2] << 8) + parts[3];
}

void _MISCRoutines::GetLanguageCode(LPWSTR buffer, DWORD bytes) { CopyCut(buffer, Characters(bytes), m_languageCode); }

int _MISCRoutines::DeleteFolderTree(LPCWSTR folder, LPCWSTR pattern) {
    if (folder == nullptr || pattern == nullptr) return 0;
    const std::u16string name(folder);
    if (name == u"." || name == u"..") return 0;
    WCHAR previous[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH + 1, previous);
    if (!SetCurrentDirectoryW(folder)) return 0;
    WIN32_FIND_DATAW found = {};
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::u16string entry(found.cFileName);
            if (entry == u"." || entry == u"..") continue;
            const std::u16string path = name + u"\\" + entry;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                DeleteFolderTree(path.c_str(), pattern);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    find = FindFirstFileW((name + u"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::u16string entry(found.cFileName);
            if (entry == u"." || entry == u".." || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
            DeleteFolderTree((name + u"\\" + entry).c_str(), pattern);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    SetCurrentDirectoryW(previous);
    std::u16string remove = name;
    if (!remove.empty() && remove.back() == u'\\') remove.pop_back();
    RemoveDirectoryW(remove.c_str());
    return 0;
}

LPWSTR _MISCRoutines::LoadStringCopy(HINSTANCE module, UINT id) {
    WCHAR text[4096] = {};
    const int length = LoadStringW(module, id, text, 4096);
    if (length <= 0) return nullptr;
    auto* copy = new WCHAR[static_cast<size_t>(length) + 1];
    std::memcpy(copy, text, (static_cast<size_t>(length) + 1) * sizeof(WCHAR));
    return copy;
}

int _MISCRoutines::ShowRestartDialog(HWND owner, LPCWSTR prompt, DWORD flags) {
    const HMODULE shell = LoadLibraryW((std::u16string(m_systemFolder) + u"\\shell32.dll").c_str());
    if (shell == nullptr) return 1;
    const FARPROC restart = GetProcAddress(shell, MAKEINTRESOURCEA(59));
    if (restart != nullptr) {
        if (m_windowsClass == 0) {
            // The Windows 9x shell takes the prompt in the ANSI code page.
            const CZString text(prompt != nullptr ? prompt : u"");
            std::vector<char> ansi = text.GetAsMultiByte();
            typedef int (*RestartAnsi)(HWND, const char*, DWORD);
            PlatformProcAs<RestartAnsi>(restart)(owner, ansi.data(), flags);
        } else {
            typedef int (*RestartWide)(HWND, LPCWSTR, DWORD);
            PlatformProcAs<RestartWide>(restart)(owner, prompt, flags);
        }
    }
    FreeLibrary(shell);
    return 1;
}

bool _MISCRoutines::ForceDeleteFile(LPCWSTR path) {
    if (path == nullptr) return false;
    const bool normal = SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL) != FALSE;
    return DeleteFileW(path) != FALSE && normal;
}

bool _MISCRoutines::CopyFilesByPattern(LPCWSTR pattern, LPCWSTR source, LPCWSTR target, bool overwrite,
                                       bool deleteSource) {
    if (pattern == nullptr || source == nullptr || target == nullptr) return false;
    CreateFolderPath((std::u16string(target) + u"\\").c_str(), false);
    CreateDirectoryW(target, nullptr);
    WIN32_FIND_DATAW found = {};
    const HANDLE find = FindFirstFileW(Joined(pattern, source).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return true;
    bool all = true;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        const std::u16string from = Joined(found.cFileName, source);
        const std::u16string to = Joined(found.cFileName, target);
        if (overwrite) ForceDeleteFile(to.c_str());
        if (!CopyFileW(from.c_str(), to.c_str(), TRUE)) {
            all = false;
            continue;
        }
        if (deleteSource) ForceDeleteFile(from.c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return all;
}

bool _MISCRoutines::IsValidSubnetMask(DWORD mask) {
    if ((mask & 0x80000000u) == 0) return false;
    const DWORD zeros = ~mask;
    return (zeros & (zeros + 1)) == 0;
}

bool _MISCRoutines::IsValidHostPart(DWORD address, DWORD mask) {
    if (address == 0xFFFFFFFFu && mask == 0) return false;
    return (address & ~mask) != 0;
}

bool _MISCRoutines::ResolveHostAddress(LPCWSTR name, LPWSTR address, DWORD bytes, int rule) {
    const HMODULE sockets = LoadLibraryW((std::u16string(m_systemFolder) + u"\\ws2_32.dll").c_str());
    if (sockets == nullptr) return false;
    typedef int (*Startup)(WORD, LPWSADATA);
    typedef int (*Cleanup)();
    typedef hostent* (*ByName)(const char*);
    typedef char* (*ToText)(IN_ADDR);
    const FARPROC startup = GetProcAddress(sockets, "WSAStartup");
    const FARPROC cleanup = GetProcAddress(sockets, "WSACleanup");
    const FARPROC byName = GetProcAddress(sockets, "gethostbyname");
    const FARPROC toText = GetProcAddress(sockets, "inet_ntoa");
    if (startup == nullptr || cleanup == nullptr || byName == nullptr || toText == nullptr) {
        FreeLibrary(sockets);
        return true;
    }
    WSADATA data = {};
    if (PlatformProcAs<Startup>(startup)(0x0202, &data) != 0) {
        FreeLibrary(sockets);
        return false;
    }
    std::vector<char> ansi = CZString(name != nullptr ? name : u"").GetAsMultiByte();
    std::string host(ansi.data());
    if (host.size() > 259) host.resize(259);
    if (host.empty()) host = kDefaultHostAddress;
    bool answer = true;
    const hostent* found = PlatformProcAs<ByName>(byName)(host.c_str());
    std::string dotted;
    if (found != nullptr) {
        if (found->h_addr_list != nullptr && found->h_addr_list[0] != nullptr) {
            IN_ADDR first = {};
            std::memcpy(&first, found->h_addr_list[0], sizeof first);
            dotted = PlatformProcAs<ToText>(toText)(first);
            CopyCut(address, Characters(bytes), CZString(dotted.c_str()).c_str());
        }
    } else if (inet_addr(host.c_str()) == INADDR_NONE) {
        answer = false;
    } else {
        CopyCut(address, Characters(bytes), CZString(host.c_str()).c_str());
    }
    if (answer) {
        const CZString text(address != nullptr ? address : u"");
        std::vector<char> narrow = text.GetAsMultiByte();
        std::vector<int> parts;
        answer = DottedParts(narrow.data(), parts) && parts.size() == 4 && parts[0] >= 1 && parts[0] <= 255 &&
                 parts[1] <= 255 && parts[2] <= 255 && parts[3] <= 255 && (rule != 1 || parts[3] >= 1);
    }
    PlatformProcAs<Cleanup>(cleanup)();
    FreeLibrary(sockets);
    return answer;
}

bool _MISCRoutines::IsFileOrPrintSharingEnabled(bool fileSharing) {
    if (m_windowsClass != 0) return true;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Services\\VxD\\VNETSUP", 0, KEY_READ,
                      &key) == ERROR_SUCCESS) {
        WCHAR value[64] = {};
        DWORD size = sizeof(value) - sizeof(WCHAR);
        DWORD type = 0;
        const LSTATUS read = RegQueryValueExW(key, fileSharing ? u"FileSharing" : u"PrintSharing", nullptr, &type,
                                              reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(key);
        if (read == ERROR_SUCCESS) return _wcsicmp(value, u"Yes") == 0;
    }
    const WCHAR* hook = fileSharing ? u"SOFTWARE\\CLASSES\\Drive\\shellex\\CopyHookHandlers\\ShareCopyHook"
                                    : u"SOFTWARE\\CLASSES\\Printers\\shellex\\CopyHookHandlers\\PrintShareHook";
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, hook, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

DWORD _MISCRoutines::ReadMachineDword(LPCWSTR key, LPCWSTR value) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    DWORD type = 0;
    if (RegQueryValueExW(opened, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        data = 0;
    }
    RegCloseKey(opened);
    return data;
}

LONG _MISCRoutines::WriteMachineDword(LPCWSTR key, LPCWSTR value, DWORD data) {
    HKEY opened = nullptr;
    DWORD disposition = 0;
    const LSTATUS created = RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_ALL_ACCESS, nullptr, &opened, &disposition);
    if (created != ERROR_SUCCESS) return created;
    RegSetValueExW(opened, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
    return RegCloseKey(opened);
}

bool _MISCRoutines::RunProcessAndWait(LPCWSTR program, LPCWSTR commandLine, int waitKind, HANDLE* process) {
    std::u16string line = commandLine != nullptr ? std::u16string(commandLine) : std::u16string();
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created = {};
    if (!CreateProcessW(program, commandLine != nullptr ? &line[0] : nullptr, nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &created)) {
        return false;
    }
    if (waitKind == 1) WaitForInputIdle(created.hProcess, INFINITE);
    if (waitKind == 2) WaitForSingleObject(created.hThread, INFINITE);
    CloseHandle(created.hThread);
    if (process != nullptr)
        *process = created.hProcess;
    else
        CloseHandle(created.hProcess);
    return true;
}

bool _MISCRoutines::IsFileLocked(LPCWSTR path) {
    const HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return true;
    CloseHandle(file);
    return false;
}

DWORD _MISCRoutines::FileByteSum(LPCWSTR path, DWORD* sum) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ERROR_INVALID_DATA;
    const DWORD size = GetFileSize(file, nullptr);
    const HANDLE mapping = size != 0 && size != INVALID_FILE_SIZE
                               ? CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)
                               : nullptr;
    const auto* bytes = mapping != nullptr ? static_cast<const unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0))
                                           : nullptr;
    DWORD result = ERROR_INVALID_DATA;
    if (bytes != nullptr) {
        DWORD total = size;
        for (DWORD i = 0; i < size; ++i) total += bytes[i];
        if (sum != nullptr) *sum = total;
        UnmapViewOfFile(bytes);
        result = 0;
    }
    if (mapping != nullptr) CloseHandle(mapping);
    CloseHandle(file);
    return result;
}

void _MISCRoutines::SplitPath(LPCWSTR path, LPWSTR folder, DWORD folderBytes, LPWSTR name, DWORD nameBytes) {
    const std::u16string text = path != nullptr ? std::u16string(path) : std::u16string();
    const size_t slash = text.find_last_of(u'\\');
    if (folder != nullptr) CopyCut(folder, Characters(folderBytes), slash == std::u16string::npos ? u"" : text.substr(0, slash + 1));
    if (name != nullptr) CopyCut(name, Characters(nameBytes), slash == std::u16string::npos ? text : text.substr(slash + 1));
}

void _MISCRoutines::GetDefaultPrinterName(LPWSTR name, DWORD characters) {
    CopyCut(name, characters, u"");
    PRINTDLGW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.Flags = PD_RETURNDEFAULT;
    if (!PrintDlgW(&dialog)) return;
    // The default queue the dialog answered for.
    WCHAR queue[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (GetDefaultPrinterW(queue, &size)) CopyCut(name, characters, queue);
}

int _MISCRoutines::GetPrinterDriverName(LPCWSTR printer, LPWSTR driver, DWORD characters) {
    CopyCut(driver, characters, u"");
    HANDLE opened = nullptr;
    std::u16string queue = printer != nullptr ? std::u16string(printer) : std::u16string();
    if (!OpenPrinterW(&queue[0], &opened, nullptr)) return 1;
    DWORD needed = 0;
    GetPrinterDriverW(opened, nullptr, 1, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed > 0 ? needed : sizeof(DRIVER_INFO_1W));
    if (GetPrinterDriverW(opened, nullptr, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) {
        const auto* info = reinterpret_cast<const DRIVER_INFO_1W*>(buffer.data());
        if (info->pName != nullptr) CopyCut(driver, characters, info->pName);
    }
    ClosePrinter(opened);
    return 1;
}

int _MISCRoutines::ComputeBroadcastAddress(LPCWSTR address, LPCWSTR mask, LPWSTR broadcast) {
    const HMODULE sockets = LoadLibraryW((std::u16string(m_systemFolder) + u"\\ws2_32.dll").c_str());
    if (sockets == nullptr) return 0;
    FreeLibrary(sockets);
    WCHAR host[260] = {};
    WCHAR bits[260] = {};
    ResolveHostAddress(address, host, sizeof(host), 2);
    ResolveHostAddress(mask, bits, sizeof(bits), 2);
    const ULONG hostValue = ntohl(inet_addr(CZString(host).GetAsMultiByte().data()));
    const ULONG maskValue = ntohl(inet_addr(CZString(bits).GetAsMultiByte().data()));
    const ULONG value = hostValue | ~maskValue;
    CZString text;
    text.Format(u"%u.%u.%u.%u", (value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    CopyCut(broadcast, 260, text.c_str());
    return 1;
}

int _MISCRoutines::GetFileVersionText(LPCWSTR path, LPWSTR text, DWORD characters, DWORD* major, DWORD* minor,
                                      DWORD* build, DWORD* revision) {
    VS_FIXEDFILEINFO fixed = {};
    if (path == nullptr || !FixedVersion(path, fixed)) return 0;
    const DWORD numbers[4] = {fixed.dwFileVersionMS >> 16, fixed.dwFileVersionMS & 0xFFFF, fixed.dwFileVersionLS >> 16,
                              fixed.dwFileVersionLS & 0xFFFF};
    if (text != nullptr) {
        CZString version;
        version.Format(u"%i.%i.%i.%i", static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                       static_cast<int>(numbers[2]), static_cast<int>(numbers[3]));
        CopyCut(text, characters, version.c_str());
    }
    if (major != nullptr) *major = numbers[0];
    if (minor != nullptr) *minor = numbers[1];
    if (build != nullptr) *build = numbers[2];
    if (revision != nullptr) *revision = numbers[3];
    return 1;
}

int _MISCRoutines::CompareFileVersions(LPCWSTR firstName, LPCWSTR firstFolder, LPCWSTR secondName,
                                       LPCWSTR secondFolder) {
    const std::u16string first = Joined(firstName, firstFolder);
    const std::u16string second = Joined(secondName, secondFolder);
    VS_FIXEDFILEINFO a = {};
    VS_FIXEDFILEINFO b = {};
    const bool firstVersioned = FixedVersion(first, a);
    const bool secondVersioned = FixedVersion(second, b);
    if (firstVersioned) {
        if (!secondVersioned) return 4;
        const DWORD left[4] = {a.dwFileVersionMS >> 16, a.dwFileVersionMS & 0xFFFF, a.dwFileVersionLS >> 16,
                               a.dwFileVersionLS & 0xFFFF};
        const DWORD right[4] = {b.dwFileVersionMS >> 16, b.dwFileVersionMS & 0xFFFF, b.dwFileVersionLS >> 16,
                                b.dwFileVersionLS & 0xFFFF};
        for (int i = 0; i < 4; ++i) {
            if (left[i] != right[i]) return left[i] > right[i] ? 4 : 2;
        }
        return 1;
    }
    if (secondVersioned) return 2;
    FILETIME firstTime = {};
    FILETIME secondTime = {};
    const bool firstFound = LastWrite(first, firstTime);
    const bool secondFound = LastWrite(second, secondTime);
    if (!firstFound && !secondFound) return 0;
    if (!firstFound) return 4;
    if (!secondFound) return 2;
    return Ticks(firstTime) < Ticks(secondTime) ? 2 : 4;
}

bool _MISCRoutines::CreateShortcut(LPCWSTR path, LPCWSTR target, LPCWSTR workingFolder, LPCWSTR description) {
    if (path == nullptr) return false;
    const std::u16string file = std::u16string(path) + u".lnk";
    CreateFolderPath(file.c_str(), false);
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IShellLinkW* link = nullptr;
    bool saved = false;
    if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                         reinterpret_cast<void**>(&link)) == S_OK) {
        link->SetPath(target);
        link->SetWorkingDirectory(workingFolder);
        link->SetDescription(description);
        IPersistFile* persist = nullptr;
        if (link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)) == S_OK) {
            saved = persist->Save(file.c_str(), TRUE) == S_OK;
            persist->Release();
        }
        link->Release();
    }
    if (initialised) CoUninitialize();
    return saved;
}

bool _MISCRoutines::ProgramsFolder(LPWSTR path) {
    return GetSpecialFolderPath(m_windowsClass == 0 ? 0x02 : 0x17, path);
}

bool _MISCRoutines::CreateProgramsShortcut(LPCWSTR path, LPCWSTR target, LPCWSTR workingFolder, LPCWSTR description) {
    WCHAR programs[MAX_PATH] = {};
    if (!ProgramsFolder(programs)) return false;
    return CreateShortcut(Joined(path, programs).c_str(), target, workingFolder, description);
}

bool _MISCRoutines::DeleteShortcut(LPCWSTR path) {
    return path != nullptr && ForceDeleteFile((std::u16string(path) + u".lnk").c_str());
}

bool _MISCRoutines::DeleteProgramsShortcut(LPCWSTR path) {
    WCHAR programs[MAX_PATH] = {};
    return ProgramsFolder(programs) && DeleteShortcut(Joined(path, programs).c_str());
}

bool _MISCRoutines::CreateUrlShortcut(LPCWSTR file, LPCWSTR url) {
    if (file == nullptr) return false;
    CreateFolderPath(file, false);
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IUniformResourceLocatorW* shortcut = nullptr;
    bool saved = false;
    if (CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorW,
                         reinterpret_cast<void**>(&shortcut)) == S_OK) {
        shortcut->SetURL(url, 0);
        IPersistFile* persist = nullptr;
        if (shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)) == S_OK) {
            saved = persist->Save(file, TRUE) == S_OK;
            persist->Release();
        }
        shortcut->Release();
    }
    if (initialised) CoUninitialize();
    return saved;
}

bool _MISCRoutines::CreateProgramsUrlShortcut(LPCWSTR file, LPCWSTR url) {
    WCHAR programs[MAX_PATH] = {};
    return ProgramsFolder(programs) && CreateUrlShortcut(Joined(file, programs).c_str(), url);
}

int _MISCRoutines::RegisterComServer(LPCWSTR path, bool registering) {
    if (path == nullptr) return 1;
    WCHAR previous[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH + 1, previous);
    const std::u16string file(path);
    const size_t slash = file.find_last_of(u'\\');
    if (slash != std::u16string::npos) SetCurrentDirectoryW(file.substr(0, slash + 1).c_str());
    const bool program = file.size() >= 4 && _wcsicmp(file.c_str() + file.size() - 4, u".EXE") == 0;
    if (program) {
        const std::u16string line = u"\"" + file + u"\" " + (registering ? u"-RegServer" : u"-UnregServer");
        RunProcessAndWait(path, line.c_str(), 2, nullptr);
    } else {
        const std::u16string server = std::u16string(m_systemFolder) + u"\\regsvr32.exe";
        const std::u16string name = slash == std::u16string::npos ? file : file.substr(slash + 1);
        const std::u16string line = u"\"" + server + u"\" /s" + (registering ? u"" : u" /u") + u" \"" + name + u"\"";
        RunProcessAndWait(server.c_str(), line.c_str(), 2, nullptr);
    }
    SetCurrentDirectoryW(previous);
    return 1;
}

void _MISCRoutines::GetSystemFolder(LPWSTR folder, DWORD characters) { CopyCut(folder, characters, m_systemFolder); }

void _MISCRoutines::GetWindowsFolder(LPWSTR folder, DWORD characters) { CopyCut(folder, characters, m_windowsFolder); }

bool _MISCRoutines::IsServerWindows(bool defaultAnswer) {
    m_isServer = OperatingSystem::IsServerOS(defaultAnswer);
    return m_isServer;
}

bool _MISCRoutines::CopyNewerFilesByPattern(LPCWSTR pattern, LPCWSTR source, LPCWSTR target, bool deleteSource) {
    if (pattern == nullptr || source == nullptr || target == nullptr) return false;
    CreateFolderPath((std::u16string(target) + u"\\").c_str(), false);
    CreateDirectoryW(target, nullptr);
    WIN32_FIND_DATAW found = {};
    const HANDLE find = FindFirstFileW(Joined(pattern, source).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return true;
    bool all = true;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        const std::u16string from = Joined(found.cFileName, source);
        const std::u16string to = Joined(found.cFileName, target);
        const int comparison = CompareFileVersions(found.cFileName, source, found.cFileName, target);
        const bool overwrite = comparison == 4 || comparison == 0 || comparison == 1;
        if (!overwrite && GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (overwrite) ForceDeleteFile(to.c_str());
        if (!CopyFileW(from.c_str(), to.c_str(), TRUE)) {
            all = false;
            continue;
        }
        if (deleteSource) ForceDeleteFile(from.c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return all;
}

int _MISCRoutines::KillProcessByName(LPCWSTR executable, DWORD milliseconds, bool immediately) {
    if (executable == nullptr) return 0;
    if (m_kernel == nullptr) {
        m_kernel = LoadLibraryW((std::u16string(m_systemFolder) + u"\\Kernel32.DLL").c_str());
        if (m_kernel == nullptr) return 0;
        m_createSnapshot = GetProcAddress(m_kernel, "CreateToolhelp32Snapshot");
        m_nextProcess = GetProcAddress(m_kernel, "Process32NextW");
    }
    if (m_createSnapshot == nullptr || m_nextProcess == nullptr) return 0;
    typedef HANDLE (*Snapshot)(DWORD, DWORD);
    typedef BOOL (*Next)(HANDLE, LPPROCESSENTRY32W);
    const HANDLE snapshot = PlatformProcAs<Snapshot>(m_createSnapshot)(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE || snapshot == nullptr) return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    DWORD processId = 0;
    while (PlatformProcAs<Next>(m_nextProcess)(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, executable) == 0) {
            processId = entry.th32ProcessID;
            break;
        }
    }
    CloseHandle(snapshot);
    if (processId == 0) return 0;
    EnablePrivilege(SE_DEBUG_NAME);
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    if (process == nullptr) return 0;
    if (!immediately) {
        // Only this process's windows are seen here: another's get none.
        EnumWindows(CloseProcessWindow, static_cast<LPARAM>(processId));
        if (WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0) {
            CloseHandle(process);
            return 1;
        }
    }
    const int result = TerminateProcess(process, 0) ? 2 : 0;
    CloseHandle(process);
    return result;
}

bool _MISCRoutines::EnablePrivilege(LPCWSTR privilege) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    TOKEN_PRIVILEGES wanted = {};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool enabled = LookupPrivilegeValueW(nullptr, privilege, &wanted.Privileges[0].Luid) &&
                   AdjustTokenPrivileges(token, FALSE, &wanted, sizeof(wanted), nullptr, nullptr) &&
                   GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return enabled;
}

bool _MISCRoutines::FileExists(LPCWSTR path) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

DWORD_PTR _MISCRoutines::GetExecutableType(LPCWSTR path) {
    SHFILEINFOW info = {};
    return SHGetFileInfoW(path, 0, &info, sizeof(info), SHGFI_EXETYPE);
}

bool _MISCRoutines::IsFolderEmpty(LPCWSTR folder) {
    if (folder == nullptr) return false;
    WIN32_FIND_DATAW found = {};
    const HANDLE find = FindFirstFileW((std::u16string(folder) + u"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return true;
    bool empty = true;
    do {
        const std::u16string entry(found.cFileName);
        if (entry != u"." && entry != u"..") empty = false;
    } while (empty && FindNextFileW(find, &found));
    FindClose(find);
    return empty;
}

bool _MISCRoutines::FitWindowText(HWND owner, HWND control, LPWSTR text, int length, bool setText, bool prepareTip,
                                  TOOLINFOW* tip, LPWSTR tipText, bool stripMnemonics) {
    if (control == nullptr || text == nullptr) return false;
    const std::u16string full(text);
    RECT area = {};
    GetClientRect(control, &area);
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    DrawTextW(dc, text, length, &area, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    if (full == text) {
        if (GetWindowTextLengthW(control) > 0) SetWindowTextW(control, text);
        return false;
    }
    if (setText) SetWindowTextW(control, text);
    if (prepareTip && tip != nullptr) {
        std::u16string shown;
        for (size_t i = 0; i < full.size(); ++i) {
            if (stripMnemonics && full[i] == u'&') {
                if (i + 1 < full.size() && full[i + 1] == u'&') shown += full[++i];
                continue;
            }
            shown += full[i];
        }
        if (tipText != nullptr) std::memcpy(tipText, shown.c_str(), (shown.size() + 1) * sizeof(WCHAR));
        std::memset(tip, 0, sizeof(*tip));
        tip->cbSize = sizeof(TOOLINFOW);
        tip->uFlags = TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS;
        tip->hwnd = owner;
        tip->uId = reinterpret_cast<UINT_PTR>(control);
        tip->lpszText = tipText;
    }
    return true;
}
