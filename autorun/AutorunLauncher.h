#pragma once
// The autorun launcher: from the programs below the current folder, whether
// an "autorun.inf" lies there and the processor of the running Windows, it
// opens the startup menu or starts one installer itself and waits for it.
#include "platform/system/WinTypes.h"

// True on 64-bit Windows, whatever the bitness of the caller: the native
// system information of the loaded "kernel32.dll", else GetSystemInfo.
bool Is64BitWindows();

// Starts the program (no arguments, the caller's folder and environment)
// and waits until its primary thread has ended; showNormal asks for a
// normal window. False when it could not be created.
bool RunProgramAndWait(LPCWSTR program, bool showNormal);

// The choice and the launch from the current folder. Answers the shell's
// result for an open (above 32 on success), 1 or 0 for a direct start
// (created or not), -1 when no listed program is there.
int LaunchFromCurrentFolder();
