#pragma once
// The status bar control ("msctls_statusbar32"), available from the start as
// after InitCommonControlsEx: a strip along the bottom of its parent's client
// area, split into parts, each with its text. It places itself at the bottom
// when created and whenever it is sent WM_SIZE (the parent passes its own on).
#include "platform/windows/WinUser.h"

#define STATUSCLASSNAMEW u"msctls_statusbar32"

#define SBARS_SIZEGRIP 0x0100

#define SB_SETTEXTW (WM_USER + 11)        // wParam part | flags; lParam text; FALSE for a part past the last
#define SB_GETTEXTW (WM_USER + 13)        // wParam part; lParam buffer; MAKELONG(length, flags)
#define SB_GETTEXTLENGTHW (WM_USER + 12)  // wParam part; MAKELONG(length, flags)
#define SB_SETPARTS (WM_USER + 4)         // wParam count (1..256); lParam right edges, -1 to the end
#define SB_GETPARTS (WM_USER + 6)         // wParam room; lParam edges or null; returns the count
#define SB_GETRECT (WM_USER + 10)         // wParam part; lParam RECT*; FALSE for a part past the last

#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200
