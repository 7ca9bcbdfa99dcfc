#pragma once
// HKEY values of open keys. They are ours, not kernel handles: they start
// well above the kernel handle range and below the predefined roots, and a
// value is never given out twice in a process.
#include <cstdint>
#include <optional>
#include <string>
#include "platform/src/registry/RegistryTree.h"
#include "platform/security/WinSecurity.h"
#include "platform/system/WinTypes.h"

namespace kqplatform {

struct OpenKey {
    bool usersRoot = false;  // HKEY_USERS itself: the list of hives
    std::string hive;
    std::int64_t id = 0;
    ACCESS_MASK granted = 0;
};

HKEY RegisterKey(const OpenKey& key);
std::optional<OpenKey> FindKey(HKEY key);
// False for a value that is not an open key.
bool UnregisterKey(HKEY key);

// The enumeration cursor a handle (open or predefined) keeps for its values
// or its subkeys in a hive; an invalid one when it has none there.
regtree::EnumCursor LoadCursor(HKEY key, const std::string& hive, bool values);
void StoreCursor(HKEY key, const std::string& hive, bool values, const regtree::EnumCursor& cursor);

}  // namespace kqplatform
