// The registry over the machine store: value bytes and sizes, names, enumeration,
// deletion and copying, rights, volatile keys, and writers in two processes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "tests/platform/registry/RegistryTestKey.h"
#include "tests/platform/registry/RegistryTestNames.h"
#include "platform/security/WinSecurity.h"

namespace registry_store_test {

namespace {

using Bytes = std::vector<BYTE>;

using Key = RegistryTestKey;

LONG Create(HKEY parent, const char16_t* path, HKEY* out, REGSAM access = KEY_ALL_ACCESS, DWORD options = 0,
            DWORD* disposition = nullptr) {
    return RegCreateKeyExW(parent, path, 0, nullptr, options, access, nullptr, out, disposition);
}

LONG Set(HKEY key, const char16_t* name, DWORD type, const Bytes& data) {
    return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

// Reads a value by the size query then read protocol.
LONG Query(HKEY key, const char16_t* name, DWORD& type, Bytes& data) {
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return status;
    data.assign(size, 0xCC);
    status = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
    data.resize(size);
    return status;
}

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlatformSetProcessIdentity(u"Operator", nullptr, TRUE)); }
};

TEST_F(RegistryStoreTest, ValuesKeepTheirTypeAndExactBytes) {
    struct Case {
        const char16_t* name;
        DWORD type;
        Bytes data;
    };
    const std::vector<Case> cases = {
        {u"Flag", REG_BINARY, {0x01}},
        {u"Number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {u"Text", REG_SZ, {'a', 0, 'b', 0, 0, 0}},
        {u"Unterminated", REG_SZ, {'a', 0}},
        {u"Path", REG_EXPAND_SZ, {'%', 0, 'X', 0, '%', 0, 0, 0}},
        {u"List", REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
        {u"Big", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"Empty", REG_BINARY, {}},
        {u"Odd", 0x1234, {9, 8, 7}},
        {nullptr, REG_SZ, {'d', 0, 0, 0}},  // the default value
    };
    Key key;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\Typed", key.Out()));
    for (const Case& c : cases) ASSERT_EQ(ERROR_SUCCESS, Set(key, c.name, c.type, c.data));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? kqtest::N(c.name) : "(default)");
        DWORD type = 0;
        Bytes data;
        ASSERT_EQ(ERROR_SUCCESS, Query(key, c.name, type, data));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.data, data);
    }
    // An empty name is the default value too.
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(ERROR_SUCCESS, Query(key, u"", type, data));
    EXPECT_EQ((Bytes{'d', 0, 0, 0}), data);
}

TEST_F(RegistryStoreTest, QueryAnswersSizesAndMoreData) {
    Key key;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\Sizes", key.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Set(key, u"Text", REG_SZ, {'a', 0, 'b', 0, 0, 0}));

    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Text", nullptr, &type, nullptr, &size));
    EXPECT_EQ(6u, size);  // the terminator's two bytes count
    EXPECT_EQ(REG_SZ, type);

    BYTE small[4] = {0xCC, 0xCC, 0xCC, 0xCC};
    size = sizeof small;
    type = 0;
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExW(key, u"Text", nullptr, &type, small, &size));
    EXPECT_EQ(6u, size);
    EXPECT_EQ(REG_SZ, type);

    size = 0;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExW(key, u"Text", nullptr, nullptr, small, nullptr));
}

TEST_F(RegistryStoreTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    Key created;
    DWORD disposition = 0;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\MixedCase\\Gr\u00FC\u00DFe", created.Out(),
                                    KEY_ALL_ACCESS, 0, &disposition));
    EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
    Key again;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"SOFTWARE\\mixedcase\\GR\u00DC\u00DFE", again.Out(),
                                    KEY_ALL_ACCESS, 0, &disposition));
    EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);

    ASSERT_EQ(ERROR_SUCCESS, Set(created, u"Name", REG_DWORD, {1, 0, 0, 0}));
    ASSERT_EQ(ERROR_SUCCESS, Set(again, u"NAME", REG_DWORD, {2, 0, 0, 0}));
    EXPECT_EQ(std::vector<std::u16string>{u"Name"}, ValueNames(created));
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(ERROR_SUCCESS, Query(created, u"nAmE", type, data));
    EXPECT_EQ((Bytes{2, 0, 0, 0}), data);

    Key parent;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\MIXEDCASE", 0, KEY_READ, parent.Out()));
    EXPECT_EQ(std::vector<std::u16string>{u"Gr\u00FC\u00DFe"}, SubKeyNames(parent));
}

