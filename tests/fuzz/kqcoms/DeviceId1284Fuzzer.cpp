// libFuzzer entry for IEEE 1284 device ids (see DeviceId1284FuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcoms/DeviceId1284FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!deviceid1284fuzz::Run(data, size)) __builtin_trap();
    return 0;
}
