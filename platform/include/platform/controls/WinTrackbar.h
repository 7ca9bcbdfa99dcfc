#pragma once
// The trackbar control ("msctls_trackbar32"), available to dialogs and
// CreateWindowExW from the start, as after InitCommonControlsEx.
//
// A new trackbar has the range 0..100, position 0, line size 1, tick
// frequency 1 and a page size of a fifth of the range (kept so as the range
// changes until TBM_SETPAGESIZE sets one). Positions are kept within the
// range. TBM_SETPOS and the range messages notify nothing; their wParam
// TRUE redraws.
//
// The user: keys (WM_GETDLGCODE wants the arrows) Left and Up move a line
// toward the minimum (TB_LINEUP), Right and Down toward the maximum
// (TB_LINEDOWN), Page Up / Page Down a page (TB_PAGEUP / TB_PAGEDOWN), Home
// and End to the ends (TB_TOP / TB_BOTTOM), and releasing such a key sends
// TB_ENDTRACK. A press takes the focus. A press on the thumb drags it (the
// capture): every pointer move along the channel sends TB_THUMBTRACK with
// the position under the pointer (held within the range), the release
// TB_THUMBPOSITION, then TB_ENDTRACK; so does the capture taken away. A press in the channel beside
// the thumb moves a page toward the pointer (again after 400 ms, then every
// 100 ms, until the thumb reaches the pointer); the release sends
// TB_ENDTRACK. The position moves first; then the parent gets WM_HSCROLL
// (WM_VSCROLL with TBS_VERT): the code in the low word, the position in
// the high word for TB_THUMBTRACK and TB_THUMBPOSITION (else 0), lParam the
// trackbar.
//
// Drawn: the background with the brush the parent answers to
// WM_CTLCOLORSTATIC; the channel; tick marks below (right of a vertical
// bar) with TBS_AUTOTICKS unless TBS_NOTICKS, at every tick frequency from
// the minimum and at the maximum; the raised thumb, pointed toward the
// tick marks, dithered while dragged, in shadow lines while disabled; the
// focus rectangle round the client area.
//
// Layout (horizontal; a vertical bar is the same turned, the minimum at the
// top): the thumb is 11 pixels along the channel and min(20, height - 8)
// across, its top 4 pixels down; the channel, 4 pixels thick across the
// thumb's middle, runs from 8 pixels in from either end, the thumb's
// centre at the position's share of it.
#include "platform/windows/WinUser.h"

#define TRACKBAR_CLASSW u"msctls_trackbar32"

#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_NOTICKS 0x0010

#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)          // wParam redraw, lParam position
#define TBM_SETRANGE (WM_USER + 6)        // wParam redraw, lParam MAKELONG(minimum, maximum)
#define TBM_SETRANGEMIN (WM_USER + 7)     // wParam redraw, lParam minimum
#define TBM_SETRANGEMAX (WM_USER + 8)     // wParam redraw, lParam maximum
#define TBM_SETTICFREQ (WM_USER + 20)     // wParam frequency (below 1: 1)
#define TBM_SETPAGESIZE (WM_USER + 21)    // lParam size; returns the old one
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)    // lParam size; returns the old one
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)   // lParam RECT*, client coordinates
#define TBM_GETCHANNELRECT (WM_USER + 26) // lParam RECT*, client coordinates
// wParam TRUE: the buddy left of (above) the bar, FALSE: right of (below)
// it; lParam the window (null: none). Returns the old buddy of that side.
// The buddy is moved, in the trackbar's parent, to touch that end of the
// bar, centred across it; buddies follow when the bar moves or is resized.
#define TBM_SETBUDDY (WM_USER + 32)
#define TBM_GETBUDDY (WM_USER + 33)       // wParam the side as for TBM_SETBUDDY

#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8
