// The system folders, the shell's special folders and temporary files, all
// on the machine root's drive C.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include "platform/src/files/FileObject.h"
#include "platform/src/files/PathResolve.h"
#include "platform/src/files/PathText.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/security/WinSecurity.h"

namespace {

// Turns the Windows, system, temporary and per-user folders into paths on drive C, and creates
// each one on the Linux side before handing out its path. SpecialFolder maps an id to a path and
// asks PlatformUserProfileFolder for the ids that belong to a user; the exported calls then pass
// the full path through EnsureFolder. GetTempFileNameW works the other way round: its folder must
// already exist, and unless the caller gives a number it claims a name by creating the file.
bool IsValidUserName(const std::u16string& name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        // The name becomes a single folder below C:\Users, so separators have to be refused: "a\b"
        // would otherwise name a folder b inside the profile of a.
        if (c < 0x20 || std::u16string_view(u"\"/\\[]:;|=,+*?<>").find(c) != std::u16string_view::npos) return false;
    }
    return true;
}

// The calling thread's user; the environment and the process's account
// only when the identity calls cannot name one.
std::u16string CurrentUserName() {
    WCHAR buffer[257] = {};
    DWORD size = 257;
    if (GetUserNameW(buffer, &size)) return buffer;
    const char* user = std::getenv("USER");
    if (user != nullptr && *user != '\0') return kqplatform::WidePath(user);
    struct passwd entry;
    struct passwd* found = nullptr;
    char text[4096];
    // getpwuid_r also returns 0 when the account has no entry, and then leaves found null, so both
    // are tested. The strings of the entry live in text, which is why the name is converted before
    // returning.
    if (getpwuid_r(geteuid(), &entry, text, sizeof text, &found) == 0 && found != nullptr) {
        return kqplatform::WidePath(found->pw_name);
    }
    // An empty name fails IsValidUserName, so the per-user folders fail instead of landing
    // directly in C:\Users.
    return std::u16string();
}

// Makes sure the folder exists; false when it cannot be made.
bool EnsureFolder(const std::u16string& windowsFolder) {
    std::string linux;
    if (!kqplatform::TranslatePath(windowsFolder.c_str(), kqplatform::kParseCheckNames, linux)) return false;
    std::error_code error;
    // The result is not used because create_directories also returns false for a folder that was
    // already there. The is_directory test decides, and it turns down a plain file in that place.
    // The error_code forms keep both calls from throwing.
    std::filesystem::create_directories(linux, error);
    return std::filesystem::is_directory(linux, error);
}

const std::u16string kWindowsFolder = u"C:\\Windows";

// Any failure of EnsureFolder is reported as 0 with ERROR_PATH_NOT_FOUND, whatever last error it
// left.
UINT CopyFolder(const std::u16string& folder, LPWSTR buffer, UINT size) {
    if (!EnsureFolder(folder)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    return kqplatform::CopyOutText(folder, buffer, size);
}

// The Windows folder of a special-folder id; false for an unknown id or a
// user without a usable name (*unknown tells which).
bool SpecialFolder(int csidl, std::u16string& folder, bool& unknown) {
    unknown = false;
    // Creates the profile folder but not the part below it; the callers run EnsureFolder on the
    // joined path. For a user "ann", CSIDL_PERSONAL gives C:\Users\ann\Documents.
    auto perUser = [&](const char16_t* below) {
        std::u16string profile;
        if (!PlatformUserProfileFolder(CurrentUserName(), profile)) return false;
        folder = profile + below;
        return true;
    };
    switch (csidl) {
    case CSIDL_PROGRAMS: return perUser(u"\\Start Menu\\Programs");
    case CSIDL_PERSONAL: return perUser(u"\\Documents");
    case CSIDL_STARTUP: return perUser(u"\\Start Menu\\Programs\\Startup");
    case CSIDL_FAVORITES: return perUser(u"\\Favorites");
    case CSIDL_APPDATA: return perUser(u"\\AppData\\Roaming");
    case CSIDL_LOCAL_APPDATA: return perUser(u"\\AppData\\Local");
    case CSIDL_COOKIES: return perUser(u"\\Cookies");
    case CSIDL_PROFILE: return perUser(u"");
    case CSIDL_COMMON_PROGRAMS: folder = u"C:\\ProgramData\\Start Menu\\Programs"; return true;
    case CSIDL_COMMON_APPDATA: folder = u"C:\\ProgramData"; return true;
    case CSIDL_WINDOWS: folder = kWindowsFolder; return true;
    case CSIDL_SYSTEM: folder = kWindowsFolder + u"\\System32"; return true;
    case CSIDL_PROGRAM_FILES: folder = u"C:\\Program Files"; return true;
    case CSIDL_PROGRAM_FILES_COMMON: folder = u"C:\\Program Files\\Common Files"; return true;
    // SHGetFolderPathW depends on this flag: an unknown id becomes E_INVALIDARG, a missing profile
    // E_FAIL.
    default: unknown = true; return false;
    }
}

std::u16string Hex(UINT value) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text;
    // The lowest digit comes out first, so each one goes in at the front: 0x1A3 grows as "3",
    // "A3", "1A3". Testing at the end of the loop gives "0" for zero.
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

}  // namespace

