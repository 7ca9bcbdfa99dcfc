#pragma once
// Loading libraries at run time on the dynamic linker. A module's handle is
// its load base (the same handle GetModuleHandleW and PlatformModuleFromAddress
// give), and every handle LoadLibrary* hands out carries one reference that
// FreeLibrary gives back.
//
// Names: a path (anything with '\' or '/') is a Windows-form path translated
// by the file calls' rules; a bare name is first looked for among the loaded
// modules, then in the program's folder. In either place a "name.dll" that
// does not exist as written is looked for as "libname.so", then "name.so";
// a name without extension counts as "name.dll".
//
// "cabinet.dll" is built in: it is the platform library itself, whose
// GetProcAddress answers the FCI/FDI calls (platform/setup/WinCabinet.h) by name
// and by their ordinals (FCICreate 10 ... FCIDestroy 14, FDICreate 20 ...
// FDIDestroy 23). So are "winspool.drv" and "printui.dll" (bare or in the
// system folder): their GetProcAddress answers the print system's calls that
// code looks up (platform/spooler/WinSpool.h, platform/spooler/WinPrintUi.h) by name, and
// SetDefaultPrinterW also by its ordinal 204. "wldap32.dll" answers the LDAP
// calls (platform/network/WinLdap.h) by name and by these ordinals: ldap_initW 301,
// LdapGetLastError 302, ldap_set_optionW 303, ldap_connect 304, ldap_bind_sW
// 305, ldap_search_sW 306, ldap_search_ext_sW 307, ldap_count_entries 308,
// ldap_first_entry 309, ldap_next_entry 310, ldap_first_attributeW 311,
// ldap_next_attributeW 312, ldap_get_valuesW 313, ldap_count_valuesW 314,
// ldap_value_freeW 315, ldap_memfreeW 316, ber_free 317, ldap_msgfree 318,
// ldap_unbind 319. "UxTheme.dll" answers IsThemeActive, OpenThemeData,
// CloseThemeData and DrawThemeBackground (platform/windows/WinTheme.h),
// "comctl32.dll" InitCommonControlsEx and _TrackMouseEvent
// (platform/controls/WinCommonControls.h), by name; the system folder holds files of
// both names (MachineRoot.h). "kernel32.dll", "shell32.dll", "advapi32.dll"
// and "ws2_32.dll" answer the calls code looks up in them
// (GetNativeSystemInfo, the process snapshot, CheckTokenMembership, the
// resolver) by name, and shell32's RestartDialog also by its ordinal 59.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

typedef INT_PTR (*FARPROC)();

// A looked-up operation as its real type. Goes through void*, as the linker
// hands symbols out, so no function-type cast is needed.
template <class Function>
Function PlatformProcAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}

// An ordinal passed where GetProcAddress takes a name.
#ifndef MAKEINTRESOURCEA
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif

// LoadLibraryExW flags. The search flag is accepted and changes nothing: a
// path is always loaded from its own folder.
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008

// GetModuleHandleExW flags.
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

// Null with ERROR_MOD_NOT_FOUND when no file is found, ERROR_BAD_EXE_FORMAT
// when a file is found that the linker refuses.
KQPLATFORM_API HMODULE LoadLibraryW(LPCWSTR fileName);
// file must be null; LOAD_LIBRARY_AS_DATAFILE and DONT_RESOLVE_DLL_REFERENCES
// are refused with ERROR_INVALID_PARAMETER (nothing here maps a file as data).
KQPLATFORM_API HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
// The narrow forms read the name in the ANSI code page.
KQPLATFORM_API HMODULE LoadLibraryA(LPCSTR fileName);
KQPLATFORM_API HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);
// Gives back one reference taken by LoadLibrary* or GetModuleHandleExW. A
// handle holding none of those references fails with ERROR_INVALID_HANDLE
// (modules loaded by the program's own linking are never unloaded here).
KQPLATFORM_API BOOL FreeLibrary(HMODULE module);
// By name, or by ordinal (MAKEINTRESOURCEA): only the built-in libraries
// have ordinals. Null with ERROR_PROC_NOT_FOUND when absent.
KQPLATFORM_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// A loaded module by name (null: the program), or with FROM_ADDRESS the one
// holding the address given as name. Unless UNCHANGED_REFCOUNT is given the
// handle carries a reference for FreeLibrary. PIN is accepted.
KQPLATFORM_API BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module);
