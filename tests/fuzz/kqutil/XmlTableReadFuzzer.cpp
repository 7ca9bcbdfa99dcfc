// libFuzzer entry for the node-table read of XML documents (see XmlTableReadFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqutil/XmlTableReadFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xmltablereadfuzz::Run(data, size);
    return 0;
}
