// libFuzzer entry for the spooler's readers of outside files (see
// SpoolFilesFuzzInput.h), as an administrator on a scratch machine root.
#include <cstddef>
#include <cstdint>
#include "platform/security/WinSecurity.h"
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/platform/SpoolFilesFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    PlatformSetProcessIdentity(u"fuzzadmin", nullptr, TRUE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spoolfuzz::Run(data, size);
    return 0;
}
