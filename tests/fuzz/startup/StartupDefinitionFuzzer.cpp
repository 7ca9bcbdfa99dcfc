// libFuzzer entry for the startup menu's definition file (see
// StartupDefinitionFuzzInput.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/startup/StartupDefinitionFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    if (!startupdefinitionfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
