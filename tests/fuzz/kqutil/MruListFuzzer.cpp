// libFuzzer entry for the most-recently-used lists (see MruListFuzzInput.h),
// on a scratch machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqutil/MruListFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mrulistfuzz::Run(data, size);
    return 0;
}
