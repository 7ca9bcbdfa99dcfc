#pragma once
// Property sheets: pages made from dialog templates, shown one at a time in
// a frame dialog with a tab control and the OK, Cancel and Apply buttons.
//
// The frame is a dialog ("#32770") captioned pszCaption, owned by
// hwndParent, WS_EX_CONTEXTHELP unless PSH_NOCONTEXTHELP. Its children, in
// z-order: OK (IDOK, the default button), Cancel (IDCANCEL), Apply
// (kSheetApplyId; disabled until PSM_CHANGED, hidden with PSH_NOAPPLYNOW,
// OK and Cancel then moving into its place), the tab control
// (kSheetTabControlId) with one tab per page, and the pages below it (the
// tab control lets the mouse through to them off its tabs).
//
// Geometry, in pixels: every page is as large as the largest page template
// (its cx and cy in dialog units); the tab control's display area
// (TCM_ADJUSTRECT) holds that size; the tab control lies kSheetMargin from
// the frame's left and top edges, the buttons kSheetMargin below it,
// kSheetButtonWidth by kSheetButtonHeight, kSheetButtonGap apart, their
// right edge kSheetMargin from the frame's right edge; the frame's client
// area ends kSheetMargin past the tab control and the buttons. The frame
// is centred on its owner (none: on the screen). A page added later that is
// larger grows the tab control and the frame by the difference and moves
// the buttons with it, wherever they were put.
//
// Pages are child dialogs (WS_CHILD | DS_CONTROL, WS_EX_CONTROLPARENT;
// the template's WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME and
// WS_VISIBLE dropped), made the first time they are shown, with WM_INITDIALOG
// carrying the page's PROPSHEETPAGEW (the copy CreatePropertySheetPageW
// keeps) as lParam. Each time a page is shown it is placed in the tab
// control's display area as the tab control then stands (it may have been
// moved), sized to it.
//
// Notifications go to the pages as WM_NOTIFY with a PSHNOTIFY (hwndFrom the
// frame, idFrom 0); pages answer through DWLP_MSGRESULT:
// - Showing a page (the start page, a tab chosen, PSM_SETCURSEL): the
//   current page gets PSN_KILLACTIVE (TRUE: it stays and nothing changes),
//   the new one is made if need be and gets PSN_SETACTIVE, then it is shown
//   and the old one hidden.
// - OK and Apply (the buttons, IDOK by the return key): PSN_KILLACTIVE to
//   the current page (TRUE: nothing more), then PSN_APPLY (lParam TRUE for
//   OK, FALSE for Apply) to every page made so far, in tab order, until one
//   answers PSNRET_INVALID (that page is shown) or
//   PSNRET_INVALID_NOCHANGEPAGE (the current page stays). When all accept,
//   the pages are unchanged again (Apply disabled) and OK ends the sheet.
//   When the sheet stays open, the page current afterwards gets
//   PSN_SETACTIVE, since it was told it would lose activation.
// - Cancel (the button, the escape key) and closing (WM_CLOSE):
//   PSN_QUERYCANCEL to the current page (TRUE: the sheet stays), then
//   PSN_RESET to every page made (lParam TRUE when closing, FALSE for
//   Cancel), and the sheet ends.
// A right click on the frame (WM_CONTEXTMENU reaching it, from its pages
// too unless they take it) of a WS_EX_CONTEXTHELP frame tracks a popup menu
// with the one item "What's This?" (kSheetWhatsThisCommand); picking it
// sends WM_HELP with a HELPINFO of the control under the point to the page
// holding it (else the frame).
#include <cstddef>
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinUser.h"

inline constexpr WORD kSheetTabControlId = 0x3020;  // 12320
inline constexpr WORD kSheetApplyId = 0x3021;       // 12321
inline constexpr int kSheetMargin = 8;
inline constexpr int kSheetButtonWidth = 80;
inline constexpr int kSheetButtonHeight = 24;
inline constexpr int kSheetButtonGap = 6;
inline constexpr UINT kSheetWhatsThisCommand = 0x7001;

struct _PSP;
typedef _PSP* HPROPSHEETPAGE;
struct _PROPSHEETPAGEW;
typedef UINT (*LPFNPSPCALLBACKW)(HWND, UINT, _PROPSHEETPAGEW*);
typedef int (*PFNPROPSHEETCALLBACK)(HWND, UINT, LPARAM);

// ---- Pages --------------------------------------------------------------------------
#define PSP_DEFAULT 0x00000000u
#define PSP_DLGINDIRECT 0x00000001u
#define PSP_USEHICON 0x00000002u
#define PSP_USEICONID 0x00000004u
#define PSP_USETITLE 0x00000008u
#define PSP_RTLREADING 0x00000010u
#define PSP_HASHELP 0x00000020u
#define PSP_USEREFPARENT 0x00000040u
#define PSP_USECALLBACK 0x00000080u
#define PSP_PREMATURE 0x00000400u
#define PSP_HIDEHEADER 0x00000800u
#define PSP_USEHEADERTITLE 0x00001000u
#define PSP_USEHEADERSUBTITLE 0x00002000u
#define PSP_USEFUSIONCONTEXT 0x00004000u

typedef struct _PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    union {
        LPCWSTR pszTemplate;
        LPCDLGTEMPLATEW pResource;
    };
    union {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKW pfnCallback;
    UINT* pcRefParent;
    LPCWSTR pszHeaderTitle;
    LPCWSTR pszHeaderSubTitle;
    HANDLE hActCtx;
    union {
        HBITMAP hbmHeader;
        LPCWSTR pszbmHeader;
    };
} PROPSHEETPAGEW, *LPPROPSHEETPAGEW;
typedef const PROPSHEETPAGEW* LPCPROPSHEETPAGEW;

