// libFuzzer entry for the printer's contact and location (see
// ContactLocationFuzzInput.h), on a scratch machine root in a network of
// its own.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/installer/ContactLocationFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/FuzzNetwork.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    fuzzsupport::UseOwnNetwork();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    contactlocationfuzz::Run(data, size);
    return 0;
}
