#pragma once
// Ending the session or restarting the machine. The host is never shut
// down: a request that Windows would carry out is recorded instead, one
// line "0x<flags> 0x<reason>" appended to <root>/shutdown-requests, for
// whatever stands for the restart.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

#ifndef ERROR_PRIVILEGE_NOT_HELD
#define ERROR_PRIVILEGE_NOT_HELD 1314L
#endif

#define EWX_LOGOFF 0x00000000u
#define EWX_SHUTDOWN 0x00000001u
#define EWX_REBOOT 0x00000002u
#define EWX_FORCE 0x00000004u
#define EWX_POWEROFF 0x00000008u
#define EWX_FORCEIFHUNG 0x00000010u

// Shutting down, restarting or powering off needs SeShutdownPrivilege
// enabled in the process's token (ERROR_PRIVILEGE_NOT_HELD otherwise); a
// log-off needs nothing.
KQPLATFORM_API BOOL ExitWindowsEx(UINT flags, DWORD reason);

// "shell32.dll", also by ordinal 59: the shell's restart prompt. The prompt
// is a message box of the owner (caption "System Settings Change", Yes and
// No, the question icon), answered as every box is (scripted, recorded);
// on Yes the restart with these EWX_ flags is recorded as ExitWindowsEx
// records it, the shell holding the privilege itself. Answers the button.
KQPLATFORM_API int RestartDialog(HWND owner, LPCWSTR prompt, DWORD flags);
