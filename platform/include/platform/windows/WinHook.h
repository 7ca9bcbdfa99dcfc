#pragma once
// Message filter hooks. Only WH_MSGFILTER for the calling thread: every
// modal dialog loop calls the thread's hooks, newest first, with
// MSGF_DIALOGBOX and the message before the dialog handles it, and a
// tracked popup menu with MSGF_MENU and the key that answers it
// (TrackPopupMenu, platform/windows/WinMenu.h); a hook answering non-zero swallows
// the message.
#include "platform/PlatformApi.h"
#include "platform/windows/WinUser.h"

struct HHOOK__;
typedef HHOOK__* HHOOK;
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

#define WH_MSGFILTER (-1)
#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2

#ifndef ERROR_INVALID_HOOK_FILTER
#define ERROR_INVALID_HOOK_FILTER 1426L
#endif
#ifndef ERROR_INVALID_HOOK_HANDLE
#define ERROR_INVALID_HOOK_HANDLE 1404L
#endif
#ifndef ERROR_HOOK_NEEDS_HMOD
#define ERROR_HOOK_NEEDS_HMOD 1428L
#endif

// threadId must be the calling thread's (0, a hook of every thread, needs a
// module: ERROR_HOOK_NEEDS_HMOD; another thread: ERROR_ACCESS_DENIED); any
// other hook type fails with ERROR_INVALID_HOOK_FILTER. A thread's hooks are
// removed when it ends.
KQPLATFORM_API HHOOK SetWindowsHookExW(int hookType, HOOKPROC proc, HINSTANCE module, DWORD threadId);
// The next hook of the chain after hook, 0 at its end.
KQPLATFORM_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
KQPLATFORM_API BOOL UnhookWindowsHookEx(HHOOK hook);
