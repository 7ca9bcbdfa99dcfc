#include "communications/commdll/USBUtilities.h"

#include <cstddef>
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"

namespace {

template <typename T>
bool Bind(HMODULE module, const char* name, T& entry) {
    entry = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return entry != nullptr;
}

}  // namespace

SetupApiEntries::SetupApiEntries() {
    WCHAR folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    HMODULE loaded = LoadLibraryW((CZString(folder) + u"\\setupapi.dll").c_str());
    if (loaded == nullptr) return;
    if (Bind(loaded, "SetupDiGetClassDevsW", getClassDevs) && Bind(loaded, "SetupDiEnumDeviceInfo", enumDeviceInfo) &&
        Bind(loaded, "SetupDiGetDeviceInstanceIdW", getDeviceInstanceId) &&
        Bind(loaded, "SetupDiDestroyDeviceInfoList", destroyDeviceInfoList) &&
        Bind(loaded, "SetupDiEnumDeviceInterfaces", enumDeviceInterfaces) &&
        Bind(loaded, "SetupDiGetDeviceInterfaceDetailW", getDeviceInterfaceDetail) &&
        Bind(loaded, "SetupDiGetDeviceRegistryPropertyW", getDeviceRegistryProperty)) {
        module = loaded;
        return;
    }
    getClassDevs = nullptr;
    enumDeviceInfo = nullptr;
    getDeviceInstanceId = nullptr;
    destroyDeviceInfoList = nullptr;
    enumDeviceInterfaces = nullptr;
    getDeviceInterfaceDetail = nullptr;
    getDeviceRegistryProperty = nullptr;
    FreeLibrary(loaded);
}

SetupApiEntries::~SetupApiEntries() {
    if (module != nullptr) FreeLibrary(module);
}

std::vector<CZString> SetupApiEntries::InterfacePaths(const GUID& interfaceClass) const {
    std::vector<CZString> paths;
    if (!Available()) return paths;
    HDEVINFO set = getClassDevs(&interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return paths;
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        if (!enumDeviceInterfaces(set, nullptr, &interfaceClass, index, &data)) break;
        DWORD required = 0;
        getDeviceInterfaceDetail(set, &data, nullptr, 0, &required, nullptr);
        const DWORD header = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
        if (required <= header) continue;
        std::vector<unsigned char> buffer(required + sizeof(WCHAR));
        auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_W>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!getDeviceInterfaceDetail(set, &data, detail, required, nullptr, nullptr)) continue;
        // Within the bytes the call reported.
        const int most = static_cast<int>((required - header) / sizeof(WCHAR));
        int count = 0;
        while (count < most && detail->DevicePath[count] != 0) ++count;
        paths.emplace_back(detail->DevicePath, count);
    }
    destroyDeviceInfoList(set);
    return paths;
}

std::vector<CZString> SetupApiEntries::InstanceIds(const WCHAR* enumerator) const {
    std::vector<CZString> ids;
    if (!Available()) return ids;
    HDEVINFO set = getClassDevs(nullptr, enumerator, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    if (set == INVALID_HANDLE_VALUE) return ids;
    for (DWORD index = 0;; ++index) {
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        if (!enumDeviceInfo(set, index, &device)) break;
        DWORD required = 0;
        getDeviceInstanceId(set, &device, nullptr, 0, &required);
        if (required == 0 || required > 4096) continue;
        std::vector<WCHAR> text(required + 1, 0);
        if (!getDeviceInstanceId(set, &device, text.data(), required, nullptr)) continue;
        int count = 0;
        while (count < static_cast<int>(required) && text[count] != 0) ++count;
        ids.emplace_back(text.data(), count);
    }
    destroyDeviceInfoList(set);
    return ids;
}

USBUtilities::USBUtilities() = default;
USBUtilities::~USBUtilities() = default;

CZString USBUtilities::GetRegistryProperty(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property) const {
    if (!m_setup.Available()) return CZString();
    DWORD type = 0, required = 0;
    m_setup.getDeviceRegistryProperty(set, device, property, &type, nullptr, 0, &required);
    if (required == 0 || required > 65536) return CZString();
    std::vector<WCHAR> text(required / sizeof(WCHAR) + 1, 0);
    if (!m_setup.getDeviceRegistryProperty(set, device, property, &type, reinterpret_cast<PBYTE>(text.data()),
                                           required, nullptr))
        return CZString();
    int count = 0;
    while (count < static_cast<int>(required / sizeof(WCHAR)) && text[count] != 0) ++count;
    return CZString(text.data(), count);
}
