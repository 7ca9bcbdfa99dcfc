#pragma once
// The clipboard, for text: one per process, opened by one thread at a time.
// CF_TEXT (bytes of the ANSI code page) and CF_UNICODETEXT stand for each
// other: while one is held the other is available, made from it (up to its
// first terminator) when first asked for and owned by the clipboard; putting
// either drops a text made from the one put before.
#include "platform/PlatformApi.h"
#include "platform/windows/WinUser.h"

#define CF_TEXT 1
#define CF_UNICODETEXT 13

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

// Fails with ERROR_ACCESS_DENIED while another thread has it open.
KQPLATFORM_API BOOL OpenClipboard(HWND owner);
KQPLATFORM_API BOOL CloseClipboard();
// Frees the data held; needs the clipboard open (ERROR_CLIPBOARD_NOT_OPEN).
KQPLATFORM_API BOOL EmptyClipboard();
// CF_UNICODETEXT or CF_TEXT (else ERROR_NOT_SUPPORTED), a GlobalAlloc block the
// clipboard then owns and frees; no delayed rendering (a null block fails
// with ERROR_INVALID_PARAMETER). Needs the clipboard open.
KQPLATFORM_API HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's own block (the caller locks it, never frees it); null
// when the format is not held. Needs the clipboard open.
KQPLATFORM_API HANDLE GetClipboardData(UINT format);
KQPLATFORM_API BOOL IsClipboardFormatAvailable(UINT format);
