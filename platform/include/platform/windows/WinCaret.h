#pragma once
// The caret: one per thread, owned by a window of that thread, with Windows
// semantics. CreateCaret makes it hidden (hide count 1); ShowCaret and
// HideCaret count down and up, and it shows at count 0. Positions are in the
// owner's client area. Nothing blinks: a shown caret is drawn by inverting
// its rectangle, cut to the owner's visible area, in captures
// (PlatformCaptureWindow) and nowhere else, so window pixels never hold it.
// A caret whose owner is destroyed is gone.
#include "platform/PlatformApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

// Replaces the thread's caret. bitmap null: solid; other bitmaps (and the
// gray caret, (HBITMAP)1) fail with ERROR_NOT_SUPPORTED. A width or height
// of 0 is the border width or height (SM_CXBORDER, SM_CYBORDER). Fails with
// ERROR_INVALID_WINDOW_HANDLE for a window of another thread or none.
KQPLATFORM_API BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
// The thread's caret, whoever owns it; ERROR_ACCESS_DENIED when it has none.
KQPLATFORM_API BOOL DestroyCaret();
// window: the owner, or null for the thread's caret whoever owns it; another
// window, or no caret, fails with ERROR_ACCESS_DENIED. ShowCaret of a shown
// caret fails too and changes nothing.
KQPLATFORM_API BOOL ShowCaret(HWND window);
KQPLATFORM_API BOOL HideCaret(HWND window);
// The thread's caret, in its owner's client area; ERROR_ACCESS_DENIED
// without one.
KQPLATFORM_API BOOL SetCaretPos(int x, int y);
KQPLATFORM_API BOOL GetCaretPos(POINT* point);
