#pragma once
// The Setup interface: the cabinet iteration (SetupIterateCabinetW walks the
// files of a cabinet on disk and extracts those its callback asks for) and
// the device-information calls over the USB devices a test describes.
#include "platform/PlatformApi.h"
#include "platform/WinCom.h"
#include "platform/WinTypes.h"

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

#define SPFILENOTIFY_CABINETINFO 0x00000010u
#define SPFILENOTIFY_FILEINCABINET 0x00000011u
#define SPFILENOTIFY_NEEDNEWCABINET 0x00000012u
#define SPFILENOTIFY_FILEEXTRACTED 0x00000013u

#define FILEOP_ABORT 0u
#define FILEOP_DOIT 1u
#define FILEOP_SKIP 2u

// SPFILENOTIFY_CABINETINFO, Param1: the cabinet being iterated (path
// without the file name, the file name, an empty disk name).
struct CABINET_INFO_W {
    PCWSTR CabinetPath;
    PCWSTR CabinetFile;
    PCWSTR DiskName;
    USHORT SetId;
    USHORT CabinetNumber;
};
typedef CABINET_INFO_W* PCABINET_INFO_W;

// SPFILENOTIFY_FILEINCABINET, Param1; Param2 is the cabinet path as given.
// The callback fills FullTargetName before it answers FILEOP_DOIT.
struct FILE_IN_CABINET_INFO_W {
    PCWSTR NameInCabinet;
    DWORD FileSize;
    DWORD Win32Error;
    WORD DosDate;
    WORD DosTime;
    WORD DosAttribs;
    WCHAR FullTargetName[MAX_PATH];
};
typedef FILE_IN_CABINET_INFO_W* PFILE_IN_CABINET_INFO_W;

// SPFILENOTIFY_FILEEXTRACTED, Param1: the target written and the outcome
// (Win32Error 0, or why the target could not be written).
struct FILEPATHS_W {
    PCWSTR Target;
    PCWSTR Source;
    UINT Win32Error;
    DWORD Flags;
};
typedef FILEPATHS_W* PFILEPATHS_W;

typedef UINT(CALLBACK* PSP_FILE_CALLBACK_W)(PVOID Context, UINT Notification, UINT_PTR Param1, UINT_PTR Param2);

// Sends SPFILENOTIFY_CABINETINFO, then for each file in the order of the
// cabinet's table SPFILENOTIFY_FILEINCABINET; FILEOP_DOIT writes the file to
// FullTargetName (created or replaced, last-write time from the entry's DOS
// date and time taken as local time) and sends SPFILENOTIFY_FILEEXTRACTED,
// FILEOP_SKIP goes on with the next file, FILEOP_ABORT stops.
// Answers TRUE with last error NO_ERROR when every file was handled.
// FALSE, with the last error:
//   - the error opening the cabinet (ERROR_FILE_NOT_FOUND, ...);
//   - ERROR_INVALID_DATA for a file that is not a valid cabinet, for damaged
//     data, and for a cabinet holding a name that is absolute, has a drive or
//     a "." or ".." component (nothing of such a cabinet is extracted);
//   - ERROR_NOT_SUPPORTED for a cabinet continued in another one;
//   - after FILEOP_ABORT, the error the callback set, else
//     ERROR_OPERATION_ABORTED;
//   - a nonzero answer to another notification, as the error.
// A failed write reaches the callback as FILEPATHS_W::Win32Error; the partial
// target is deleted. Reserved must be 0.
KQPLATFORM_API BOOL SetupIterateCabinetW(PCWSTR CabinetFile, DWORD Reserved, PSP_FILE_CALLBACK_W MsgHandler,
                                         PVOID Context);

// Device information. The devices are those PlatformAddUsbDevice described
// (none unless a test or seed adds them), then, for DIGCF_ALLCLASSES without
// an enumerator or with "PCI", the machine's PCI devices of /sys/bus/pci:
// instance "PCI\VEN_v&DEV_d&SUBSYS_s&REV_r\<bus address>", hardware ids
// "PCI\VEN_v&DEV_d&SUBSYS_s&REV_r", "…&SUBSYS_s", "…&CC_ccssii" and
// "…&CC_ccss" (upper-case hexadecimal). Every call is also reachable
// through GetProcAddress of the built-in "setupapi.dll".
typedef void* HDEVINFO;
#define DIGCF_DEFAULT 0x00000001u
#define DIGCF_PRESENT 0x00000002u
#define DIGCF_ALLCLASSES 0x00000004u
#define DIGCF_PROFILE 0x00000008u
#define DIGCF_DEVICEINTERFACE 0x00000010u
#define SPDRP_HARDWAREID 0x00000001u
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_INVALID_USER_BUFFER 1784L

