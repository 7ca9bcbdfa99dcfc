#pragma once
// One fuzz input as a printer's IEEE 1284 device id: the model is read
// within the id's bytes and never holds a separator.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "communications/commdll/USBDiscovery.h"

namespace deviceid1284fuzz {

inline bool Run(const std::uint8_t* data, std::size_t size) {
    const int length = static_cast<int>(size > 4096 ? 4096 : size);
    std::vector<char> id(data, data + length);
    CZString model;
    if (!USBDiscovery::ModelFromDeviceId(id.empty() ? nullptr : id.data(), length, model)) return true;
    return model.Find(u';') < 0 && model.Find(u':') < 0 && model.GetLength() <= length;
}

}  // namespace deviceid1284fuzz
