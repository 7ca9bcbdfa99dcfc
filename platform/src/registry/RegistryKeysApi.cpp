// The registry's key calls: opening, creating, closing, deleting, copying,
// enumerating and describing keys.
#include "platform/src/registry/RegistryAccess.h"

namespace kqplatform {
namespace {

// Any other bit makes a create fail. Of these three only REG_OPTION_VOLATILE changes what is done;
// the other two are accepted without effect.
constexpr DWORD kKnownCreateOptions = REG_OPTION_VOLATILE | REG_OPTION_BACKUP_RESTORE | REG_OPTION_OPEN_LINK;

bool SameName(const std::u16string& name, const char16_t* wanted) {
    return regtree::FoldedBytes(name) == regtree::FoldedBytes(wanted);
}

// HARDWARE and SYSTEM\CurrentControlSet\Enum\PCI of the machine hive, and below.
bool IsHardwarePath(const std::vector<std::u16string>& prefix, const std::vector<std::u16string>& parts) {
    // A prefix means the walk begins below the hive's root (SOFTWARE\Classes), so parts[0] is not
    // a top-level name and cannot be compared with these paths.
    if (!prefix.empty()) return false;
    if (!parts.empty() && SameName(parts[0], u"HARDWARE")) return true;
    const char16_t* pci[] = {u"SYSTEM", u"CurrentControlSet", u"Enum", u"PCI"};
    // Shorter paths such as SYSTEM\CurrentControlSet are not hardware paths; only the four
    // components together, or more below them, are.
    if (parts.size() < 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if (!SameName(parts[i], pci[i])) return false;
    return true;
}

// Opens the key at subKey, or with create makes the missing part of the path. The path is resolved
// to a hive and components first, then walked in one transaction of that hive, and a handle is
// registered only once that transaction has succeeded. *result is null after every failure past
// the first check.
LONG OpenOrCreate(HKEY key, LPCWSTR subKey, LPCWSTR keyClass, DWORD options, REGSAM desired, bool create,
                  PHKEY result, LPDWORD disposition) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (create && (options & ~kKnownCreateOptions) != 0) return ERROR_INVALID_PARAMETER;
    return Guarded([&]() -> LONG {
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        KeyStart start;
        LONG status = StartOf(key, *who, start);
        if (status != ERROR_SUCCESS) return status;
        std::vector<std::u16string> parts;
        status = SplitSubKey(subKey, create, parts);
        if (status != ERROR_SUCCESS) return status;
        status = EnterUsersHive(start, parts);
        // New hives cannot be made under HKEY_USERS.
        if (status == ERROR_FILE_NOT_FOUND && create) return ERROR_ACCESS_DENIED;
        if (status != ERROR_SUCCESS) return status;
        // Still at HKEY_USERS, so the path named no hive. The new handle stands for the list of
        // hives and can be granted reading only.
        if (start.usersRoot) {
            OpenKey opened;
            opened.usersRoot = true;
            if (!GrantKeyAccess({true, false}, desired, opened.granted)) return ERROR_ACCESS_DENIED;
            *result = RegisterKey(opened);
            if (disposition != nullptr) *disposition = REG_OPENED_EXISTING_KEY;
            return ERROR_SUCCESS;
        }
        // Rights come from the hive and the calling identity, not from the access of the handle
        // passed in: a key opened for reading can serve as the start for opening a sub-key for
        // writing.
        HiveRights rights = RightsTo(*who, start.hive);
        if (!rights.read) return ERROR_ACCESS_DENIED;
        // The hardware keys show the machine's hardware: nobody writes there.
        if (start.hive == kMachineHive && start.id == regtree::kRootKey && IsHardwarePath(start.prefix, parts))
            rights.write = false;

        OpenKey opened;
        opened.hive = start.hive;
        DWORD how = REG_OPENED_EXISTING_KEY;
        auto run = [&](SqlConnection& db) -> LONG {
            // The handle may outlive its key: another call can have deleted the key since it was
            // opened.
            if (!regtree::KeyExists(db, start.id)) return ERROR_KEY_DELETED;
            std::vector<std::u16string> path = start.prefix;
            path.insert(path.end(), parts.begin(), parts.end());
            WalkResult walk = WalkPath(db, start.id, path);
            // The prefix itself must exist. Even a create does not make SOFTWARE\Classes for
            // HKEY_CLASSES_ROOT.
            if (walk.matched < start.prefix.size()) return ERROR_FILE_NOT_FOUND;
            std::int64_t id = walk.id;
            if (walk.matched < path.size()) {
                if (!create) return ERROR_FILE_NOT_FOUND;
                // Write rights are needed only when something is missing; a create call on an
                // existing key succeeds for a reader who asks for read access.
                if (!rights.write) return ERROR_ACCESS_DENIED;
                bool isVolatile = (options & REG_OPTION_VOLATILE) != 0;
                // A lasting key cannot hang below a volatile one. The test looks at the deepest
                // existing key, since the new ones all get the same volatility.
                if (walk.isVolatile && !isVolatile) return ERROR_CHILD_MUST_BE_VOLATILE;
                // Creates one key per missing component, each under the one before. For A\B\C with
                // only A existing, matched is 1: B is made with an empty class, then C with
                // keyClass. An existing key keeps its class, as this loop does not run.
                for (size_t i = walk.matched; i < path.size(); ++i) {
                    bool last = i + 1 == path.size();
                    id = regtree::CreateChild(db, id, path[i], last && keyClass ? keyClass : u"", isVolatile);
                }
                how = REG_CREATED_NEW_KEY;
            }
            // Checked after the walk, so a missing key is reported as missing rather than as
            // denied.
            if (!GrantKeyAccess(rights, desired, opened.granted)) return ERROR_ACCESS_DENIED;
            opened.id = id;
            return ERROR_SUCCESS;
        };
        std::shared_ptr<Hive> hive = RegistryStore::Current()->Get(start.hive);
        // The create case takes a write transaction from the start, even if the key turns out to
        // exist, so the walk and the creation see the same tree.
        status = create ? hive->Write(run) : hive->Read(run);
        if (status != ERROR_SUCCESS) return status;
        *result = RegisterKey(opened);
        if (disposition != nullptr) *disposition = how;
        return ERROR_SUCCESS;
    });
}

// Deletes the key the path leads to. With withSubKeys false, a key that has children is refused
// with ERROR_ACCESS_DENIED. As in OpenOrCreate, the hive's rights decide and the handle's granted
// access is not looked at.
LONG DeleteKeyAt(HKEY key, LPCWSTR subKey, bool withSubKeys) {
    return Guarded([&]() -> LONG {
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        KeyStart start;
        LONG status = StartOf(key, *who, start);
        if (status != ERROR_SUCCESS) return status;
        std::vector<std::u16string> parts;
        status = SplitSubKey(subKey, false, parts);
        if (status != ERROR_SUCCESS) return status;
        status = EnterUsersHive(start, parts);
        if (status != ERROR_SUCCESS) return status;
        if (start.usersRoot) return ERROR_ACCESS_DENIED;
        HiveRights rights = RightsTo(*who, start.hive);
        if (!rights.read) return ERROR_ACCESS_DENIED;
        return RegistryStore::Current()->Get(start.hive)->Write([&](SqlConnection& db) -> LONG {
            if (!regtree::KeyExists(db, start.id)) return ERROR_KEY_DELETED;
            std::vector<std::u16string> path = start.prefix;
            path.insert(path.end(), parts.begin(), parts.end());
            WalkResult walk = WalkPath(db, start.id, path);
            // Comes before the rights check, so a caller without write rights learns that a key is
            // missing, not that deleting it is denied.
            if (walk.matched < path.size()) return ERROR_FILE_NOT_FOUND;
            // A hive's root cannot go, nor can anything the caller may not write.
            if (walk.id == regtree::kRootKey || !rights.write) return ERROR_ACCESS_DENIED;
            if (!withSubKeys && regtree::HasChildren(db, walk.id)) return ERROR_ACCESS_DENIED;
            regtree::DeleteKey(db, walk.id);
            return ERROR_SUCCESS;
        });
    });
}

// A key's subtree held in memory, detached from the database. In the topmost copy name and
// keyClass stay empty: the destination key keeps its own.
struct KeyCopy {
    std::u16string name;
    std::u16string keyClass;
    std::vector<regtree::ValueEntry> values;
    std::vector<KeyCopy> children;
};

// Fills into with the key's values and, depth first, its whole subtree. Recursion goes as deep as
// the keys are nested.
void ReadTree(SqlConnection& db, std::int64_t key, KeyCopy& into) {
    into.values = regtree::Values(db, key);
    for (const regtree::KeyEntry& child : regtree::Children(db, key)) {
        KeyCopy copy;
        copy.name = child.name;
        copy.keyClass = child.keyClass;
        ReadTree(db, child.id, copy);
        into.children.push_back(std::move(copy));
    }
}

// New keys take the volatility of the key they are made under.
void WriteTree(SqlConnection& db, std::int64_t key, bool isVolatile, const KeyCopy& from) {
    // Merges from into the key: values are set and missing children created, but nothing found
    // only at the destination is removed.
    for (const regtree::ValueEntry& value : from.values) {
        regtree::SetValue(db, key, value.name, value.type, value.data.data(), value.data.size());
    }
    for (const KeyCopy& child : from.children) {
        std::optional<regtree::KeyEntry> existing = regtree::FindChild(db, key, child.name);
        if (existing) {
            // An existing child keeps its class and passes on its own volatility: below a volatile
            // child of a lasting key, new keys become volatile.
            WriteTree(db, existing->id, existing->isVolatile, child);
        } else {
            WriteTree(db, regtree::CreateChild(db, key, child.name, child.keyClass, isVolatile), isVolatile, child);
        }
    }
}

// What an enumeration answers for one subkey, whether it comes from a hive or from the list under
// HKEY_USERS.
struct EnumEntry {
    std::u16string name;
    std::u16string keyClass;
    std::int64_t written = 0;
};

LONG FillEnumEntry(const EnumEntry& entry, LPWSTR name, LPDWORD nameSize, LPWSTR keyClass, LPDWORD classSize,
                   LPFILETIME lastWriteTime) {
    // The name comes first: when it does not fit, the class and the time are left untouched.
    LONG status = CopyName(entry.name, name, nameSize);
    if (status != ERROR_SUCCESS) return status;
    if (keyClass != nullptr) {
        status = CopyName(entry.keyClass, keyClass, classSize);
        if (status != ERROR_SUCCESS) return status;
    } else if (classSize != nullptr) {
        *classSize = static_cast<DWORD>(entry.keyClass.size());
    }
    if (lastWriteTime != nullptr) {
        // A FILETIME is the 64-bit time in two halves: 0x0000000500000007 gives low 7 and high 5.
        // The unsigned cast makes the shift bring in zeros.
        lastWriteTime->dwLowDateTime = static_cast<DWORD>(entry.written);
        lastWriteTime->dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(entry.written) >> 32);
    }
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace kqplatform

using namespace kqplatform;

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPCWSTR keyClass, DWORD options, REGSAM desired,
                        const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
    return OpenOrCreate(key, subKey, keyClass, options, desired, true, result, disposition);
}

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM desired, PHKEY result) {
    return OpenOrCreate(key, subKey, nullptr, 0, desired, false, result, nullptr);
}

