// libFuzzer entry for bitmap files (see DibImageFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/registration/DibImageFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"

// Loads each input as a bitmap, paints it if accepted, and traps when Run returns false, so
// libFuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initializer runs on the first input only; later inputs reuse that root.
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    if (!dibimagefuzz::Run(data, size)) __builtin_trap();
    return 0;
}
