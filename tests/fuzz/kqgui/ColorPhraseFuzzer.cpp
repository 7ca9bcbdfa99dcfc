// libFuzzer entry for the colour phrases and the preview transform (see
// ColorPhraseFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqgui/ColorPhraseFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    colorphrasefuzz::Run(data, size);
    return 0;
}
