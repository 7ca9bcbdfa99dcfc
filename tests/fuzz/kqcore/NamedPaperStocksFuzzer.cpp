// libFuzzer entry for the named-paper stock import (see NamedPaperStocksFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqcore/NamedPaperStocksFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    // The model's run-time values grow with every input: a new one now and then.
    static int runs = 0;
    static std::unique_ptr<namedpaperstocksfuzz::Driver> driver;
    if (!driver || ++runs % 200 == 0) driver.reset(new namedpaperstocksfuzz::Driver());
    driver->Run(data, size);
    return 0;
}
