#pragma once
// One fuzz input through the custom paper types source's readers: the
// device's "device.xml?custompapertypes=1" answer, and the same bytes as the
// source's cache blob (which comes back from a hive the user can write).
// Every name taken must pass the name check and stay within the bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "deviceinterface/DeviceDocument.h"
#include "deviceinterface/K52CustomType.h"

namespace custompapertypesfuzz {

inline void Check(const std::vector<CZString>& names) {
    if (names.size() > K52CustomType::kMaxNames) std::abort();
    for (const CZString& name : names) {
        if (!DeviceDocument::IsAcceptableName(name)) std::abort();
    }
}

inline void Run(const uint8_t* data, size_t size) {
    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    std::vector<CZString> names;
    K52CustomType::ParseDocument(bytes, names);
    Check(names);
    std::vector<CZString> cached;
    if (K52CustomType::UnpackNames(bytes, cached)) {
        Check(cached);
        // What unpacks packs back to the same bytes, trailing bytes aside.
        ByteBuffer again;
        K52CustomType::PackNames(cached, again);
        if (again.size() > bytes.size() || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    }
}

}  // namespace custompapertypesfuzz
