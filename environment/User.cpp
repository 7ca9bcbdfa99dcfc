#include "User.h"

#include <memory>
#include <string>

#include "Exceptions.h"
#include "RegistryKey.h"
#include "RevertToPrinterSelfWrapper.h"
#include "ThrowSupport.h"
#include "platform/HostContext.h"
#include "platform/WinComputerName.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinSecurity.h"

namespace {

const WCHAR* const kBasePath = u"Software\\Zelor\\";
const WCHAR* const kVersionFolder = u"V5.0\\";
const WCHAR* const kDriverApplicationName = u"PrinterDriver";

HKEY HiveByContext() {
    return PlatformGetHostContext() == PlatformHostContext::Spooler ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// Takes the client's impersonation off the thread for a machine-hive
// operation inside the spooler, and puts it back at the end.
class MachineHiveScope {
public:
    explicit MachineHiveScope(HKEY hiveRoot) {
        if (hiveRoot == HKEY_LOCAL_MACHINE) m_revert.RemoveImpersonationTokenOnlyIfInSpooler();
    }

private:
    RevertToPrinterSelfWrapper m_revert;
};

// None when the key is missing; raises ExceptionRegistryRequest otherwise.
std::unique_ptr<RegistryKey> OpenForReading(HKEY hiveRoot, const CZString& path) {
    return RegistryKey::OpenRegistryKey(RegistryKey(hiveRoot, false), path, KEY_READ);
}

}  // namespace

User::User(const CZString& applicationName) : m_hiveRoot(HiveByContext()), m_applicationName(applicationName) {}

User::User(HKEY hiveRoot, const CZString& applicationName)
    : m_hiveRoot(hiveRoot), m_applicationName(applicationName) {}

void User::SetHKEY(HKEY hiveRoot) { m_hiveRoot = hiveRoot; }

RegistryKey User::CreateForWriting(HKEY hiveRoot, const CZString& path) {
    try {
        return RegistryKey::CreateRegistryKey(RegistryKey(hiveRoot, false), path, KEY_WRITE, false);
    } catch (const ExceptionRegistryRequest&) {
        ZLR_THROW_EMPTY(ExceptionUserFailure);
    }
}

CZString User::BuildRegistryPath(const CZString& keyPath, bool versioned) const {
    CZString path = CZString(kBasePath) + m_applicationName + u'\\';
    if (versioned) path += kVersionFolder;
    path += keyPath;
    return path;
}

CZString User::GetUserBasePathFromRegistry(bool versioned) {
    return User(HKEY_CURRENT_USER, CZString(kDriverApplicationName)).BuildRegistryPath(CZString(), versioned);
}

CZString User::GetUserDataStringFromRegistry(const CZString& keyPath, const CZString& valueName,
                                             const CZString& defaultValue, bool versioned) const {
    MachineHiveScope scope(m_hiveRoot);
    try {
        std::unique_ptr<RegistryKey> key = OpenForReading(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
        if (!key) return defaultValue;
        return key->GetStringValue(valueName, defaultValue);
    } catch (const ZelorException&) {
        return defaultValue;
    }
}

LONG User::GetUserDataLongFromRegistry(const CZString& keyPath, const CZString& valueName, LONG defaultValue,
                                       bool versioned) const {
    MachineHiveScope scope(m_hiveRoot);
    try {
        std::unique_ptr<RegistryKey> key = OpenForReading(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
        if (!key) return defaultValue;
        return key->GetLongValue(valueName, defaultValue);
    } catch (const ZelorException&) {
        return defaultValue;
    }
}

bool User::GetUserDataBooleanFromRegistry(const CZString& keyPath, const CZString& valueName, bool defaultValue,
                                          bool versioned) const {
    MachineHiveScope scope(m_hiveRoot);
    try {
        std::unique_ptr<RegistryKey> key = OpenForReading(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
        if (!key) return defaultValue;
        return key->GetBooleanValue(valueName, defaultValue);
    } catch (const ZelorException&) {
        return defaultValue;
    }
}

ByteBuffer User::GetUserDataBytesFromRegistry(const CZString& keyPath, const CZString& valueName,
                                              const ByteBuffer& defaultValue, bool versioned) const {
    MachineHiveScope scope(m_hiveRoot);
    try {
        CZString errorText;
        std::unique_ptr<RegistryKey> key = RegistryKey::CreateRegistryKey(
            RegistryKey(m_hiveRoot, false), BuildRegistryPath(keyPath, versioned), KEY_READ, errorText, false);
        if (!key) return defaultValue;
        return key->GetBytesValue(valueName, defaultValue);
    } catch (const ZelorException&) {
        return defaultValue;
    }
}

bool User::DoesUserDataExistInRegistry(const CZString& keyPath, const CZString& valueName, bool versioned) const {
    MachineHiveScope scope(m_hiveRoot);
    try {
        std::unique_ptr<RegistryKey> key = OpenForReading(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
        return key && key->DoesValueExist(valueName);
    } catch (const ZelorException&) {
        return false;
    }
}

void User::StoreString(HKEY hiveRoot, const CZString& keyPath, const CZString& valueName, const CZString& value,
                       bool versioned) {
    MachineHiveScope scope(hiveRoot);
    RegistryKey key = CreateForWriting(hiveRoot, BuildRegistryPath(keyPath, versioned));
    try {
        key.SetStringValue(valueName, value);
    } catch (const ExceptionRegistryRequest&) {
        ZLR_THROW_EMPTY(ExceptionUserFailure);
    }
}

void User::StoreUserDataStringInRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                         const CZString& value, bool versioned) {
    StoreString(m_hiveRoot, keyPath, valueName, value, versioned);
}

void User::StoreDataStringInHklmRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                         const CZString& value, bool versioned) {
    StoreString(HKEY_LOCAL_MACHINE, keyPath, valueName, value, versioned);
}

void User::StoreUserDataBytesInRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                        const ByteBuffer& data, bool versioned) {
    MachineHiveScope scope(m_hiveRoot);
    RegistryKey key = CreateForWriting(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
    try {
        key.SetBytesValue(valueName, data);
    } catch (const ExceptionRegistryRequest&) {
        ZLR_THROW_EMPTY(ExceptionUserFailure);
    }
}

void User::DeleteUserDataInRegistry(const CZString& keyPath, const CZString& valueName, bool versioned) {
    MachineHiveScope scope(m_hiveRoot);
    RegistryKey key = CreateForWriting(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
    LONG status = key.DeleteValue(valueName);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) ZLR_THROW_EMPTY(ExceptionUserFailure);
}

void User::DeleteUserKeyInRegistry(const CZString& keyPath, bool versioned) {
    MachineHiveScope scope(m_hiveRoot);
    if (RegistryKey(m_hiveRoot, false).DeleteKey(BuildRegistryPath(keyPath, versioned)) != ERROR_SUCCESS) {
        ZLR_THROW_EMPTY(ExceptionUserFailure);
    }
}

CZString User::GetTempFolderPath() const {
    std::u16string buffer(MAX_PATH + 1, u'\0');
    DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), &buffer[0]);
    if (length > buffer.size()) {
        buffer.assign(length, u'\0');
        length = GetTempPathW(static_cast<DWORD>(buffer.size()), &buffer[0]);
    }
    if (length == 0 || length > buffer.size()) return CZString();
    return CZString(buffer.c_str(), static_cast<int>(length));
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

CZString User::GetFullComputerName() {
    WCHAR name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size)) return CZString();
    return CZString(name, static_cast<int>(size));
}
