// libFuzzer entry for the settings XML import (see SettingsXmlFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/FuzzMachineRoot.h"
#include "tests/fuzz/kqcore/SettingsXmlFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::UseScratchMachineRoot(), true);
    (void)ready;
    settingsxmlfuzz::Run(data, size);
    return 0;
}
