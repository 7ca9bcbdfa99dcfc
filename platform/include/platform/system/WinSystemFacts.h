#pragma once
// Facts about the computer: memory, a drive's space and file system, the
// display devices, and where the hardware facts are read from.
//
// Memory comes from /proc/meminfo (the page file is the swap); a drive's
// space is statvfs of the folder its letter maps to, its file system the
// Windows name of the Linux one ("FAT32" for vfat, "exFAT",
// "CDFS" for iso9660, "UDF", and "NTFS" for every other). The
// screen is headless: one adapter "\\.\DISPLAY1" ("Headless Display
// Adapter", attached to the desktop, primary) with one monitor
// "\\.\DISPLAY1\Monitor0" ("Generic Non-PnP Monitor"). Every call is also
// reachable through GetProcAddress of the built-in "kernel32.dll" and
// "user32.dll".
#include <string>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

typedef std::uint64_t DWORDLONG;

struct MEMORYSTATUSEX {
    DWORD dwLength;  // must be sizeof(MEMORYSTATUSEX), 64
    DWORD dwMemoryLoad;
    DWORDLONG ullTotalPhys;
    DWORDLONG ullAvailPhys;
    DWORDLONG ullTotalPageFile;
    DWORDLONG ullAvailPageFile;
    DWORDLONG ullTotalVirtual;
    DWORDLONG ullAvailVirtual;
    DWORDLONG ullAvailExtendedVirtual;
};
typedef MEMORYSTATUSEX* LPMEMORYSTATUSEX;
static_assert(sizeof(MEMORYSTATUSEX) == 64, "MEMORYSTATUSEX keeps its Windows size");

// FALSE with ERROR_INVALID_PARAMETER when dwLength is not 64.
KQPLATFORM_API BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX buffer);

// root: a drive's root ("C:\"), null for the current directory's drive.
// The cluster is the file system's block; counts above 2^32 - 1 clusters are
// cut, as Windows does. FALSE with the last error of a missing drive.
KQPLATFORM_API BOOL GetDiskFreeSpaceW(LPCWSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                                      LPDWORD freeClusters, LPDWORD totalClusters);
// Any folder of a drive; free to the caller equals the total free bytes.
KQPLATFORM_API BOOL GetDiskFreeSpaceExW(LPCWSTR directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                                        ULARGE_INTEGER* totalFree);

#define FILE_CASE_SENSITIVE_SEARCH 0x00000001
#define FILE_CASE_PRESERVED_NAMES 0x00000002
#define FILE_UNICODE_ON_DISK 0x00000004
// root must name a drive's root ("C:\"); the volume name is the drive's
// letter folder name, the serial number the file system's id. Buffers too
// small fail with ERROR_BAD_LENGTH.
KQPLATFORM_API BOOL GetVolumeInformationW(LPCWSTR root, LPWSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                                          LPDWORD maximumComponentLength, LPDWORD fileSystemFlags,
                                          LPWSTR fileSystemName, DWORD fileSystemNameSize);

#define DISPLAY_DEVICE_ATTACHED_TO_DESKTOP 0x00000001
#define DISPLAY_DEVICE_PRIMARY_DEVICE 0x00000004
#define DISPLAY_DEVICE_ACTIVE 0x00000001
#define DISPLAY_DEVICE_ATTACHED 0x00000002
struct DISPLAY_DEVICEW {
    DWORD cb;  // must be sizeof(DISPLAY_DEVICEW), 840
    WCHAR DeviceName[32];
    WCHAR DeviceString[128];
    DWORD StateFlags;
    WCHAR DeviceID[128];
    WCHAR DeviceKey[128];
};
typedef DISPLAY_DEVICEW* PDISPLAY_DEVICEW;
static_assert(sizeof(DISPLAY_DEVICEW) == 840, "DISPLAY_DEVICEW keeps its Windows size");

// device null: the adapters by index; an adapter's DeviceName: its monitors.
// FALSE when the index is past the last or cb is wrong.
KQPLATFORM_API BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, PDISPLAY_DEVICEW displayDevice, DWORD flags);

// ---- Tests ----------------------------------------------------------------------------
// The host folder standing for "/" where /proc, /sys, the DMI files and
// pci.ids are read (null or empty: the real ones). The machine store's
// hardware keys are written again from there.
KQPLATFORM_API void PlatformSetHardwareRoot(const char* hostFolder);
KQPLATFORM_API std::string PlatformHardwareRoot();
