/*
 * Works out where a registry call starts and what the caller may do there. StartOf turns a handle
 * into a hive, a key, a path prefix and a granted mask, using RightsTo and GrantKeyAccess for
 * predefined roots and the stored grant for opened keys. SplitSubKey cuts a subkey path into
 * parts, and EnterUsersHive uses up the first part when the start is the users root, which is in
 * no hive itself. WalkPath then follows parts down the key tree in the database. Failures come
 * back as error codes, and the last error is not set here.
 */
#include "platform/src/registry/RegistryAccess.h"

#include <cstring>
#include "platform/src/security/IdentityAccounts.h"
#include "platform/src/security/IdentitySid.h"

namespace kqplatform {
namespace {

// Asking for any one of these bits requires write access to the hive.
constexpr ACCESS_MASK kKeyWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC |
                                        WRITE_OWNER;

// Replaces generic bits with the registry rights they stand for. The WOW64 view bits are dropped
// because they are not rights, and MAXIMUM_ALLOWED because GrantKeyAccess handles it from the
// original request.
ACCESS_MASK MapKeyAccess(REGSAM desired) {
    ACCESS_MASK mapped = desired & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL | MAXIMUM_ALLOWED |
                                     KEY_WOW64_64KEY | KEY_WOW64_32KEY);
    if (desired & (GENERIC_READ | GENERIC_EXECUTE)) mapped |= KEY_READ;
    if (desired & GENERIC_WRITE) mapped |= KEY_WRITE;
    if (desired & GENERIC_ALL) mapped |= KEY_ALL_ACCESS;
    return mapped;
}

// The predefined root a value stands for (0 to 3), or -1. Windows' values
// are sign-extended on 64-bit; a value truncated to 32 bits is accepted too.
int PredefinedIndex(HKEY key) {
    auto value = static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(key));
    std::uint64_t high = value >> 32;
    // Both 0xFFFFFFFF80000002 and 0x80000002 give index 2. Any other upper half cannot be a
    // predefined root.
    if (high != 0 && high != 0xFFFFFFFFu) return -1;
    std::uint32_t low = static_cast<std::uint32_t>(value);
    // Lets through indexes up to 255; StartOf answers those above 3 with an invalid handle error
    // instead of searching the opened keys.
    if (low < 0x80000000u || low > 0x800000FFu) return -1;
    return static_cast<int>(low - 0x80000000u);
}

bool SameFolded(const std::u16string& a, const std::u16string& b) {
    return regtree::FoldedBytes(a) == regtree::FoldedBytes(b);
}

}  // namespace

HiveRights RightsTo(const Identity& who, const std::string& hive) {
    if (who.refused) return {};
    // The machine and default user hives are readable by every caller not refused, but only
    // administrators may write. A user's hive is open to its owner and to administrators, for
    // reading and writing alike.
    if (hive == kMachineHive || hive == kDefaultUserHive) return {true, who.admin};
    bool own = AsciiFromUtf16(who.sid) == hive;
    return {own || who.admin, own || who.admin};
}

// Fails when the hive is unreadable, or when write rights are named outright without being
// available; granted is then left unchanged.
bool GrantKeyAccess(const HiveRights& rights, REGSAM desired, ACCESS_MASK& granted) {
    if (!rights.read) return false;
    ACCESS_MASK asked = MapKeyAccess(desired);
    if (desired & MAXIMUM_ALLOWED) asked |= rights.write ? KEY_ALL_ACCESS : KEY_READ;
    if ((asked & kKeyWriteRights) != 0 && !rights.write) {
        if ((desired & MAXIMUM_ALLOWED) == 0) return false;
        // With MAXIMUM_ALLOWED the missing write rights are taken off instead of failing the
        // request. A read-only caller asking for KEY_SET_VALUE as well ends up with KEY_READ.
        asked &= ~kKeyWriteRights;
    }
    granted = asked;
    return true;
}