#define PROPSHEETPAGEW_V1_SIZE offsetof(PROPSHEETPAGEW, pszHeaderTitle)
#define PROPSHEETPAGEW_V2_SIZE offsetof(PROPSHEETPAGEW, hActCtx)
#define PROPSHEETPAGEW_V3_SIZE offsetof(PROPSHEETPAGEW, hbmHeader)
#define PROPSHEETPAGEW_V4_SIZE sizeof(PROPSHEETPAGEW)

// Copies the record (dwSize bytes, at least PROPSHEETPAGEW_V1_SIZE: data a
// caller appends after the record travels with it), the template (in
// memory with PSP_DLGINDIRECT, else pszTemplate of hInstance's registered
// dialogs, WinDialog.h) and the title (PSP_USETITLE: a string, or a string
// resource of hInstance; else the template's caption is the tab's text), so
// none need outlive the call. PSP_USEFUSIONCONTEXT is accepted (activation
// contexts change nothing here). Null with ERROR_INVALID_PARAMETER for a bad
// size, template or title, ERROR_RESOURCE_NAME_NOT_FOUND for an unknown
// module template, ERROR_NOT_SUPPORTED for any other PSP_ flag.
KQPLATFORM_API HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page);
// Frees a page no sheet has taken; FALSE (ERROR_INVALID_PARAMETER) for
// another handle or a page a sheet owns (the sheet frees it).
KQPLATFORM_API BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);

// ---- The sheet -----------------------------------------------------------------------
#define PSH_DEFAULT 0x00000000u
#define PSH_PROPTITLE 0x00000001u
#define PSH_USEHICON 0x00000002u
#define PSH_USEICONID 0x00000004u
#define PSH_PROPSHEETPAGE 0x00000008u
#define PSH_WIZARDHASFINISH 0x00000010u
#define PSH_WIZARD 0x00000020u
#define PSH_USEPSTARTPAGE 0x00000040u
#define PSH_NOAPPLYNOW 0x00000080u
#define PSH_USECALLBACK 0x00000100u
#define PSH_HASHELP 0x00000200u
#define PSH_MODELESS 0x00000400u
#define PSH_RTLREADING 0x00000800u
#define PSH_WIZARDCONTEXTHELP 0x00001000u
#define PSH_NOCONTEXTHELP 0x02000000u

typedef struct _PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    union {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszCaption;
    UINT nPages;
    union {
        UINT nStartPage;
        LPCWSTR pStartPage;
    };
    union {
        LPCPROPSHEETPAGEW ppsp;
        HPROPSHEETPAGE* phpage;
    };
    PFNPROPSHEETCALLBACK pfnCallback;
    union {
        HBITMAP hbmWatermark;
        LPCWSTR pszbmWatermark;
    };
    HPALETTE hplWatermark;
    union {
        HBITMAP hbmHeader;
        LPCWSTR pszbmHeader;
    };
} PROPSHEETHEADERW, *LPPROPSHEETHEADERW;
typedef const PROPSHEETHEADERW* LPCPROPSHEETHEADERW;

#define PROPSHEETHEADERW_V1_SIZE offsetof(PROPSHEETHEADERW, hbmWatermark)
#define PROPSHEETHEADERW_V2_SIZE sizeof(PROPSHEETHEADERW)

// dwSize PROPSHEETHEADERW_V1_SIZE or _V2_SIZE; nPages (at least one)
// handles in phpage, which the sheet then owns (freed when it is destroyed,
// or at once when it cannot be made); nStartPage (past the end: the first);
// pszCaption a string or a string resource of hInstance. Flags:
// PSH_NOAPPLYNOW, PSH_NOCONTEXTHELP, PSH_MODELESS; PSH_WIZARDHASFINISH is
// accepted and changes nothing, as on a sheet that is not a wizard; any
// other flag fails with ERROR_NOT_SUPPORTED.
// Modal: runs the frame's dialog loop (WinDialog.h) and answers 1 when an
// OK or Apply was accepted before the sheet ended, else 0. Modeless: answers
// the frame, shown; the caller's loop passes its messages through
// IsDialogMessageW and destroys the frame once PSM_GETCURRENTPAGEHWND
// answers null. -1 (modal and modeless) when the sheet cannot be made: a bad
// header or handle (ERROR_INVALID_PARAMETER), an unsupported flag, or a
// start page that cannot be created (its error).
KQPLATFORM_API INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header);

// ---- Messages to the frame -----------------------------------------------------------
// lParam HPROPSHEETPAGE (wins when not null) or wParam an index: shows that
// page as the user's choice would; FALSE when the current page refused,
// the page is not the sheet's or cannot be made.
#define PSM_SETCURSEL (WM_USER + 101)
// lParam HPROPSHEETPAGE: appended as the last tab, owned by the sheet,
// made when first shown. FALSE for a bad handle or one a sheet has.
#define PSM_ADDPAGE (WM_USER + 103)
// wParam the page window: marks it changed and enables Apply.
#define PSM_CHANGED (WM_USER + 104)
// wParam the page window: no longer changed; Apply is disabled once no page is.
#define PSM_UNCHANGED (WM_USER + 109)
// The tab control.
#define PSM_GETTABCONTROL (WM_USER + 116)
// The current page's window; null once the sheet has ended.
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)

// ---- Notifications to the pages ------------------------------------------------------
struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
};
typedef PSHNOTIFY* LPPSHNOTIFY;

#define PSN_FIRST (0u - 200u)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)

#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
