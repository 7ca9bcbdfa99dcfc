#pragma once
// One fuzz input through the host look-up of a WSD device's transport
// address: the bytes are the address as UTF-16LE text.
#include <cstddef>
#include <cstdint>
#include <string>
#include "environment/CWSDFunctionDiscovery.h"

namespace wsdurlfuzz {

// The host found, which is never longer than the address it came from.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    std::u16string url;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        url.push_back(c == 0 ? u'?' : c);
    }
    const CZString host = CWSDFunctionDiscovery::GetHostFromUrl(CZString(url.c_str()));
    return host.GetLength() <= static_cast<int>(url.size());
}

}  // namespace wsdurlfuzz
