// libFuzzer entry for the product's cabinet extraction (see
// CabinetExtractFuzzInput.h), on a scratch machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqutil/CabinetExtractFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cabinetextractfuzz::Run(data, size);
    return 0;
}
