#pragma once
// How a registry call finds its key and what it may do there: predefined
// roots and open handles, sub-key paths, the hives under HKEY_USERS, and the
// rights the calling identity has to each hive.
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>
#include "platform/src/security/Identity.h"
#include "platform/src/registry/RegistryHandles.h"
#include "platform/src/registry/RegistrySql.h"
#include "platform/src/registry/RegistryStore.h"
#include "platform/src/registry/RegistryTree.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"

namespace kqplatform {

// What an identity may do in a hive. The machine and default hives are read
// by everyone and written by administrators; a user's hive belongs to that
// user and to administrators.
struct HiveRights {
    bool read = false;
    bool write = false;
};
HiveRights RightsTo(const Identity& who, const std::string& hive);

// The access a new handle gets when desired is asked for under rights
// (generic rights mapped, MAXIMUM_ALLOWED giving what rights allow); false
// when rights do not cover it.
bool GrantKeyAccess(const HiveRights& rights, REGSAM desired, ACCESS_MASK& granted);

// Where a call starts: an open key, or a predefined root with the access the
// calling identity has there.
struct KeyStart {
    bool usersRoot = false;
    std::string hive;
    std::int64_t id = regtree::kRootKey;
    // Components walked from id before the call's own path
    // (HKEY_CLASSES_ROOT's SOFTWARE\Classes).
    std::vector<std::u16string> prefix;
    ACCESS_MASK granted = 0;
};
LONG StartOf(HKEY key, const Identity& who, KeyStart& start);

// The components of a sub-key path. Empty components are dropped; a path
// beginning with '\' is refused when creating (ERROR_BAD_PATHNAME), a
// component longer than 255 characters always (ERROR_INVALID_PARAMETER).
LONG SplitSubKey(LPCWSTR subKey, bool creating, std::vector<std::u16string>& parts);

// Moves a start at HKEY_USERS into the hive its first component names
// (".DEFAULT", a user's SID or a user's name) and drops that component.
// Other starts stay as they are. ERROR_FILE_NOT_FOUND for an unknown hive.
LONG EnterUsersHive(KeyStart& start, std::vector<std::u16string>& parts);

// The deepest existing key along parts from a key, and how many components
// led there.
struct WalkResult {
    std::int64_t id = 0;
    bool isVolatile = false;
    size_t matched = 0;
};
WalkResult WalkPath(SqlConnection& db, std::int64_t from, const std::vector<std::u16string>& parts);

// The subkeys HKEY_USERS lists: ".DEFAULT" and each user's SID.
std::vector<std::u16string> UsersRootNames();

// Copies a name into a caller's buffer of *size characters; ERROR_MORE_DATA
// when it does not fit with its terminator. *size becomes the length.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD size);

// Answers the registry error a failure inside a call stands for.
template <class Call>
LONG Guarded(Call call) {
    try {
        return call();
    } catch (const RegistryError& error) {
        return error.Code();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::exception&) {
        return ERROR_REGISTRY_IO_FAILED;
    }
}

// How WithKey runs its work: in a read or a write transaction, or as a
// look-up whose work is one statement and answers ERROR_FILE_NOT_FOUND when
// it finds nothing (it then runs without a transaction of its own, and the
// key is checked only when nothing was found: a value found means its key
// is there), or as a write whose work answers ERROR_KEY_DELETED itself (it
// is then spared the check before it).
enum class KeyWork { kRead, kWrite, kLookUp, kWriteChecksKey };

// Runs work(db, keyId) (or work(db, keyId, hiveName)) in one transaction of
// the key's hive, once the handle's access covers needed. A deleted key
// answers ERROR_KEY_DELETED; HKEY_USERS itself answers onUsersRoot().
template <class Work, class UsersRoot>
LONG WithKeyAs(HKEY key, ACCESS_MASK needed, KeyWork how, Work work, UsersRoot onUsersRoot) {
    return Guarded([&]() -> LONG {
        std::shared_ptr<const Identity> who = EffectiveIdentity();
        KeyStart start;
        LONG status = StartOf(key, *who, start);
        if (status != ERROR_SUCCESS) return status;
        if ((start.granted & needed) != needed) return ERROR_ACCESS_DENIED;
        if (start.usersRoot) return onUsersRoot();
        std::shared_ptr<Hive> hive = RegistryStore::Current()->Get(start.hive);
        auto call = [&](SqlConnection& db, std::int64_t id) -> LONG {
            if constexpr (std::is_invocable_v<Work&, SqlConnection&, std::int64_t, const std::string&>) {
                return work(db, id, start.hive);
            } else {
                return work(db, id);
            }
        };
        if (how == KeyWork::kLookUp && start.prefix.empty()) {
            return hive->LookUp([&](SqlConnection& db) -> LONG {
                LONG answer = call(db, start.id);
                if (answer == ERROR_FILE_NOT_FOUND && !regtree::KeyExists(db, start.id)) return ERROR_KEY_DELETED;
                return answer;
            });
        }
        const bool workChecksKey = how == KeyWork::kWriteChecksKey && start.prefix.empty();
        auto run = [&](SqlConnection& db) -> LONG {
            if (!workChecksKey && !regtree::KeyExists(db, start.id)) return ERROR_KEY_DELETED;
            std::int64_t id = start.id;
            if (!start.prefix.empty()) {
                WalkResult walk = WalkPath(db, id, start.prefix);
                if (walk.matched != start.prefix.size()) return ERROR_FILE_NOT_FOUND;
                id = walk.id;
            }
            return call(db, id);
        };
        return how == KeyWork::kRead ? hive->Read(run) : hive->Write(run);
    });
}

template <class Work, class UsersRoot>
LONG WithKey(HKEY key, ACCESS_MASK needed, bool write, Work work, UsersRoot onUsersRoot) {
    return WithKeyAs(key, needed, write ? KeyWork::kWrite : KeyWork::kRead, std::move(work), std::move(onUsersRoot));
}

}  // namespace kqplatform
