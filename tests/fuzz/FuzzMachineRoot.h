#pragma once
// A fuzz target's machine root: a fresh scratch folder made before the first
// input, so a run never touches the user's machine state.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "platform/system/MachineRoot.h"

namespace fuzzsupport {

inline void UseScratchMachineRoot() {
    std::string base = std::filesystem::temp_directory_path().string() + "/kq-fuzz-XXXXXX";
    if (mkdtemp(base.data()) == nullptr) std::abort();
    setenv("KQ_MACHINE_ROOT", base.c_str(), 1);
    PlatformResetMachineRoot();
}

}  // namespace fuzzsupport
