// libFuzzer entry for SNMPv3 answers (see SnmpV3AnswerFuzzInput.h), on a
// scratch machine root in a network of its own.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/FuzzNetwork.h"
#include "tests/fuzz/kqcoms/SnmpV3AnswerFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    fuzzsupport::UseOwnNetwork();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!snmpv3answerfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
