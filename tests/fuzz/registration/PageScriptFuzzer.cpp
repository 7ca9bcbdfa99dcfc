// libFuzzer entry for page scripts (see PageScriptFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/registration/PageScriptFuzzInput.h"

// Parses each input as a page script and traps when lists or string tables remain after Clear.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Comes before Run, whose first call writes the include files and later calls skip that step.
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    if (!pagescriptfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
