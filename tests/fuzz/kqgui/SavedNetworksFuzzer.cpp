// libFuzzer entry for the stored lists of saved networks (see
// SavedNetworksFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqgui/SavedNetworksFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    savednetworksfuzz::Run(data, size);
    return 0;
}
