// libFuzzer entry for the WS-Print GetPrinterElements answer reader (see
// WsPrintResponseFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/WsPrintResponseFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!wsprintresponsefuzz::Run(data, size)) __builtin_trap();
    return 0;
}
