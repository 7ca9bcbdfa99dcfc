#include "startup/MISCRoutines.h"

#include <string>
#include <vector>

#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinLibrary.h"
#include "platform/WinLocale.h"
#include "platform/WinSecurity.h"
#include "platform/WinShellFolders.h"
#include "platform/WinString.h"
#include "platform/WinThread.h"
#include "utilities/utilitiesdll/OperatingSystem.h"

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
