// Binary resources that modules register, found by type and name.
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include "platform/src/windows/IconResource.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"

namespace {

// An ordinal as "#n", a name in upper case (ASCII folding, as the string
// compare of resource names does).
std::u16string Key(LPCWSTR id) {
    if (IS_INTRESOURCE(id)) {
        std::string digits = std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(id)));
        return u"#" + std::u16string(digits.begin(), digits.end());
    }
    std::u16string key(id);
    // "#0200" and "#200" are one ordinal.
    if (key.size() > 1 && key[0] == u'#') {
        unsigned long value = 0;
        bool digits = true;
        for (size_t i = 1; i < key.size() && digits; ++i) {
            digits = key[i] >= u'0' && key[i] <= u'9';
            value = value * 10 + static_cast<unsigned long>(key[i] - u'0');
            if (value > 0xFFFF) digits = false;
        }
        if (digits) return Key(MAKEINTRESOURCEW(value));
    }
    for (char16_t& c : key)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return key;
}

struct Resource {
    const void* bytes;
    DWORD size;
};

struct Table {
    std::mutex lock;
    std::map<std::tuple<HMODULE, std::u16string, std::u16string>, Resource> resources;  // (module, type, name)
};

Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

}  // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    std::u16string typeKey = Key(type);
    auto found = table.resources.find({module, typeKey, Key(name)});
    if (found != table.resources.end()) return reinterpret_cast<HRSRC>(&found->second);
    auto first = table.resources.lower_bound({module, typeKey, std::u16string()});
    bool typeKnown = first != table.resources.end() && std::get<0>(first->first) == module &&
                     std::get<1>(first->first) == typeKey;
    SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<void*>(reinterpret_cast<const Resource*>(resource)->bytes);
}

LPVOID LockResource(HGLOBAL resource) { return resource; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return reinterpret_cast<const Resource*>(resource)->size;
}

void PlatformRegisterResource(HMODULE module, LPCWSTR name, LPCWSTR type, const void* bytes, DWORD size) {
    if (name == nullptr || type == nullptr) return;
    const std::u16string typeKey = Key(type);
    {
        Table& table = TheTable();
        std::lock_guard<std::mutex> guard(table.lock);
        table.resources[{module, typeKey, Key(name)}] = Resource{bytes, size};
    }
    if (typeKey == Key(RT_ICON) || typeKey == Key(RT_GROUP_ICON)) kqplatform::icon::ForgetSharedIcons(module);
}

void PlatformUnregisterResources(HMODULE module) {
    {
        Table& table = TheTable();
        std::lock_guard<std::mutex> guard(table.lock);
        for (auto it = table.resources.begin(); it != table.resources.end();)
            it = std::get<0>(it->first) == module ? table.resources.erase(it) : std::next(it);
    }
    kqplatform::icon::ForgetSharedIcons(module);
}
