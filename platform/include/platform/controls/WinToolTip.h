#pragma once
// The tool-tip control ("tooltips_class32"): a topmost popup owned by the
// window given at creation, showing the text of the tool under the pointer
// in a framed box (COLOR_INFOBK, COLOR_INFOTEXT, a 1-pixel frame). Showing
// a tip never takes activation or focus, and the tip lets the mouse through.
#include <cstddef>
#include "platform/controls/WinListView.h"
#include "platform/windows/WinUser.h"

#define TOOLTIPS_CLASSW u"tooltips_class32"

// Styles. Without TTS_ALWAYSTIP tips show only while the top-level window
// of the tool's window is active. Without TTS_NOPREFIX a tip's text ends at
// its first tab and "&" marks are dropped ("&&" shows "&").
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02

#define TTF_IDISHWND 0x0001u
#define TTF_CENTERTIP 0x0002u
#define TTF_RTLREADING 0x0004u
#define TTF_SUBCLASS 0x0010u
#define TTF_TRACK 0x0020u
#define TTF_ABSOLUTE 0x0080u
#define TTF_TRANSPARENT 0x0100u

// Field order as on Windows; its size (cbSize) is this platform's: 44
// bytes is the 32-bit layout, 64-bit pointers make it 72 here. A record
// whose cbSize is neither sizeof(TOOLINFOW) nor TTTOOLINFOW_V1_SIZE (the
// fields up to lpszText) fails the message.
struct TOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
typedef TOOLINFOW* LPTOOLINFOW;
typedef TOOLINFOW TTTOOLINFOW;
#define TTTOOLINFOW_V1_SIZE (offsetof(TOOLINFOW, lpszText) + sizeof(LPWSTR))

// A tool is known by (hwnd, uId). With TTF_IDISHWND uId is the tool's
// window and the tool is its client area; otherwise rect, in hwnd's client
// coordinates. Its text is copied: a string, or with hinst the string
// resource MAKEINTRESOURCEW(id) of that module (LoadStringW); null is no
// text (no tip shows). LPSTR_TEXTCALLBACKW asks hwnd for the text each
// time the tip shows (TTN_GETDISPINFOW).
// TTF_SUBCLASS watches the mouse messages of the tool's window (uId, or
// hwnd) without replacing its window procedure; otherwise the caller passes
// them with TTM_RELAYEVENT. A pointer at rest on a tool shows the tip after
// the initial delay, below right of the pointer (TTF_CENTERTIP: centred
// below the tool), kept on the screen; leaving the tool, a click or the
// automatic hiding delay (the tooltip window's own WM_TIMER 4) hides it,
// and it shows again only after the pointer has left the tool. TTF_TRACK
// tools show only by TTM_TRACKACTIVATE, at the TTM_TRACKPOSITION point,
// and do not hide by themselves.
#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPWSTR>(static_cast<LONG_PTR>(-1)))

#define TTM_ACTIVATE (WM_USER + 1)         // wParam TRUE / FALSE (hides the tip; none shows until TRUE)
#define TTM_SETDELAYTIME (WM_USER + 3)     // wParam TTDT_*, LOWORD(lParam) milliseconds; -1: the default
#define TTM_RELAYEVENT (WM_USER + 7)       // lParam MSG* of a mouse message of a tool's window
#define TTM_TRACKACTIVATE (WM_USER + 17)   // wParam TRUE / FALSE, lParam TOOLINFOW* naming a TTF_TRACK tool
#define TTM_TRACKPOSITION (WM_USER + 18)   // lParam MAKELPARAM(x, y) on the screen
#define TTM_GETDELAYTIME (WM_USER + 21)    // wParam TTDT_AUTOPOP, TTDT_INITIAL or TTDT_RESHOW
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)  // lParam pixels (-1: none); returns the previous maximum
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_POP (WM_USER + 28)
#define TTM_ADDTOOLW (WM_USER + 50)        // lParam TOOLINFOW*; TRUE when added (a known tool is replaced)
#define TTM_DELTOOLW (WM_USER + 51)        // lParam TOOLINFOW* naming the tool
#define TTM_UPDATETIPTEXTW (WM_USER + 57)  // lParam TOOLINFOW*: the tool's new text (hinst, lpszText)
// lParam null: whether a tip is shown (its tool is current). With a record:
// fills it for the current tool, all but lpszText, and answers TRUE.
#define TTM_GETCURRENTTOOLW (WM_USER + 59)

// The text callback: WM_NOTIFY to the tool's hwnd (idFrom uId). The
// receiver points lpszText at a text (szText is there for it), or sets it
// to MAKEINTRESOURCEW(id) with hinst; TTF_DI_SETITEM in uFlags keeps the
// answer as the tool's text from then on.
#define TTN_FIRST (0U - 520U)
#define TTN_GETDISPINFOW (TTN_FIRST - 10)
#define TTN_NEEDTEXTW TTN_GETDISPINFOW
#define TTF_DI_SETITEM 0x8000u

struct NMTTDISPINFOW {
    NMHDR hdr;
    LPWSTR lpszText;
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
typedef NMTTDISPINFOW* LPNMTTDISPINFOW;

// Delays, by default from the double-click time (500 ms): initial 500,
// automatic hiding ten times that, moving on to the next tool a fifth.
// TTDT_AUTOMATIC sets all three from its time in those proportions.
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

// Lines: without a maximum width the text is one line; with one it wraps
// at that width, and "\r\n" or "\n" break lines. WM_SETFONT / WM_GETFONT:
// the font (by default DEFAULT_GUI_FONT).
