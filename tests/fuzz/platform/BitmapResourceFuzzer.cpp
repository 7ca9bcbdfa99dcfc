// libFuzzer entry for the RT_BITMAP reader (see BitmapResourceFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/platform/BitmapResourceFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bitmapresourcefuzz::Run(data, size);
    return 0;
}
