#pragma once
// The Setup interface: the cabinet iteration (SetupIterateCabinetW walks the
// files of a cabinet on disk and extracts those its callback asks for) and
// the device-information calls over the USB devices a test describes.
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinTypes.h"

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
// (none unless a test or seed adds them), then the root-enumerated devices
// registered in the machine hive (below), then, for DIGCF_ALLCLASSES without
// an enumerator or with "PCI", the machine's PCI devices of /sys/bus/pci:
// instance "PCI\VEN_v&DEV_d&SUBSYS_s&REV_r\<bus address>", hardware ids
// "PCI\VEN_v&DEV_d&SUBSYS_s&REV_r", "…&SUBSYS_s", "…&CC_ccssii" and
// "…&CC_ccss" (upper-case hexadecimal). Every call is also reachable
// through GetProcAddress of the built-in "setupapi.dll".
//
// Root-enumerated devices (device installation from an INF): a device made
// with SetupDiCreateDeviceInfoW lives in its set until DIF_REGISTERDEVICE
// writes it to HKLM\SYSTEM\CurrentControlSet\Enum\<instance id>
// ("ROOT\<CLASS>\0000", "0001", ... with DICD_GENERATE_ID): HardwareID and
// CompatibleIDs (REG_MULTI_SZ), ClassGUID, Class, DeviceDesc, FriendlyName,
// Mfg and Driver (REG_SZ), ConfigFlags. A registered device is present until
// its key goes. Its driver, installed by UpdateDriverForPlugAndPlayDevicesW
// ("newdev.dll"), has its key
// HKLM\SYSTEM\CurrentControlSet\Control\Class\{class guid}\<nnnn>, named by
// the device's Driver value: DriverDesc,
// ProviderName, DriverVersion, InfPath, InfSection, MatchingDeviceId and the
// install section's AddReg HKR values. The machine value InstallNeedsRestart
// (REG_DWORD) of HKLM\Software\Zelor\Platform\Devices, when not 0, makes
// every driver installation and property change ask for a restart.
typedef void* HDEVINFO;
#define DIGCF_DEFAULT 0x00000001u
#define DIGCF_PRESENT 0x00000002u
#define DIGCF_ALLCLASSES 0x00000004u
#define DIGCF_PROFILE 0x00000008u
#define DIGCF_DEVICEINTERFACE 0x00000010u
#define DIGCF_ALLCLASSES_PRESENT (DIGCF_ALLCLASSES | DIGCF_PRESENT)
#define SPDRP_DEVICEDESC 0x00000000u
#define SPDRP_HARDWAREID 0x00000001u
#define SPDRP_COMPATIBLEIDS 0x00000002u
#define SPDRP_CLASS 0x00000007u
#define SPDRP_CLASSGUID 0x00000008u
#define SPDRP_DRIVER 0x00000009u
#define SPDRP_MFG 0x0000000Bu
#define SPDRP_FRIENDLYNAME 0x0000000Cu
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_INVALID_USER_BUFFER 1784L
#define ERROR_INVALID_FLAGS 1004L
// The setup errors (APPLICATION_ERROR_MASK | ERROR_SEVERITY_ERROR | n).
#define ERROR_NO_ASSOCIATED_CLASS ((LONG)0xE0000200)
#define ERROR_CLASS_MISMATCH ((LONG)0xE0000201)
#define ERROR_KEY_DOES_NOT_EXIST ((LONG)0xE0000204)
#define ERROR_INVALID_CLASS ((LONG)0xE0000206)
#define ERROR_DEVINST_ALREADY_EXISTS ((LONG)0xE0000207)
#define ERROR_NO_SUCH_DEVINST ((LONG)0xE000020B)
#define ERROR_INVALID_CLASS_INSTALLER ((LONG)0xE000020D)
#define ERROR_DI_DO_DEFAULT ((LONG)0xE000020E)
#define ERROR_INVALID_MACHINENAME ((LONG)0xE0000220)
#define ERROR_NO_COMPAT_DRIVERS ((LONG)0xE0000228)
#define ERROR_INVALID_HWPROFILE ((LONG)0xE0000210)
#define ERROR_INVALID_REG_PROPERTY ((LONG)0xE0000209)
#define ERROR_NO_CLASSINSTALL_PARAMS ((LONG)0xE0000215)
#define MAX_CLASS_NAME_LEN 32
#define MAX_DEVICE_ID_LEN 200
#define SP_MAX_MACHINENAME_LENGTH (MAX_PATH + 3)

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
// USB and PCI devices: SPDRP_HARDWAREID only (REG_MULTI_SZ; the size asked
// for is in bytes). Root-enumerated devices: the properties above, from
// their values (REG_MULTI_SZ or REG_SZ); ERROR_INVALID_DATA for one the
// device does not have, ERROR_INSUFFICIENT_BUFFER with the size needed.
KQPLATFORM_API BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property,
                                                      PDWORD valueType, PBYTE buffer, DWORD bufferSize,
                                                      PDWORD requiredSize);
