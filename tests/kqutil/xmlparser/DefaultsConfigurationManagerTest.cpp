/*
 * Plants registry values and policy files, runs DefaultsConfigurationManager against them, and
 * compares the reported source, the caller's buffer and what is left in the registry. Common
 * defaults come from one file named by RepositoryUNCPath and are kept as a registry copy with a
 * time stamp; full feature sets are looked up by name in a folder given by the same value. The
 * planted texts differ by origin, so the returned bytes tell where they came from. Process
 * identity and host context must be set before a look-up, because they decide which hive counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include "utilities/xmlparser/DefaultsConfigurationManager.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "tests/support/TestSupport.h"
#include "environment/User.h"
#include "platform/system/HostContext.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace defaults_configuration_manager_test {

namespace {

const WCHAR* const kApp = u"PrinterDriver";
const WCHAR* const kKey = u"Configuration";

ByteBuffer Bytes(const char* text) {
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned long>(std::strlen(text)));
}

std::string Text(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }

void PutFile(const CZString& name, const char* content) {
    SimpleFile(name, SimpleFile::RawBytes).WriteTheFile(Bytes(content));
}

__int64 Now() { return static_cast<__int64>(std::time(nullptr)); }

class DefaultsConfigurationManagerTest : public ::testing::Test {
protected:
    // HKEY_CURRENT_USER follows the process identity, so alice is set before a test touches that
    // hive. CreateDirectoryW returns zero for a folder that exists, so every test must start
    // without C:\repo.
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        PlatformSetHostContext(PlatformHostContext::Application);
        ASSERT_TRUE(CreateDirectoryW(u"C:\\repo", nullptr));
    }
    // A failed ASSERT leaves a test body early, before its own revert; without this one the
    // impersonation could carry over into the next test.
    void TearDown() override {
        RevertToSelf();
        PlatformResetHostContext();
    }

    static User Store(HKEY hive) { return User(hive, kApp); }
    static void SetPath(HKEY hive, const WCHAR* path) {
        Store(hive).StoreUserDataStringInRegistry(kKey, u"RepositoryUNCPath", false, path, true);
    }
    static void SetBytes(const WCHAR* value, const ByteBuffer& bytes) {
        Store(HKEY_CURRENT_USER).StoreUserDataBytesInRegistry(kKey, value, false, bytes, true);
    }
    // The fallback "absent" keeps a missing value apart from one stored empty.
    static ByteBuffer GetBytes(const WCHAR* value) {
        return Store(HKEY_CURRENT_USER).GetUserDataBytesFromRegistry(kKey, value, Bytes("absent"), true);
    }
};

// A test-side view of the protected steps.
class ExposedManager : public DefaultsConfigurationManager {
public:
    using DefaultsConfigurationManager::GetConfigurationFilePathFromRegistry;
};

// Each row asks once and expects either the repository file or the registry copy. The copy expires
// when the stamp's age passes the interval: at the default of 1440 minutes, a stamp 23 hours old
// (1380 minutes) still serves the copy, and one 25 hours old (1500 minutes) does not.
TEST_F(DefaultsConfigurationManagerTest, TheRepositoryIsReadWhenTheCopyHasExpired) {
    PutFile(u"C:\\repo\\policy.xml", "repository");
    SetPath(HKEY_CURRENT_USER, u"C:\\repo\\policy.xml");
    // This marker must differ from every interval under test. A plain "below zero" would not do,
    // since one row really writes -5.
    const LONG kNoExpiry = -1000;  // keep the default of 1440 minutes
    struct Case {
        const char* what;
        int stampBytes;  // 0: no stamp, 8: a time, else that many bytes
        __int64 age;     // seconds before now
        LONG minutes;
        bool check;
        DefaultsConfigurationManager::CommonDefaultsSource source;
        const char* bytes;
    };
    // With -5 minutes even a stamp of this very second counts as expired. The last row guards the
    // arithmetic: 400 days are 576000 minutes, far below 0x7FFFFFFF, but that interval times 60
    // needs more than 32 bits and would wrap to -60 seconds, making the copy look expired.
    const Case cases[] = {
        {"no stamp yet", 0, 0, kNoExpiry, true, DefaultsConfigurationManager::CommonDefaultsFromRepository,
         "repository"},
        {"23 hours ago", 8, 23 * 3600, kNoExpiry, true, DefaultsConfigurationManager::CommonDefaultsFromRegistry,
         "copy"},
        {"25 hours ago", 8, 25 * 3600, kNoExpiry, true, DefaultsConfigurationManager::CommonDefaultsFromRepository,
         "repository"},
        {"expired, no check", 8, 25 * 3600, kNoExpiry, false,
         DefaultsConfigurationManager::CommonDefaultsFromRegistry, "copy"},
        {"a stamp too short", 7, 0, kNoExpiry, true, DefaultsConfigurationManager::CommonDefaultsFromRepository,
         "repository"},
        {"own interval passed", 8, 2 * 3600, 60, true, DefaultsConfigurationManager::CommonDefaultsFromRepository,
         "repository"},
        {"own interval not passed", 8, 30 * 60, 60, true,
         DefaultsConfigurationManager::CommonDefaultsFromRegistry, "copy"},
        {"negative interval", 8, 0, -5, true, DefaultsConfigurationManager::CommonDefaultsFromRepository,
         "repository"},
        {"huge interval", 8, 400 * 24 * 3600, 0x7FFFFFFF, true,
         DefaultsConfigurationManager::CommonDefaultsFromRegistry, "copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        User store = Store(HKEY_CURRENT_USER);
        // SetUp runs once for the whole table, so both values are removed here to keep a row from
        // depending on the rows before it.
        store.DeleteUserDataInRegistry(kKey, u"LastSuccessfulUpdate", true);
        store.DeleteUserDataInRegistry(kKey, u"CacheExpirationInMinutes", true);
        if (c.stampBytes == 8) SetBytes(u"LastSuccessfulUpdate", ByteBuffer::createFromTime64Value(Now() - c.age));
        // Seven bytes cannot hold the 8-byte time, so such a stamp must lead to a repository read
        // and not be taken for a date.
        if (c.stampBytes != 0 && c.stampBytes != 8) {
            SetBytes(u"LastSuccessfulUpdate", ByteBuffer(static_cast<size_t>(c.stampBytes), 1));
        }
        if (c.minutes != kNoExpiry) {
            RegistryKey key = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                             store.BuildRegistryPath(kKey, true), KEY_ALL_ACCESS,
                                                             false);
            key.SetLongValue(u"CacheExpirationInMinutes", c.minutes);
        }
        // A row that reads the repository overwrites this copy, so it is planted anew each time.
        SetBytes(u"CommonConfigFile", Bytes("copy"));

        ByteBuffer bytes = Bytes("caller");
        // The clock is read on both sides of the call, and the new stamp must lie between the two
        // readings.
        const __int64 before = Now();
        EXPECT_EQ(DefaultsConfigurationManager().GetCommonFeatureDefaults(bytes, c.check), c.source);
        EXPECT_EQ(Text(bytes), c.bytes);
        if (c.source == DefaultsConfigurationManager::CommonDefaultsFromRepository) {
            EXPECT_EQ(Text(GetBytes(u"CommonConfigFile")), "repository");
            const __int64 stamp = GetBytes(u"LastSuccessfulUpdate").getAsTime64Value();
            EXPECT_GE(stamp, before);
            EXPECT_LE(stamp, Now());
        }
    }
}

// The stamp is 25 hours old, which forces a look-up that finds no file. The failure still renews
// the stamp and stores an empty copy, so the next try has to wait out the interval as it would
// after a success. An empty path gives the same result as a path to a missing file.
TEST_F(DefaultsConfigurationManagerTest, AMissingFileEmptiesTheCopyUntilTheNextLookUp) {
    const WCHAR* const paths[] = {u"C:\\repo\\missing.xml", u""};
    for (const WCHAR* path : paths) {
        SCOPED_TRACE(kqtest::N(path));
        SetPath(HKEY_CURRENT_USER, path);
        SetBytes(u"CommonConfigFile", Bytes("old copy"));
        SetBytes(u"LastSuccessfulUpdate", ByteBuffer::createFromTime64Value(Now() - 25 * 3600));

        ByteBuffer bytes = Bytes("caller");
        EXPECT_EQ(DefaultsConfigurationManager().GetCommonFeatureDefaults(bytes, true),
                  DefaultsConfigurationManager::NoCommonDefaults);
        // The failed look-up leaves the caller's buffer alone, while the second call below,
        // answered from the empty copy, clears it. Both report NoCommonDefaults, so that result
        // alone does not tell what the buffer holds.
        EXPECT_EQ(Text(bytes), "caller");
        EXPECT_TRUE(GetBytes(u"CommonConfigFile").empty());
        EXPECT_GE(GetBytes(u"LastSuccessfulUpdate").getAsTime64Value(), Now() - 5);

        // The file appears, but the next look-up is a day away.
        PutFile(u"C:\\repo\\missing.xml", "back");
        SetPath(HKEY_CURRENT_USER, u"C:\\repo\\missing.xml");
        EXPECT_EQ(DefaultsConfigurationManager().GetCommonFeatureDefaults(bytes, true),
                  DefaultsConfigurationManager::NoCommonDefaults);
        EXPECT_TRUE(bytes.empty());
        DeleteFileW(u"C:\\repo\\missing.xml");
    }
}

// Here the path names a folder. The queue name plus .que is tried first, then the model plus .mdl,
// then the configuration plus .cfg, and the first file found wins: for Std, ModelX and Other there
// is no Other.que, so ModelX.mdl answers.
TEST_F(DefaultsConfigurationManagerTest, FullFeatureSetDefaultsProbeQueueThenModelThenConfiguration) {
    PutFile(u"C:\\repo\\Office.que", "queue");
    PutFile(u"C:\\repo\\ModelX.mdl", "model");
    PutFile(u"C:\\repo\\Std.cfg", "configuration");
    SetPath(HKEY_CURRENT_USER, u"C:\\repo");
    struct Case {
        const char* configuration;
        const char* model;
        const char* queue;
        const char* expected;  // null: false, bytes untouched
    };
    // In the fourth row Std.cfg exists, yet the empty model stops the search before reaching it.
    // An empty queue does not: in the last row the search goes on to the model.
    const Case cases[] = {
        {"Std", "ModelX", "Office", "queue"},
        {"Std", "ModelX", "Other", "model"},
        {"Std", "Unknown", "Other", "configuration"},
        {"Std", "", "Other", nullptr},  // an empty model ends the search
        {"", "Unknown", "Other", nullptr},
        {"Nope", "Unknown", "Other", nullptr},
        {"Std", "ModelX", "", "model"},  // no ".que" file yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configuration) + "/" + c.model + "/" + c.queue);
        ByteBuffer bytes = Bytes("caller");
        EXPECT_EQ(DefaultsConfigurationManager().GetFullFeatureSetDefaults(
                      kqtest::W(c.configuration).c_str(), kqtest::W(c.model).c_str(), kqtest::W(c.queue).c_str(),
                      bytes),
                  c.expected != nullptr);
        EXPECT_EQ(Text(bytes), c.expected ? c.expected : "caller");
    }

    // An empty queue name probes the file named ".que".
    PutFile(u"C:\\repo\\.que", "nameless");
    ByteBuffer bytes;
    EXPECT_TRUE(DefaultsConfigurationManager().GetFullFeatureSetDefaults(u"Std", u"ModelX", u"", bytes));
    EXPECT_EQ(Text(bytes), "nameless");

    // Without a path there is no folder to search, so Office is not found although its file still
    // exists.
    Store(HKEY_CURRENT_USER).DeleteUserDataInRegistry(kKey, u"RepositoryUNCPath", true);
    EXPECT_FALSE(DefaultsConfigurationManager().GetFullFeatureSetDefaults(u"Std", u"ModelX", u"Office", bytes));
}

TEST_F(DefaultsConfigurationManagerTest, NamesThatWouldLeaveTheRepositoryFolderAreNeverProbed) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\repo\\sub", nullptr));
    const WCHAR* const outside[] = {u"C:\\secret.que", u"C:\\secret.mdl", u"C:\\secret.cfg", u"C:\\repo\\sub\\x.que"};
    for (const WCHAR* name : outside) PutFile(name, "leaked");
    PutFile(u"C:\\repo\\ModelX.mdl", "model");
    SetPath(HKEY_CURRENT_USER, u"C:\\repo");

    const char* const names[] = {"..\\secret", "../secret", "sub\\x", "sub/x", "C:\\secret", "C:secret", "..",
                                 "a|b", "a?", "a*", "a<b", "a\"b", "\\\\server\\secret", "line\nbreak"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::u16string bad = kqtest::W(name);
        ByteBuffer bytes = Bytes("caller");
        EXPECT_FALSE(DefaultsConfigurationManager().GetFullFeatureSetDefaults(bad.c_str(), bad.c_str(),
                                                                              bad.c_str(), bytes));
        EXPECT_EQ(Text(bytes), "caller");
        // A refused queue name falls through to the model's file.
        EXPECT_TRUE(DefaultsConfigurationManager().GetFullFeatureSetDefaults(u"", u"ModelX", bad.c_str(), bytes));
        EXPECT_EQ(Text(bytes), "model");
    }
}

// Both hives get a path, and in the spooler only the machine's may count, even while the thread
// impersonates bob. Otherwise a client could choose which file the spooler reads.
TEST_F(DefaultsConfigurationManagerTest, InTheSpoolerTheRepositoryPathComesOnlyFromTheMachineHive) {
    PutFile(u"C:\\repo\\machine.xml", "machine policy");
    PutFile(u"C:\\repo\\user.xml", "user policy");
    PutFile(u"C:\\repo\\Office.que", "machine queue");
    ASSERT_TRUE(CreateDirectoryW(u"C:\\mine", nullptr));
    PutFile(u"C:\\mine\\Office.que", "user queue");

    ASSERT_TRUE(PlatformSetProcessIdentity(u"SYSTEM", nullptr, TRUE));
    HANDLE client = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"bob", nullptr, &client));
    ASSERT_TRUE(ImpersonateLoggedOnUser(client));
    // The client controls its own hive.
    SetPath(HKEY_CURRENT_USER, u"C:\\repo\\user.xml");

    PlatformSetHostContext(PlatformHostContext::Spooler);
    ByteBuffer bytes;
    EXPECT_EQ(DefaultsConfigurationManager().GetCommonFeatureDefaults(bytes, true),
              DefaultsConfigurationManager::NoCommonDefaults);
    // Asking the protected step directly shows that the path itself comes back empty, which rules
    // out that the user's path was taken and only its file refused.
    EXPECT_TRUE(ExposedManager().GetConfigurationFilePathFromRegistry().IsEmpty());

    SetPath(HKEY_LOCAL_MACHINE, u"C:\\repo\\machine.xml");
    // A look-up that finds no file can leave a fresh stamp, which would keep the machine policy
    // unread for a day.
    Store(HKEY_LOCAL_MACHINE).DeleteUserDataInRegistry(kKey, u"LastSuccessfulUpdate", true);
    EXPECT_EQ(DefaultsConfigurationManager().GetCommonFeatureDefaults(bytes, true),
              DefaultsConfigurationManager::CommonDefaultsFromRepository);
    EXPECT_EQ(Text(bytes), "machine policy");
    // The copy and the stamp are the machine's too.
    EXPECT_EQ(Text(Store(HKEY_LOCAL_MACHINE).GetUserDataBytesFromRegistry(kKey, u"CommonConfigFile", ByteBuffer(),
                                                                          true)),
              "machine policy");

    // Both folders hold an Office.que with different text, and the empty model and configuration
    // names leave only the queue file to answer.
    SetPath(HKEY_LOCAL_MACHINE, u"C:\\repo");
    SetPath(HKEY_CURRENT_USER, u"C:\\mine");
    EXPECT_TRUE(DefaultsConfigurationManager().GetFullFeatureSetDefaults(u"", u"", u"Office", bytes));
    EXPECT_EQ(Text(bytes), "machine queue");

    // Outside the spooler the user's own path applies.
    PlatformSetHostContext(PlatformHostContext::Application);
    EXPECT_TRUE(DefaultsConfigurationManager().GetFullFeatureSetDefaults(u"", u"", u"Office", bytes));
    EXPECT_EQ(Text(bytes), "user queue");
    RevertToSelf();
    CloseHandle(client);
}

}  // namespace

}  // namespace defaults_configuration_manager_test
