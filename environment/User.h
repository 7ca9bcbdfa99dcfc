#pragma once
// User: the facts of the user the code runs for, with the driver's
// per-user and per-machine registry store (UserRegistryStore) for its
// component.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/registry/UserRegistryStore.h"
#include "platform/registry/WinRegistry.h"

class KQUTIL_API User : public UserRegistryStore {
public:
    explicit User(const CZString& componentName);
    User(HKEY hiveRoot, const CZString& componentName);
    ~User() override;
    User(const User&) = default;
    User& operator=(const User&) = default;

    // The calling context's user and logon domain; false and the text
    // unchanged when they cannot be read.
    static bool GetCurrentUserName(CZString& name);
    static bool GetCurrentUsersDomain(CZString& domain);
    // Answers false and leaves the text unchanged: no display names here.
    static bool GetCurrentUserDisplayName(CZString& name);
    // GetCurrentUserName, or empty.
    static CZString GetUserNameW();
    // Empty when the name cannot be read.
    static CZString GetFullComputerName();

    // Whether the calling thread's effective token is in BUILTIN\Administrators.
    bool IsUserAdmin() const;
    // The shell folder of csidl; the Windows folder when that is empty.
    CZString GetPersonalFolderPath(int csidl) const;
    CZString GetUserApplicationDirectory() const;
    CZString GetPersonalFolder() const;
    // The profile folder of the process's user; raises ExceptionUserFailure.
    CZString GetUserProfileDirectory() const;
    // With its trailing backslash.
    CZString GetTempFolderPath() const;
    // A new empty file "NGTMP....tmp" in the temporary folder; empty on failure.
    CZString GetTempFileNameW() const;
};
