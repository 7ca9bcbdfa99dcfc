#pragma once
// The progress bar control ("msctls_progress32"), available to dialogs and
// CreateWindowExW from the start, as after InitCommonControlsEx. It keeps
// its range, position and step; nothing is drawn.
#include "platform/windows/WinUser.h"

#define PROGRESS_CLASSW u"msctls_progress32"

#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04

// A new bar has the range 0..100, position 0 and step 10. Positions are
// kept within the range.
#define PBM_SETRANGE (WM_USER + 1)    // lParam MAKELPARAM(low, high); returns MAKELONG of the old range
#define PBM_SETPOS (WM_USER + 2)      // wParam position; returns the old position
#define PBM_DELTAPOS (WM_USER + 3)    // wParam signed delta; returns the old position
#define PBM_SETSTEP (WM_USER + 4)     // wParam step; returns the old step
#define PBM_STEPIT (WM_USER + 5)      // adds the step, wrapping past the end; returns the old position
#define PBM_SETRANGE32 (WM_USER + 6)  // wParam low, lParam high; returns MAKELONG of the old range
#define PBM_GETRANGE (WM_USER + 7)    // wParam TRUE: returns low, else high; lParam PBRANGE* or null
#define PBM_GETPOS (WM_USER + 8)

struct PBRANGE {
    int iLow;
    int iHigh;
};
typedef PBRANGE* PPBRANGE;