struct SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
};
typedef SP_DEVINFO_DATA* PSP_DEVINFO_DATA;

struct SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    ULONG_PTR Reserved;
};
typedef SP_DEVICE_INTERFACE_DATA* PSP_DEVICE_INTERFACE_DATA;

// cbSize must be sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W).
struct SP_DEVICE_INTERFACE_DETAIL_DATA_W {
    DWORD cbSize;
    WCHAR DevicePath[1];
};
typedef SP_DEVICE_INTERFACE_DETAIL_DATA_W* PSP_DEVICE_INTERFACE_DETAIL_DATA_W;

// With DIGCF_DEVICEINTERFACE: the devices with an interface of the class
// (all classes with DIGCF_ALLCLASSES); else the devices of the class, or of
// every class with DIGCF_ALLCLASSES; an enumerator ("USB", "USBPRINT")
// keeps those whose instance id begins with it and a backslash.
KQPLATFORM_API HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, PCWSTR enumerator, HWND parent, DWORD flags);
KQPLATFORM_API BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);
KQPLATFORM_API BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, PSP_DEVINFO_DATA device);
KQPLATFORM_API BOOL SetupDiGetDeviceInstanceIdW(HDEVINFO set, PSP_DEVINFO_DATA device, PWSTR id, DWORD idSize,
                                                PDWORD requiredSize);
// device null: the index runs over every device of the set.
KQPLATFORM_API BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA device, const GUID* interfaceClass,
                                                DWORD index, PSP_DEVICE_INTERFACE_DATA deviceInterface);
KQPLATFORM_API BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA deviceInterface,
                                                     PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailSize,
                                                     PDWORD requiredSize, PSP_DEVINFO_DATA device);
// SPDRP_HARDWAREID only (REG_MULTI_SZ; the size asked for is in bytes).
KQPLATFORM_API BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property,
                                                      PDWORD valueType, PBYTE buffer, DWORD bufferSize,
                                                      PDWORD requiredSize);

// The device classes of USB printers.
extern KQPLATFORM_API const GUID GUID_DEVINTERFACE_USBPRINT;  // {28D78FAD-5A12-11D1-AE5B-0000F803A8C2}
extern KQPLATFORM_API const GUID GUID_DEVINTERFACE_IMAGE;     // {6BDD1FC6-810F-11D0-BEC7-08002BE2092F}

// A USB device for the calls above. A device path opens (CreateFileW) a
// device whose writes are appended to OutputFile (a host path) and whose
// DeviceIoControl IOCTL_PAR_QUERY_DEVICE_ID answers DeviceId1284; the path
// followed by "\Pipe01" and "\Pipe00" opens the two directions of a stream
// whose other ends PlatformOpenUsbPrinterSide hands to the test.
struct PLATFORM_USB_DEVICE {
    PCWSTR InstanceId;            // "USBPRINT\...\...USB001", "USB\VID_...\..."
    const GUID* InterfaceClass;   // null: no interface
    PCWSTR DevicePath;            // the interface's path
    PCWSTR HardwareId;            // SPDRP_HARDWAREID (one entry)
    PCWSTR ParentIdPrefix;        // when set: written to HKLM\SYSTEM\CurrentControlSet\Enum\<id>
    const char* DeviceId1284;     // null: the request fails
    const char* OutputFile;       // null: writes fail
};
KQPLATFORM_API BOOL PlatformAddUsbDevice(const PLATFORM_USB_DEVICE* device);
KQPLATFORM_API void PlatformClearUsbDevices();
// The printer's ends of the status channel of the device path: requests
// reads what the driver wrote to "\Pipe01", responses writes what it reads
// from "\Pipe00". A read waits at most 5 seconds for bytes, then answers
// what it has (and 0 bytes when the other end is closed).
KQPLATFORM_API BOOL PlatformOpenUsbPrinterSide(PCWSTR devicePath, HANDLE* requests, HANDLE* responses);
