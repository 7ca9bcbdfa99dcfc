// libFuzzer entry for the driver installer's command line and configuration
// (see InstallerConfigurationFuzzInput.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/installer/InstallerConfigurationFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    if (!installerconfigurationfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
