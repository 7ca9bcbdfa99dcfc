// The registry access of the machine and encoding helpers
// (utilities/utilitiesdll/machine/MachineRegistry.h), installed at load.
#include <memory>
#include "utilities/registry/RegistryKey.h"
#include "utilities/registry/UserRegistryStore.h"
#include "utilities/utilitiesdll/machine/MachineRegistry.h"
#include "platform/registry/WinRegistry.h"

namespace {

CZString MachineString(const CZString& key, const CZString& name) {
    std::unique_ptr<RegistryKey> opened =
        RegistryKey::OpenRegistryKey(RegistryKey(HKEY_LOCAL_MACHINE, false), key, KEY_READ);
    return opened ? opened->GetStringValue(name, CZString()) : CZString();
}

ByteBuffer MachineBytes(const CZString& key, const CZString& name) {
    std::unique_ptr<RegistryKey> opened =
        RegistryKey::OpenRegistryKey(RegistryKey(HKEY_LOCAL_MACHINE, false), key, KEY_READ);
    return opened ? opened->GetBytesValue(name, ByteBuffer()) : ByteBuffer();
}

void StoreUserString(const CZString& product, const CZString& keyPath, const CZString& name, const CZString& value,
                     bool versioned) {
    UserRegistryStore(product).StoreUserDataStringInRegistry(keyPath, name, false, value, versioned);
}

bool UserKeyWritable(const CZString& key) {
    CZString errorText;
    return RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), key, KEY_ALL_ACCESS, errorText,
                                          false) != nullptr;
}

const MachineRegistryAccess kMachineRegistry{&MachineString, &MachineBytes, &StoreUserString, &UserKeyWritable};

struct MachineRegistryInstallation {
    MachineRegistryInstallation() { InstallMachineRegistryAccess(&kMachineRegistry); }
} g_machineRegistryInstallation;

}  // namespace
