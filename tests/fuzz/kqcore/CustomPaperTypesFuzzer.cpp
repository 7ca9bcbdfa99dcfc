// libFuzzer entry for the custom paper types document and cache blob (see
// CustomPaperTypesFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/CustomPaperTypesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    custompapertypesfuzz::Run(data, size);
    return 0;
}
