#pragma once
// The key tree of one hive database: keys, their values, enumeration and
// deletion. Every function runs inside the caller's transaction.
//
// Names are stored twice: as written (UTF-16LE bytes) and folded for
// comparison (upper-cased, UTF-16BE so that byte order is code-unit order and
// subkeys enumerate in name order).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "platform/src/registry/RegistrySql.h"
#include "platform/system/WinTypes.h"

namespace kqplatform {
namespace regtree {

// Every hive's root key.
constexpr std::int64_t kRootKey = 1;
// Windows' limits: key name components and value names, in characters.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

// The schema of a hive database (keys, values, meta).
extern const char* const kSchema;
// Brings a database written by an earlier build to kSchema's layout, keeping
// the order of values and the change counts; run in a write transaction
// before kSchema.
void UpgradeSchema(SqlConnection& db);

// The upper-case form used to compare names: ASCII, Latin-1, Latin
// Extended-A, basic Greek and Cyrillic letters fold; other code units stay.
WCHAR FoldUnit(WCHAR c);
std::string FoldedBytes(const std::u16string& name);
std::string NameBytes(const std::u16string& name);
std::u16string NameFromBytes(const std::vector<BYTE>& bytes);
// Now, as a FILETIME count of 100 ns since 1601.
std::int64_t FileTimeNow();

struct KeyEntry {
    std::int64_t id = 0;
    std::u16string name;
    std::u16string keyClass;
    bool isVolatile = false;
    std::int64_t written = 0;
};

struct ValueEntry {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct KeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;
    DWORD maxClassLength = 0;
    DWORD values = 0;
    DWORD maxValueNameLength = 0;
    DWORD maxValueLength = 0;
};

// Where the last enumeration answer of a key was found, so that the next
// index is found from there. It holds while the key's values and subkeys
// stay the same (their insertions and deletions are counted in the store).
struct EnumCursor {
    bool valid = false;
    std::int64_t key = 0;
    std::int64_t changes = 0;
    DWORD index = 0;
    std::int64_t row = 0;  // values: the row of the value
    std::string fold;      // subkeys: the folded name
};

// The key itself, or nothing once it has been deleted.
std::optional<KeyEntry> Key(SqlConnection& db, std::int64_t key);
bool KeyExists(SqlConnection& db, std::int64_t key);
std::optional<KeyEntry> FindChild(SqlConnection& db, std::int64_t parent, const std::u16string& name);
std::int64_t CreateChild(SqlConnection& db, std::int64_t parent, const std::u16string& name,
                         const std::u16string& keyClass, bool isVolatile);
// Marks the key as written now; counted also counts a value of it added or
// removed (subkeys are counted by the schema's triggers).
void Touch(SqlConnection& db, std::int64_t key, bool counted);
bool HasChildren(SqlConnection& db, std::int64_t key);
// Deletes the key with its whole subtree and values.
void DeleteKey(SqlConnection& db, std::int64_t key);
std::optional<std::int64_t> Parent(SqlConnection& db, std::int64_t key);
// Subkeys in name order; values in the order first set. The cursor is
// used when it fits and left at the answer.
std::optional<KeyEntry> ChildAt(SqlConnection& db, std::int64_t parent, DWORD index, EnumCursor& cursor);
std::vector<KeyEntry> Children(SqlConnection& db, std::int64_t parent);
std::optional<ValueEntry> Value(SqlConnection& db, std::int64_t key, const std::u16string& name);
std::optional<ValueEntry> ValueAt(SqlConnection& db, std::int64_t key, DWORD index, EnumCursor& cursor);
std::vector<ValueEntry> Values(SqlConnection& db, std::int64_t key);
// Replaces the data and type of an existing value (keeping its spelling and
// place) or adds it; throws ERROR_KEY_DELETED where the key is gone.
void SetValue(SqlConnection& db, std::int64_t key, const std::u16string& name, DWORD type, const BYTE* data,
              size_t size);
bool DeleteValue(SqlConnection& db, std::int64_t key, const std::u16string& name);
KeyInfo Info(SqlConnection& db, std::int64_t key);

}  // namespace regtree
}  // namespace kqplatform
