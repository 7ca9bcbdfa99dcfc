// libFuzzer entry for the web-initiated install's cookie stores (see
// CookieStoreFuzzInput.h), on a scratch machine root.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/installer/CookieStoreFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cookiestorefuzz::Run(data, size);
    return 0;
}
