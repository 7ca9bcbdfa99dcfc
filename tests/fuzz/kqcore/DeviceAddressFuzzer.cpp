// libFuzzer entry for the device-address check of the stock-library client
// (see DeviceAddressFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/DeviceAddressFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    deviceaddressfuzz::Run(data, size);
    return 0;
}
