/*
 * Checks how User maps an application name, a key path and a version flag to a registry key, and
 * which hive and whose rights it uses. Most tests start as alice, an ordinary user in an
 * application process, and switch identity or host context in the middle to see the behaviour
 * change. Values are partly written or read through RegistryKey directly, so that a wrong path
 * cannot hide behind a matching store and read.
 */
#include <gtest/gtest.h>

#include <string>
#include "Exceptions.h"
#include "RegistryKey.h"
#include "User.h"
#include "platform/HostContext.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "platform/WinSecurity.h"

namespace {

const WCHAR* const kApp = u"PrinterDriver";

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        PlatformSetHostContext(PlatformHostContext::Application);
    }
    void TearDown() override {
        // Also covers a test that a failed ASSERT ended while it was impersonating a client.
        RevertToSelf();
        PlatformResetHostContext();
    }

    // The value as RegistryKey sees it below hive.
    static RegistryKey OpenBelow(HKEY hive, const WCHAR* path) {
        return RegistryKey::CreateRegistryKey(RegistryKey(hive, false), CZString(path), KEY_READ, false);
    }
};

TEST_F(UserTest, RegistryPathsFollowTheDriversRule) {
    // A name other than PrinterDriver shows that the path takes the object's own application name,
    // while the static functions below use PrinterDriver.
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
    // The path ends in a backslash only when the key path is empty; "Sub" with the version flag
    // gives Software\Zelor\App\V5.0\Sub.
    for (const Case& c : cases) EXPECT_EQ(user.BuildRegistryPath(c.keyPath, c.versioned), CZString(c.expected));
    EXPECT_EQ(User::GetUserBasePathFromRegistry(false), CZString(u"Software\\Zelor\\PrinterDriver\\"));
    EXPECT_EQ(User::GetUserBasePathFromRegistry(true), CZString(u"Software\\Zelor\\PrinterDriver\\V5.0\\"));
}

TEST_F(UserTest, HiveComesFromTheHostContext) {
    EXPECT_EQ(User(kApp).GetHKEY(), HKEY_CURRENT_USER);
    PlatformSetHostContext(PlatformHostContext::Spooler);
    EXPECT_EQ(User(kApp).GetHKEY(), HKEY_LOCAL_MACHINE);
    // The context is still the spooler here, so the result shows that a hive given to the
    // constructor wins over the one the context would choose.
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
    // An empty buffer still creates the value; storing nothing is not the same as having no value.
    user.StoreUserDataBytesInRegistry(u"Settings", u"NoBytes", false, ByteBuffer(), true);
    // Opens the full path by hand, which proves both the hive and the V5.0 part.
    RegistryKey written = OpenBelow(HKEY_CURRENT_USER, u"Software\\Zelor\\PrinterDriver\\V5.0\\Settings");
    EXPECT_EQ(written.GetStringValue(u"Text", u""), CZString(u"hello"));
    EXPECT_TRUE(written.DoesValueExist(u"NoBytes"));

    EXPECT_EQ(user.GetUserDataStringFromRegistry(u"Settings", u"Text", u"d", true), CZString(u"hello"));
    EXPECT_EQ(user.GetUserDataBytesFromRegistry(u"Settings", u"Bytes", ByteBuffer(), true), bytes);
    // The default is deliberately not empty: getting an empty result means the stored value was
    // found.
    EXPECT_TRUE(user.GetUserDataBytesFromRegistry(u"Settings", u"NoBytes", bytes, true).empty());
    EXPECT_TRUE(user.DoesUserDataExistInRegistry(u"Settings", u"Text", true));
    // The unversioned key is another key.
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"Settings", u"Text", false));
    // The text was stored below V5.0 only, so the unversioned read falls back to the default.
    EXPECT_EQ(user.GetUserDataStringFromRegistry(u"Settings", u"Text", u"d", false), CZString(u"d"));

    // The numbers are written through RegistryKey, without V5.0 in the path, so they are read back
    // with the version flag off.
    RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                   CZString(u"Software\\Zelor\\PrinterDriver\\Numbers"), KEY_ALL_ACCESS, false)
        .SetLongValue(u"Count", -4);
    RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                   CZString(u"Software\\Zelor\\PrinterDriver\\Numbers"), KEY_ALL_ACCESS, false)
        .SetBooleanValue(u"On", true);
    // The defaults 0 and false differ from the stored -4 and true, so a fallback would fail these
    // checks.
    EXPECT_EQ(user.GetUserDataLongFromRegistry(u"Numbers", u"Count", 0, false), -4);
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(u"Numbers", u"On", false, false));

    // Missing keys and values.
    EXPECT_EQ(user.GetUserDataLongFromRegistry(u"Nowhere", u"Count", 17, false), 17);
    // Here the key exists and only the value is missing; "Nowhere" covers the missing key. Both
    // give the caller's default.
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(u"Numbers", u"Off", true, false));
    EXPECT_EQ(user.GetUserDataBytesFromRegistry(u"Nowhere", u"Bytes", bytes, false), bytes);
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"Elsewhere", u"Text", false));
}

