#include "environment/User.h"

#include <string>
#include <vector>

#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/threads/ZProcess.h"
#include "platform/system/WinComputerName.h"
#include "platform/files/WinFile.h"
#include "platform/security/WinSecurity.h"

namespace {

// The thread's effective user: its SID's account name and domain.
bool EffectiveAccount(CZString& name, CZString& domain) {
    WCHAR user[257] = {};
    DWORD size = 257;
    if (!::GetUserNameW(user, &size)) return false;
    BYTE sid[SECURITY_MAX_SID_SIZE] = {};
    DWORD sidSize = sizeof(sid);
    WCHAR domainName[257] = {};
    DWORD domainSize = 257;
    SID_NAME_USE use = SidTypeUnknown;
    if (!LookupAccountNameW(nullptr, user, sid, &sidSize, domainName, &domainSize, &use)) return false;
    name = CZString(user);
    domain = CZString(domainName);
    return true;
}

}  // namespace

User::User(const CZString& componentName) : UserRegistryStore(componentName) {}

User::User(HKEY hiveRoot, const CZString& componentName) : UserRegistryStore(hiveRoot, componentName) {}

User::~User() = default;

bool User::GetCurrentUserName(CZString& name) {
    CZString user, domain;
    if (!EffectiveAccount(user, domain)) return false;
    name = user;
    return true;
}

bool User::GetCurrentUsersDomain(CZString& domain) {
    CZString user, logonDomain;
    if (!EffectiveAccount(user, logonDomain)) return false;
    domain = logonDomain;
    return true;
}

bool User::GetCurrentUserDisplayName(CZString&) { return false; }

CZString User::GetUserNameW() {
    CZString name;
    GetCurrentUserName(name);
    return name;
}

CZString User::GetFullComputerName() {
    std::u16string name(32767, u'\0');
    DWORD size = static_cast<DWORD>(name.size());
    if (!GetComputerNameW(&name[0], &size)) return CZString();
    return CZString(name.c_str(), static_cast<int>(size));
}

bool User::IsUserAdmin() const {
    SID_IDENTIFIER_AUTHORITY ntAuthority = {SECURITY_NT_AUTHORITY};
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                  0, 0, &administrators)) {
        ZLR_THROW(ExceptionUserFailure, u"cannot make the administrators' group identity: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    BOOL member = FALSE;
    bool answered = CheckTokenMembership(nullptr, administrators, &member) != FALSE;
    FreeSid(administrators);
    return answered && member != FALSE;
}

CZString User::GetPersonalFolderPath(int csidl) const {
    WCHAR path[MAX_PATH + 1] = {};
    CZString folder;
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) >= 0) folder = CZString(path);
    if (folder.IsEmpty()) {
        WCHAR windows[MAX_PATH + 1] = {};
        UINT length = GetWindowsDirectoryW(windows, MAX_PATH + 1);
        if (length > 0 && length <= MAX_PATH) folder = CZString(windows);
    }
    return folder;
}

CZString User::GetUserApplicationDirectory() const { return GetPersonalFolderPath(CSIDL_APPDATA); }

CZString User::GetPersonalFolder() const { return GetPersonalFolderPath(CSIDL_PERSONAL); }

// The process token's user and that user's profile folder. The profile
// library is part of the platform here, so nothing is loaded by name.
CZString User::GetUserProfileDirectory() const {
    ZProcess process;
    HANDLE token = process.CreateProcessToken(TOKEN_QUERY);
    DWORD needed = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &needed);
    std::vector<BYTE> information(needed > 0 ? needed : 1);
    if (needed == 0 || !GetTokenInformation(token, TokenUser, information.data(), needed, &needed)) {
        ZLR_THROW(ExceptionUserFailure, u"cannot read the user of the process token: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    const TOKEN_USER* tokenUser = reinterpret_cast<const TOKEN_USER*>(information.data());
    WCHAR name[257] = {};
    DWORD nameSize = 257;
    WCHAR domain[257] = {};
    DWORD domainSize = 257;
    SID_NAME_USE use = SidTypeUnknown;
    std::u16string folder;
    if (!LookupAccountSidW(nullptr, tokenUser->User.Sid, name, &nameSize, domain, &domainSize, &use)) {
        ZLR_THROW(ExceptionUserFailure, u"cannot find the account of the process token's user: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    if (!PlatformUserProfileFolder(std::u16string(name), folder)) {
        ZLR_THROW(ExceptionUserFailure, u"the user \"%s\" can have no profile folder: the name cannot be a folder name",
                  name);
    }
    return CZString(folder.c_str());
}

CZString User::GetTempFolderPath() const {
    WCHAR buffer[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return CZString();
    return CZString(buffer, static_cast<int>(length));
}

CZString User::GetTempFileNameW() const {
    return OperatingSystem::GetTempFileNameW(GetTempFolderPath(), CZString(u"NGTMP"), 0);
}
