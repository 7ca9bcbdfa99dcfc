// libFuzzer entry for the data-model state import (see DataModelStateFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/DataModelStateFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    statefuzz::Run(data, size);
    return 0;
}
