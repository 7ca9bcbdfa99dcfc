#pragma once
// Message boxes and beeps. Nothing is shown: every box is recorded (owner,
// caption, text, style) and answered at once, from the answers a test
// queued (PlatformTesting.h) or else with the style's default button, so a
// box never blocks a test or a service process.
#include "platform/windows/WinUser.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_USERICON 0x00000080L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
#define MB_SERVICE_NOTIFICATION 0x00200000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define MB_MODEMASK 0x00003000L
#define MB_MISCMASK 0x0000C000L

// The button pressed (IDOK ... IDCONTINUE). A null caption reads "Error".
// 0 with ERROR_INVALID_WINDOW_HANDLE for an invalid owner and with
// ERROR_INVALID_MSGBOX_STYLE for an unknown button set. Default answer: the
// MB_DEFBUTTONn button of the set (the first when there is no such button,
// or when it is the Help button, which does not close a box).
KQPLATFORM_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
KQPLATFORM_API int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD languageId);
// Recorded; 0xFFFFFFFF is the simple beep.
KQPLATFORM_API BOOL MessageBeep(UINT type);
// Recorded beside MessageBeep's record, never sounded. FALSE with
// ERROR_INVALID_PARAMETER for a frequency outside 37 to 32767 hertz.
KQPLATFORM_API BOOL Beep(DWORD frequency, DWORD duration);
