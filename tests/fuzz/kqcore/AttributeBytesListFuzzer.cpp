// libFuzzer entry for the attribute-bytes list import (see AttributeBytesListFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/AttributeBytesListFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    ablistfuzz::Run(data, size);
    return 0;
}
