// libFuzzer entry for the restriction import (see CbrImportFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/CbrImportFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    cbrimportfuzz::Run(data, size);
    return 0;
}
