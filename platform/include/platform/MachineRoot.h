#pragma once
// The folder under which all machine-wide state lives (registry, spooler,
// drive letters, profiles). Named by KQ_MACHINE_ROOT; when unset,
// $HOME/.local/share/kq-machine. Created on first use.
#include <string>
#include "platform/PlatformApi.h"

// The root as a Linux path without trailing '/'. Read once per process;
// PlatformResetMachineRoot makes the next call read the variable again.
KQPLATFORM_API std::string PlatformMachineRoot();
KQPLATFORM_API void PlatformResetMachineRoot();
