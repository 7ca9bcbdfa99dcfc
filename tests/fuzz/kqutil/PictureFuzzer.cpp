// libFuzzer entry for the picture loader (see PictureFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqutil/PictureFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    picturefuzz::Run(data, size);
    return 0;
}
