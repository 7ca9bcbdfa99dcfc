// libFuzzer entry for the reader of a job's numbered values (see
// ClientJobDataFuzzInput.h), on a scratch machine root holding one job.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/kqutil/ClientJobDataFuzzInput.h"
#include "tests/fuzz/FuzzMachineRoot.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::UseScratchMachineRoot();
    clientjobdatafuzz::Seed();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clientjobdatafuzz::Run(data, size);
    return 0;
}
