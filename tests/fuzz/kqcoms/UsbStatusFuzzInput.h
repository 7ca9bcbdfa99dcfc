#pragma once
// One fuzz input as what a USB printer answers on its status channel: the
// bytes are served on the channel of a described device and read by
// RequestXML into a small and a large buffer; the reader never writes past
// the buffer, terminates what it returns and reports the size it needed.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "communications/commdll/USBStatus.h"
#include "platform/files/WinFile.h"
#include "platform/setup/WinSetupApi.h"

namespace usbstatusfuzz {

inline const char16_t* ImagePath() {
    return u"\\\\?\\usb#vid_0924&pid_42b6#5&2a3b&0&1#{6bdd1fc6-810f-11d0-bec7-08002be2092f}";
}

// Describes the printer once per process (the caller provides the machine
// root: the parent's ParentIdPrefix lives in its registry).
inline bool DescribePrinter() {
    static bool described = [] {
        const PLATFORM_USB_DEVICE devices[] = {
            {u"USBPRINT\\ZELORC300\\7&1F2E3D&0&USB001", &GUID_DEVINTERFACE_USBPRINT,
             u"\\\\?\\usb#vid_0924&pid_42b6#5&2a3b&0&1#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}", nullptr, nullptr,
             nullptr, nullptr},
            {u"USB\\VID_0924&PID_42B6\\5&2A3B&0&1", nullptr, nullptr, nullptr, u"7&1F2E3D&0", nullptr, nullptr},
            {u"USB\\VID_0924&PID_42B6&MI_01\\6&1&0&1", &GUID_DEVINTERFACE_IMAGE, ImagePath(), nullptr, nullptr,
             nullptr, nullptr},
        };
        bool ok = true;
        for (const PLATFORM_USB_DEVICE& device : devices) ok = PlatformAddUsbDevice(&device) && ok;
        return ok;
    }();
    return described;
}

inline bool ReadInto(const std::uint8_t* data, std::size_t size, DWORD room) {
    USBStatus status;
    if (status.FindStatusEndPointFromPrinterPort(CZString(u"USB001")) != USBStatus::USB_OK) return false;
    HANDLE requests = nullptr, responses = nullptr;
    if (!PlatformOpenUsbPrinterSide(ImagePath(), &requests, &responses)) return false;
    DWORD written = 0;
    if (size) WriteFile(responses, data, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(responses);  // then the printer is quiet: reads end
    std::vector<WCHAR> buffer(room + 1, u'#');
    DWORD capacity = room;
    const int result = status.RequestXML(CZString(u"<q/>"), buffer.data(), &capacity);
    CloseHandle(requests);
    if (buffer[room] != u'#') return false;  // past the caller's buffer
    if (result == USBStatus::USB_OK) {
        if (capacity == 0 || capacity > room) return false;
        if (buffer[capacity - 1] != 0) return false;
    }
    return true;
}

inline bool Run(const std::uint8_t* data, std::size_t size) {
    if (!DescribePrinter()) return false;
    const std::size_t length = size > 65536 ? 65536 : size;
    return ReadInto(data, length, 64) && ReadInto(data, length, 8192);
}

}  // namespace usbstatusfuzz