// As SetupDiGetClassDevsW; deviceInfoSet and machineName must be null (a
// remote machine: ERROR_INVALID_MACHINENAME), reserved null.
KQPLATFORM_API HDEVINFO SetupDiGetClassDevsExW(const GUID* classGuid, PCWSTR enumerator, HWND parent, DWORD flags,
                                               HDEVINFO deviceInfoSet, PCWSTR machineName, PVOID reserved);

// The class of an INF: its [Version] ClassGUID and Class (a class name
// alone takes the GUID of the known classes "Image", "Printer", "Ports",
// "USB", "Net", "Media", "System"; a GUID alone its name). FALSE with
// ERROR_FILE_NOT_FOUND (no file), ERROR_INVALID_CLASS (neither, or a GUID
// that is no GUID), ERROR_INSUFFICIENT_BUFFER (the name's size, with its
// terminator, in requiredSize).
KQPLATFORM_API BOOL SetupDiGetINFClassW(PCWSTR infName, GUID* classGuid, PWSTR className, DWORD classNameSize,
                                        PDWORD requiredSize);
// An empty set of that class (null: of any class); parent unused.
KQPLATFORM_API HDEVINFO SetupDiCreateDeviceInfoList(const GUID* classGuid, HWND parent);
#define DICD_GENERATE_ID 0x00000001u
#define DICD_INHERIT_CLASSDRVS 0x00000002u
// A new root-enumerated device in the set, not registered yet. With
// DICD_GENERATE_ID deviceName is a class name (at most MAX_CLASS_NAME_LEN
// characters, no backslash) and the instance id "ROOT\<NAME>\<nnnn>" the
// first number no registered or pending device holds; otherwise deviceName
// is the whole instance id (ERROR_DEVINST_ALREADY_EXISTS when registered).
// description becomes DeviceDesc. The set's class, when it has one, must
// be classGuid (ERROR_CLASS_MISMATCH).
KQPLATFORM_API BOOL SetupDiCreateDeviceInfoW(HDEVINFO set, PCWSTR deviceName, const GUID* classGuid,
                                             PCWSTR description, HWND parent, DWORD flags, PSP_DEVINFO_DATA device);
// Root-enumerated devices only: SPDRP_HARDWAREID, SPDRP_COMPATIBLEIDS
// (REG_MULTI_SZ, size in bytes with both terminators), SPDRP_FRIENDLYNAME,
// SPDRP_DEVICEDESC (REG_SZ); null buffer removes the value. Pending until
// registration, else written at once. Other devices or properties:
// ERROR_INVALID_REG_PROPERTY.
KQPLATFORM_API BOOL SetupDiSetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property,
                                                      const BYTE* buffer, DWORD bufferSize);

#define DIF_PROPERTYCHANGE 0x00000012u
#define DIF_REGISTERDEVICE 0x00000019u
#define DIF_NEWDEVICEWIZARD_FINISHINSTALL 0x0000001Eu
typedef UINT DI_FUNCTION;
// DIF_REGISTERDEVICE writes a pending root-enumerated device to the hive
// (ERROR_DEVINST_ALREADY_EXISTS when registered, ERROR_NO_SUCH_DEVINST for
// a device not of this kind). DIF_PROPERTYCHANGE applies the device's
// class-install parameters (SP_PROPCHANGE_PARAMS; none:
// ERROR_NO_CLASSINSTALL_PARAMS): DICS_PROPCHANGE restarts a registered
// device (PlatformSetDeviceHook hears of it), leaving DI_NEEDRESTART in its
// install parameters when the machine asks for restarts and the device has
// a driver. Any other function has no handler: FALSE with
// ERROR_DI_DO_DEFAULT, as when no class installer takes it.
KQPLATFORM_API BOOL SetupDiCallClassInstaller(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA device);

struct SP_CLASSINSTALL_HEADER {
    DWORD cbSize;  // sizeof(SP_CLASSINSTALL_HEADER)
    DI_FUNCTION InstallFunction;
};
typedef SP_CLASSINSTALL_HEADER* PSP_CLASSINSTALL_HEADER;
#define DICS_ENABLE 0x00000001u
#define DICS_DISABLE 0x00000002u
#define DICS_PROPCHANGE 0x00000003u
#define DICS_START 0x00000004u
#define DICS_STOP 0x00000005u
#define DICS_FLAG_GLOBAL 0x00000001u
#define DICS_FLAG_CONFIGSPECIFIC 0x00000002u
struct SP_PROPCHANGE_PARAMS {
    SP_CLASSINSTALL_HEADER ClassInstallHeader;
    DWORD StateChange;
    DWORD Scope;
    DWORD HwProfile;
};
// The parameters a later SetupDiCallClassInstaller of the header's function
// uses (a null header clears them); the header's size must be the
// header's, the whole size that of the function's record.
KQPLATFORM_API BOOL SetupDiSetClassInstallParamsW(HDEVINFO set, PSP_DEVINFO_DATA device,
                                                  PSP_CLASSINSTALL_HEADER header, DWORD size);

