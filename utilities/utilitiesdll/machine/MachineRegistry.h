#pragma once
// How the machine and encoding helpers reach the few registry values they
// use: the registry area, built on this one, installs its access when the
// library loads; before that there is none.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

struct MachineRegistryAccess {
    // A value of a key of the local machine, opened for reading; empty when
    // the key or the value is missing. Raises what the registry raises.
    CZString (*machineString)(const CZString& key, const CZString& name);
    ByteBuffer (*machineBytes)(const CZString& key, const CZString& name);
    // Stores a string of the product's user data; raises when it cannot.
    void (*storeUserString)(const CZString& product, const CZString& keyPath, const CZString& name,
                            const CZString& value, bool versioned);
    // Whether a key of the current user can be made or opened for all access.
    bool (*userKeyWritable)(const CZString& key);
};

void InstallMachineRegistryAccess(const MachineRegistryAccess* access);
// The installed access; null while none is installed.
const MachineRegistryAccess* MachineRegistry();
