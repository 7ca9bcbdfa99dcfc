// Hive databases written by earlier builds (the first schema; the one with an
// order index and a change-count table) are upgraded in place on open, and
// answer and enumerate as they did.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"
#include "tests/platform/registry/RegistryTestNames.h"
#include "tests/platform/registry/RegistryTestSqlite.h"

namespace registry_old_store_test {

namespace {

// The hive schema as stores were first written.
const char* const kFirstSchema = R"sql(
CREATE TABLE meta(name TEXT PRIMARY KEY, value);
CREATE TABLE keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL, fold BLOB NOT NULL, class BLOB NOT NULL,
    volatile INTEGER NOT NULL, written INTEGER NOT NULL);
CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);
CREATE TABLE vals(
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,
    PRIMARY KEY(key, fold));
INSERT INTO keys(id, parent, name, fold, class, volatile, written) VALUES(1, NULL, x'', x'', x'', 0, 0);
)sql";

// The schema with an order index over the values and the change counts in a
// table of their own, kept by triggers. Run after kFirstSchema.
const char* const kOrderIndexSchema = R"sql(
CREATE INDEX vals_by_order ON vals(key);
CREATE TABLE key_changes(key INTEGER PRIMARY KEY, count INTEGER NOT NULL);
CREATE TRIGGER vals_added AFTER INSERT ON vals BEGIN
    INSERT INTO key_changes(key, count) VALUES(NEW.key, 1) ON CONFLICT(key) DO UPDATE SET count = count + 1;
END;
CREATE TRIGGER vals_removed AFTER DELETE ON vals BEGIN
    INSERT INTO key_changes(key, count) SELECT OLD.key, 1 WHERE EXISTS(SELECT 1 FROM keys WHERE id = OLD.key)
        ON CONFLICT(key) DO UPDATE SET count = count + 1;
END;
CREATE TRIGGER keys_added AFTER INSERT ON keys WHEN NEW.parent IS NOT NULL BEGIN
    INSERT INTO key_changes(key, count) VALUES(NEW.parent, 1) ON CONFLICT(key) DO UPDATE SET count = count + 1;
END;
CREATE TRIGGER keys_removed AFTER DELETE ON keys BEGIN
    DELETE FROM key_changes WHERE key = OLD.id;
    INSERT INTO key_changes(key, count) SELECT OLD.parent, 1 WHERE EXISTS(SELECT 1 FROM keys WHERE id = OLD.parent)
        ON CONFLICT(key) DO UPDATE SET count = count + 1;
END;
)sql";

using Sqlite = RegistryTestSqlite;

std::string Hex(const std::u16string& text, bool folded) { return RegistryTestSqlite::Hex(text, folded); }

std::string KeyRow(int id, int parent, const std::u16string& name) {
    return "INSERT INTO keys(id, parent, name, fold, class, volatile, written) VALUES(" + std::to_string(id) + ", " +
           std::to_string(parent) + ", " + Hex(name, false) + ", " + Hex(name, true) + ", x'', 0, 0);";
}

std::string ValueRow(int key, const std::u16string& name, unsigned number) {
    char data[16];
    std::snprintf(data, sizeof data, "x'%02x%02x%02x%02x'", number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF,
                  number >> 24);
    return "INSERT INTO vals(key, name, fold, type, data) VALUES(" + std::to_string(key) + ", " + Hex(name, false) +
           ", " + Hex(name, true) + ", 4, " + data + ");";
}

TEST(RegistryOldStoreTest, AHiveOfTheFirstSchemaKeepsWorking) {
    Sqlite sqlite;
    ASSERT_TRUE(sqlite.Ready());
    ASSERT_TRUE(PlatformSetProcessIdentity(u"Operator", nullptr, TRUE));
    std::u16string sid = PlatformAddUser(u"olduser", nullptr, FALSE, {});
    ASSERT_FALSE(sid.empty());
    std::string path = kqtest::MachineRoot() + "/registry/users/" + kqtest::N(sid.c_str()) + ".db";
    std::string sql = std::string(kFirstSchema) + KeyRow(2, 1, u"Software") + KeyRow(3, 2, u"Old") +
                      KeyRow(4, 3, u"zeta") + KeyRow(5, 3, u"Alpha");
    for (unsigned i = 0; i < 6; ++i) sql += ValueRow(3, kqtest::W(("v" + std::to_string(5 - i)).c_str()), i);
    ASSERT_TRUE(sqlite.Run(path, sql));

    std::u16string keyPath = sid + u"\\Software\\Old";
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, keyPath.c_str(), 0, KEY_ALL_ACCESS, &key));
    DWORD value = 0;
    DWORD size = sizeof value;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"V3", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(2u, value);
    EXPECT_EQ((std::vector<std::u16string>{u"v5", u"v4", u"v3", u"v2", u"v1", u"v0"}), ValueNames(key));
    WCHAR name[16];
    DWORD nameSize = 16;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(u"Alpha", std::u16string(name, nameSize));

    // Changes after the upgrade are seen by an enumeration under way.
    nameSize = 16;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u"v5"));
    value = 9;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, u"new", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4));
    nameSize = 16;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValueW(key, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(u"v3", std::u16string(name, nameSize));
    EXPECT_EQ((std::vector<std::u16string>{u"v4", u"v3", u"v2", u"v1", u"v0", u"new"}), ValueNames(key));
    RegCloseKey(key);
}

