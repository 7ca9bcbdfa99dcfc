#pragma once
// The Windows version the process sees, the processor architecture and the
// process command line. The version is a setting of the process: Windows 7
// SP1 (6.1.7601, workstation, NT platform, x64) unless KQ_WINDOWS_VERSION
// ("major.minor[.build]") says otherwise or a test sets another one.
#include "platform/PlatformApi.h"
#include "platform/WinTypes.h"

#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 0x0000001
#define VER_NT_DOMAIN_CONTROLLER 0x0000002
#define VER_NT_SERVER 0x0000003

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
typedef OSVERSIONINFOW* LPOSVERSIONINFOW;
typedef OSVERSIONINFOEXW* LPOSVERSIONINFOEXW;

// dwOSVersionInfoSize must be the size of one of the two records
// (ERROR_INVALID_PARAMETER otherwise); the extended fields are filled for
// the extended record only.
KQPLATFORM_API BOOL GetVersionExW(LPOSVERSIONINFOW info);

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_IA64 6
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xFFFF

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    WORD wReserved;
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;

// The architecture of the system set with the version (x64 by default);
// both calls answer the same, as the process runs natively.
KQPLATFORM_API void GetSystemInfo(LPSYSTEM_INFO info);
KQPLATFORM_API void GetNativeSystemInfo(LPSYSTEM_INFO info);

// The process's command line as Windows gives it: the program's path in
// Windows form, quoted when it holds a blank, then the arguments, each
// quoted when it holds a blank. Valid for the life of the process.
KQPLATFORM_API LPWSTR GetCommandLineW();

// ---- Tests and hosts ---------------------------------------------------------------------------
// Sets the version, product type (VER_NT_*), service-pack text (null: none)
// and architecture for the whole process.
KQPLATFORM_API void PlatformSetWindowsVersion(DWORD major, DWORD minor, DWORD build, BYTE productType,
                                              LPCWSTR servicePack, WORD architecture);
// Back to KQ_WINDOWS_VERSION or the default.
KQPLATFORM_API void PlatformResetWindowsVersion();
