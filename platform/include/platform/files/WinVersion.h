#pragma once
// The Windows version the process sees, the processor architecture and the
// process command line. The version is a setting of the process: Windows 7
// SP1 (6.1.7601, workstation, NT platform, x64) unless KQ_WINDOWS_VERSION
// ("major.minor[.build][ kind]", kind "9x" for the Windows 9x platform on
// x86, "x86" or "x64" for NT on that processor: "4.10 9x", "5.1 x86") says
// otherwise or a test sets another one.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

#define VER_PLATFORM_WIN32_WINDOWS 1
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
// Windows form, quoted when it holds a blank, then the arguments written by
// Windows' argument rules (quoted when empty or holding a blank, tab or
// quote; a quote as \" and the backslashes before one doubled), so splitting
// the line gives them back. Valid for the life of the process.
KQPLATFORM_API LPWSTR GetCommandLineW();

// "kernel32.dll": the process runs natively, so *wow64 is always FALSE.
// FALSE with ERROR_INVALID_PARAMETER for a null handle or result.
KQPLATFORM_API BOOL IsWow64Process(HANDLE process, BOOL* wow64);

// ---- Tests and hosts ---------------------------------------------------------------------------
// Sets the version, product type (VER_NT_*), service-pack text (null: none)
// and architecture for the whole process, on the NT platform (not R2).
KQPLATFORM_API void PlatformSetWindowsVersion(DWORD major, DWORD minor, DWORD build, BYTE productType,
                                              LPCWSTR servicePack, WORD architecture);
// The platform (VER_PLATFORM_WIN32_*) and whether the system is a Server
// 2003 R2 (GetSystemMetrics(SM_SERVERR2)), kept until the next reset.
KQPLATFORM_API void PlatformSetWindowsPlatform(DWORD platformId, BOOL serverR2);
// The SM_SERVERR2 setting (false unless set).
KQPLATFORM_API bool PlatformIsServerR2();
// Back to KQ_WINDOWS_VERSION or the default.
KQPLATFORM_API void PlatformResetWindowsVersion();

// ---- File version information ------------------------------------------------------------
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
// The version blocks are kept by path (Windows form, compared without regard
// to case): a program registers its own at start, a test a file's with
// PlatformRegisterFileVersionInfo; other files have none (0 with
// ERROR_RESOURCE_TYPE_NOT_FOUND). *handle is set to 0.
KQPLATFORM_API DWORD GetFileVersionInfoSizeW(LPCWSTR file, DWORD* handle);
// Copies the block; FALSE with ERROR_INSUFFICIENT_BUFFER when size is short.
KQPLATFORM_API BOOL GetFileVersionInfoW(LPCWSTR file, DWORD handle, DWORD size, LPVOID data);
// In a block as the two calls above give it: "\" the VS_FIXEDFILEINFO,
// "\StringFileInfo\<language and code page>\<name>" a text (length in
// characters with the terminator), "\VarFileInfo\Translation" the
// translations (length in bytes). FALSE when the block holds no such value
// or is malformed; nothing is read past the block's stated length.
KQPLATFORM_API BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, UINT* length);

struct PlatformVersionString {
    LPCWSTR name;   // "FileDescription", "ProductVersion", ...
    LPCWSTR value;
};
// Keeps the block of the file at path (replacing one kept): the file and
// product version (major << 16 | minor, build << 16 | revision), one string
// table of the translation (a language id and code page, 0x0409 and 1200:
// "040904b0") with the texts given.
KQPLATFORM_API void PlatformRegisterFileVersionInfo(LPCWSTR path, DWORD versionMS, DWORD versionLS, WORD language,
                                                    WORD codePage, const PlatformVersionString* strings, UINT count);
// Forgets every kept block.
KQPLATFORM_API void PlatformResetFileVersionInfo();
