#pragma once
// The folder under which all machine-wide state lives (registry, spooler,
// drive letters, profiles). Named by KQ_MACHINE_ROOT; when unset,
// $HOME/.local/share/kq-machine, which standard error names once a process.
// Created on first use; standard error says when the root cannot be used
// (a file, or a folder that cannot be made).
#include <string>
#include "platform/PlatformApi.h"

// The root as a Linux path without trailing '/'. Read once per process;
// PlatformResetMachineRoot makes the next call read the variable again.
KQPLATFORM_API std::string PlatformMachineRoot();
KQPLATFORM_API void PlatformResetMachineRoot();
