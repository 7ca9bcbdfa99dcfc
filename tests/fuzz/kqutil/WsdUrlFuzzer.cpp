// libFuzzer entry for the host taken from a WSD device's transport address
// (see WsdUrlFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqutil/WsdUrlFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!wsdurlfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