#define DI_NEEDRESTART 0x00000080u
#define DI_NEEDREBOOT 0x00000100u
struct SP_DEVINSTALL_PARAMS_W {
    DWORD cbSize;  // sizeof(SP_DEVINSTALL_PARAMS_W)
    DWORD Flags;
    DWORD FlagsEx;
    HWND hwndParent;
    void* InstallMsgHandler;
    PVOID InstallMsgHandlerContext;
    void* FileQueue;
    ULONG_PTR ClassInstallReserved;
    DWORD Reserved;
    WCHAR DriverPath[MAX_PATH];
};
typedef SP_DEVINSTALL_PARAMS_W* PSP_DEVINSTALL_PARAMS_W;
// The device's install parameters (Flags: DI_NEEDRESTART, DI_NEEDREBOOT
// left by the calls above), or the set's with a null device.
KQPLATFORM_API BOOL SetupDiGetDeviceInstallParamsW(HDEVINFO set, PSP_DEVINFO_DATA device,
                                                   PSP_DEVINSTALL_PARAMS_W params);

struct SP_DEVINFO_LIST_DETAIL_DATA_W {
    DWORD cbSize;  // sizeof(SP_DEVINFO_LIST_DETAIL_DATA_W)
    GUID ClassGuid;
    HANDLE RemoteMachineHandle;  // null: this machine
    WCHAR RemoteMachineName[SP_MAX_MACHINENAME_LENGTH];
};
typedef SP_DEVINFO_LIST_DETAIL_DATA_W* PSP_DEVINFO_LIST_DETAIL_DATA_W;
KQPLATFORM_API BOOL SetupDiGetDeviceInfoListDetailW(HDEVINFO set, PSP_DEVINFO_LIST_DETAIL_DATA_W detail);

#define DIREG_DEV 0x00000001u
#define DIREG_DRV 0x00000002u
// A key of a registered root-enumerated device: DIREG_DRV its driver key
// (ERROR_KEY_DOES_NOT_EXIST without a driver), DIREG_DEV its "Device
// Parameters" key (made when missing). INVALID_HANDLE_VALUE on failure.
KQPLATFORM_API HKEY SetupDiOpenDevRegKey(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD scope, DWORD hwProfile,
                                         DWORD keyType, REGSAM access);

// The configuration manager: a device node (SP_DEVINFO_DATA::DevInst) to
// its instance id. machine must be null.
typedef DWORD DEVINST;
typedef DWORD CONFIGRET;
typedef HANDLE HMACHINE;
#define CR_SUCCESS 0x00000000u
#define CR_INVALID_POINTER 0x00000003u
#define CR_INVALID_FLAG 0x00000004u
#define CR_INVALID_DEVNODE 0x00000005u
#define CR_BUFFER_SMALL 0x0000001Au
#define CR_INVALID_MACHINENAME 0x0000002Fu
// The id and its terminator; CR_BUFFER_SMALL (the id cut to the buffer,
// unterminated when it fills it) when it does not fit.
KQPLATFORM_API CONFIGRET CM_Get_Device_ID_ExW(DEVINST device, PWSTR buffer, ULONG bufferLength, ULONG flags,
                                              HMACHINE machine);

// "newdev.dll": installs the INF's driver for the model line of hardwareId
// on every present device whose hardware or compatible ids hold it (case
// ignored): copies the install section's CopyFiles (the INF's folder to
// DestinationDirs: 10 the Windows folder, 11 and the default the system
// folder, 12 its drivers folder), writes the driver key and the device's
// Driver, Class, ClassGUID, Mfg and DeviceDesc, and calls the device hook
// while each device installs. *rebootRequired: whether the machine asks for
// a restart. Administrators only (ERROR_ACCESS_DENIED). FALSE with
// ERROR_INVALID_FLAGS, ERROR_FILE_NOT_FOUND (no INF, a file to copy
// missing), ERROR_NO_SUCH_DEVINST (no device), ERROR_NO_COMPAT_DRIVERS (no
// model of the id), ERROR_NO_MORE_ITEMS (every device has that driver and
// INSTALLFLAG_FORCE is not given), ERROR_INVALID_DATA (a copied name that
// leaves its folders).
#define INSTALLFLAG_FORCE 0x00000001u
#define INSTALLFLAG_READONLY 0x00000002u
#define INSTALLFLAG_NONINTERACTIVE 0x00000004u
KQPLATFORM_API BOOL UpdateDriverForPlugAndPlayDevicesW(HWND owner, PCWSTR hardwareId, PCWSTR fullInfPath,
                                                       DWORD installFlags, BOOL* rebootRequired);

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

// Tests: a hook told of each device that UpdateDriverForPlugAndPlayDevicesW
// installs (PLATFORM_DEVICE_INSTALLING, after its driver key is written and
// before the call returns: a scan driver's setup code runs there) and of
// each DIF_PROPERTYCHANGE restart (PLATFORM_DEVICE_RESTARTED), on the
// calling thread; null removes it.
#define PLATFORM_DEVICE_INSTALLING 1u
#define PLATFORM_DEVICE_RESTARTED 2u
typedef void (*PLATFORM_DEVICE_HOOK)(DWORD event, PCWSTR instanceId, PCWSTR hardwareId, void* context);
KQPLATFORM_API void PlatformSetDeviceHook(PLATFORM_DEVICE_HOOK hook, void* context);
