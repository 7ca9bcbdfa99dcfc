#pragma once
// What the window layer offers for drawing: formatted text (DrawTextW), 3-D
// edges and focus rectangles, the system colours, brushes and metrics, and
// the system parameters the code asks for.
#include "platform/gdi/WinGdi.h"

#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_END_ELLIPSIS 0x00008000u
#define DT_MODIFYSTRING 0x00010000u
#define DT_WORD_ELLIPSIS 0x00040000u
#define DT_HIDEPREFIX 0x00100000u

// Lines: without DT_SINGLELINE the text breaks at "\r\n", "\n" and "\r";
// with DT_WORDBREAK a line also breaks after the last word that fits the
// rectangle's width (the spaces at a break are dropped; a word wider than
// the rectangle stays whole on its own line). With DT_SINGLELINE line breaks
// are drawn as nothing. Each line is aligned by DT_LEFT, DT_CENTER or
// DT_RIGHT; lines are the font's height apart. DT_VCENTER and DT_BOTTOM
// place a DT_SINGLELINE text in the rectangle's height.
// Prefixes: without DT_NOPREFIX "&&" shows as "&", a single "&" is dropped
// and the character after it is underlined (the last such character of a
// line; one pixel below the baseline, in the text colour, the character's
// width less one pixel); DT_HIDEPREFIX drops the "&" without underlining.
// DT_NOPREFIX draws every "&".
// DT_END_ELLIPSIS: a line wider than the rectangle is cut and ends in "...";
// with DT_MODIFYSTRING the cut text of a one-line text is written back into
// text (which needs room for 4 more characters; count must then be -1 or the
// text's length). DT_CALCRECT draws nothing and sets the rectangle's right
// to left plus the widest line and its bottom to top plus the lines' height.
// The text is clipped to the rectangle unless DT_NOCLIP; the background is
// filled behind each line in OPAQUE mode. Answers the text's height (with
// DT_VCENTER or DT_BOTTOM the offset from the rectangle's top to the bottom
// of the text), 0 on failure. count -1: the text is terminated. DT_EXPANDTABS
// is accepted and changes nothing.
KQPLATFORM_API int DrawTextW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format);

// DT_WORD_ELLIPSIS: like DT_END_ELLIPSIS, but a word that does not fit is
// dropped whole: the line is cut behind the last word that fits with its
// "..." (within the first word when not even that one fits); DT_MODIFYSTRING
// writes the cut back as above.
struct DRAWTEXTPARAMS {
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
};
using LPDRAWTEXTPARAMS = DRAWTEXTPARAMS*;
// DrawTextW with margins: params (may be null; its cbSize must be its size)
// narrows the rectangle by iLeftMargin and iRightMargin and receives the
// characters handled in uiLengthDrawn; iTabLength changes nothing.
KQPLATFORM_API int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params);

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
// The colours of the standard light scheme (Windows 10's defaults), the
// same whether high contrast is on or not, unless SetSysColors replaced
// them; 0 for an unknown index.
KQPLATFORM_API DWORD GetSysColor(int index);
// Replaces the colours of the process (unknown indexes are passed over),
// the system's brushes of them included, then posts WM_SYSCOLORCHANGE to
// every top-level window.
KQPLATFORM_API BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colours);
// A solid brush of the system colour, owned by the system: DeleteObject
// leaves it alone. Null for an unknown index.
KQPLATFORM_API HBRUSH GetSysColorBrush(int index);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CYMENU 15
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SM_SERVERR2 89
// At 96 dpi; the screen is the window manager's (1024 x 768). SM_SERVERR2
// is the version setting's (WinVersion.h). 0 for an index not offered.
KQPLATFORM_API int GetSystemMetrics(int index);

#define SPI_GETWORKAREA 0x0030
#define SPI_GETHIGHCONTRAST 0x0042
#define HCF_HIGHCONTRASTON 0x00000001u
#define HCF_AVAILABLE 0x00000002u

struct HIGHCONTRASTW {
    UINT cbSize;
    DWORD dwFlags;
    LPWSTR lpszDefaultScheme;
};
typedef HIGHCONTRASTW* LPHIGHCONTRASTW;

// The machine settings of the look, REG_DWORD values (nonzero: on, absent:
// off) under this key of HKEY_LOCAL_MACHINE: "HighContrast" (what
// SPI_GETHIGHCONTRAST reports), "Themes" (IsThemeActive, WinTheme.h) and
// "WorkAreaLeft" and "WorkAreaTop" (SPI_GETWORKAREA) and
// "ScreenDpi" (the screen's dots per inch that GetDeviceCaps answers for
// LOGPIXELSX and LOGPIXELSY of screen, window and memory contexts: 48 to
// 480, else 96).
// They are read on every call.
#define KQ_LOOK_SETTINGS_KEY u"Software\\Zelor\\Platform\\Look"

// SPI_GETWORKAREA: the screen (0, 0, 1024, 768) into the RECT at
// parameter, its left and top moved by the look settings "WorkAreaLeft" and
// "WorkAreaTop" (a task bar there; 0 to 512). SPI_GETHIGHCONTRAST: the HIGHCONTRASTW at parameter (its cbSize
// set to the record's size) gets HCF_AVAILABLE, with HCF_HIGHCONTRASTON when
// the machine setting is on, and no scheme name (null). Another action, a
// null parameter or a wrong cbSize: FALSE with ERROR_INVALID_PARAMETER (an
// unknown action: ERROR_INVALID_SPI_VALUE). Setting nothing: the last
// argument (SPIF_* flags) is ignored.
KQPLATFORM_API BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID parameter, UINT winIni);

#define BDR_RAISEDOUTER 0x0001u
#define BDR_SUNKENOUTER 0x0002u
#define BDR_RAISEDINNER 0x0004u
#define BDR_SUNKENINNER 0x0008u
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001u
#define BF_TOP 0x0002u
#define BF_RIGHT 0x0004u
#define BF_BOTTOM 0x0008u
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_DIAGONAL 0x0010u
#define BF_MIDDLE 0x0800u
#define BF_SOFT 0x1000u
#define BF_ADJUST 0x2000u
#define BF_FLAT 0x4000u
#define BF_MONO 0x8000u

// Windows' 3-D edges: on each side that flags names, a line of one pixel
// for each border of edge (outer, then inner; a border whose raised and
// sunken bits are both set counts as absent, and a lone border is drawn as
// the outer line). Top and left take a border's light colour, then right
// and bottom its dark one (so the top-right and bottom-left corner pixels
// are dark); the inner line runs between the outer lines of the sides
// drawn. Light / dark: raised outer COLOR_3DLIGHT / COLOR_3DDKSHADOW, raised
// inner COLOR_BTNHIGHLIGHT / COLOR_BTNSHADOW, sunken outer COLOR_BTNSHADOW /
// COLOR_BTNHIGHLIGHT, sunken inner COLOR_3DDKSHADOW / COLOR_3DLIGHT.
// BF_MIDDLE fills the inside with COLOR_BTNFACE; BF_ADJUST moves the sides
// drawn in by the lines drawn. BF_DIAGONAL, BF_SOFT, BF_FLAT and BF_MONO are
// not offered: FALSE with ERROR_NOT_SUPPORTED.
KQPLATFORM_API BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);

// The dotted focus frame, one pixel wide inside the rectangle: every second
// pixel of it (those whose device x + y is even) is inverted, so drawing
// it twice restores the pixels.
KQPLATFORM_API BOOL DrawFocusRect(HDC hdc, const RECT* rect);
