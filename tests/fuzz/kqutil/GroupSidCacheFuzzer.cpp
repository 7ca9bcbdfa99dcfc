// libFuzzer entry for the reader of the Windows group cache (see
// GroupSidCacheFuzzInput.h), on a scratch machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqutil/GroupSidCacheFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    groupsidcachefuzz::Run(data, size);
    return 0;
}
