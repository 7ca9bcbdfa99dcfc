// libFuzzer entry for SNMPv1 answers (see SnmpResponseFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqcoms/SnmpResponseFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!snmpresponsefuzz::Run(data, size)) __builtin_trap();
    return 0;
}
