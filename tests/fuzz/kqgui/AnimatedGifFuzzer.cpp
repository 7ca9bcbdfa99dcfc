// libFuzzer entry for the animated GIF control (see AnimatedGifFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqgui/AnimatedGifFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    animatedgiffuzz::Run(data, size);
    return 0;
}
