// libFuzzer entry for the attribute-bytes readers (see AttributeBytesFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqutil/AttributeBytesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    abfuzz::Run(data, size);
    return 0;
}
