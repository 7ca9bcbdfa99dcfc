#pragma once
// Mouse cursors. There is no pointer on the headless screen: the current
// cursor is plain per-thread state (each thread has its own input state, as
// threads whose input is not attached do), the arrow until the thread sets
// another. The system cursors are shared objects: loading one twice gives
// the same handle, and they are never destroyed.
#include "platform/PlatformApi.h"
#include "platform/windows/WinResource.h"
#include "platform/windows/WinUser.h"

#ifndef ERROR_INVALID_CURSOR_HANDLE
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#endif

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)

// instance null: a system cursor by its IDC_* id. Otherwise the module's
// cursor of that name: a registered RT_GROUP_CURSOR resource (WinResource.h;
// its bytes are not read, as there is no pointer to draw), one shared
// handle per module and name. Anything else gives null with
// ERROR_RESOURCE_NAME_NOT_FOUND.
KQPLATFORM_API HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Makes cursor (null: none) the calling thread's cursor and returns the one
// it replaces. A handle that is not a cursor fails: null with
// ERROR_INVALID_CURSOR_HANDLE, and nothing changes.
KQPLATFORM_API HCURSOR SetCursor(HCURSOR cursor);
// The calling thread's cursor: the arrow until the thread sets one, null
// after SetCursor(nullptr).
KQPLATFORM_API HCURSOR GetCursor();
