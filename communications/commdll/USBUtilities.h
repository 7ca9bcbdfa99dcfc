#pragma once
// USBUtilities: the device-setup entries bound at run time from
// "setupapi.dll" (null without it), shared by USBDiscovery and USBPrint, with
// the listing of a device class's interfaces and a device's properties.
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "utilities/ground/CZString.h"
#include "platform/setup/WinSetupApi.h"
#include "platform/system/WinTypes.h"

// The seven entries; all null unless every one was found.
struct SetupApiEntries {
    SetupApiEntries();
    ~SetupApiEntries();
    SetupApiEntries(const SetupApiEntries&) = delete;
    SetupApiEntries& operator=(const SetupApiEntries&) = delete;
    bool Available() const { return module != nullptr; }

    // The device paths of the present interfaces of the class.
    std::vector<CZString> InterfacePaths(const GUID& interfaceClass) const;
    // The instance ids of the present devices of the enumerator.
    std::vector<CZString> InstanceIds(const WCHAR* enumerator) const;

    HMODULE module = nullptr;
    HDEVINFO (*getClassDevs)(const GUID*, PCWSTR, HWND, DWORD) = nullptr;
    BOOL (*enumDeviceInfo)(HDEVINFO, DWORD, PSP_DEVINFO_DATA) = nullptr;
    BOOL (*getDeviceInstanceId)(HDEVINFO, PSP_DEVINFO_DATA, PWSTR, DWORD, PDWORD) = nullptr;
    BOOL (*destroyDeviceInfoList)(HDEVINFO) = nullptr;
    BOOL (*enumDeviceInterfaces)(HDEVINFO, PSP_DEVINFO_DATA, const GUID*, DWORD, PSP_DEVICE_INTERFACE_DATA) = nullptr;
    BOOL (*getDeviceInterfaceDetail)(HDEVINFO, PSP_DEVICE_INTERFACE_DATA, PSP_DEVICE_INTERFACE_DETAIL_DATA_W, DWORD,
                                     PDWORD, PSP_DEVINFO_DATA) = nullptr;
    BOOL (*getDeviceRegistryProperty)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, PDWORD, PBYTE, DWORD, PDWORD) = nullptr;
};

class USBUtilities {
public:
    USBUtilities();
    USBUtilities(const USBUtilities&) = delete;
    USBUtilities& operator=(const USBUtilities&) = delete;
    virtual ~USBUtilities();

protected:
    // The property as text (the first string of a list); empty when absent.
    CZString GetRegistryProperty(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property) const;

    SetupApiEntries m_setup;
};
