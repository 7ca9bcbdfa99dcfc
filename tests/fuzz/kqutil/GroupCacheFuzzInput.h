#pragma once
// One fuzz input through the reader of the directory group cache: the
// per-user registry value that keeps, sealed, whether the logged-on user was
// found in one of a list of directory groups. The first byte chooses what the
// rest becomes: (0) the stored value itself, as UTF-16 text; (1) a text that
// is sealed and stored as the writer stores it; (2) the fields of an entry
// (session, time, result, group, list) that is stored with its check value,
// as the writer writes it. CActiveDirectoryGroup then reads it. A value that
// does not open or whose check fails must give "no valid cache" and be
// deleted; an entry with a correct check must give the answer it holds. A
// breach aborts. Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include "environment/CActiveDirectoryGroup.h"
#include "environment/CActiveDirectoryServer.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/encoding/DataEncrypter.h"
#include "platform/system/HostContext.h"
#include "platform/security/WinSecurity.h"

namespace groupcachefuzz {

constexpr const WCHAR* kGroups = u"Colour Users; CORP\\Print Staff";
constexpr const WCHAR* kNormalisedGroups = u"colour users,print staff";

namespace detail {

inline CZString Text(const uint8_t* data, size_t size) {
    CZString text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const WCHAR unit = static_cast<WCHAR>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

inline CZString Hex(const ByteBuffer& bytes) {
    static const WCHAR kDigits[] = u"0123456789abcdef";
    CZString text;
    for (unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

inline DWORD Take32(const uint8_t*& data, size_t& size) {
    DWORD value = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) value |= static_cast<DWORD>(*data) << (8 * i);
    return value;
}

}  // namespace detail

// The answer of CheckCachedMembershipStatusForLoggedInUser.
inline int Run(const uint8_t* data, size_t size) {
    PlatformSetHostContext(PlatformHostContext::Application);
    PlatformSetProcessIdentity(u"alice", nullptr, FALSE);
    CActiveDirectoryServer server;
    CActiveDirectoryGroup group(&server);
    if (!group.SetGroupList(kGroups)) std::abort();
    const CZString name = group.GetGroupListKey();
    RegistryKey cache = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                       CZString(CActiveDirectoryGroup::kCacheKey), KEY_ALL_ACCESS,
                                                       false);
    const int mode = size > 0 ? data[0] % 3 : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    bool checked = false;
    int expected = 0;
    if (mode == 0) {
        cache.SetStringValue(name, detail::Text(data, size));
    } else if (mode == 1) {
        cache.SetStringValue(name, detail::Hex(DataEncrypter::EncryptString(detail::Text(data, size))));
    } else {
        const DWORD session = detail::Take32(data, size), time = detail::Take32(data, size);
        const DWORD hresult = detail::Take32(data, size);
        const bool ownList = size > 0 && (*data++ & 1) != 0;
        if (size > 0) --size;
        const CZString groupName = detail::Text(data, size);
        const CZString list = ownList ? CZString(kNormalisedGroups) : CZString(u"other");
        WCHAR user[257] = {};
        DWORD length = 257;
        if (!GetUserNameW(user, &length)) std::abort();
        const DWORD check = CActiveDirectoryGroup::HashString(groupName.c_str()) +
                            CActiveDirectoryGroup::HashInt(static_cast<int>(hresult)) +
                            CActiveDirectoryGroup::HashInt(static_cast<int>(time)) +
                            CActiveDirectoryGroup::HashInt(static_cast<int>(session)) +
                            CActiveDirectoryGroup::HashString(name.c_str()) + CActiveDirectoryGroup::HashString(user);
        CZString text;
        text.Format(u"Ses:%u; TS:%u; Group:%s; HR:%u; Sec:%u; List:%s", session, time, groupName.c_str(), hresult,
                    check, list.c_str());
        cache.SetStringValue(name, detail::Hex(DataEncrypter::EncryptString(text)));
        // A group name holding the separators reads back as another entry.
        checked = groupName.Find(u';') < 0;
        if (!ownList)
            expected = ADG_NO_VALID_CACHE;
        else
            expected = groupName.IsEmpty() ? ADG_NOT_MEMBER : ADG_MEMBER;
    }
    const int result = group.CheckCachedMembershipStatusForLoggedInUser();
    const bool kept = cache.DoesValueExist(name);
    switch (result) {
    case ADG_MEMBER:
    case ADG_NOT_MEMBER:
    case ADG_CACHED_MEMBER_EARLIER_SESSION:
    case ADG_CACHED_NOT_MEMBER_EARLIER_SESSION:
        if (!kept) std::abort();  // an answer from a value that is gone
        break;
    case ADG_NO_VALID_CACHE:
        // Refused values are deleted; another list's entry is kept.
        if (kept && !(mode == 2 && expected == ADG_NO_VALID_CACHE)) std::abort();
        break;
    default:
        std::abort();
    }
    if (checked) {
        // An earlier session's answer is the same answer, carried over.
        const int same = result == ADG_CACHED_MEMBER_EARLIER_SESSION       ? ADG_MEMBER
                         : result == ADG_CACHED_NOT_MEMBER_EARLIER_SESSION ? ADG_NOT_MEMBER
                                                                           : result;
        if (same != expected) std::abort();
    }
    if (kept) cache.DeleteValue(name);
    PlatformResetHostContext();
    return result;
}

}  // namespace groupcachefuzz
