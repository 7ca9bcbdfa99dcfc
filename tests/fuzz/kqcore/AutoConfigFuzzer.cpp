// libFuzzer entry for the automatic configuration's mapping rules over
// device answers (see AutoConfigFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/AutoConfigFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    autoconfigfuzz::Run(data, size);
    return 0;
}
