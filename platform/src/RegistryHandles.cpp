#include "platform/src/RegistryHandles.h"

#include <mutex>
#include <unordered_map>

namespace kqplatform {
namespace {

struct KeyTable {
    std::mutex lock;
    std::unordered_map<UINT_PTR, OpenKey> keys;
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
    return table.keys.erase(reinterpret_cast<UINT_PTR>(key)) != 0;
}

}  // namespace kqplatform
