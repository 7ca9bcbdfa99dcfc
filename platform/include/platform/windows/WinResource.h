#pragma once
// String-table resources of modules. A module's table is registered by the
// module itself (its resource data is compiled in); LoadStringW reads it.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

// Copies at most max - 1 characters of resource id of module and
// terminates; returns the characters copied (0 with
// ERROR_RESOURCE_NAME_NOT_FOUND when absent). max 0 stores a read-only
// pointer to the resource text in *buffer (reinterpreted as WCHAR**) and
// returns its length, as Windows does.
KQPLATFORM_API int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int max);

// Adds or replaces string id in module's table. The text is copied.
KQPLATFORM_API void PlatformRegisterStringResource(HINSTANCE module, UINT id, LPCWSTR text);
// Removes every string of module (at module unload).
KQPLATFORM_API void PlatformUnregisterStringResources(HINSTANCE module);

// ---- Binary resources ----------------------------------------------------------------
// Resources of any type, found by name and type: each an ordinal
// (MAKEINTRESOURCEW), "#n" for the ordinal n, or a name compared
// case-insensitively. A module registers its own (its resource data is
// compiled in); a null module stands for the program.
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif
#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#endif
struct HRSRC__;
typedef HRSRC__* HRSRC;
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_DIALOG MAKEINTRESOURCEW(5)

// Null with ERROR_RESOURCE_TYPE_NOT_FOUND when the module has no resource
// of that type, ERROR_RESOURCE_NAME_NOT_FOUND when it has none of that name.
KQPLATFORM_API HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's bytes stay where they are while the module's resources are
// registered: LoadResource hands out a handle whose LockResource is a
// read-only pointer to them. Nothing needs freeing.
KQPLATFORM_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
KQPLATFORM_API LPVOID LockResource(HGLOBAL resource);
KQPLATFORM_API DWORD SizeofResource(HMODULE module, HRSRC resource);

// Adds or replaces a resource of module; the bytes are not copied and must
// outlive the registration. Registering an icon resource, or unregistering,
// frees the module's shared icons (WinIcon.h): later loads read the new bytes.
KQPLATFORM_API void PlatformRegisterResource(HMODULE module, LPCWSTR name, LPCWSTR type, const void* bytes,
                                             DWORD size);
// Removes every binary resource of module.
KQPLATFORM_API void PlatformUnregisterResources(HMODULE module);
