#pragma once
// One fuzz input as the device address of imported settings (UTF-16LE, an
// odd last byte dropped): what the check accepts holds nothing that could
// change the client's command line (blanks, quotes, control characters,
// slashes, and no leading '-').
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "deviceinterface/DeviceInterface.h"

namespace deviceaddressfuzz {

inline bool Accepted(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) break;
        text += c;
    }
    const CZString address(text.c_str());
    const bool accepted = DeviceInterface::IsAcceptableDeviceAddress(address);
    if (!accepted) return false;
    if (address.IsEmpty() || address[0] == u'-') std::abort();
    for (int i = 0; i < address.GetLength(); ++i) {
        const char16_t c = address[i];
        if (c <= u' ' || c == u'"' || c == u'\'' || c == u'/' || c == u'\\' || c == u';' || c == u'&' || c == u'|' ||
            c >= 0x7F)
            std::abort();
    }
    return true;
}

inline void Run(const uint8_t* data, size_t size) { Accepted(data, size); }

}  // namespace deviceaddressfuzz
