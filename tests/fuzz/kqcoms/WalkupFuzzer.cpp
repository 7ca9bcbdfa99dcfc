// libFuzzer entry for walk-up datagrams (see WalkupFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcoms/WalkupFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!walkupfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
