#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/registry/RegistryKey.h"
#include "tests/support/TestSupport.h"
#include "environment/User.h"
#include "platform/system/HostContext.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace user_test {

namespace {

const WCHAR* const kApp = u"PrinterDriver";

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        PlatformSetHostContext(PlatformHostContext::Application);
    }
    void TearDown() override {
        RevertToSelf();
        PlatformResetHostContext();
    }

    // The value as RegistryKey sees it below hive.
    static RegistryKey OpenBelow(HKEY hive, const WCHAR* path) {
        return RegistryKey::CreateRegistryKey(RegistryKey(hive, false), CZString(path), KEY_READ, false);
    }
};

TEST_F(UserTest, RegistryPathsFollowTheDriversRule) {
    User user(HKEY_CURRENT_USER, u"App");
    struct Case {
        const WCHAR* keyPath;
        bool versioned;
        const WCHAR* expected;
    };
    const Case cases[] = {
        {u"", false, u"Software\\Zelor\\App\\"},
        {u"", true, u"Software\\Zelor\\App\\V5.0\\"},
        {u"Sub\\Key", false, u"Software\\Zelor\\App\\Sub\\Key"},
        {u"Sub", true, u"Software\\Zelor\\App\\V5.0\\Sub"},
    };
    for (const Case& c : cases) EXPECT_EQ(user.BuildRegistryPath(c.keyPath, c.versioned), CZString(c.expected));
    EXPECT_EQ(User::GetUserBasePathFromRegistry(false), CZString(u"Software\\Zelor\\PrinterDriver\\"));
    EXPECT_EQ(User::GetUserBasePathFromRegistry(true), CZString(u"Software\\Zelor\\PrinterDriver\\V5.0\\"));
}

TEST_F(UserTest, HiveComesFromTheHostContext) {
    EXPECT_EQ(User(kApp).GetHKEY(), HKEY_CURRENT_USER);
    PlatformSetHostContext(PlatformHostContext::Spooler);
    EXPECT_EQ(User(kApp).GetHKEY(), HKEY_LOCAL_MACHINE);
    User user(HKEY_USERS, kApp);
    EXPECT_EQ(user.GetHKEY(), HKEY_USERS);
    user.SetHKEY(HKEY_CURRENT_USER);
    EXPECT_EQ(user.GetHKEY(), HKEY_CURRENT_USER);
}

TEST_F(UserTest, StoredDataIsReadBackAndMissingDataGivesDefaults) {
    User user(kApp);
    const ByteBuffer bytes = ByteBuffer::createFromHexBinaryString(u"0102FF");
    user.StoreUserDataStringInRegistry(u"Settings", u"Text", false, u"hello", true);
    user.StoreUserDataBytesInRegistry(u"Settings", u"Bytes", false, bytes, true);
    user.StoreUserDataBytesInRegistry(u"Settings", u"NoBytes", false, ByteBuffer(), true);
    RegistryKey written = OpenBelow(HKEY_CURRENT_USER, u"Software\\Zelor\\PrinterDriver\\V5.0\\Settings");
    EXPECT_EQ(written.GetStringValue(u"Text", u""), CZString(u"hello"));
    EXPECT_TRUE(written.DoesValueExist(u"NoBytes"));

    EXPECT_EQ(user.GetUserDataStringFromRegistry(u"Settings", u"Text", u"d", true), CZString(u"hello"));
    EXPECT_EQ(user.GetUserDataBytesFromRegistry(u"Settings", u"Bytes", ByteBuffer(), true), bytes);
    EXPECT_TRUE(user.GetUserDataBytesFromRegistry(u"Settings", u"NoBytes", bytes, true).empty());
    EXPECT_TRUE(user.DoesUserDataExistInRegistry(u"Settings", u"Text", true));
    // The unversioned key is another key.
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"Settings", u"Text", false));
    EXPECT_EQ(user.GetUserDataStringFromRegistry(u"Settings", u"Text", u"d", false), CZString(u"d"));

    RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                   CZString(u"Software\\Zelor\\PrinterDriver\\Numbers"), KEY_ALL_ACCESS, false)
        .SetLongValue(u"Count", -4);
    RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                   CZString(u"Software\\Zelor\\PrinterDriver\\Numbers"), KEY_ALL_ACCESS, false)
        .SetBooleanValue(u"On", true);
    EXPECT_EQ(user.GetUserDataLongFromRegistry(u"Numbers", u"Count", 0, false), -4);
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(u"Numbers", u"On", false, false));

    // Missing keys and values.
    EXPECT_EQ(user.GetUserDataLongFromRegistry(u"Nowhere", u"Count", 17, false), 17);
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(u"Numbers", u"Off", true, false));
    EXPECT_EQ(user.GetUserDataBytesFromRegistry(u"Nowhere", u"Bytes", bytes, false), bytes);
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"Elsewhere", u"Text", false));
}

