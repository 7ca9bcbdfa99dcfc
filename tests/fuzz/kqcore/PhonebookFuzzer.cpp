// libFuzzer entry for the local phonebook files (see PhonebookFuzzInput.h),
// on a scratch machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqcore/PhonebookFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    phonebookfuzz::Run(data, size);
    return 0;
}
