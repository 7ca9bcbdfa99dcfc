// libFuzzer entry for the parsing steps of the SNMP status reader (see
// DeviceStatusValuesFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/DeviceStatusValuesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    devicestatusvaluesfuzz::Run(data, size);
    return 0;
}
