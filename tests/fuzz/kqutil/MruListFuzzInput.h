#pragma once
// One fuzz input through the most-recently-used lists: the bytes are the
// values found in the user's settings for one list (any type, any bytes,
// names MRU0 to MRU11), which MRUReaderWriter reads, then updates with a new
// value and reads again. The lists must keep at most their ten values,
// never an empty one, and a storable update must come first; a breach aborts.
// Needs a machine root.
//
// Input: records of <value number (mod 12)> <type (mod 12)> <length> <bytes>;
// the update's value is the last record's bytes as UTF-16 text, up to a NUL.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "utilities/registry/UserRegistryStore.h"
#include "utilities/registry/MRUReaderWriter.h"
#include "platform/system/HostContext.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace mrulistfuzz {

constexpr int kMediaType = 175;  // a feature with a list of ten

// The values read after the update.
inline std::vector<CZString> Run(const uint8_t* data, size_t size) {
    PlatformSetProcessIdentity(u"alice", nullptr, FALSE);
    PlatformSetHostContext(PlatformHostContext::Application);
    const CZString base = UserRegistryStore(u"PrinterDriver").GetCurrentUserBasePath(true);
    const CZString path = base + u"\\Fuzz\\MediaType";
    MRUReaderWriter lists;
    lists.Initialize(u"Fuzz");
    lists.ClearMostRecentlyUsedValues(kMediaType);
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        std::abort();
    CZString update;
    for (size_t at = 0; at + 3 <= size;) {
        CZString name;
        name.Format(u"MRU%d", data[at] % 12);
        const DWORD type = data[at + 1] % 12;
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        const uint8_t* bytes = data + at + 3;
        RegSetValueExW(key, name.c_str(), 0, type, bytes, static_cast<DWORD>(length));
        update = CZString();
        for (size_t i = 0; i + 1 < length && (bytes[i] | bytes[i + 1]) != 0; i += 2)
            update += static_cast<WCHAR>(bytes[i] | (bytes[i + 1] << 8));
        at += 3 + length;
    }
    RegCloseKey(key);

    std::vector<CZString> values;
    lists.GetMostRecentlyUsedStrings(kMediaType, values);
    if (values.size() > 10) std::abort();
    lists.UpdateMostRecentlyUsedValues(kMediaType, update);
    values.clear();
    lists.GetMostRecentlyUsedStrings(kMediaType, values);
    if (values.size() > 10) std::abort();
    for (const CZString& value : values)
        if (value.IsEmpty()) std::abort();
    if (!update.IsEmpty() && MRUReaderWriter::IsStorableText(update) && (values.empty() || values.front() != update))
        std::abort();
    lists.ClearMostRecentlyUsedValues(kMediaType);
    PlatformResetHostContext();
    return values;
}

}  // namespace mrulistfuzz
