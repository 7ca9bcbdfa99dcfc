// libFuzzer entry for the host taken from a WSD device's transport address.
#include <cstddef>
#include <cstdint>
#include <string>
#include "environment/CWSDFunctionDiscovery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string url;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        url.push_back(c == 0 ? u'?' : c);
    }
    CZString host = CWSDFunctionDiscovery::GetHostFromUrl(CZString(url.c_str()));
    if (host.GetLength() > static_cast<int>(url.size())) __builtin_trap();
    return 0;
}