LSTATUS RegOpenCurrentUser(REGSAM desired, PHKEY result) {
    return OpenOrCreate(HKEY_CURRENT_USER, nullptr, nullptr, 0, desired, false, result, nullptr);
}

LSTATUS RegCloseKey(HKEY key) {
    // Also drops the cursors of a predefined root, which then falls through to the range check
    // below and closes successfully as often as asked.
    if (UnregisterKey(key)) return ERROR_SUCCESS;
    auto value = static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(key));
    if (value >= 0x80000000u && value <= 0x800000FFu) return ERROR_SUCCESS;
    return ERROR_INVALID_HANDLE;
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    // A null path is refused here, so this call cannot delete the handle's own key by leaving the
    // path out. An empty string is not refused.
    if (subKey == nullptr) return ERROR_INVALID_PARAMETER;
    return DeleteKeyAt(key, subKey, false);
}

LSTATUS SHDeleteKeyW(HKEY key, LPCWSTR subKey) { return DeleteKeyAt(key, subKey, true); }

// Copies the values and subkeys of the source into the destination key, not the source key itself:
// copying A, which holds B, into D gives D\B. It runs as a read of the source's hive followed by a
// write to the destination's.
LSTATUS SHCopyKeyW(HKEY key, LPCWSTR subKey, HKEY destination, DWORD) {
    return Guarded([&]() -> LONG {
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        KeyStart source;
        LONG status = StartOf(key, *who, source);
        if (status != ERROR_SUCCESS) return status;
        std::vector<std::u16string> parts;
        status = SplitSubKey(subKey, false, parts);
        if (status != ERROR_SUCCESS) return status;
        // Noted before EnterUsersHive removes the hive's name: HKEY_USERS with just ".DEFAULT"
        // leaves parts empty, yet it did open a sub-key.
        bool opensSubKey = !parts.empty();
        status = EnterUsersHive(source, parts);
        if (status != ERROR_SUCCESS) return status;
        if (source.usersRoot) return ERROR_ACCESS_DENIED;
        // Through a sub-key the source is opened for reading as the caller;
        // otherwise the handle itself must allow reading.
        constexpr ACCESS_MASK kRead = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
        if (opensSubKey ? !RightsTo(*who, source.hive).read : (source.granted & kRead) != kRead) {
            return ERROR_ACCESS_DENIED;
        }
        // The whole source is read before anything is written. A key can thus be copied to a place
        // below itself without the copy meeting its own new keys, and the two transactions do not
        // nest when both keys are in one hive.
        KeyCopy tree;
        status = RegistryStore::Current()->Get(source.hive)->Read([&](SqlConnection& db) -> LONG {
            if (!regtree::KeyExists(db, source.id)) return ERROR_KEY_DELETED;
            std::vector<std::u16string> path = source.prefix;
            path.insert(path.end(), parts.begin(), parts.end());
            WalkResult walk = WalkPath(db, source.id, path);
            if (walk.matched < path.size()) return ERROR_FILE_NOT_FOUND;
            ReadTree(db, walk.id, tree);
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS) return status;

        KeyStart target;
        status = StartOf(destination, *who, target);
        if (status != ERROR_SUCCESS) return status;
        if (target.usersRoot) return ERROR_ACCESS_DENIED;
        // Setting values relies on the access of the destination handle, while making subkeys
        // relies on the caller's rights to the hive. A source with neither values nor children
        // needs neither.
        if (!tree.values.empty() && (target.granted & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
        if (!tree.children.empty() && !RightsTo(*who, target.hive).write) return ERROR_ACCESS_DENIED;
        return RegistryStore::Current()->Get(target.hive)->Write([&](SqlConnection& db) -> LONG {
            std::optional<regtree::KeyEntry> base = regtree::Key(db, target.id);
            if (!base) return ERROR_KEY_DELETED;
            WalkResult walk = WalkPath(db, target.id, target.prefix);
            // As with creating, a prefix that does not exist is not made.
            if (walk.matched < target.prefix.size()) return ERROR_FILE_NOT_FOUND;
            WriteTree(db, walk.id, walk.isVolatile, tree);
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR keyClass,
                      LPDWORD classSize, LPFILETIME lastWriteTime) {
    // The class buffer cannot be filled without its size; a size without a buffer is allowed and
    // receives the class's length.
    if (name == nullptr || nameSize == nullptr || (keyClass != nullptr && classSize == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    return WithKey(
        key, KEY_ENUMERATE_SUB_KEYS, false,
        [&](SqlConnection& db, std::int64_t id, const std::string& hive) -> LONG {
            // The cursor carries the position from one call to the next on the same handle. It is
            // loaded for this hive, handed to ChildAt with the index, and stored again even when
            // no child was found.
            regtree::EnumCursor cursor = LoadCursor(key, hive, false);
            std::optional<regtree::KeyEntry> child = regtree::ChildAt(db, id, index, cursor);
            StoreCursor(key, hive, false, cursor);
            if (!child) return ERROR_NO_MORE_ITEMS;
            return FillEnumEntry({child->name, child->keyClass, child->written}, name, nameSize, keyClass, classSize,
                                 lastWriteTime);
        },
        [&]() -> LONG {
            // HKEY_USERS has no rows of its own in a hive, so the index counts into the list of
            // hive names, with an empty class and a zero time.
            std::vector<std::u16string> names = UsersRootNames();
            if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
            return FillEnumEntry({names[index], u"", 0}, name, nameSize, keyClass, classSize, lastWriteTime);
        });
}

LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime) {
    if (keyClass != nullptr && classSize == nullptr) return ERROR_INVALID_PARAMETER;
    // Writes the answers for both cases below. Each output is optional, and a null pointer skips
    // it.
    auto fill = [&](const regtree::KeyInfo& info, const std::u16string& ownClass, std::int64_t written) -> LONG {
        if (keyClass != nullptr) {
            // The class goes first, and a buffer too small ends the call before any count is
            // written. A class of 5 characters needs a buffer of 6 with its terminator; given 5,
            // the call fails and *classSize becomes 5, the length without it.
            LONG status = CopyName(ownClass, keyClass, classSize);
            if (status != ERROR_SUCCESS) {
                *classSize = static_cast<DWORD>(ownClass.size());
                return status;
            }
        } else if (classSize != nullptr) {
            *classSize = static_cast<DWORD>(ownClass.size());
        }
        if (subKeys != nullptr) *subKeys = info.subKeys;
        if (maxSubKeyLength != nullptr) *maxSubKeyLength = info.maxSubKeyLength;
        if (maxClassLength != nullptr) *maxClassLength = info.maxClassLength;
        if (values != nullptr) *values = info.values;
        if (maxValueNameLength != nullptr) *maxValueNameLength = info.maxValueNameLength;
        if (maxValueLength != nullptr) *maxValueLength = info.maxValueLength;
        // No security descriptor size is worked out; the answer is 0 for every key.
        if (securityDescriptorSize != nullptr) *securityDescriptorSize = 0;
        if (lastWriteTime != nullptr) {
            lastWriteTime->dwLowDateTime = static_cast<DWORD>(written);
            lastWriteTime->dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(written) >> 32);
        }
        return ERROR_SUCCESS;
    };
    return WithKey(
        key, KEY_QUERY_VALUE, false,
        [&](SqlConnection& db, std::int64_t id) -> LONG {
            // Always has a value here: WithKey has found the key in this same transaction before
            // running this.
            std::optional<regtree::KeyEntry> own = regtree::Key(db, id);
            return fill(regtree::Info(db, id), own->keyClass, own->written);
        },
        [&]() -> LONG {
            // Only the number of hives and their longest name are counted; values, classes and the
            // remaining lengths keep their defaults.
            regtree::KeyInfo info;
            for (const std::u16string& name : UsersRootNames()) {
                ++info.subKeys;
                if (name.size() > info.maxSubKeyLength) info.maxSubKeyLength = static_cast<DWORD>(name.size());
            }
            return fill(info, u"", 0);
        });
}

void PlatformSimulateRestart() {
    // Guarded keeps exceptions from leaving this call; its error code is dropped, so a failed
    // restart is not reported.
    Guarded([] {
        RegistryStore::Restart();
        return ERROR_SUCCESS;
    });
}
