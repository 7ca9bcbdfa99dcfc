// libFuzzer entry for a numeric edit field's text (see
// TypedNumberFuzzInput.h), on a scratch machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqgui/TypedNumberFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    typednumberfuzz::Run(data, size);
    return 0;
}
