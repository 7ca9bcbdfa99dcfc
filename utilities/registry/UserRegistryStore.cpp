#include "utilities/registry/UserRegistryStore.h"

#include <memory>

#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/registry/DriverRegistryPaths.h"
#include "utilities/utilitiesdll/threads/RevertToPrinterSelfWrapper.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"

namespace {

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
    } catch (const ExceptionRegistryRequest& e) {
        ZLR_THROW(ExceptionUserFailure, u"%s", e.GetExceptionMesage().c_str());
    }
}

// The message of a refused write outside the store inside the spooler.
CZString OutsideTheStore(HKEY hiveRoot, const CZString& path) {
    CZString text;
    text.Format(u"inside the spooler only the driver's own keys may be written, not %s\\%s",
                RegistryKey(hiveRoot, false).GetKeyName().c_str(), path.c_str());
    return text;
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

}  // namespace

UserRegistryStore::UserRegistryStore(const CZString& componentName)
    : m_componentName(componentName), m_hiveRoot(ZelorUtilities::GetRegistryHiveByContext()) {}

UserRegistryStore::UserRegistryStore(HKEY hiveRoot, const CZString& componentName)
    : m_componentName(componentName), m_hiveRoot(hiveRoot) {}

UserRegistryStore::~UserRegistryStore() = default;

void UserRegistryStore::SetHKEY(HKEY hiveRoot) { m_hiveRoot = hiveRoot; }

void UserRegistryStore::SetRegComponent(const CZString& componentName) { m_componentName = componentName; }

CZString UserRegistryStore::GetUserBasePathFromRegistry(bool versioned) {
    return driverregistrypaths::BasePath(CZString(driverregistrypaths::DriverComponent()), versioned);
}

CZString UserRegistryStore::GetCurrentUserBasePath(bool versioned) const {
    return driverregistrypaths::BasePath(m_componentName, versioned);
}

CZString UserRegistryStore::BuildRegistryPath(const CZString& keyPath, bool versioned) const {
    return GetCurrentUserBasePath(versioned) + keyPath;
}

bool UserRegistryStore::IsStorePath(const CZString& keyPath) const {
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
T UserRegistryStore::ReadStoreValue(HKEY hiveRoot, const CZString& keyPath, bool versioned, const T& defaultValue,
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
void UserRegistryStore::WriteStoreValue(HKEY hiveRoot, const CZString& keyPath, bool versioned, Write write) {
    MachineHiveScope scope(hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) {
        ZLR_THROW(ExceptionUserFailure, u"%s",
                  OutsideTheStore(hiveRoot, BuildRegistryPath(keyPath, versioned)).c_str());
    }
    RegistryKey key = CreateForWriting(hiveRoot, BuildRegistryPath(keyPath, versioned));
    try {
        write(key);
    } catch (const ExceptionRegistryRequest& e) {
        ZLR_THROW(ExceptionUserFailure, u"%s", e.GetExceptionMesage().c_str());
    }
}

void UserRegistryStore::EnumNames(const CZString& keyPath, bool versioned, std::vector<CZString>& names,
                                  void (RegistryKey::*list)(std::vector<CZString>&) const) const {
    names.clear();
    MachineHiveScope scope(m_hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) return;
    try {
        std::unique_ptr<RegistryKey> key = OpenForReading(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
        if (key) (key.get()->*list)(names);
    } catch (const ExceptionRegistryRequest& e) {
        names.clear();
        ZLR_THROW(ExceptionUserFailure, u"%s", e.GetExceptionMesage().c_str());
    }
}

CZString UserRegistryStore::GetUserDataStringFromRegistry(const CZString& keyPath, const CZString& valueName,
                                                          const CZString& defaultValue, bool versioned) const {
    return ReadStoreValue(m_hiveRoot, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetStringValue(valueName, defaultValue); });
}

LONG UserRegistryStore::GetUserDataLongFromRegistry(const CZString& keyPath, const CZString& valueName,
                                                    LONG defaultValue, bool versioned) const {
    return ReadStoreValue(m_hiveRoot, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetLongValue(valueName, defaultValue); });
}

bool UserRegistryStore::GetUserDataBooleanFromRegistry(const CZString& keyPath, const CZString& valueName,
                                                       bool defaultValue, bool versioned) const {
    return ReadStoreValue(m_hiveRoot, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetBooleanValue(valueName, defaultValue); });
}