TEST_F(RegistryStoreTest, EnumerationOrderAndKeyInformation) {
    Key key;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\Listing", key.Out()));
    for (const char16_t* name : {u"delta", u"Alpha", u"charlie", u"Bravo"}) {
        HKEY child = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, Create(key, name, &child));
        RegCloseKey(child);
    }
    for (const char16_t* name : {u"zulu", u"Yankee", u"x"}) ASSERT_EQ(ERROR_SUCCESS, Set(key, name, REG_BINARY, {1, 2}));
    ASSERT_EQ(ERROR_SUCCESS, Set(key, u"Yankee", REG_BINARY, {1, 2, 3}));

    EXPECT_EQ((std::vector<std::u16string>{u"Alpha", u"Bravo", u"charlie", u"delta"}), SubKeyNames(key));
    EXPECT_EQ((std::vector<std::u16string>{u"zulu", u"Yankee", u"x"}), ValueNames(key));

    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxValueName = 0, maxValue = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                                              &maxValueName, &maxValue, nullptr, nullptr));
    EXPECT_EQ(4u, subKeys);
    EXPECT_EQ(7u, maxSubKey);
    EXPECT_EQ(3u, values);
    EXPECT_EQ(6u, maxValueName);
    EXPECT_EQ(3u, maxValue);

    WCHAR name[4];
    DWORD size = 4;
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyExW(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr));
    size = 4;
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyExW(key, 4, name, &size, nullptr, nullptr, nullptr, nullptr));
    WCHAR valueName[8];
    DWORD valueNameSize = 4;
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(key, 1, valueName, &valueNameSize, nullptr, nullptr, nullptr, nullptr));
    BYTE data[2];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    valueNameSize = 8;
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumValueW(key, 1, valueName, &valueNameSize, nullptr, &type, data, &dataSize));
    EXPECT_EQ(3u, dataSize);
    EXPECT_EQ(REG_BINARY, type);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumValueW(key, 3, valueName, &valueNameSize, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(RegistryStoreTest, DeletingKeysAndValues) {
    Key tree;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\Tree\\Branch\\Leaf", tree.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Set(tree, u"V", REG_BINARY, {1}));
    ASSERT_EQ(ERROR_SUCCESS, Set(tree, u"Kept", REG_BINARY, {1}));

    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tree\\Branch"));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(tree, u"v"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(tree, u"v"));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tree\\Branch\\LEAF"));
    // A new value and one the key held before it was deleted.
    EXPECT_EQ(ERROR_KEY_DELETED, Set(tree, u"V", REG_BINARY, {1}));
    EXPECT_EQ(ERROR_KEY_DELETED, Set(tree, u"Kept", REG_BINARY, {2}));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tree\\Branch\\Leaf"));

    HKEY deep = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\Tree\\Branch\\A\\B\\C", &deep));
    RegCloseKey(deep);
    EXPECT_EQ(ERROR_SUCCESS, SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tree"));
    Key gone;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tree", 0, KEY_READ, gone.Out()));
    EXPECT_EQ(nullptr, static_cast<HKEY>(gone));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Tree"));
    // A hive's root stays.
    EXPECT_EQ(ERROR_ACCESS_DENIED, SHDeleteKeyW(HKEY_CURRENT_USER, u""));
}

