// libFuzzer entry for the hosted browser's pages (see WebPageFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/platform/WebPageFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    webpagefuzz::Run(data, size);
    return 0;
}