TEST_F(UserTest, DeletingValuesAndKeys) {
    User user(kApp);
    user.StoreUserDataStringInRegistry(u"Area", u"Text", false, u"x", false);
    user.DeleteUserDataInRegistry(u"Area", u"Text", false);
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"Area", u"Text", false));
    user.DeleteUserDataInRegistry(u"Area", u"Text", false);  // already gone: no failure

    user.StoreUserDataStringInRegistry(u"Area\\Inner", u"Text", false, u"x", false);
    user.DeleteUserKeyInRegistry(u"Area", false);  // has a subkey: stays, nothing reported
    EXPECT_TRUE(user.DoesUserDataExistInRegistry(u"Area\\Inner", u"Text", false));
    user.DeleteUserKeyInRegistry(u"Area\\Inner", false);
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"Area\\Inner", u"Text", false));
    user.DeleteUserKeyInRegistry(u"Area", false);
    user.DeleteUserKeyInRegistry(u"Area", false);  // no such key: nothing reported
    std::vector<CZString> names;
    user.EnumUserKeyNames(u"", names, false);
    EXPECT_TRUE(names.empty() || std::find(names.begin(), names.end(), CZString(u"Area")) == names.end());
}

TEST_F(UserTest, MachineHiveWritesNeedAnAdministrator) {
    User user(kApp);
    EXPECT_THROW(user.StoreDataStringInHklmRegistry(u"", u"Text", false, u"x", true), ExceptionUserFailure);
    User machine(HKEY_LOCAL_MACHINE, kApp);
    EXPECT_THROW(machine.StoreUserDataStringInRegistry(u"", u"Text", false, u"x", true), ExceptionUserFailure);
    EXPECT_THROW(machine.DeleteUserDataInRegistry(u"", u"Text", true), ExceptionUserFailure);
    // Readers raise nothing.
    EXPECT_EQ(machine.GetUserDataStringFromRegistry(u"", u"Text", u"d", true), CZString(u"d"));

    ASSERT_TRUE(PlatformSetProcessIdentity(u"root", nullptr, TRUE));
    user.StoreDataStringInHklmRegistry(u"", u"Text", false, u"machine", true);
    EXPECT_EQ(machine.GetUserDataStringFromRegistry(u"", u"Text", u"d", true), CZString(u"machine"));
}

TEST_F(UserTest, InTheSpoolerMachineHiveWorkRunsAsTheSpoolerItself) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"SYSTEM", nullptr, TRUE));
    HANDLE client = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"bob", nullptr, &client));
    ASSERT_TRUE(ImpersonateLoggedOnUser(client));
    User machine(HKEY_LOCAL_MACHINE, kApp);

    // Outside the spooler the client's own rights apply.
    EXPECT_THROW(machine.StoreUserDataStringInRegistry(u"Queue", u"Text", false, u"x", false), ExceptionUserFailure);
    EXPECT_FALSE(machine.IsUserAdmin());

    PlatformSetHostContext(PlatformHostContext::Spooler);
    machine.StoreUserDataStringInRegistry(u"Queue", u"Text", false, u"spooler", false);
    User(kApp).StoreDataStringInHklmRegistry(u"Queue", u"Other", false, u"too", false);
    EXPECT_EQ(machine.GetUserDataStringFromRegistry(u"Queue", u"Text", u"d", false), CZString(u"spooler"));
    machine.DeleteUserDataInRegistry(u"Queue", u"Other", false);
    // The client's impersonation is back after each call.
    EXPECT_FALSE(machine.IsUserAdmin());
    EXPECT_TRUE(RegistryKey::DoesThreadHavePermissiontoWriteToHkcu());

    // A per-user store in the spooler is still the client's.
    User perUser(HKEY_CURRENT_USER, kApp);
    perUser.StoreUserDataStringInRegistry(u"", u"Mine", false, u"bob", false);
    RevertToSelf();
    EXPECT_FALSE(perUser.DoesUserDataExistInRegistry(u"", u"Mine", false));
    CloseHandle(client);
}

