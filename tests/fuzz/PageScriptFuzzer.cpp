// libFuzzer entry for page scripts (see PageScriptFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/PageScriptFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!pagescriptfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
