// libFuzzer entry for the report's template status.htm (see
// StatusPageTemplateFuzzInput.h), on a scratch machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/installer/StatusPageTemplateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    statuspagefuzz::Run(data, size);
    return 0;
}
