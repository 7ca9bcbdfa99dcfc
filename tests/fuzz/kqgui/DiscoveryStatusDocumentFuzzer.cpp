// libFuzzer entry for the discovery page's status document reader (see
// DiscoveryStatusDocumentFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqgui/DiscoveryStatusDocumentFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    discoverystatusdocumentfuzz::Run(data, size);
    return 0;
}
