#pragma once
// The system texts of the internet library's codes (12000 to 12175); null
// for other codes.
#include "platform/system/WinTypes.h"

const char16_t* PlatformInternetMessage(DWORD code);
