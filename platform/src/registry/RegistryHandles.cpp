/*
 * Maps handle values to open keys and to their enumeration cursors, in one table for the whole
 * process. RegisterKey enters a key, FindKey hands out a copy of it, and UnregisterKey drops it
 * with its cursors. The lock is held only within a call, so another thread may close a key between
 * LoadCursor and StoreCursor.
 */
#include "platform/src/registry/RegistryHandles.h"

#include <mutex>
#include <unordered_map>

namespace kqplatform {
namespace {

struct HandleCursors {
    std::string hive;
    regtree::EnumCursor values;
    regtree::EnumCursor subKeys;
};

struct KeyTable {
    std::mutex lock;
    std::unordered_map<UINT_PTR, OpenKey> keys;
    std::unordered_map<UINT_PTR, HandleCursors> cursors;
    UINT_PTR next = 0x40000000;
};

// Never destroyed: keys may be closed from static destructors.
KeyTable& Table() {
    static KeyTable* table = new KeyTable;
    return *table;
}

}  // namespace

HKEY RegisterKey(const OpenKey& key) {
    KeyTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    UINT_PTR value = table.next;
    table.next += 4;
    table.keys.emplace(value, key);
    return reinterpret_cast<HKEY>(value);
}

std::optional<OpenKey> FindKey(HKEY key) {
    KeyTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.keys.find(reinterpret_cast<UINT_PTR>(key));
    if (found == table.keys.end()) return std::nullopt;
    return found->second;
}

bool UnregisterKey(HKEY key) {
    KeyTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // Erased whether or not the value is an open key, so closing a predefined root drops its
    // cursors although the answer is false.
    table.cursors.erase(reinterpret_cast<UINT_PTR>(key));
    return table.keys.erase(reinterpret_cast<UINT_PTR>(key)) != 0;
}

regtree::EnumCursor LoadCursor(HKEY key, const std::string& hive, bool values) {
    KeyTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.cursors.find(reinterpret_cast<UINT_PTR>(key));
    if (found == table.cursors.end() || found->second.hive != hive) return {};
    return values ? found->second.values : found->second.subKeys;
}

void StoreCursor(HKEY key, const std::string& hive, bool values, const regtree::EnumCursor& cursor) {
    KeyTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    UINT_PTR value = reinterpret_cast<UINT_PTR>(key);
    // Only open keys and the predefined roots keep one.
    auto open = table.keys.find(value);
    // Only the low 32 bits are compared, so a root sign-extended to 0xFFFFFFFF80000002 still
    // counts as 0x80000002.
    auto number = static_cast<std::uint32_t>(value);
    // A key closed since its LoadCursor gets no new entry, which no later close would remove.
    if (open == table.keys.end() && !(number >= 0x80000000u && number <= 0x800000FFu)) return;
    HandleCursors& cursors = table.cursors[value];
    // Both cursors are reset, as the other one belongs to the former hive too.
    if (cursors.hive != hive) cursors = HandleCursors{hive, {}, {}};
    (values ? cursors.values : cursors.subKeys) = cursor;
}

}  // namespace kqplatform
