#pragma once
// The up-down control ("msctls_updown32"), available to dialogs and
// CreateWindowExW from the start, as after InitCommonControlsEx.
//
// Range and position: a new control has the minimum 100 and the maximum 0
// and position 0; a range whose minimum is above its maximum counts
// backwards (the up arrow moves toward the maximum). Positions are kept
// within the range. UDM_SETPOS32, UDM_SETPOS and the range messages notify
// nothing.
//
// The user: the upper half is the up arrow, the lower half the down arrow.
// A press on an arrow (or, with UDS_ARROWKEYS, Up or Down in the control or
// its buddy) is a step: with UDS_SETBUDDYINT the buddy is read first; the
// parent gets WM_NOTIFY UDN_DELTAPOS with NMUPDOWN (iPos the position,
// iDelta the proposed change: +1 toward the maximum, -1 toward the minimum,
// which the parent may change); a non-zero answer ends the step there.
// Otherwise the new position is iPos + iDelta, wrapped to the other end with
// UDS_WRAP, else held at the end of the range; a new position is written
// into the buddy (UDS_SETBUDDYINT); then WM_VSCROLL with SB_THUMBPOSITION
// and the position in the high word, lParam the control. A step at the end
// of the range still sends UDN_DELTAPOS (the user asked for a change, as
// Windows tells the parent) and WM_VSCROLL with the position unchanged, and
// writes nothing into the buddy. A held arrow steps again after 400 ms and
// then every 100 ms. Releasing the button or key sends WM_VSCROLL
// SB_ENDSCROLL. The pressed arrow is drawn sunken; a disabled control draws
// grey arrows. The control never takes the focus by a click.
//
// The buddy: UDS_AUTOBUDDY takes the sibling before the control in the
// z-order at creation. UDS_ALIGNRIGHT / UDS_ALIGNLEFT place the control at
// the buddy's right / left edge, as high as the buddy, and narrow the buddy
// by the control's width. UDS_SETBUDDYINT writes the position as decimal
// text with "," between thousands unless UDS_NOTHOUSANDS (a "ListBox" buddy
// gets LB_SETCURSEL instead), and reads it back (separators ignored) before
// a step and on UDM_GETPOS / UDM_GETPOS32. UDS_ARROWKEYS takes the buddy's
// Up and Down keys while the control is enabled, through a subclass that
// hands every other message to the buddy's own procedure; the subclass goes
// when the buddy changes (or only passes messages on, when a later subclass
// sits on top of it).
#include "platform/controls/WinListView.h"
#include "platform/windows/WinUser.h"

#define UPDOWN_CLASSW u"msctls_updown32"

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_NOTHOUSANDS 0x0080

#define UD_MAXVAL 0x7fff
#define UD_MINVAL (-UD_MAXVAL)

#define UDM_SETRANGE (WM_USER + 101)    // lParam MAKELONG(maximum, minimum), 16-bit
#define UDM_GETRANGE (WM_USER + 102)    // returns MAKELONG(maximum, minimum)
#define UDM_SETPOS (WM_USER + 103)      // lParam LOWORD position; returns the old one
#define UDM_GETPOS (WM_USER + 104)      // returns MAKELONG(position, error)
#define UDM_SETBUDDY (WM_USER + 105)    // wParam the buddy (null: none); returns the old one
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)  // wParam minimum, lParam maximum
#define UDM_GETRANGE32 (WM_USER + 112)  // wParam int* minimum, lParam int* maximum (either may be null)
#define UDM_SETPOS32 (WM_USER + 113)    // lParam position; returns the old one
#define UDM_GETPOS32 (WM_USER + 114)    // lParam BOOL* error (may be null); returns the position

// The error of UDM_GETPOS / UDM_GETPOS32 is set with UDS_SETBUDDYINT when
// there is no buddy or its text is no number within the range; the position
// then stays as it was.

#define UDN_FIRST (0u - 721u)
#define UDN_DELTAPOS (UDN_FIRST - 1)

struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
typedef NMUPDOWN* LPNMUPDOWN;

#ifndef SB_THUMBPOSITION
#define SB_THUMBPOSITION 4
#endif
#ifndef SB_ENDSCROLL
#define SB_ENDSCROLL 8
#endif
