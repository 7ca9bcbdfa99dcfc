#pragma once
// User: the driver's per-user and per-machine registry store. Every data
// operation works on
//     <hive>\Software\Zelor\<application>\[V5.0\]<key path>
// (BuildRegistryPath), V5.0 for versioned data. The hive is HKEY_LOCAL_MACHINE
// in the print spooler and HKEY_CURRENT_USER elsewhere unless given. On the
// machine hive inside the spooler, each operation runs with the client's
// impersonation taken off the thread.
//
// Readers answer their default on any failure and raise nothing; writers
// and deleters raise ExceptionUserFailure when a registry request fails.
#include "ByteBuffer.h"
#include "CZString.h"
#include "KqUtilApi.h"
#include "RegistryKey.h"
#include "platform/WinRegistry.h"

class KQUTIL_API User {
public:
    explicit User(const CZString& applicationName);
    User(HKEY hiveRoot, const CZString& applicationName);

    void SetHKEY(HKEY hiveRoot);
    HKEY GetHKEY() const { return m_hiveRoot; }

    CZString BuildRegistryPath(const CZString& keyPath, bool versioned) const;
    // The base path of the application "PrinterDriver", ending in a backslash.
    static CZString GetUserBasePathFromRegistry(bool versioned);

    CZString GetUserDataStringFromRegistry(const CZString& keyPath, const CZString& valueName,
                                           const CZString& defaultValue, bool versioned) const;
    LONG GetUserDataLongFromRegistry(const CZString& keyPath, const CZString& valueName, LONG defaultValue,
                                     bool versioned) const;
    bool GetUserDataBooleanFromRegistry(const CZString& keyPath, const CZString& valueName, bool defaultValue,
                                        bool versioned) const;
    // Creates the key when it is missing.
    ByteBuffer GetUserDataBytesFromRegistry(const CZString& keyPath, const CZString& valueName,
                                            const ByteBuffer& defaultValue, bool versioned) const;
    bool DoesUserDataExistInRegistry(const CZString& keyPath, const CZString& valueName, bool versioned) const;

    // unused: kept for the callers' argument lists, without effect.
    void StoreUserDataStringInRegistry(const CZString& keyPath, const CZString& valueName, bool unused,
                                       const CZString& value, bool versioned);
    void StoreUserDataBytesInRegistry(const CZString& keyPath, const CZString& valueName, bool unused,
                                      const ByteBuffer& data, bool versioned);
    // Always the machine hive, whatever this object's hive.
    void StoreDataStringInHklmRegistry(const CZString& keyPath, const CZString& valueName, bool unused,
                                       const CZString& value, bool versioned);
    // A missing value is no failure.
    void DeleteUserDataInRegistry(const CZString& keyPath, const CZString& valueName, bool versioned);
    // Deletes a key without subkeys; a key with subkeys stays and raises.
    void DeleteUserKeyInRegistry(const CZString& keyPath, bool versioned);

    // With its trailing backslash.
    CZString GetTempFolderPath() const;
    // Whether the calling thread's effective token is in BUILTIN\Administrators.
    bool IsUserAdmin() const;
    // Empty when the name cannot be read.
    static CZString GetFullComputerName();

private:
    // The key opened or created for writing; raises ExceptionUserFailure.
    static RegistryKey CreateForWriting(HKEY hiveRoot, const CZString& path);
    void StoreString(HKEY hiveRoot, const CZString& keyPath, const CZString& valueName, const CZString& value,
                     bool versioned);

    HKEY m_hiveRoot;
    CZString m_applicationName;
};
