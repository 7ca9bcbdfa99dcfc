#pragma once
// The paint cycle of the headless window manager: update rectangles,
// WM_PAINT and WM_ERASEBKGND, BeginPaint / EndPaint, invalidation and
// validation, and the test helper that captures a window as a PNG.
//
// Each window keeps one update rectangle (the bounding box of what was
// invalidated; Windows keeps a region). WM_PAINT is made by GetMessageW and
// PeekMessageW when no sent or posted message is waiting and WM_QUIT is not
// set, before due timers, for the first visible window of the thread with
// an update rectangle, parents before children; WM_SETREDRAW FALSE holds a
// window's painting (and its children's) until WM_SETREDRAW TRUE, and
// invalidations made meanwhile are painted then. Hidden windows have no
// update rectangle: invalidating one does nothing, showing it invalidates
// all of it. A window whose procedure answers WM_PAINT without BeginPaint or
// ValidateRect is validated after it, so the queue can go idle.
//
// What invalidates, as on Windows:
// - showing a window: the window and its visible descendants, with erase;
// - hiding, moving, sizing or destroying a child window: the parent where
//   the child was, with erase; moving or sizing a child also invalidates the child itself
//   (all of it), sizing a window of a CS_HREDRAW / CS_VREDRAW class all of it,
//   growing any other window the area gained; SWP_NOREDRAW none of this;
//   moving a top-level window nothing (its picture moves with it);
// - the "Static" and "Button" controls on WM_ENABLE and WM_SETTEXT, their
//   whole client area with erase; other windows' WM_ENABLE and WM_SETTEXT
//   invalidate nothing (a caption is not client area).
//
// Pictures: every top-level window has one raster of its size (made white,
// kept while the window lives, grown or cut with it). A window's DCs
// (GetDC, BeginPaint) are views into its top-level window's raster: the
// origin at the window's client origin, clipped to the window and every
// ancestor, BeginPaint's also to the update rectangle. A child has no pixels
// of its own; a parent's DC draws over its children (WS_CLIPCHILDREN is not
// honoured in clipping).
#include "platform/PlatformApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

struct HRGN__;
typedef HRGN__* HRGN;

// Field order as on Windows.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND answered 0)
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// Takes the update rectangle into rcPaint and validates the window; sends
// WM_ERASEBKGND with the paint DC when erasing was asked. The DC is clipped
// to rcPaint (to nothing when the window had no update rectangle).
KQPLATFORM_API HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
KQPLATFORM_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// rect in client coordinates, null for the whole client area. Children are
// included unless the window has WS_CLIPCHILDREN.
KQPLATFORM_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Removes rect (null: everything) from the update rectangle; a rectangle that
// would leave a hole leaves the update rectangle as it was.
KQPLATFORM_API BOOL ValidateRect(HWND window, const RECT* rect);
// Whether the window has an update rectangle, and which (client coordinates;
// empty when none). erase: a pending erase is done now (WM_ERASEBKGND).
KQPLATFORM_API BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Sends WM_PAINT at once when the window has an update rectangle.
KQPLATFORM_API BOOL UpdateWindow(HWND window);

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800
// RDW_INVALIDATE (with RDW_ERASE), RDW_VALIDATE (with RDW_NOERASE),
// RDW_ALLCHILDREN / RDW_NOCHILDREN, and RDW_UPDATENOW / RDW_ERASENOW, which
// paint the window and the children included at once, parents first.
// Frames and internal paints are not offered (ignored); region must be null
// (regions are not offered: ERROR_INVALID_PARAMETER).
KQPLATFORM_API BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