TEST_F(UserTest, MachineFacts) {
    User user(kApp);
    CZString temp = user.GetTempFolderPath();
    ASSERT_FALSE(temp.IsEmpty());
    EXPECT_EQ(temp[temp.GetLength() - 1], u'\\');
    CZString computer = User::GetFullComputerName();
    EXPECT_FALSE(computer.IsEmpty());
    EXPECT_LE(computer.GetLength(), 15);
    EXPECT_FALSE(user.IsUserAdmin());
    ASSERT_TRUE(PlatformSetProcessIdentity(u"root", nullptr, TRUE));
    EXPECT_TRUE(user.IsUserAdmin());
}

TEST_F(UserTest, EveryKindOfValueRoundTripsAndEnumerates) {
    User user(kApp);
    user.StoreUserDataLongInRegistry(u"Kinds", u"Long", false, -7, true);
    user.StoreUserDataBooleanInRegistry(u"Kinds", u"On", false, true, true);
    user.StoreUserDataBooleanInRegistry(u"Kinds", u"Off", false, false, true);
    user.StoreUserDataStringInRegistry(u"Kinds\\Sub", u"Text", false, u"t", true);
    RegistryKey written = OpenBelow(HKEY_CURRENT_USER, u"Software\\Zelor\\PrinterDriver\\V5.0\\Kinds");
    EXPECT_EQ(written.GetBytesValue(u"On", ByteBuffer()), ByteBuffer::createFromHexBinaryString(u"01"));
    EXPECT_EQ(written.GetBytesValue(u"Off", ByteBuffer()), ByteBuffer::createFromHexBinaryString(u"00"));
    EXPECT_EQ(user.GetUserDataLongFromRegistry(u"Kinds", u"Long", 0, true), -7);
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(u"Kinds", u"On", false, true));
    EXPECT_FALSE(user.GetUserDataBooleanFromRegistry(u"Kinds", u"Off", true, true));

    std::vector<CZString> names(1, CZString(u"stale"));
    user.EnumUserValueNames(u"Kinds", names, true);
    EXPECT_EQ(names, (std::vector<CZString>{u"Long", u"On", u"Off"}));
    user.EnumUserKeyNames(u"Kinds", names, true);
    EXPECT_EQ(names, std::vector<CZString>{u"Sub"});
    user.EnumUserKeyNames(u"Missing", names, true);
    EXPECT_TRUE(names.empty());

    // A read of a missing value leaves its key created; an existence test creates nothing.
    EXPECT_EQ(user.GetUserDataLongFromRegistry(u"Created", u"None", 3, true), 3);
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"NotCreated", u"None", true));
    user.EnumUserKeyNames(u"", names, true);
    EXPECT_NE(std::find(names.begin(), names.end(), CZString(u"Created")), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), CZString(u"NotCreated")), names.end());
}

TEST_F(UserTest, ComponentsAndMachineValues) {
    User user(HKEY_CURRENT_USER, kApp);
    CZString installer(u"Installer3");
    user.SetRegComponent(installer);
    EXPECT_EQ(user.GetCurrentUserBasePath(true), CZString(u"Software\\Zelor\\Installer3\\V5.0\\"));
    EXPECT_EQ(user.BuildRegistryPath(u"", false), CZString(u"Software\\Zelor\\Installer3\\"));
    // The static base path is always the driver's.
    EXPECT_EQ(User::GetUserBasePathFromRegistry(false), CZString(u"Software\\Zelor\\PrinterDriver\\"));

    ASSERT_TRUE(PlatformSetProcessIdentity(u"root", nullptr, TRUE));
    user.StoreDataLongInHklmRegistry(u"State", u"Count", false, 12, false);
    user.StoreDataStringInHklmRegistry(u"State", u"Name", false, u"m", false);
    EXPECT_EQ(OpenBelow(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Installer3\\State").GetLongValue(u"Count", 0), 12);
    EXPECT_EQ(user.GetDataLongFromHklmRegistry(u"State", u"Count", 0, false), 12);
    EXPECT_EQ(user.GetDataStringFromHklmRegistry(u"State", u"Name", u"d", false), CZString(u"m"));
    EXPECT_EQ(user.GetDataStringFromHklmRegistry(u"State", u"Missing", u"d", false), CZString(u"d"));
    // The object's own hive stays the user's.
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"State", u"Count", false));
}

