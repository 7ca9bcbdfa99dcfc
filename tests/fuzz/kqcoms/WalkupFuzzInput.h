#pragma once
// One fuzz input as a walk-up datagram: the parser reads only its bytes and
// up to the first NUL, and accepts only the maker's messages.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "communications/commdll/DeviceDiscovery.h"

namespace walkupfuzz {

inline bool Run(const std::uint8_t* data, std::size_t size) {
    const int length = static_cast<int>(size > 2048 ? 2048 : size);
    // An exact-size copy: a read past the datagram is a sanitizer finding.
    std::vector<BYTE> datagram(data, data + length);
    const int type = DeviceDiscovery::ParseWalkupMessage(datagram.empty() ? nullptr : datagram.data(), length);
    if (type == -1) return true;
    const char* text = reinterpret_cast<const char*>(datagram.data());
    return length > 9 && std::memcmp(text, "zelor\x01", 6) == 0 && std::memchr(text, 0, 6) == nullptr;
}

}  // namespace walkupfuzz
