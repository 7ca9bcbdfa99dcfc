#include "communications/commdll/CommunicationSettings.h"
#include "utilities/registry/UserRegistryStore.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/registry/WinRegistry.h"

namespace kqcoms {
namespace {
const WCHAR kKey[] = u"Communications";

LONG MachineLong(const WCHAR* name, LONG defaultValue) {
    UserRegistryStore store(HKEY_LOCAL_MACHINE, u"PrinterDriver");
    return store.GetUserDataLongFromRegistry(kKey, name, defaultValue, true);
}
}  // namespace

std::size_t HttpMaximumBodyBytes() {
    LONG value = MachineLong(u"HttpMaximumBodyBytes", 64L * 1024 * 1024);
    return value > 0 ? static_cast<std::size_t>(static_cast<DWORD>(value)) : 64u * 1024 * 1024;
}

DWORD HttpTimeoutMilliseconds() {
    LONG value = MachineLong(u"HttpTimeoutMilliseconds", 300000);
    return value > 0 ? static_cast<DWORD>(value) : 300000;
}

int WsdTimeoutSeconds() {
    LONG value = MachineLong(u"WsdTimeoutSeconds", 20);
    return value > 0 && value <= 3600 ? static_cast<int>(value) : 20;
}

std::string WsdRestrictionsNamespace() {
    UserRegistryStore store(HKEY_LOCAL_MACHINE, u"PrinterDriver");
    CZString value = store.GetUserDataStringFromRegistry(kKey, u"WsdRestrictionsNamespace",
                                                         u"http://www.zelor.com/schemas/cpss", true);
    ByteBuffer bytes = ZelorUtilities::UTF8_Encode(value.c_str(), value.GetLength());
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace kqcoms
