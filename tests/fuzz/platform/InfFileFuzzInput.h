#pragma once
// One fuzz input as a setup information file, through the one INF reader
// and its three users: the class of the INF (SetupDiGetINFClassW), the print
// driver installation (PrintUIEntryW /ia for the model "Zelor Model") and a
// device's driver ("newdev.dll" UpdateDriverForPlugAndPlayDevicesW for the
// hardware id FUZZ_ID, whose device node is registered once). A class name
// must fit its buffer and be terminated, and nothing may be written past it.
// A breach aborts. Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/WinPath.h"
#include "platform/spooler/WinPrintUi.h"
#include "platform/setup/WinSetupApi.h"

namespace inffilefuzz {

inline const GUID kImageClass = {0x6BDD1FC6, 0x810F, 0x11D0, {0xBE, 0xC7, 0x08, 0x00, 0x2B, 0xE2, 0x09, 0x2F}};

inline bool RegisterDevice() {
    HDEVINFO set = SetupDiCreateDeviceInfoList(&kImageClass, nullptr);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    static const char16_t kIds[] = u"FUZZ_ID\0";
    const bool made =
        SetupDiCreateDeviceInfoW(set, u"Image", &kImageClass, nullptr, nullptr, DICD_GENERATE_ID, &device) &&
        SetupDiSetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, reinterpret_cast<const BYTE*>(kIds),
                                          sizeof(kIds)) &&
        SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &device);
    SetupDiDestroyDeviceInfoList(set);
    return made;
}

// Whether the INF named a class.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    static const bool registered = RegisterDevice();
    if (!registered) std::abort();
    std::string file;
    if (!PlatformWindowsPathToLinux(u"C:\\fuzzinf\\x.inf", file)) std::abort();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    GUID guid{};
    WCHAR name[MAX_CLASS_NAME_LEN + 8];
    std::memset(name, 0x55, sizeof(name));
    DWORD needed = 0;
    const bool classed = SetupDiGetINFClassW(u"C:\\fuzzinf\\x.inf", &guid, name, MAX_CLASS_NAME_LEN, &needed) != FALSE;
    if (classed && (needed == 0 || needed > MAX_CLASS_NAME_LEN || name[needed - 1] != 0)) std::abort();
    if (name[MAX_CLASS_NAME_LEN] != 0x5555) std::abort();

    PrintUIEntryW(nullptr, nullptr, u"/ia /m \"Zelor Model\" /h \"x64\" /f \"C:\\fuzzinf\\x.inf\"", 5);
    BOOL reboot = FALSE;
    UpdateDriverForPlugAndPlayDevicesW(nullptr, u"FUZZ_ID", u"C:\\fuzzinf\\x.inf", INSTALLFLAG_FORCE, &reboot);
    return classed;
}

}  // namespace inffilefuzz
