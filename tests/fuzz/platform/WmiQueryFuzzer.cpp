// libFuzzer entry for WQL queries (see WmiQueryFuzzInput.h), on a scratch
// machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/platform/WmiQueryFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wmiqueryfuzz::Run(data, size);
    return 0;
}
