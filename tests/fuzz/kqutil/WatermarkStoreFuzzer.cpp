// libFuzzer entry for the watermark store (see WatermarkStoreFuzzInput.h), on
// a scratch machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqutil/WatermarkStoreFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    watermarkstorefuzz::Run(data, size);
    return 0;
}
