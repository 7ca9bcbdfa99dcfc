#include "environment/User.h"

#include <memory>
#include <string>

#include "utilities/debuggingandexceptions/Exceptions.h"
#include "environment/OperatingSystem.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/RevertToPrinterSelfWrapper.h"
#include "utilities/debuggingandexceptions/ThrowSupport.h"
#include "utilities/utilitiesdll/ZProcess.h"
#include "utilities/utilitiesdll/ZelorUtilities.h"
#include "platform/WinComputerName.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinSecurity.h"

namespace {

const WCHAR* const kBasePath = u"Software\\Zelor\\";
const WCHAR* const kVersionFolder = u"V5.0\\";
const WCHAR* const kDriverComponent = u"PrinterDriver";
// The components whose keys the store writes with the spooler's own rights.
const WCHAR* const kStoreComponents[] = {u"PrinterDriver", u"Installer3"};

// Takes the client's impersonation off the thread for a machine-hive
// operation inside the spooler, and puts it back at the end.
class MachineHiveScope {
public:
    explicit MachineHiveScope(HKEY hiveRoot) {
        if (hiveRoot == HKEY_LOCAL_MACHINE) m_dropped = m_revert.RemoveImpersonationTokenOnlyIfInSpooler();
    }
    // True while a client's impersonation is off the thread.
    bool Dropped() const { return m_dropped; }

private:
    RevertToPrinterSelfWrapper m_revert;
    bool m_dropped = false;
};

RegistryKey CreateForWriting(HKEY hiveRoot, const CZString& path) {
    try {
        return RegistryKey::CreateRegistryKey(RegistryKey(hiveRoot, false), path, KEY_WRITE, false);
    } catch (const ExceptionRegistryRequest&) {
        ZLR_THROW_EMPTY(ExceptionUserFailure);
    }
}

// Open or create for reading; none when that fails.
std::unique_ptr<RegistryKey> OpenOrCreateForReading(HKEY hiveRoot, const CZString& path) {
    CZString errorText;
    return RegistryKey::CreateRegistryKey(RegistryKey(hiveRoot, false), path, KEY_READ, errorText, false);
}

// None when the key is missing; raises ExceptionRegistryRequest otherwise.
std::unique_ptr<RegistryKey> OpenForReading(HKEY hiveRoot, const CZString& path) {
    return RegistryKey::OpenRegistryKey(RegistryKey(hiveRoot, false), path, KEY_READ);
}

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

User::User(const CZString& componentName)
    : m_componentName(componentName), m_hiveRoot(ZelorUtilities::GetRegistryHiveByContext()) {}

User::User(HKEY hiveRoot, const CZString& componentName) : m_componentName(componentName), m_hiveRoot(hiveRoot) {}

User::~User() = default;

void User::SetHKEY(HKEY hiveRoot) { m_hiveRoot = hiveRoot; }

void User::SetRegComponent(const CZString& componentName) { m_componentName = componentName; }

CZString User::GetUserBasePathFromRegistry(bool versioned) {
    return User(HKEY_CURRENT_USER, CZString(kDriverComponent)).GetCurrentUserBasePath(versioned);
}

CZString User::GetCurrentUserBasePath(bool versioned) const {
    CZString path = CZString(kBasePath) + m_componentName + u'\\';
    if (versioned) path += kVersionFolder;
    return path;
}

CZString User::BuildRegistryPath(const CZString& keyPath, bool versioned) const {
    return GetCurrentUserBasePath(versioned) + keyPath;
}

bool User::IsStorePath(const CZString& keyPath) const {
    bool known = false;
    for (const WCHAR* component : kStoreComponents) known = known || m_componentName.CompareNoCase(component) == 0;
    if (!known) return false;
    if (keyPath.IsEmpty()) return true;
    for (const CZString& part : keyPath.Tokenize(u'\\')) {
        if (part.IsEmpty() || part == u"." || part == u"..") return false;
    }
    return true;
}

template <class T, class Read>
T User::ReadStoreValue(HKEY hiveRoot, const CZString& keyPath, bool versioned, const T& defaultValue,
                       Read read) const {
    MachineHiveScope scope(hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) return defaultValue;
    try {
        std::unique_ptr<RegistryKey> key = OpenOrCreateForReading(hiveRoot, BuildRegistryPath(keyPath, versioned));
        if (!key) return defaultValue;
        return read(*key);
    } catch (const ExceptionRegistryRequest&) {
        return defaultValue;
    }
}

template <class Write>
void User::WriteStoreValue(HKEY hiveRoot, const CZString& keyPath, bool versioned, Write write) {
    MachineHiveScope scope(hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) ZLR_THROW_EMPTY(ExceptionUserFailure);
    RegistryKey key = CreateForWriting(hiveRoot, BuildRegistryPath(keyPath, versioned));
    try {
        write(key);
    } catch (const ExceptionRegistryRequest&) {
        ZLR_THROW_EMPTY(ExceptionUserFailure);
    }
}

void User::EnumNames(const CZString& keyPath, bool versioned, std::vector<CZString>& names,
                     void (RegistryKey::*list)(std::vector<CZString>&) const) const {
    names.clear();
    MachineHiveScope scope(m_hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) return;
    try {
        std::unique_ptr<RegistryKey> key = OpenForReading(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
        if (key) (key.get()->*list)(names);
    } catch (const ExceptionRegistryRequest&) {
        names.clear();
        ZLR_THROW_EMPTY(ExceptionUserFailure);
    }
}

CZString User::GetUserDataStringFromRegistry(const CZString& keyPath, const CZString& valueName,
                                             const CZString& defaultValue, bool versioned) const {
    return ReadStoreValue(m_hiveRoot, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetStringValue(valueName, defaultValue); });
}

LONG User::GetUserDataLongFromRegistry(const CZString& keyPath, const CZString& valueName, LONG defaultValue,
                                       bool versioned) const {
    return ReadStoreValue(m_hiveRoot, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetLongValue(valueName, defaultValue); });
}

