#include "platform/src/registry/RegistryTree.h"

#include <chrono>

#include "platform/system/WinError.h"

namespace kqplatform {
namespace regtree {

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(
    name TEXT PRIMARY KEY,
    value);
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    class BLOB NOT NULL,
    volatile INTEGER NOT NULL,
    written INTEGER NOT NULL,
    changes INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX IF NOT EXISTS keys_by_name ON keys(parent, fold);
-- A value's rowid is its key's id times 2^32 plus its place in the key, so
-- that the table itself keeps each key's values in the order first set.
CREATE TABLE IF NOT EXISTS vals(
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(key, fold));
INSERT OR IGNORE INTO keys(id, parent, name, fold, class, volatile, written, changes)
    VALUES(1, NULL, x'', x'', x'', 0, 0, 0);
CREATE TRIGGER IF NOT EXISTS keys_added AFTER INSERT ON keys WHEN NEW.parent IS NOT NULL BEGIN
    UPDATE keys SET changes = changes + 1 WHERE id = NEW.parent;
END;
CREATE TRIGGER IF NOT EXISTS keys_removed AFTER DELETE ON keys BEGIN
    UPDATE keys SET changes = changes + 1 WHERE id = OLD.parent;
END;
)sql";

namespace {

// Each key's values live in rowids [key * 2^32 + 1, key * 2^32 + 2^32 - 1].
constexpr int kPlaceBits = 32;
constexpr std::int64_t kMaxValueKey = (std::int64_t{1} << (62 - kPlaceBits)) - 1;

struct RowRange {
    std::int64_t first;
    std::int64_t last;
};

RowRange ValueRows(std::int64_t key) {
    if (key < 1 || key > kMaxValueKey) throw RegistryError(ERROR_REGISTRY_IO_FAILED);
    std::int64_t base = key << kPlaceBits;
    return {base + 1, base + ((std::int64_t{1} << kPlaceBits) - 1)};
}

bool HasColumn(SqlConnection& db, const char* table, const char* column) {
    SqlStatement query(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
    query.BindText(1, table).BindText(2, column);
    return query.Step();
}

bool HasTable(SqlConnection& db, const char* table) {
    SqlStatement query(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    query.BindText(1, table);
    return query.Step();
}

}  // namespace

void UpgradeSchema(SqlConnection& db) {
    if (!HasTable(db, "keys") || HasColumn(db, "keys", "changes")) return;
    // Stores of earlier builds: values in one global rowid order (with an
    // order index), change counts in a table of their own kept by triggers.
    db.Execute(R"sql(
DROP TRIGGER IF EXISTS vals_added;
DROP TRIGGER IF EXISTS vals_removed;
DROP TRIGGER IF EXISTS keys_added;
DROP TRIGGER IF EXISTS keys_removed;
DROP INDEX IF EXISTS vals_by_order;
ALTER TABLE keys ADD COLUMN changes INTEGER NOT NULL DEFAULT 0;
CREATE TEMP TABLE vals_upgrade AS
    SELECT (key << 32) + ROW_NUMBER() OVER (PARTITION BY key ORDER BY rowid) AS row, key, name, fold, type, data
    FROM vals;
DELETE FROM vals;
INSERT INTO vals(rowid, key, name, fold, type, data) SELECT row, key, name, fold, type, data FROM temp.vals_upgrade;
DROP TABLE temp.vals_upgrade;
)sql");
    if (HasTable(db, "key_changes")) {
        db.Execute(
            "UPDATE keys SET changes = (SELECT count FROM key_changes WHERE key_changes.key = keys.id) "
            "WHERE id IN (SELECT key FROM key_changes);"
            "DROP TABLE key_changes;");
    }
}

WCHAR FoldUnit(WCHAR c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<WCHAR>(c - 0x20);
    if (c == 0xFF) return 0x178;
    // Latin Extended-A alternates upper and lower case in pairs.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        bool upperIsEven = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool isLower = upperIsEven ? (c & 1) != 0 : (c & 1) == 0;
        if (c == 0x178) return c;
        return isLower ? static_cast<WCHAR>(c - 1) : c;
    }
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return static_cast<WCHAR>(c - 0x20);
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x430 && c <= 0x44F) return static_cast<WCHAR>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return static_cast<WCHAR>(c - 0x50);
    return c;
}

std::string FoldedBytes(const std::u16string& name) {
    std::string out;
    out.reserve(name.size() * 2);
    for (WCHAR c : name) {
        WCHAR folded = FoldUnit(c);
        out.push_back(static_cast<char>(folded >> 8));
        out.push_back(static_cast<char>(folded & 0xFF));
    }
    return out;
}

std::string NameBytes(const std::u16string& name) {
    std::string out;
    out.reserve(name.size() * 2);
    for (WCHAR c : name) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

std::u16string NameFromBytes(const std::vector<BYTE>& bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<WCHAR>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return out;
}

std::int64_t FileTimeNow() {
    using namespace std::chrono;
    constexpr std::int64_t kEpochDifference = 116444736000000000LL;  // 1601 to 1970 in 100 ns
    auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return kEpochDifference + sinceEpoch * 10;
}

namespace {

KeyEntry ReadKey(const SqlStatement& row) {
    KeyEntry entry;
    entry.id = row.Int(0);
    entry.name = NameFromBytes(row.Blob(1));
    entry.keyClass = NameFromBytes(row.Blob(2));
    entry.isVolatile = row.Int(3) != 0;
    entry.written = row.Int(4);
    return entry;
}

std::string FoldAt(const SqlStatement& row, int column) {
    std::vector<BYTE> bytes = row.Blob(column);
    return std::string(bytes.begin(), bytes.end());
}

ValueEntry ReadValue(const SqlStatement& row) {
    ValueEntry entry;
    entry.name = NameFromBytes(row.Blob(0));
    entry.type = static_cast<DWORD>(row.Int(1));
    entry.data = row.Blob(2);
    return entry;
}

}  // namespace

std::optional<KeyEntry> Key(SqlConnection& db, std::int64_t key) {
    SqlStatement query(db, "SELECT id, name, class, volatile, written FROM keys WHERE id = ?1");
    query.Bind(1, key);
    if (!query.Step()) return std::nullopt;
    return ReadKey(query);
}

bool KeyExists(SqlConnection& db, std::int64_t key) {
    SqlStatement query(db, "SELECT 1 FROM keys WHERE id = ?1");
    query.Bind(1, key);
    return query.Step();
}

std::optional<KeyEntry> FindChild(SqlConnection& db, std::int64_t parent, const std::u16string& name) {
    SqlStatement query(db, "SELECT id, name, class, volatile, written FROM keys WHERE parent = ?1 AND fold = ?2");
    query.Bind(1, parent).BindBlob(2, FoldedBytes(name));
    if (!query.Step()) return std::nullopt;
    return ReadKey(query);
}

std::int64_t CreateChild(SqlConnection& db, std::int64_t parent, const std::u16string& name,
                         const std::u16string& keyClass, bool isVolatile) {
    std::int64_t now = FileTimeNow();
    SqlStatement insert(db,
                        "INSERT INTO keys(parent, name, fold, class, volatile, written) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    insert.Bind(1, parent)
        .BindBlob(2, NameBytes(name))
        .BindBlob(3, FoldedBytes(name))
        .BindBlob(4, NameBytes(keyClass))
        .Bind(5, isVolatile ? 1 : 0)
        .Bind(6, now);
    insert.Run();
    std::int64_t id = sqlite3_last_insert_rowid(db.Handle());
    Touch(db, parent, false);
    return id;
}

void Touch(SqlConnection& db, std::int64_t key, bool counted) {
    SqlStatement update(db, "UPDATE keys SET written = ?2, changes = changes + ?3 WHERE id = ?1");
    update.Bind(1, key).Bind(2, FileTimeNow()).Bind(3, counted ? 1 : 0);
    update.Run();
}

bool HasChildren(SqlConnection& db, std::int64_t key) {
    SqlStatement query(db, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
    query.Bind(1, key);
    return query.Step();
}

void DeleteKey(SqlConnection& db, std::int64_t key) {
    std::optional<std::int64_t> parent = Parent(db, key);
    SqlStatement remove(db, "DELETE FROM keys WHERE id = ?1");
    remove.Bind(1, key);
    remove.Run();
    if (parent) Touch(db, *parent, false);
}

std::optional<std::int64_t> Parent(SqlConnection& db, std::int64_t key) {
    SqlStatement query(db, "SELECT parent FROM keys WHERE id = ?1");
    query.Bind(1, key);
    if (!query.Step() || query.IsNull(0)) return std::nullopt;
    return query.Int(0);
}

namespace {

// How many times values or subkeys were added to or removed from the key.
std::int64_t Changes(SqlConnection& db, std::int64_t key) {
    SqlStatement query(db, "SELECT changes FROM keys WHERE id = ?1");
    query.Bind(1, key);
    return query.Step() ? query.Int(0) : 0;
}

}  // namespace

std::optional<KeyEntry> ChildAt(SqlConnection& db, std::int64_t parent, DWORD index, EnumCursor& cursor) {
    std::int64_t changes = Changes(db, parent);
    bool follows = cursor.valid && cursor.key == parent && cursor.changes == changes && cursor.index + 1 == index;
    bool same = cursor.valid && cursor.key == parent && cursor.changes == changes && cursor.index == index;
    cursor.valid = false;
    std::optional<KeyEntry> found;
    std::string fold;
    if (follows || same) {
        SqlStatement query(db, same ? "SELECT id, name, class, volatile, written, fold FROM keys "
                                      "WHERE parent = ?1 AND fold = ?2"
                                    : "SELECT id, name, class, volatile, written, fold FROM keys "
                                      "WHERE parent = ?1 AND fold > ?2 ORDER BY fold LIMIT 1");
        query.Bind(1, parent).BindBlob(2, cursor.fold);
        if (query.Step()) {
            found = ReadKey(query);
            fold = FoldAt(query, 5);
        }
    } else {
        SqlStatement query(db,
                           "SELECT id, name, class, volatile, written, fold FROM keys WHERE parent = ?1 "
                           "ORDER BY fold LIMIT 1 OFFSET ?2");
        query.Bind(1, parent).Bind(2, index);
        if (query.Step()) {
            found = ReadKey(query);
            fold = FoldAt(query, 5);
        }
    }
    if (found) {
        cursor.valid = true;
        cursor.key = parent;
        cursor.changes = changes;
        cursor.index = index;
        cursor.fold = std::move(fold);
    }
    return found;
}

std::vector<KeyEntry> Children(SqlConnection& db, std::int64_t parent) {
    SqlStatement query(db, "SELECT id, name, class, volatile, written FROM keys WHERE parent = ?1 ORDER BY fold");
    query.Bind(1, parent);
    std::vector<KeyEntry> out;
    while (query.Step()) out.push_back(ReadKey(query));
    return out;
}

std::optional<ValueEntry> Value(SqlConnection& db, std::int64_t key, const std::u16string& name) {
    SqlStatement query(db, "SELECT name, type, data FROM vals WHERE key = ?1 AND fold = ?2");
    query.Bind(1, key).BindBlob(2, FoldedBytes(name));
    if (!query.Step()) return std::nullopt;
    return ReadValue(query);
}

std::optional<ValueEntry> ValueAt(SqlConnection& db, std::int64_t key, DWORD index, EnumCursor& cursor) {
    std::int64_t changes = Changes(db, key);
    bool follows = cursor.valid && cursor.key == key && cursor.changes == changes && cursor.index + 1 == index;
    bool same = cursor.valid && cursor.key == key && cursor.changes == changes && cursor.index == index;
    cursor.valid = false;
    RowRange rows = ValueRows(key);
    std::optional<ValueEntry> found;
    std::int64_t row = 0;
    {
        // The cursor's row, the row after it, or the index-th of the key's.
        SqlStatement query(db, same      ? "SELECT name, type, data, rowid FROM vals WHERE rowid = ?1"
                               : follows ? "SELECT name, type, data, rowid FROM vals WHERE rowid > ?1 AND rowid <= ?2 "
                                           "ORDER BY rowid LIMIT 1"
                                         : "SELECT name, type, data, rowid FROM vals WHERE rowid BETWEEN ?1 AND ?2 "
                                           "ORDER BY rowid LIMIT 1 OFFSET ?3");
        if (same) {
            query.Bind(1, cursor.row);
        } else if (follows) {
            query.Bind(1, cursor.row).Bind(2, rows.last);
        } else {
            query.Bind(1, rows.first).Bind(2, rows.last).Bind(3, index);
        }
        if (query.Step()) {
            found = ReadValue(query);
            row = query.Int(3);
        }
    }
    if (found) {
        cursor.valid = true;
        cursor.key = key;
        cursor.changes = changes;
        cursor.index = index;
        cursor.row = row;
    }
    return found;
}

std::vector<ValueEntry> Values(SqlConnection& db, std::int64_t key) {
    RowRange rows = ValueRows(key);
    SqlStatement query(db, "SELECT name, type, data FROM vals WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid");
    query.Bind(1, rows.first).Bind(2, rows.last);
    std::vector<ValueEntry> out;
    while (query.Step()) out.push_back(ReadValue(query));
    return out;
}

namespace {

// A new value at the hint's place, without the probe for an existing one or
// the search for the key's last: its key's change count still being the one
// noted after the previous new value means that no value of the key was
// added or removed since, so that place still follows the key's last. False
// (nothing written) where that does not hold or the name is taken.
bool AppendAtHint(SqlConnection& db, std::int64_t key, const std::string& spelling, const std::string& fold,
                  DWORD type, const BYTE* data, size_t size) {
    SqlConnection::AppendHint& hint = db.Hint();
    RowRange rows = ValueRows(key);
    if (hint.next < rows.first || hint.next > rows.last) {
        db.ForgetHint();
        return false;
    }
    {
        SqlStatement insert(db, "INSERT INTO vals(rowid, key, name, fold, type, data) VALUES(?6, ?1, ?2, ?3, ?4, ?5)");
        insert.Bind(1, key)
            .BindBlobUncopied(2, spelling)
            .BindBlobUncopied(3, fold)
            .Bind(4, type)
            .BindBlobUncopied(5, data, size)
            .Bind(6, hint.next);
        // The name is set already (an overwrite), the place is taken or the
        // key is gone: the probing way tells which.
        if (!insert.TryRun()) {
            db.ForgetHint();
            return false;
        }
    }
    {
        SqlStatement touch(db, "UPDATE keys SET written = ?2, changes = changes + 1 WHERE id = ?1 AND changes = ?3");
        touch.Bind(1, key).Bind(2, FileTimeNow()).Bind(3, hint.changes);
        touch.Run();
    }
    if (sqlite3_changes(db.Handle()) == 0) {
        // The key changed meanwhile (or went): the row may be out of place.
        SqlStatement remove(db, "DELETE FROM vals WHERE rowid = ?1");
        remove.Bind(1, hint.next);
        remove.Run();
        db.ForgetHint();
        return false;
    }
    hint.changes += 1;
    hint.next += 1;
    return true;
}

}  // namespace

void SetValue(SqlConnection& db, std::int64_t key, const std::u16string& name, DWORD type, const BYTE* data,
              size_t size) {
    // An existing value keeps its place and spelling. Updating first is the
    // cheaper order for overwrites, the common case; an upsert would pay for
    // the new row's place on every overwrite. A key given new values one
    // after another takes the next one at the place its last one left.
    // The statements are released before these bytes and the caller's go.
    const std::string fold = FoldedBytes(name);
    SqlConnection::AppendHint& hint = db.Hint();
    if (hint.key == key && hint.changes >= 0 && AppendAtHint(db, key, NameBytes(name), fold, type, data, size)) return;
    {
        SqlStatement update(db, "UPDATE vals SET type = ?3, data = ?4 WHERE key = ?1 AND fold = ?2");
        update.Bind(1, key).BindBlobUncopied(2, fold).Bind(3, type).BindBlobUncopied(4, data, size);
        update.Run();
    }
    // A row found means its key is there.
    if (sqlite3_changes(db.Handle()) > 0) {
        Touch(db, key, false);
        // Overwrites mixed with new values: no run of new values to follow.
        if (hint.key == key) db.ForgetHint();
        return;
    }
    // None found: a new value, or a deleted key (its values went with it).
    Touch(db, key, true);
    if (sqlite3_changes(db.Handle()) == 0) throw RegistryError(ERROR_KEY_DELETED);
    // A new value goes after the key's last.
    RowRange rows = ValueRows(key);
    const std::string spelling = NameBytes(name);
    {
        SqlStatement insert(db,
                            "INSERT INTO vals(rowid, key, name, fold, type, data) VALUES("
                            "(SELECT IFNULL(MAX(rowid), ?6 - 1) + 1 FROM vals WHERE rowid BETWEEN ?6 AND ?7), "
                            "?1, ?2, ?3, ?4, ?5)");
        insert.Bind(1, key)
            .BindBlobUncopied(2, spelling)
            .BindBlobUncopied(3, fold)
            .Bind(4, type)
            .BindBlobUncopied(5, data, size)
            .Bind(6, rows.first)
            .Bind(7, rows.last);
        insert.Run();
    }
    // Past the key's range only after four billion values were added behind
    // removed ones; the caller's transaction rolls the row back.
    std::int64_t row = sqlite3_last_insert_rowid(db.Handle());
    if (row > rows.last) throw RegistryError(ERROR_REGISTRY_IO_FAILED);
    // The second new value in a row notes the key's count, so that the next
    // ones take the hint's way; a single one costs nothing more.
    if (hint.key == key) {
        hint.changes = Changes(db, key);
    } else {
        db.ForgetHint();
        hint.key = key;
    }
    hint.next = row + 1;
}

bool DeleteValue(SqlConnection& db, std::int64_t key, const std::u16string& name) {
    SqlStatement remove(db, "DELETE FROM vals WHERE key = ?1 AND fold = ?2");
    remove.Bind(1, key).BindBlob(2, FoldedBytes(name));
    remove.Run();
    if (sqlite3_changes(db.Handle()) == 0) return false;
    Touch(db, key, true);
    if (db.Hint().key == key) db.ForgetHint();
    return true;
}

KeyInfo Info(SqlConnection& db, std::int64_t key) {
    KeyInfo info;
    {
        SqlStatement query(db,
                           "SELECT COUNT(*), IFNULL(MAX(LENGTH(name)), 0) / 2, IFNULL(MAX(LENGTH(class)), 0) / 2 "
                           "FROM keys WHERE parent = ?1");
        query.Bind(1, key);
        query.Step();
        info.subKeys = static_cast<DWORD>(query.Int(0));
        info.maxSubKeyLength = static_cast<DWORD>(query.Int(1));
        info.maxClassLength = static_cast<DWORD>(query.Int(2));
    }
    {
        SqlStatement query(db,
                           "SELECT COUNT(*), IFNULL(MAX(LENGTH(name)), 0) / 2, IFNULL(MAX(LENGTH(data)), 0) "
                           "FROM vals WHERE key = ?1");
        query.Bind(1, key);
        query.Step();
        info.values = static_cast<DWORD>(query.Int(0));
        info.maxValueNameLength = static_cast<DWORD>(query.Int(1));
        info.maxValueLength = static_cast<DWORD>(query.Int(2));
    }
    return info;
}

}  // namespace regtree
}  // namespace kqplatform
