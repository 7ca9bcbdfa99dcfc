#pragma once
// The entry of a program built on the platform: kqwinmain's main calls the
// program's WinMain with the program's module, no previous instance, the
// command line after the program's name as GetCommandLineW gives it (in the
// ANSI code page) and SW_SHOWDEFAULT, and makes its answer the exit status
// (Linux keeps the low 8 bits: -1 reads 255). Before it the process records
// to the machine root (PlatformRecords.h), with KQ_SCREENSHOT_NAME set
// names its captures' folder after it, and starts its user
// (PlatformUserScript.h).
#include "platform/system/WinTypes.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
