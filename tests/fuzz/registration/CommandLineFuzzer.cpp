// libFuzzer entry for the registration program's command line (see
// CommandLineFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/registration/CommandLineFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!commandlinefuzz::Run(data, size)) __builtin_trap();
    return 0;
}
