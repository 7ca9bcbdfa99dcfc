// libFuzzer entry for the discovery's broadcast and sweep answers (see
// DiscoveryAnswerFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcoms/DiscoveryAnswerFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!discoveryanswerfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