TEST_F(RegistryStoreTest, CopyKeyMergesValuesAndSubKeysAcrossHives) {
    Key source;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\CopySource", source.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Set(source, u"Top", REG_SZ, {'t', 0, 0, 0}));
    HKEY child = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, Create(source, u"Child\\Grandchild", &child));
    ASSERT_EQ(ERROR_SUCCESS, Set(child, u"Deep", REG_DWORD, {7, 0, 0, 0}));
    RegCloseKey(child);

    Key target;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\CopyTarget", target.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Set(target, u"top", REG_SZ, {'o', 0, 0, 0}));
    ASSERT_EQ(ERROR_SUCCESS, Set(target, u"Own", REG_BINARY, {5}));
    ASSERT_EQ(ERROR_SUCCESS, SHCopyKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\CopySource", target, 0));

    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(ERROR_SUCCESS, Query(target, u"Top", type, data));
    EXPECT_EQ((Bytes{'t', 0, 0, 0}), data);
    ASSERT_EQ(ERROR_SUCCESS, Query(target, u"Own", type, data));
    Key copied;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(target, u"Child\\Grandchild", 0, KEY_READ, copied.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Query(copied, u"Deep", type, data));
    EXPECT_EQ(REG_DWORD, type);
    EXPECT_EQ((Bytes{7, 0, 0, 0}), data);
}

TEST_F(RegistryStoreTest, QueryMultipleValuesIsAllOrNothing) {
    Key key;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\Multi", key.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Set(key, u"One", REG_DWORD, {1, 0, 0, 0}));
    ASSERT_EQ(ERROR_SUCCESS, Set(key, u"Two", REG_SZ, {'x', 0, 0, 0}));
    std::u16string one = u"one", two = u"TWO", missing = u"Missing";

    VALENTW entries[2] = {{one.data(), 0, 0, 0}, {two.data(), 0, 0, 0}};
    DWORD total = 0;
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryMultipleValuesW(key, entries, 2, nullptr, &total));
    EXPECT_EQ(8u, total);
    std::vector<BYTE> buffer(total);
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryMultipleValuesW(key, entries, 2, reinterpret_cast<LPWSTR>(buffer.data()), &total));
    EXPECT_EQ(REG_DWORD, entries[0].ve_type);
    EXPECT_EQ(4u, entries[0].ve_valuelen);
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const void*>(entries[0].ve_valueptr), "\x01\0\0\0", 4));
    EXPECT_EQ(REG_SZ, entries[1].ve_type);
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const void*>(entries[1].ve_valueptr), u"x", 4));

    VALENTW withMissing[2] = {{one.data(), 0, 0, 0}, {missing.data(), 0, 0, 0}};
    total = static_cast<DWORD>(buffer.size());
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegQueryMultipleValuesW(key, withMissing, 2, reinterpret_cast<LPWSTR>(buffer.data()), &total));
    EXPECT_EQ(0u, withMissing[0].ve_valuelen);
    EXPECT_EQ(0u, withMissing[0].ve_valueptr);
}

