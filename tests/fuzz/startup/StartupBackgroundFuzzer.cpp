// libFuzzer entry for the startup menu's background file (see
// StartupBackgroundFuzzInput.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/startup/StartupBackgroundFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!startupbackgroundfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
