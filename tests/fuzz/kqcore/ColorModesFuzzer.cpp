// libFuzzer entry for the colour modes document and cache blob (see
// ColorModesFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/ColorModesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    colormodesfuzz::Run(data, size);
    return 0;
}