TEST_F(RegistryStoreTest, HandleAccessLimitsWhatACallMayDo) {
    Key setup;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\Rights\\Sub", setup.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Set(setup, u"V", REG_BINARY, {1}));
    struct Case {
        REGSAM access;
        LONG query, set, enumerate;
    };
    const Case cases[] = {
        {KEY_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {KEY_WRITE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {KEY_QUERY_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {KEY_SET_VALUE | KEY_WOW64_64KEY, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {GENERIC_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
        {MAXIMUM_ALLOWED, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.access);
        Key open;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Rights\\Sub", 0, c.access, open.Out()));
        DWORD size = 0;
        EXPECT_EQ(c.query, RegQueryValueExW(open, u"V", nullptr, nullptr, nullptr, &size));
        EXPECT_EQ(c.set, Set(open, u"W", REG_BINARY, {2}));
        WCHAR name[8];
        DWORD nameSize = 8;
        EXPECT_EQ(c.enumerate == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : c.enumerate,
                  RegEnumKeyExW(open, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(c.set, RegDeleteValueW(open, u"W"));
    }
}

TEST_F(RegistryStoreTest, AccessDependsOnTheCallersIdentity) {
    std::u16string other = PlatformAddUser(u"Other", nullptr, FALSE, {});
    ASSERT_FALSE(other.empty());
    Key machine;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Shared", machine.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Set(machine, u"V", REG_BINARY, {1}));
    std::u16string otherHive = other + u"\\Software\\Private";
    Key otherKey;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_USERS, otherHive.c_str(), otherKey.Out()));  // an administrator may

    ASSERT_TRUE(PlatformSetProcessIdentity(u"Plain", nullptr, FALSE));
    Key read;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Shared", 0, KEY_READ, read.Out()));
    DWORD size = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(read, u"V", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(HKEY_LOCAL_MACHINE, nullptr, nullptr, nullptr, nullptr, &size));

    struct Refused {
        const char* what;
        LONG status;
    };
    Key denied;
    const Refused refused[] = {
        {"open existing for writing",
         RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Shared", 0, KEY_WRITE, denied.Out())},
        {"create existing for writing", Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Shared", denied.Out(), KEY_WRITE)},
        {"create new", Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\New", denied.Out(), KEY_READ)},
        {"set on the root", Set(HKEY_LOCAL_MACHINE, u"V", REG_BINARY, {1})},
        {"delete", RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Shared")},
        {"open all access", RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_ALL_ACCESS, denied.Out())},
        {"another user's hive, reading", RegOpenKeyExW(HKEY_USERS, otherHive.c_str(), 0, KEY_READ, denied.Out())},
        {"another user's hive, writing", Create(HKEY_USERS, otherHive.c_str(), denied.Out(), KEY_WRITE)},
        {"the default hive, writing", Create(HKEY_USERS, u".DEFAULT\\Software", denied.Out(), KEY_WRITE)},
    };
    for (const Refused& r : refused) EXPECT_EQ(ERROR_ACCESS_DENIED, r.status) << r.what;
    EXPECT_EQ(nullptr, static_cast<HKEY>(denied));

    // The user's own hive is writable, also when named under HKEY_USERS.
    Key own;
    EXPECT_EQ(ERROR_SUCCESS, Create(HKEY_CURRENT_USER, u"Software\\Mine", own.Out(), KEY_WRITE));
    EXPECT_EQ(ERROR_SUCCESS, Create(HKEY_USERS, u"Plain\\Software\\Mine", own.Out(), KEY_WRITE));
    // An open handle keeps what it was granted.
    EXPECT_EQ(ERROR_SUCCESS, Set(otherKey, u"Kept", REG_BINARY, {1}));
}

TEST_F(RegistryStoreTest, VolatileKeysVanishAfterARestart) {
    Key stable;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Boot", stable.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Set(stable, u"Kept", REG_DWORD, {1, 0, 0, 0}));
    Key session;
    ASSERT_EQ(ERROR_SUCCESS, Create(stable, u"Session", session.Out(), KEY_ALL_ACCESS, REG_OPTION_VOLATILE));
    ASSERT_EQ(ERROR_SUCCESS, Set(session, u"Gone", REG_DWORD, {2, 0, 0, 0}));
    Key nested;
    EXPECT_EQ(ERROR_CHILD_MUST_BE_VOLATILE, Create(session, u"Stable", nested.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Create(session, u"Inner", nested.Out(), KEY_ALL_ACCESS, REG_OPTION_VOLATILE));
    Key user;
    ASSERT_EQ(ERROR_SUCCESS,
              Create(HKEY_CURRENT_USER, u"Volatile\\Path", user.Out(), KEY_ALL_ACCESS, REG_OPTION_VOLATILE));

    // The store is reopened as after a restart of the machine.
    PlatformSimulateRestart();

    Key reopened;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Boot\\Session", 0, KEY_READ,
                                                  reopened.Out()));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_CURRENT_USER, u"Volatile", 0, KEY_READ, reopened.Out()));
    EXPECT_EQ(ERROR_KEY_DELETED, Set(session, u"Gone", REG_DWORD, {3, 0, 0, 0}));
    DWORD type = 0;
    Bytes data;
    EXPECT_EQ(ERROR_SUCCESS, Query(stable, u"Kept", type, data));
    EXPECT_EQ(std::vector<std::u16string>{}, SubKeyNames(stable));
}

TEST_F(RegistryStoreTest, SubKeyPathsAndPredefinedRoots) {
    struct Case {
        const char16_t* path;
        LONG status;
    };
    const std::u16string tooLong = u"Software\\" + std::u16string(256, u'k');
    const std::u16string longest = u"Software\\" + std::u16string(255, u'k');
    const Case cases[] = {
        {u"Software\\Paths\\", ERROR_SUCCESS},
        {u"Software\\\\Paths", ERROR_SUCCESS},
        {u"\\Software\\Paths", ERROR_BAD_PATHNAME},
        {longest.c_str(), ERROR_SUCCESS},
        {tooLong.c_str(), ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        Key key;
        EXPECT_EQ(c.status, Create(HKEY_CURRENT_USER, c.path, key.Out())) << kqtest::N(c.path);
    }

    EXPECT_EQ(0x80000000u, static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(HKEY_CLASSES_ROOT)));
    EXPECT_EQ(0x80000003u, static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(HKEY_USERS)));
    Key opened;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, opened.Out()));
    EXPECT_LT(static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(static_cast<HKEY>(opened))), 0x80000000u);
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_LOCAL_MACHINE));
    HKEY closed = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &closed));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(closed));
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(closed));
    DWORD size = 0;
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueExW(closed, u"V", nullptr, nullptr, nullptr, &size));

    // HKEY_CLASSES_ROOT is the machine's SOFTWARE\Classes.
    Key cls;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_CLASSES_ROOT, u".kqx", cls.Out()));
    Key same;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Classes\\.KQX", 0, KEY_READ, same.Out()));
}

