#pragma once
// The version a system library reports through its DllGetVersion export.
#include <cstdint>

#include "platform/system/WinTypes.h"

// major << 16 | minor of the library's DllGetVersion; 0 when the library does
// not load, has no such export or the export fails.
uint32_t GetDllVersion(const WCHAR* library);
