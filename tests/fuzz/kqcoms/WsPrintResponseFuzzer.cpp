// libFuzzer entry for the WS-Print GetPrinterElements answer reader (see
// WsPrintResponseFuzzInput.h), on a scratch machine root (the reader's
// settings come from the machine hive).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqcoms/WsPrintResponseFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!wsprintresponsefuzz::Run(data, size)) __builtin_trap();
    return 0;
}
