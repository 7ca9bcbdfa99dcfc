// libFuzzer entry for the cabinet readers (see CabinetFuzzInput.h), on a
// scratch machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/platform/CabinetFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cabinetfuzz::Run(data, size);
    return 0;
}
