#include "communications/commdll/USBPrint.h"

#include <cstddef>
#include <vector>
#include "platform/files/WinFile.h"

USBPrint::USBPrint() = default;
USBPrint::~USBPrint() = default;

bool USBPrint::ConnectToPort(const CZString& productId) {
    if (!m_setup.Available()) return false;
    const GUID& printing = GUID_DEVINTERFACE_USBPRINT;
    HDEVINFO set = m_setup.getClassDevs(&printing, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return false;
    CZString wanted = CZString(u"&pid_") + productId;
    wanted.MakeLower();
    bool chosen = false;
    for (DWORD index = 0; !chosen; ++index) {
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        if (!m_setup.enumDeviceInterfaces(set, nullptr, &printing, index, &data)) break;
        DWORD required = 0;
        m_setup.getDeviceInterfaceDetail(set, &data, nullptr, 0, &required, nullptr);
        const DWORD header = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath);
        if (required <= header) continue;
        std::vector<unsigned char> buffer(required + sizeof(WCHAR));
        auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_W>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        if (!m_setup.getDeviceInterfaceDetail(set, &data, detail, required, nullptr, &device)) continue;
        const int most = static_cast<int>((required - header) / sizeof(WCHAR));
        int count = 0;
        while (count < most && detail->DevicePath[count] != 0) ++count;
        m_devicePath = CZString(detail->DevicePath, count);
        if (productId.IsBlank()) {
            chosen = true;
            break;
        }
        CZString hardwareId = GetRegistryProperty(set, &device, SPDRP_HARDWAREID);
        hardwareId.MakeLower();
        chosen = hardwareId.Find(wanted.c_str()) >= 0;
    }
    m_setup.destroyDeviceInfoList(set);
    if (!chosen) m_devicePath.Empty();
    return chosen;
}

DWORD USBPrint::WriteFile(const CZString& path) {
    if (m_devicePath.IsBlank()) return 0;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    DWORD read = 0;
    while (::ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.insert(bytes.end(), chunk, chunk + read);
    CloseHandle(file);
    HANDLE device = CreateFileW(m_devicePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (device == INVALID_HANDLE_VALUE) return 0;
    DWORD written = 0;
    if (!bytes.empty()) ::WriteFile(device, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(device);
    return written;
}
