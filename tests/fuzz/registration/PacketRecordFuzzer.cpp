// libFuzzer entry for the command records of a received packet (see
// PacketRecordFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/registration/PacketRecordFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!packetrecordfuzz::Run(data, size)) __builtin_trap();
    return 0;
}