bool User::GetUserDataBooleanFromRegistry(const CZString& keyPath, const CZString& valueName, bool defaultValue,
                                          bool versioned) const {
    return ReadStoreValue(m_hiveRoot, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetBooleanValue(valueName, defaultValue); });
}

ByteBuffer User::GetUserDataBytesFromRegistry(const CZString& keyPath, const CZString& valueName,
                                              const ByteBuffer& defaultValue, bool versioned) const {
    return ReadStoreValue(m_hiveRoot, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetBytesValue(valueName, defaultValue); });
}

bool User::DoesUserDataExistInRegistry(const CZString& keyPath, const CZString& valueName, bool versioned) const {
    MachineHiveScope scope(m_hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) return false;
    try {
        std::unique_ptr<RegistryKey> key = OpenForReading(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
        return key && key->DoesValueExist(valueName);
    } catch (const ExceptionRegistryRequest&) {
        return false;
    }
}

void User::StoreUserDataStringInRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                         const CZString& value, bool versioned) {
    WriteStoreValue(m_hiveRoot, keyPath, versioned, [&](RegistryKey& key) { key.SetStringValue(valueName, value); });
}

void User::StoreUserDataLongInRegistry(const CZString& keyPath, const CZString& valueName, bool, LONG value,
                                       bool versioned) {
    WriteStoreValue(m_hiveRoot, keyPath, versioned, [&](RegistryKey& key) { key.SetLongValue(valueName, value); });
}

void User::StoreUserDataBooleanInRegistry(const CZString& keyPath, const CZString& valueName, bool, bool value,
                                          bool versioned) {
    WriteStoreValue(m_hiveRoot, keyPath, versioned, [&](RegistryKey& key) { key.SetBooleanValue(valueName, value); });
}

void User::StoreUserDataBytesInRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                        const ByteBuffer& data, bool versioned) {
    WriteStoreValue(m_hiveRoot, keyPath, versioned, [&](RegistryKey& key) { key.SetBytesValue(valueName, data); });
}

void User::DeleteUserDataInRegistry(const CZString& keyPath, const CZString& valueName, bool versioned) {
    MachineHiveScope scope(m_hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) ZLR_THROW_EMPTY(ExceptionUserFailure);
    RegistryKey key = CreateForWriting(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
    key.DeleteValue(valueName);
}

void User::DeleteUserKeyInRegistry(const CZString& keyPath, bool versioned) {
    MachineHiveScope scope(m_hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) return;
    RegistryKey(m_hiveRoot, false).DeleteKey(BuildRegistryPath(keyPath, versioned));
}

void User::EnumUserKeyNames(const CZString& keyPath, std::vector<CZString>& names, bool versioned) const {
    EnumNames(keyPath, versioned, names, &RegistryKey::EnumKeyNames);
}

void User::EnumUserValueNames(const CZString& keyPath, std::vector<CZString>& names, bool versioned) const {
    EnumNames(keyPath, versioned, names, &RegistryKey::EnumValueNames);
}

void User::StoreDataStringInHklmRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                         const CZString& value, bool versioned) {
    WriteStoreValue(HKEY_LOCAL_MACHINE, keyPath, versioned,
                    [&](RegistryKey& key) { key.SetStringValue(valueName, value); });
}

void User::StoreDataLongInHklmRegistry(const CZString& keyPath, const CZString& valueName, bool, LONG value,
                                       bool versioned) {
    WriteStoreValue(HKEY_LOCAL_MACHINE, keyPath, versioned,
                    [&](RegistryKey& key) { key.SetLongValue(valueName, value); });
}

CZString User::GetDataStringFromHklmRegistry(const CZString& keyPath, const CZString& valueName,
                                             const CZString& defaultValue, bool versioned) const {
    return ReadStoreValue(HKEY_LOCAL_MACHINE, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetStringValue(valueName, defaultValue); });
}

LONG User::GetDataLongFromHklmRegistry(const CZString& keyPath, const CZString& valueName, LONG defaultValue,
                                       bool versioned) const {
    return ReadStoreValue(HKEY_LOCAL_MACHINE, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetLongValue(valueName, defaultValue); });
}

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
        ZLR_THROW_EMPTY(ExceptionUserFailure);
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
        ZLR_THROW_EMPTY(ExceptionUserFailure);
    }
    const TOKEN_USER* tokenUser = reinterpret_cast<const TOKEN_USER*>(information.data());
    WCHAR name[257] = {};
    DWORD nameSize = 257;
    WCHAR domain[257] = {};
    DWORD domainSize = 257;
    SID_NAME_USE use = SidTypeUnknown;
    std::u16string folder;
    if (!LookupAccountSidW(nullptr, tokenUser->User.Sid, name, &nameSize, domain, &domainSize, &use) ||
        !PlatformUserProfileFolder(std::u16string(name), folder)) {
        ZLR_THROW_EMPTY(ExceptionUserFailure);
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