TEST(RegistryOldStoreTest, AHiveWithTheOrderIndexKeepsItsOrderAndCounts) {
    Sqlite sqlite;
    ASSERT_TRUE(sqlite.Ready());
    ASSERT_TRUE(PlatformSetProcessIdentity(u"Operator", nullptr, TRUE));
    std::u16string sid = PlatformAddUser(u"indexuser", nullptr, FALSE, {});
    ASSERT_FALSE(sid.empty());
    std::string path = kqtest::MachineRoot() + "/registry/users/" + kqtest::N(sid.c_str()) + ".db";
    // Two keys' values interleaved in rowid order, one removed from the middle.
    std::string sql = std::string(kFirstSchema) + kOrderIndexSchema + KeyRow(2, 1, u"Software") +
                      KeyRow(3, 2, u"A") + KeyRow(4, 2, u"B") + ValueRow(3, u"a0", 0) + ValueRow(4, u"b0", 10) +
                      ValueRow(3, u"a1", 1) + ValueRow(4, u"b1", 11) + ValueRow(3, u"a2", 2) +
                      "DELETE FROM vals WHERE key = 3 AND fold = " + Hex(u"a1", true) + ";" + ValueRow(3, u"a3", 3);
    ASSERT_TRUE(sqlite.Run(path, sql));
    std::vector<std::string> before;
    ASSERT_TRUE(sqlite.Run(path, "SELECT key, count FROM key_changes WHERE key IN (2, 3, 4) ORDER BY key", &before));
    ASSERT_EQ((std::vector<std::string>{"2,2", "3,5", "4,2"}), before);

    HKEY a = nullptr, b = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, (sid + u"\\Software\\A").c_str(), 0, KEY_ALL_ACCESS, &a));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, (sid + u"\\Software\\B").c_str(), 0, KEY_ALL_ACCESS, &b));
    EXPECT_EQ((std::vector<std::u16string>{u"a0", u"a2", u"a3"}), ValueNames(a));
    EXPECT_EQ((std::vector<std::u16string>{u"b0", u"b1"}), ValueNames(b));
    DWORD value = 0;
    DWORD size = sizeof value;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExW(b, u"B1", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(11u, value);
    std::vector<std::string> counts;
    ASSERT_TRUE(sqlite.Run(path, "SELECT id, changes FROM keys WHERE id IN (2, 3, 4) ORDER BY id", &counts));
    EXPECT_EQ((std::vector<std::string>{"2,2", "3,5", "4,2"}), counts);
    std::vector<std::string> leftovers;
    ASSERT_TRUE(sqlite.Run(path,
                           "SELECT name FROM sqlite_schema WHERE name IN "
                           "('key_changes', 'vals_by_order', 'vals_added', 'vals_removed')",
                           &leftovers));
    EXPECT_TRUE(leftovers.empty());

    // New values go after their key's last; the counts go on from the kept ones.
    value = 4;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(a, u"a1", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(b, u"b2", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4));
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(a, u"a0"));
    EXPECT_EQ((std::vector<std::u16string>{u"a2", u"a3", u"a1"}), ValueNames(a));
    EXPECT_EQ((std::vector<std::u16string>{u"b0", u"b1", u"b2"}), ValueNames(b));
    counts.clear();
    ASSERT_TRUE(sqlite.Run(path, "SELECT id, changes FROM keys WHERE id IN (3, 4) ORDER BY id", &counts));
    EXPECT_EQ((std::vector<std::string>{"3,7", "4,3"}), counts);
    RegCloseKey(a);
    RegCloseKey(b);
}

}  // namespace

}  // namespace registry_old_store_test
