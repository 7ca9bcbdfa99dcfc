// libFuzzer entry for the printer picture's mimic mapping file (see
// MimicMappingFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqgui/MimicMappingFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mimicmappingfuzz::Run(data, size);
    return 0;
}