ByteBuffer UserRegistryStore::GetUserDataBytesFromRegistry(const CZString& keyPath, const CZString& valueName,
                                                           const ByteBuffer& defaultValue, bool versioned) const {
    return ReadStoreValue(m_hiveRoot, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetBytesValue(valueName, defaultValue); });
}

bool UserRegistryStore::DoesUserDataExistInRegistry(const CZString& keyPath, const CZString& valueName,
                                                    bool versioned) const {
    MachineHiveScope scope(m_hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) return false;
    try {
        std::unique_ptr<RegistryKey> key = OpenForReading(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
        return key && key->DoesValueExist(valueName);
    } catch (const ExceptionRegistryRequest&) {
        return false;
    }
}

void UserRegistryStore::StoreUserDataStringInRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                                      const CZString& value, bool versioned) {
    WriteStoreValue(m_hiveRoot, keyPath, versioned, [&](RegistryKey& key) { key.SetStringValue(valueName, value); });
}

void UserRegistryStore::StoreUserDataLongInRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                                    LONG value, bool versioned) {
    WriteStoreValue(m_hiveRoot, keyPath, versioned, [&](RegistryKey& key) { key.SetLongValue(valueName, value); });
}

void UserRegistryStore::StoreUserDataBooleanInRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                                       bool value, bool versioned) {
    WriteStoreValue(m_hiveRoot, keyPath, versioned, [&](RegistryKey& key) { key.SetBooleanValue(valueName, value); });
}

void UserRegistryStore::StoreUserDataBytesInRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                                     const ByteBuffer& data, bool versioned) {
    WriteStoreValue(m_hiveRoot, keyPath, versioned, [&](RegistryKey& key) { key.SetBytesValue(valueName, data); });
}

void UserRegistryStore::DeleteUserDataInRegistry(const CZString& keyPath, const CZString& valueName, bool versioned) {
    MachineHiveScope scope(m_hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) {
        ZLR_THROW(ExceptionUserFailure, u"%s",
                  OutsideTheStore(m_hiveRoot, BuildRegistryPath(keyPath, versioned)).c_str());
    }
    RegistryKey key = CreateForWriting(m_hiveRoot, BuildRegistryPath(keyPath, versioned));
    key.DeleteValue(valueName);
}

void UserRegistryStore::DeleteUserKeyInRegistry(const CZString& keyPath, bool versioned) {
    MachineHiveScope scope(m_hiveRoot);
    if (scope.Dropped() && !IsStorePath(keyPath)) return;
    RegistryKey(m_hiveRoot, false).DeleteKey(BuildRegistryPath(keyPath, versioned));
}

void UserRegistryStore::EnumUserKeyNames(const CZString& keyPath, std::vector<CZString>& names, bool versioned) const {
    EnumNames(keyPath, versioned, names, &RegistryKey::EnumKeyNames);
}

void UserRegistryStore::EnumUserValueNames(const CZString& keyPath, std::vector<CZString>& names,
                                           bool versioned) const {
    EnumNames(keyPath, versioned, names, &RegistryKey::EnumValueNames);
}

void UserRegistryStore::StoreDataStringInHklmRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                                      const CZString& value, bool versioned) {
    WriteStoreValue(HKEY_LOCAL_MACHINE, keyPath, versioned,
                    [&](RegistryKey& key) { key.SetStringValue(valueName, value); });
}

void UserRegistryStore::StoreDataLongInHklmRegistry(const CZString& keyPath, const CZString& valueName, bool,
                                                    LONG value, bool versioned) {
    WriteStoreValue(HKEY_LOCAL_MACHINE, keyPath, versioned,
                    [&](RegistryKey& key) { key.SetLongValue(valueName, value); });
}

CZString UserRegistryStore::GetDataStringFromHklmRegistry(const CZString& keyPath, const CZString& valueName,
                                                          const CZString& defaultValue, bool versioned) const {
    return ReadStoreValue(HKEY_LOCAL_MACHINE, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetStringValue(valueName, defaultValue); });
}

LONG UserRegistryStore::GetDataLongFromHklmRegistry(const CZString& keyPath, const CZString& valueName,
                                                    LONG defaultValue, bool versioned) const {
    return ReadStoreValue(HKEY_LOCAL_MACHINE, keyPath, versioned, defaultValue,
                          [&](RegistryKey& key) { return key.GetLongValue(valueName, defaultValue); });
}
