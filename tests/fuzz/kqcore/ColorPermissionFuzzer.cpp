// libFuzzer entry for the colour permission document and cache blob (see
// ColorPermissionFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/ColorPermissionFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    colorpermissionfuzz::Run(data, size);
    return 0;
}