LONG StartOf(HKEY key, const Identity& who, KeyStart& start) {
    if (who.refused) return ERROR_ACCESS_DENIED;
    int predefined = PredefinedIndex(key);
    if (predefined >= 0) {
        start = KeyStart();
        switch (predefined) {
        case 0:  // HKEY_CLASSES_ROOT
            start.hive = kMachineHive;
            // Classes are a branch of the machine hive, so the start carries the path to it as a
            // prefix.
            start.prefix = {u"SOFTWARE", u"Classes"};
            break;
        case 1:  // HKEY_CURRENT_USER
            start.hive = who.hive;
            break;
        case 2:  // HKEY_LOCAL_MACHINE
            start.hive = kMachineHive;
            break;
        case 3:  // HKEY_USERS
            start.usersRoot = true;
            // The users root is only a list of hives, so it grants reading to administrators too.
            start.granted = KEY_READ;
            return ERROR_SUCCESS;
        default:
            return ERROR_INVALID_HANDLE;
        }
        GrantKeyAccess(RightsTo(who, start.hive), MAXIMUM_ALLOWED, start.granted);
        return ERROR_SUCCESS;
    }
    std::optional<OpenKey> open = FindKey(key);
    if (!open) return ERROR_INVALID_HANDLE;
    start = KeyStart();
    start.usersRoot = open->usersRoot;
    start.hive = open->hive;
    start.id = open->id;
    // An opened key keeps the rights it was opened with; they are not worked out again from the
    // caller's identity.
    start.granted = open->granted;
    return ERROR_SUCCESS;
}

LONG SplitSubKey(LPCWSTR subKey, bool creating, std::vector<std::u16string>& parts) {
    parts.clear();
    if (subKey == nullptr) return ERROR_SUCCESS;
    // A leading backslash is refused only when creating. Otherwise it just yields an empty part,
    // which is skipped.
    if (creating && subKey[0] == u'\\') return ERROR_BAD_PATHNAME;
    std::u16string part;
    for (const WCHAR* p = subKey;; ++p) {
        if (*p == u'\\' || *p == u'\0') {
            if (part.size() > regtree::kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
            if (!part.empty()) parts.push_back(std::move(part));
            // Needed after the move, which leaves the string with unspecified content.
            part.clear();
            if (*p == u'\0') break;
        } else {
            part.push_back(*p);
        }
    }
    return ERROR_SUCCESS;
}

LONG EnterUsersHive(KeyStart& start, std::vector<std::u16string>& parts) {
    // Outside the users root, or with no name to enter, there is nothing to translate, and that
    // counts as success.
    if (!start.usersRoot || parts.empty()) return ERROR_SUCCESS;
    const std::u16string& name = parts.front();
    std::string hive;
    if (SameFolded(name, u".DEFAULT") || name == kLocalSystemSid) {
        hive = kDefaultUserHive;
    } else {
        // The part may be a SID or an account name; the SID is tried first. Only user accounts
        // have a hive here, and the hive is named by the account's SID in both cases.
        std::optional<Account> account = FindAccountBySid(name);
        if (!account) account = FindAccountByName(name);
        if (!account || account->use != SidTypeUser) return ERROR_FILE_NOT_FOUND;
        hive = AsciiFromUtf16(account->sid);
    }
    start.usersRoot = false;
    start.hive = hive;
    start.id = regtree::kRootKey;
    start.prefix.clear();
    // The first part is now expressed by the hive, so it must go or the walk would look for it as
    // a key. It goes last because name refers to it. On the error return above, start and parts
    // are unchanged.
    parts.erase(parts.begin());
    return ERROR_SUCCESS;
}

// Stops at the first missing part and returns the deepest key found. If two of three parts exist,
// matched is 2 and id is the second key, so a caller detects a missing path by comparing matched
// with the number of parts.
WalkResult WalkPath(SqlConnection& db, std::int64_t from, const std::vector<std::u16string>& parts) {
    WalkResult walk;
    walk.id = from;
    // With no parts the starting key is the result, so its volatile flag has to be read up front.
    if (std::optional<regtree::KeyEntry> key = regtree::Key(db, from)) walk.isVolatile = key->isVolatile;
    for (const std::u16string& part : parts) {
        std::optional<regtree::KeyEntry> child = regtree::FindChild(db, walk.id, part);
        if (!child) break;
        walk.id = child->id;
        walk.isVolatile = child->isVolatile;
        ++walk.matched;
    }
    return walk;
}

std::vector<std::u16string> UsersRootNames() {
    std::vector<std::u16string> names = {u".DEFAULT"};
    for (const std::u16string& sid : UserSids()) names.push_back(sid);
    return names;
}

LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD size) {
    if (buffer == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
    // Sizes are in characters, and the terminator needs a place: a name of 5 requires at least 6.
    // On this error size is left alone; on success it becomes the length without the terminator.
    if (*size <= name.size()) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace kqplatform
