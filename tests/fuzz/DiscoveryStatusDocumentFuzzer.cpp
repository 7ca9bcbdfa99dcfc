// libFuzzer entry for the discovery page's status document reader (see
// DiscoveryStatusDocumentFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/DiscoveryStatusDocumentFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    discoverystatusdocumentfuzz::Run(data, size);
    return 0;
}
