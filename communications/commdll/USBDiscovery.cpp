#include "communications/commdll/USBDiscovery.h"

#include <string>
#include "communications/commdll/DeviceText.h"
#include "platform/files/WinFile.h"

namespace {

constexpr DWORD kDeviceIdCapacity = 2048;

}  // namespace

USBDiscovery::USBDiscovery() = default;
USBDiscovery::~USBDiscovery() = default;

CZString USBDiscovery::IdAfter(const CZString& path, const WCHAR* tag) {
    CZString lower = path;
    lower.MakeLower();
    int at = lower.Find(tag);
    if (at < 0) return CZString();
    at += CZString(tag).GetLength();
    if (at + 4 > path.GetLength()) return CZString();
    return path.Mid(at, 4);
}

bool USBDiscovery::ModelFromDeviceId(const char* id, int count, CZString& model) {
    if (id == nullptr || count <= 0) return false;
    std::string text(id, static_cast<size_t>(count));
    text = text.substr(0, text.find('\0'));
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part.find("MDL:") != std::string::npos) {
            const size_t colon = part.find(':');
            if (part.find(':', colon + 1) != std::string::npos) return false;
            const std::string name = part.substr(colon + 1);
            model = CZString(DeviceText::ToWide(name.data(), name.size()).c_str());
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool USBDiscovery::DiscoverDevices(std::vector<PrintingDevice>& devices) {
    for (const CZString& path : m_setup.InterfacePaths(GUID_DEVINTERFACE_USBPRINT)) {
        PrintingDevice record;
        record.m_DiscoveryType = PrintingDevice::USB;
        record.m_USBVendor = IdAfter(path, u"vid_");
        record.m_USBProductID = IdAfter(path, u"pid_");
        if (record.m_USBVendor.IsEmpty()) continue;
        HANDLE device = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (device == INVALID_HANDLE_VALUE) continue;
        std::string id(kDeviceIdCapacity, '\0');
        DWORD returned = 0;
        const bool answered = DeviceIoControl(device, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, &id[0],
                                              kDeviceIdCapacity, &returned, nullptr) != 0;
        CloseHandle(device);
        if (!answered || returned > kDeviceIdCapacity) continue;
        if (ModelFromDeviceId(id.data(), static_cast<int>(returned), record.m_Model)) devices.push_back(record);
    }
    return false;
}
