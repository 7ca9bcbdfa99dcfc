// libFuzzer entry for the registration server's manipulate records (see
// ManipulateFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/registration/ManipulateFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    if (!manipulatefuzz::Run(data, size)) __builtin_trap();
    return 0;
}