bool PlatformUserProfileFolder(const std::u16string& userName, std::u16string& folder) {
    if (!IsValidUserName(userName)) return false;
    std::u16string profile = u"C:\\Users\\" + userName;
    if (!EnsureFolder(profile)) return false;
    folder = profile;
    return true;
}

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) { return CopyFolder(kWindowsFolder, buffer, size); }

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) { return CopyFolder(kWindowsFolder + u"\\System32", buffer, size); }

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
    std::u16string folder;
    bool unknown = false;
    // Without a usable profile the temporary folder moves to C:\Windows\Temp, so a nameless user
    // still gets one.
    if (SpecialFolder(CSIDL_LOCAL_APPDATA, folder, unknown)) {
        folder += u"\\Temp";
    } else {
        folder = kWindowsFolder + u"\\Temp";
    }
    if (!EnsureFolder(folder)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    return kqplatform::CopyOutText(folder + u"\\", buffer, size);
}

UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefix, UINT unique, LPWSTR tempFileName) {
    if (pathName == nullptr || tempFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder;
    if (!kqplatform::TranslatePath(pathName, kqplatform::kParseCheckNames, folder)) return 0;
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    std::u16string base = pathName;
    if (!base.empty() && base.back() != u'\\' && base.back() != u'/') base.push_back(u'\\');
    // At most three characters of the prefix are used; a shorter prefix is taken whole.
    base += kqplatform::WideFrom(prefix).substr(0, 3);
    // Counts four hex digits and ".tmp", with >= leaving room for the terminating null. With
    // MAX_PATH at 260, a base of 251 characters passes and one of 252 is refused.
    if (base.size() + 4 + 4 >= MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    auto nameFor = [&](UINT number) { return base + Hex(number & 0xFFFF) + u".tmp"; };
    // A number from the caller only builds the name: no file is created or looked for. The name
    // uses the low 16 bits, so 0x12345 gives "2345.tmp", while the full number is returned.
    if (unique != 0) {
        std::u16string name = nameFor(unique);
        name.copy(tempFileName, name.size());
        tempFileName[name.size()] = 0;
        return unique;
    }
    // Mixing the clock with the process id makes processes running side by side likely to begin at
    // different names.
    UINT start = static_cast<UINT>(std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid());
    for (UINT i = 0; i < 0xFFFF; ++i) {
        // Keeps the number between 1 and 0xFFFF, because a return value of 0 means failure. A
        // start of 0xFFFE gives 0xFFFF first and then wraps to 1.
        UINT number = (start + i) % 0xFFFF + 1;
        std::u16string name = nameFor(number);
        std::string linux;
        if (!kqplatform::TranslatePath(name.c_str(), kqplatform::kParseCheckNames, linux)) return 0;
        // CREATE_NEW tests for the name and takes it in one step, so two callers cannot both be
        // given the same file.
        kqplatform::OpenResult created = kqplatform::OpenFileObject(linux, GENERIC_WRITE, 0, CREATE_NEW, 0);
        if (created.file) {
            name.copy(tempFileName, name.size());
            tempFileName[name.size()] = 0;
            SetLastError(ERROR_SUCCESS);
            return number;
        }
        // Only a name in use makes the next one worth trying: a folder that
        // refuses a free name (access denied, a full disk, ...) refuses them all.
        struct stat named;
        // An existing entry may also answer with access denied, so that error counts as "in use"
        // when something has the name. lstat does not follow links, so a link with a missing
        // target counts too.
        const bool inUse = created.error == ERROR_FILE_EXISTS ||
                           (created.error == ERROR_ACCESS_DENIED && lstat(linux.c_str(), &named) == 0);
        if (!inUse) {
            SetLastError(created.error);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
    if (path == nullptr) return E_INVALIDARG;
    // Emptied first, so a failure leaves an empty string. The caller's buffer must hold MAX_PATH
    // characters, since no size is passed.
    path[0] = 0;
    std::u16string folder;
    bool unknown = false;
    // The flag bits that may be combined with an id are stripped before the lookup.
    if (!SpecialFolder(csidl & ~CSIDL_FLAG_MASK, folder, unknown)) return unknown ? E_INVALIDARG : E_FAIL;
    if (folder.size() >= MAX_PATH || !EnsureFolder(folder)) return E_FAIL;
    folder.copy(path, folder.size());
    path[folder.size()] = 0;
    return S_OK;
}

// The last argument, which asks for the folder to be created, is ignored: SHGetFolderPathW creates
// it in any case.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL) {
    return SUCCEEDED(SHGetFolderPathW(owner, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? TRUE : FALSE;
}
