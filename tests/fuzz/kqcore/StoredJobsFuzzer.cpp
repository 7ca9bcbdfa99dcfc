// libFuzzer entry for the stored-jobs document (see StoredJobsFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcore/StoredJobsFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    storedjobsfuzz::Run(data, size);
    return 0;
}