TEST_F(RegistryStoreTest, UsersRootListsEachHive) {
    std::u16string sid = PlatformAddUser(u"Listed", nullptr, FALSE, {});
    ASSERT_FALSE(sid.empty());
    HKEY users = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, nullptr, 0, KEY_READ, &users));
    std::vector<std::u16string> names = SubKeyNames(users);
    RegCloseKey(users);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(u".DEFAULT", names.front());
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), sid));

    Key bySid;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_USERS, (sid + u"\\Software\\Probe").c_str(), bySid.Out()));
    Key byName;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, u"listed\\Software\\Probe", 0, KEY_READ, byName.Out()));
    Key unknown;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_USERS, u"Nobody", 0, KEY_READ, unknown.Out()));
    EXPECT_EQ(ERROR_ACCESS_DENIED, Create(HKEY_USERS, u"NewHive", unknown.Out()));
}

// Two processes with two threads each write at once; every write must be
// there afterwards.
TEST_F(RegistryStoreTest, WritersInTwoProcessesAndThreadsLoseNothing) {
    constexpr int kWrites = 100;
    constexpr int kThreads = 2;
    Key warm;  // the parent's store is open before the fork
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Race", warm.Out()));

    // Both create the same shared keys, each writer its own values.
    auto writeAll = [](int writer, std::atomic<int>& failures) {
        for (int i = 0; i < kWrites; ++i) {
            std::u16string shared = u"SOFTWARE\\Race\\K" + kqtest::W(std::to_string(i % 10).c_str());
            HKEY key = nullptr;
            if (Create(HKEY_LOCAL_MACHINE, shared.c_str(), &key) != ERROR_SUCCESS) {
                ++failures;
                continue;
            }
            std::u16string name = kqtest::W(("w" + std::to_string(writer) + "-" + std::to_string(i)).c_str());
            DWORD value = static_cast<DWORD>(i);
            if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4) !=
                ERROR_SUCCESS) {
                ++failures;
            }
            RegCloseKey(key);
        }
    };

    const std::vector<int> codes = kqtest::RunInChildren(2, [&](int process) {
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) threads.emplace_back(writeAll, process * kThreads + t, std::ref(failures));
        for (std::thread& thread : threads) thread.join();
        return failures > 99 ? 99 : failures.load();
    });
    for (int code : codes) EXPECT_EQ(0, code);

    DWORD total = 0;
    for (int k = 0; k < 10; ++k) {
        Key key;
        std::u16string path = u"SOFTWARE\\Race\\K" + kqtest::W(std::to_string(k).c_str());
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Out()));
        DWORD values = 0;
        ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                                  nullptr, nullptr, nullptr, nullptr));
        total += values;
    }
    EXPECT_EQ(2u * kThreads * kWrites, total);
    EXPECT_EQ(10u, SubKeyNames(warm).size());
}

}  // namespace

}  // namespace registry_store_test
