// libFuzzer entry for the Base64 reader (see Base64FuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqutil/Base64FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    base64fuzz::Run(data, size);
    return 0;
}