// The spooler writes the machine hive with its own rights for any client,
// so such work stays inside the store's own component keys and plain
// relative key paths.
TEST_F(UserTest, SpoolerMachineHiveWorkStaysInsideTheStore) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"SYSTEM", nullptr, TRUE));
    HANDLE client = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"bob", nullptr, &client));
    ASSERT_TRUE(ImpersonateLoggedOnUser(client));
    PlatformSetHostContext(PlatformHostContext::Spooler);

    User machine(kApp);
    machine.StoreUserDataStringInRegistry(u"Queue\\Sub", u"Text", false, u"ok", false);
    EXPECT_EQ(machine.GetUserDataStringFromRegistry(u"Queue\\Sub", u"Text", u"d", false), CZString(u"ok"));

    const WCHAR* const outside[] = {u"\\Queue", u"Queue\\", u"Queue\\\\Sub", u"..\\..\\Other", u"Queue\\.\\Sub"};
    for (const WCHAR* keyPath : outside) {
        SCOPED_TRACE(kqtest::N(keyPath));
        EXPECT_THROW(machine.StoreUserDataStringInRegistry(keyPath, u"Text", false, u"x", false), ExceptionUserFailure);
        EXPECT_THROW(machine.StoreDataLongInHklmRegistry(keyPath, u"Text", false, 1, false), ExceptionUserFailure);
        EXPECT_EQ(machine.GetUserDataStringFromRegistry(keyPath, u"Text", u"d", false), CZString(u"d"));
    }
    CZString other(u"Other");
    machine.SetRegComponent(other);
    EXPECT_THROW(machine.StoreUserDataStringInRegistry(u"Queue", u"Text", false, u"x", false), ExceptionUserFailure);
    EXPECT_EQ(machine.GetUserDataLongFromRegistry(u"Queue", u"Count", 5, false), 5);
    RevertToSelf();
    // Nothing was created outside the store's keys.
    std::vector<CZString> names;
    User(HKEY_LOCAL_MACHINE, other).EnumUserKeyNames(u"", names, false);
    EXPECT_TRUE(names.empty());
    // The spooler's own thread (no client) is not restricted.
    User own(kApp);
    own.SetRegComponent(other);
    own.StoreUserDataStringInRegistry(u"Queue", u"Text", false, u"x", false);
    CloseHandle(client);
}

TEST_F(UserTest, UserFactsAndFolders) {
    CZString name(u"unchanged");
    EXPECT_TRUE(User::GetCurrentUserName(name));
    EXPECT_EQ(name, CZString(u"alice"));
    EXPECT_EQ(User::GetUserNameW(), CZString(u"alice"));
    CZString domain;
    EXPECT_TRUE(User::GetCurrentUsersDomain(domain));
    EXPECT_EQ(domain, User::GetFullComputerName());
    CZString display(u"kept");
    EXPECT_FALSE(User::GetCurrentUserDisplayName(display));
    EXPECT_EQ(display, CZString(u"kept"));

    User user(kApp);
    EXPECT_EQ(user.GetUserApplicationDirectory(), CZString(u"C:\\Users\\alice\\AppData\\Roaming"));
    EXPECT_EQ(user.GetPersonalFolder(), CZString(u"C:\\Users\\alice\\Documents"));
    EXPECT_EQ(user.GetUserProfileDirectory(), CZString(u"C:\\Users\\alice"));
    // A folder id the shell does not know: the Windows folder.
    WCHAR windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_EQ(user.GetPersonalFolderPath(0x7777), CZString(windows));

    CZString first = user.GetTempFileNameW();
    CZString second = user.GetTempFileNameW();
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.Left(user.GetTempFolderPath().GetLength()), user.GetTempFolderPath());
    EXPECT_NE(GetFileAttributesW(first.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace

}  // namespace user_test
