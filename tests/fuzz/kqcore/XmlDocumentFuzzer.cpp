// libFuzzer entry for the data-model document imports (see XmlDocumentFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqcore/XmlDocumentFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    xmldocumentfuzz::Run(data, size);
    return 0;
}
