#include "utilities/utilitiesdll/machine/MachineRegistry.h"

#include <atomic>

namespace {

std::atomic<const MachineRegistryAccess*> g_machineRegistry{nullptr};

}  // namespace

void InstallMachineRegistryAccess(const MachineRegistryAccess* access) {
    g_machineRegistry.store(access, std::memory_order_release);
}

const MachineRegistryAccess* MachineRegistry() { return g_machineRegistry.load(std::memory_order_acquire); }