// Values and keys follow different rules: deleting a missing value passes quietly, while deleting
// a missing key, or one that still has subkeys, raises ExceptionUserFailure. A tree therefore has
// to be deleted from the innermost key outwards.
TEST_F(UserTest, DeletingValuesAndKeys) {
    User user(kApp);
    user.StoreUserDataStringInRegistry(u"Area", u"Text", false, u"x", false);
    user.DeleteUserDataInRegistry(u"Area", u"Text", false);
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"Area", u"Text", false));
    user.DeleteUserDataInRegistry(u"Area", u"Text", false);  // already gone: no failure

    user.StoreUserDataStringInRegistry(u"Area\\Inner", u"Text", false, u"x", false);
    EXPECT_THROW(user.DeleteUserKeyInRegistry(u"Area", false), ExceptionUserFailure);  // has a subkey
    user.DeleteUserKeyInRegistry(u"Area\\Inner", false);
    // Asking for a value below a deleted key answers false and raises nothing.
    EXPECT_FALSE(user.DoesUserDataExistInRegistry(u"Area\\Inner", u"Text", false));
    user.DeleteUserKeyInRegistry(u"Area", false);
    EXPECT_THROW(user.DeleteUserKeyInRegistry(u"Area", false), ExceptionUserFailure);  // no such key
}

TEST_F(UserTest, MachineHiveWritesNeedAnAdministrator) {
    User user(kApp);
    // This object works on the current user's hive, as the process is an application, yet the call
    // writes to the machine hive and so fails for alice.
    EXPECT_THROW(user.StoreDataStringInHklmRegistry(u"", u"Text", false, u"x", true), ExceptionUserFailure);
    User machine(HKEY_LOCAL_MACHINE, kApp);
    EXPECT_THROW(machine.StoreUserDataStringInRegistry(u"", u"Text", false, u"x", true), ExceptionUserFailure);
    EXPECT_THROW(machine.DeleteUserDataInRegistry(u"", u"Text", true), ExceptionUserFailure);
    // Readers raise nothing.
    EXPECT_EQ(machine.GetUserDataStringFromRegistry(u"", u"Text", u"d", true), CZString(u"d"));

    // The objects made as alice are used again, so rights must be judged at the time of the call,
    // not when the object was built.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"root", nullptr, TRUE));
    user.StoreDataStringInHklmRegistry(u"", u"Text", false, u"machine", true);
    // Reading through the object bound to the machine hive shows that the other object's write
    // landed there, under the same versioned path.
    EXPECT_EQ(machine.GetUserDataStringFromRegistry(u"", u"Text", u"d", true), CZString(u"machine"));
}

TEST_F(UserTest, InTheSpoolerMachineHiveWorkRunsAsTheSpoolerItself) {
    // The process is SYSTEM while the thread acts as bob, which makes it visible whose rights each
    // call below uses.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"SYSTEM", nullptr, TRUE));
    HANDLE client = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"bob", nullptr, &client));
    ASSERT_TRUE(ImpersonateLoggedOnUser(client));
    User machine(HKEY_LOCAL_MACHINE, kApp);

    // Outside the spooler the client's own rights apply.
    EXPECT_THROW(machine.StoreUserDataStringInRegistry(u"Queue", u"Text", false, u"x", false), ExceptionUserFailure);
    EXPECT_FALSE(machine.IsUserAdmin());

    PlatformSetHostContext(PlatformHostContext::Spooler);
    // The same call on the same object succeeds now that the context is the spooler: work on the
    // machine hive sets the client's identity aside while it runs.
    machine.StoreUserDataStringInRegistry(u"Queue", u"Text", false, u"spooler", false);
    User(kApp).StoreDataStringInHklmRegistry(u"Queue", u"Other", false, u"too", false);
    EXPECT_EQ(machine.GetUserDataStringFromRegistry(u"Queue", u"Text", u"d", false), CZString(u"spooler"));
    machine.DeleteUserDataInRegistry(u"Queue", u"Other", false);
    // The client's impersonation is back after each call.
    EXPECT_FALSE(machine.IsUserAdmin());
    EXPECT_TRUE(RegistryKey::DoesThreadHavePermissiontoWriteToHkcu());

    // A per-user store in the spooler is still the client's.
    User perUser(HKEY_CURRENT_USER, kApp);
    // The current user's hive is exempt from that switch. If the store ran as the spooler itself,
    // bob's value would end up in the wrong user's settings.
    perUser.StoreUserDataStringInRegistry(u"", u"Mine", false, u"bob", false);
    RevertToSelf();
    // After reverting, the current user is SYSTEM, whose hive must not contain bob's value.
    EXPECT_FALSE(perUser.DoesUserDataExistInRegistry(u"", u"Mine", false));
    CloseHandle(client);
}

TEST_F(UserTest, MachineFacts) {
    User user(kApp);
    CZString temp = user.GetTempFolderPath();
    // ASSERT rather than EXPECT, because an empty path would make the next check index position
    // -1.
    ASSERT_FALSE(temp.IsEmpty());
    // The closing backslash lets a file name be appended directly.
    EXPECT_EQ(temp[temp.GetLength() - 1], u'\\');
    CZString computer = User::GetFullComputerName();
    EXPECT_FALSE(computer.IsEmpty());
    // 15 characters is the Windows limit for a NetBIOS computer name, so this is the short name
    // and not a DNS name.
    EXPECT_LE(computer.GetLength(), 15);
    EXPECT_FALSE(user.IsUserAdmin());
    ASSERT_TRUE(PlatformSetProcessIdentity(u"root", nullptr, TRUE));
    // The same object now answers true, so it must not remember the earlier result.
    EXPECT_TRUE(user.IsUserAdmin());
}

}  // namespace
