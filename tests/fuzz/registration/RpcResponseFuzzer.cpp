// libFuzzer entry for the XML-RPC response decoding of the registration
// service's answers (see RpcResponseFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/registration/RpcResponseFuzzInput.h"

// xmlrpc-epi loses parts of the tree it built from some well-formed answers
// that are no XML-RPC (a fault struct without its members, for one): a leak
// inside the library, which the caller cannot free.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:libxmlrpc-epi.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    if (!rpcresponsefuzz::Run(data, size)) __builtin_trap();
    return 0;
}
