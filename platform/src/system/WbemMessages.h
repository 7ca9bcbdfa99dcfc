#pragma once
// The texts of the WMI codes (0x80041000 to 0x80044000) that the built-in
// "wbem\wmiutils.dll" holds; null for other codes.
#include "platform/system/WinTypes.h"

const char16_t* PlatformWbemMessage(DWORD code);
