#pragma once
// The root-enumerated device nodes of the machine hive
// (HKLM\SYSTEM\CurrentControlSet\Enum\ROOT\...), the device-node numbers of
// every device the setup calls hand out, and the device hook of the tests.
#include <string>
#include <vector>
#include "platform/setup/WinSetupApi.h"

namespace kqplatform {

extern const char16_t kEnumKey[];   // SYSTEM\CurrentControlSet\Enum
extern const char16_t kClassKey[];  // SYSTEM\CurrentControlSet\Control\Class

// The registered root-enumerated devices, "ROOT\<CLASS>\<nnnn>", in key order.
std::vector<std::u16string> RegisteredRootDevices();
bool RootDeviceRegistered(const std::u16string& instanceId);

// A value of the device's Enum key; false when missing.
bool ReadDeviceValue(const std::u16string& instanceId, const char16_t* name, DWORD& type, std::vector<BYTE>& bytes);
// Empty bytes with type REG_NONE remove the value. A Windows error.
LONG WriteDeviceValue(const std::u16string& instanceId, const char16_t* name, DWORD type,
                      const std::vector<BYTE>& bytes);
// The value name of a device property; null for one the root devices lack.
const char16_t* DevicePropertyValueName(DWORD property);

// The device's ClassGUID value; false without a valid one.
bool DeviceClassGuid(const std::u16string& instanceId, GUID& guid);
// Whether the device's hardware or compatible ids hold id (case ignored).
bool DeviceHasId(const std::u16string& instanceId, const std::u16string& id);

// Texts of the values.
std::vector<BYTE> TextBytes(const std::u16string& text);
std::vector<BYTE> MultiTextBytes(const std::vector<std::u16string>& texts);
std::vector<std::u16string> MultiTexts(const std::vector<BYTE>& bytes);
std::u16string TextOfBytes(const std::vector<BYTE>& bytes);
std::u16string GuidText(const GUID& guid);
bool ParseGuid(const std::u16string& text, GUID& guid);
// The class names of the known classes and their GUIDs.
bool KnownClassGuid(const std::u16string& name, GUID& guid);
std::u16string KnownClassName(const GUID& guid);

// The device node of an instance id (one number per id for the process).
DEVINST DevNodeOf(const std::u16string& instanceId);

// HKLM\Software\Zelor\Platform\Devices InstallNeedsRestart.
bool MachineAsksForRestart();
void NotifyDeviceHook(DWORD event, const std::u16string& instanceId, const std::u16string& hardwareId);

}  // namespace kqplatform
