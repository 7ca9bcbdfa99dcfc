// libFuzzer entry for the sentence of a stored colour adjustment (see
// AdjustmentPhraseFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqgui/AdjustmentPhraseFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    adjustmentphrasefuzz::Run(data, size);
    return 0;
}
