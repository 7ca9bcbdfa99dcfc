/*
 * Keeps string resources that are registered at run time and hands them out through LoadStringW.
 * One process-wide map, keyed by module and id and guarded by its own mutex, holds the texts.
 * Registering fills it, loading reads it, and unregistering drops a module's entries together.
 */
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include "platform/system/WinError.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"

namespace {

struct Tables {
    std::mutex lock;
    std::map<std::pair<HINSTANCE, UINT>, std::u16string> strings;
};

// Never deleted, so calls made while static objects are destroyed still find the map.
Tables& TheTables() {
    static Tables* tables = new Tables;
    return *tables;
}

}  // namespace

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int max) {
    if (buffer == nullptr || max < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Tables& tables = TheTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.strings.find({module, id});
    if (it == tables.strings.end()) {
        if (max > 0) buffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const std::u16string& text = it->second;
    if (max == 0) {
        // Entries are never moved while registered; the pointer stays valid
        // until the module's table is replaced or removed.
        *reinterpret_cast<const WCHAR**>(buffer) = text.c_str();
        return static_cast<int>(text.size());
    }
    // Leaves room for the terminator: "hello" with max 4 copies "hel" and returns 3; max 1 writes
    // just the terminator and returns 0.
    int copied = static_cast<int>(text.size()) < max - 1 ? static_cast<int>(text.size()) : max - 1;
    text.copy(buffer, static_cast<size_t>(copied));
    buffer[copied] = 0;
    return copied;
}

void PlatformRegisterStringResource(HINSTANCE module, UINT id, LPCWSTR text) {
    Tables& tables = TheTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    // A null text is stored as an empty entry, so loading it finds a string of length 0 rather
    // than failing.
    tables.strings[{module, id}] = text != nullptr ? std::u16string(text) : std::u16string();
}

void PlatformUnregisterStringResources(HINSTANCE module) {
    Tables& tables = TheTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    for (auto it = tables.strings.begin(); it != tables.strings.end();) {
        if (it->first.first == module) {
            it = tables.strings.erase(it);
        } else {
            ++it;
        }
    }
}
