#pragma once
// UserRegistryStore: the driver's per-user and per-machine registry store.
// Every data operation works on
//     <hive>\Software\Zelor\<component>\[V5.0\]<key path>
// (BuildRegistryPath), V5.0 for versioned data. The hive is HKEY_LOCAL_MACHINE
// in the print spooler and HKEY_CURRENT_USER elsewhere unless given.
//
// On the machine hive inside the spooler each operation runs with the
// client's impersonation taken off the thread, so the spooler's own rights
// apply. Such an operation stays inside the store's own keys: the component
// must be one of the store's components ("PrinterDriver", "Installer3") and
// the key path a plain relative path (no empty, "." or ".." parts). A write
// outside raises ExceptionUserFailure, a read answers its default, and
// nothing is created. On HKEY_CURRENT_USER any impersonation is kept, so
// the data lands in the client's own hive.
//
// Readers answer their default on any failure and raise nothing; writers,
// value deleters and enumerations raise ExceptionUserFailure when a registry
// request fails; a key deletion reports nothing.
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/registry/RegistryKey.h"
#include "platform/registry/WinRegistry.h"

class KQUTIL_API UserRegistryStore {
public:
    explicit UserRegistryStore(const CZString& componentName);
    UserRegistryStore(HKEY hiveRoot, const CZString& componentName);
    virtual ~UserRegistryStore();
    UserRegistryStore(const UserRegistryStore&) = default;
    UserRegistryStore& operator=(const UserRegistryStore&) = default;

    void SetHKEY(HKEY hiveRoot);
    HKEY GetHKEY() const { return m_hiveRoot; }
    // The installer switches components on one object and switches back.
    void SetRegComponent(const CZString& componentName);

    // "Software\Zelor\PrinterDriver\" [+ "V5.0\"].
    static CZString GetUserBasePathFromRegistry(bool versioned);
    // "Software\Zelor\<component>\" [+ "V5.0\"].
    CZString GetCurrentUserBasePath(bool versioned) const;
    // The base path followed by the key path, appended unchanged.
    CZString BuildRegistryPath(const CZString& keyPath, bool versioned) const;

    // The per-user readers open the key, creating it when the rights allow.
    CZString GetUserDataStringFromRegistry(const CZString& keyPath, const CZString& valueName,
                                           const CZString& defaultValue, bool versioned) const;
    LONG GetUserDataLongFromRegistry(const CZString& keyPath, const CZString& valueName, LONG defaultValue,
                                     bool versioned) const;
    bool GetUserDataBooleanFromRegistry(const CZString& keyPath, const CZString& valueName, bool defaultValue,
                                        bool versioned) const;
    ByteBuffer GetUserDataBytesFromRegistry(const CZString& keyPath, const CZString& valueName,
                                            const ByteBuffer& defaultValue, bool versioned) const;
    // Creates nothing.
    bool DoesUserDataExistInRegistry(const CZString& keyPath, const CZString& valueName, bool versioned) const;

    // unused: kept for the callers' argument lists, without effect.
    void StoreUserDataStringInRegistry(const CZString& keyPath, const CZString& valueName, bool unused,
                                       const CZString& value, bool versioned);
    void StoreUserDataLongInRegistry(const CZString& keyPath, const CZString& valueName, bool unused, LONG value,
                                     bool versioned);
    // One REG_BINARY byte, 1 or 0.
    void StoreUserDataBooleanInRegistry(const CZString& keyPath, const CZString& valueName, bool unused,
                                        bool value, bool versioned);
    void StoreUserDataBytesInRegistry(const CZString& keyPath, const CZString& valueName, bool unused,
                                      const ByteBuffer& data, bool versioned);
    // A missing value is no failure.
    void DeleteUserDataInRegistry(const CZString& keyPath, const CZString& valueName, bool versioned);
    // A key with subkeys stays; nothing is reported.
    void DeleteUserKeyInRegistry(const CZString& keyPath, bool versioned);
    // The vector is emptied first; a missing key leaves it empty.
    void EnumUserKeyNames(const CZString& keyPath, std::vector<CZString>& names, bool versioned) const;
    void EnumUserValueNames(const CZString& keyPath, std::vector<CZString>& names, bool versioned) const;

    // Always the machine hive, whatever this object's hive.
    void StoreDataStringInHklmRegistry(const CZString& keyPath, const CZString& valueName, bool unused,
                                       const CZString& value, bool versioned);
    void StoreDataLongInHklmRegistry(const CZString& keyPath, const CZString& valueName, bool unused, LONG value,
                                     bool versioned);
    CZString GetDataStringFromHklmRegistry(const CZString& keyPath, const CZString& valueName,
                                           const CZString& defaultValue, bool versioned) const;
    LONG GetDataLongFromHklmRegistry(const CZString& keyPath, const CZString& valueName, LONG defaultValue,
                                     bool versioned) const;

private:
    // Whether a machine-hive operation without the client's impersonation
    // may use this path.
    bool IsStorePath(const CZString& keyPath) const;
    // One value read or write under the rules above, on hiveRoot: a read
    // answers defaultValue when refused or failing, a write raises
    // ExceptionUserFailure.
    template <class T, class Read>
    T ReadStoreValue(HKEY hiveRoot, const CZString& keyPath, bool versioned, const T& defaultValue,
                     Read read) const;
    template <class Write>
    void WriteStoreValue(HKEY hiveRoot, const CZString& keyPath, bool versioned, Write write);
    // The key's subkey or value names by list; raises ExceptionUserFailure.
    void EnumNames(const CZString& keyPath, bool versioned, std::vector<CZString>& names,
                   void (RegistryKey::*list)(std::vector<CZString>&) const) const;

    CZString m_componentName;
    HKEY m_hiveRoot;
};
