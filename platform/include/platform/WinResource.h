#pragma once
// String-table resources of modules. A module's table is registered by the
// module itself (its resource data is compiled in); LoadStringW reads it.
#include "platform/PlatformApi.h"
#include "platform/WinTypes.h"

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
