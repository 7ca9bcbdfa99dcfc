#pragma once
// The system texts of the Windows Sockets codes; null for other codes.
#include "platform/system/WinTypes.h"

const char16_t* PlatformSocketMessage(DWORD code);
