#pragma once
// Keyboard accelerator tables: loaded from a module's RT_ACCELERATOR resource
// (entries of four 16-bit words: flags, key, command, padding; the last
// entry's flags hold 0x80) and turned into WM_COMMAND by
// TranslateAcceleratorW.
#include "platform/PlatformApi.h"
#include "platform/windows/WinResource.h"
#include "platform/windows/WinUser.h"

typedef HANDLE HACCEL;

#define RT_ACCELERATOR MAKEINTRESOURCEW(9)

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
typedef ACCEL* LPACCEL;

// Null with ERROR_RESOURCE_NAME_NOT_FOUND (or _TYPE_) when the module has no
// such table, ERROR_INVALID_DATA for one without its last entry.
KQPLATFORM_API HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name);
KQPLATFORM_API HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
KQPLATFORM_API BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to count entries (all when entries is null: the count).
KQPLATFORM_API int CopyAcceleratorTableW(HACCEL table, ACCEL* entries, int count);
// A key-down (FVIRTKEY entries, Shift, Ctrl and Alt as the entry asks) or a
// character (the others) of message that an entry names: the entry's
// command sent to window as WM_COMMAND (HIWORD 1) and nonzero.
KQPLATFORM_API int TranslateAcceleratorW(HWND window, HACCEL table, const MSG* message);
