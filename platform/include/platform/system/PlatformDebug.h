#pragma once
// What was written to the system debug output (OutputDebugStringW/A), for
// tests: the last 256 strings, one entry per call, oldest first.
#include <string>
#include <vector>
#include "platform/PlatformApi.h"

KQPLATFORM_API std::vector<std::u16string> PlatformRecentDebugOutput();
KQPLATFORM_API void PlatformClearDebugOutput();
