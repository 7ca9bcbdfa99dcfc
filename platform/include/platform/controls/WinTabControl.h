#pragma once
// The tab control ("SysTabControl32"), available to dialogs and
// CreateWindowExW from the start, as after InitCommonControlsEx. One row of
// tabs along the top, each as wide as its text, over a raised panel whose
// inside is the display area where the owner places its pages.
//
// Geometry, in client pixels: tab i spans x from kTabFirstLeft plus the
// widths of the tabs before it, its width the text's width in the control's
// font plus 2 * kTabPadding; every tab spans y from kTabSelectedLift to
// kTabStripHeight (TCM_GETITEMRECT). The selected tab is drawn kTabSelectedLift
// pixels higher and wider on each side and joined to the panel below it. The
// panel runs from y = kTabStripHeight to the bottom; the display area is the
// panel less kTabDisplayMargin on every side (TCM_ADJUSTRECT). Tabs past the
// right edge are cut off.
//
// Colours: the parent is asked with WM_CTLCOLORSTATIC (DC, control) for the
// background brush and the text colour; a disabled control writes its texts
// in COLOR_GRAYTEXT. The focus frame is drawn inside the selected tab while
// the control has the focus.
#include "platform/controls/WinListView.h"
#include "platform/windows/WinUser.h"

#define WC_TABCONTROLW u"SysTabControl32"

inline constexpr int kTabHeight = 20;         // a tab's height, its text centred in it
inline constexpr int kTabPadding = 6;         // on each side of a tab's text
inline constexpr int kTabFirstLeft = 2;       // where the first tab starts
inline constexpr int kTabSelectedLift = 2;    // the selected tab stands this much higher and wider
inline constexpr int kTabStripHeight = kTabSelectedLift + kTabHeight;  // the top of the panel
inline constexpr int kTabDisplayMargin = 4;   // from the panel's edges to the display area

// Styles. TCS_MULTILINE and the others not named are accepted and change
// nothing: the tabs stay in one row. By default a click focuses the control
// when the button is released.
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_FOCUSNEVER 0x8000
#define TCS_MULTILINE 0x0200
#define TCS_TOOLTIPS 0x4000

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002  // kept and read back; no image is drawn
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010  // accepted, nothing is kept

struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
typedef TCITEMW* LPTCITEMW;

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

struct TCHITTESTINFO {
    POINT pt;
    UINT flags;
};
typedef TCHITTESTINFO* LPTCHITTESTINFO;

#define TCM_FIRST 0x1300
// Answers the number of tabs.
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
// wParam index; lParam TCITEMW*. TCIF_TEXT copies up to cchTextMax - 1
// characters and a terminator. FALSE for a bad index.
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
// wParam index (past the end: appended); answers the new tab's index, -1
// for a negative index or null item. The first tab of an empty control
// becomes the selected one; a tab inserted before the selection moves it.
#define TCM_INSERTITEMW (TCM_FIRST + 62)
// Deleting the selected tab leaves no tab selected (-1); TRUE when it was a tab.
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
// wParam index; lParam RECT* (client coordinates). FALSE for a bad index.
#define TCM_GETITEMRECT (TCM_FIRST + 10)
// Answers the selected tab, -1 for none.
#define TCM_GETCURSEL (TCM_FIRST + 11)
// wParam index; notifies nothing; answers the previous selection, or -1
// (and nothing changes) for a bad index.
#define TCM_SETCURSEL (TCM_FIRST + 12)
// lParam TCHITTESTINFO*; answers the tab under pt, -1 (TCHT_NOWHERE) for none.
#define TCM_HITTEST (TCM_FIRST + 13)
// wParam FALSE: the window rectangle at lParam (RECT*) becomes the display
// area it holds; TRUE: a display area becomes the window rectangle that
// holds it. The two are exact inverses.
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
// The tab with the keyboard focus: the selected one here.
#define TCM_GETCURFOCUS (TCM_FIRST + 47)

// WM_NOTIFY codes with a plain NMHDR. A click on another tab, Ctrl+Tab and
// Ctrl+Shift+Tab (the next and the previous tab, round the row; also from
// any control of a dialog whose direct child the tab control is, see
// IsDialogMessageW) and Left / Right while the control has the focus send
// TCN_SELCHANGING (an answer of TRUE keeps the old tab; a dialog answers
// through DWLP_MSGRESULT), then, once the selection moved, TCN_SELCHANGE.
#define TCN_FIRST (0u - 550u)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)
