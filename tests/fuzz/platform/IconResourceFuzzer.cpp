// libFuzzer entry for the group-icon reader (see IconResourceFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/platform/IconResourceFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    iconresourcefuzz::Run(data, size);
    return 0;
}
