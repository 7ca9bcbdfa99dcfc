// libFuzzer entry for the menu-template reader (see MenuTemplateFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/platform/MenuTemplateFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    menutemplatefuzz::Run(data, size);
    return 0;
}
