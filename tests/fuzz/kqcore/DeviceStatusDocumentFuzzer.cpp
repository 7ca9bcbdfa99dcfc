// libFuzzer entry for the basic device service's status readers (see
// DeviceStatusDocumentFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/DeviceStatusDocumentFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    devicestatusdocumentfuzz::Run(data, size);
    return 0;
}
